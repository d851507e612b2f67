/*
 * Runs the server under test as a child process in a temporary folder of its own. The constructor
 * forks, executes the binary with its output sent to a log file, then polls for the port the child
 * reports through another file. The exited_ flag records that the child has been reaped; running()
 * and waitForExit() set it, and the destructor relies on it.
 */
#include "SpawnedServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool SuiteOnPostgres() {
    return !Env("ELEMORA_PG_URL").empty();
}

SpawnedServer::SpawnedServer(Options options) {
    const std::string binary = Env("ELEMORA_SERVER_BINARY");
    if (binary.empty()) throw std::runtime_error("the test harness must set ELEMORA_SERVER_BINARY");
    char pattern[] = "/tmp/elemora-spawned.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    // Port 0 lets the system pick a free port, so servers can run side by side; the port file
    // tells which one it was. For --db a given database wins over the sqlite flag, and the suite's
    // URL comes last.
    std::vector<std::string> args = {binary, "--bind", "127.0.0.1", "--port", "0", "--port-file",
                                     folder_ + "/port", "--outbox", folder_ + "/outbox", "--db",
                                     !options.database.empty() ? options.database
                                     : options.sqlite          ? "sqlite:" + databaseFile()
                                                               : Env("ELEMORA_PG_URL"),
                                     // the tests of these quotas set them; the others play freely
                                     "--guests-per-hour", "0", "--account-attempts-per-hour", "0",
                                     "--records-per-day", "0"};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    // The suite's records are mostly made up by their numbers, without a replay.
    if (!options.refuseUnreplayed) args.push_back("--accept-unreplayed-records");
    const std::string logPath = folder_ + "/server.log";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        // Set between fork and exec, the limit binds the server and not the test process. Only the
        // soft limit is lowered: the hard one stays unlimited so that raiseFileSizeLimit() can
        // lift it later.
        if (options.fileSizeLimit > 0) {
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit ends the child without running the test process's
        // exit handlers.
        _exit(127);
    }
    // Up to 300 tries 50 ms apart, about 15 seconds. A missing or still empty file leaves port_ at
    // 0, and a child that has ended stops the wait early.
    for (int i = 0; i < 300 && port_ == 0; ++i) {
        std::ifstream file(folder_ + "/port");
        file >> port_;
        if (port_ == 0) {
            if (!running()) throw std::runtime_error("the server did not start: " + log());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (port_ == 0) throw std::runtime_error("the server did not report its port: " + log());
}

SpawnedServer::~SpawnedServer() {
    // A reaped process's number may be given to another one, so it must not be signalled again.
    if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!std::getenv("KEEPLOG")) std::filesystem::remove_all(folder_, ignored);
}

std::string SpawnedServer::log() const {
    std::ifstream file(folder_ + "/server.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void SpawnedServer::signal(int number) const {
    kill(pid_, number);
}

bool SpawnedServer::running() {
    if (exited_) return false;
    int status = 0;
    // waitpid gives 0 while the child lives and its pid just once after it ends, hence the flag.
    if (waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
    return !exited_;
}

// Polls 20 times a second. A death by signal is told as 128 plus its number, so SIGKILL gives 137.
int SpawnedServer::waitForExit(int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

void SpawnedServer::raiseFileSizeLimit(long bytes) const {
    // Zero or less removes the limit.
    rlimit limit{bytes > 0 ? static_cast<rlim_t>(bytes) : RLIM_INFINITY, RLIM_INFINITY};
    prlimit(pid_, RLIMIT_FSIZE, &limit, nullptr);
}
