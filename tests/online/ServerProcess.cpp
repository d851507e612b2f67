/*
 * Runs a server as a child process with its own folder for the port file, log and database. Both
 * kinds of server go through start, which forks, executes the program and polls until the port
 * accepts connections. The child picks its port and reports it through the port file, so that file
 * must be cleared before each start.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool CanConnect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

} // namespace

ServerProcess::ServerProcess() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/elemora-online-XXXXXX";
    folder_ = mkdtemp(pattern);
}

ServerProcess::~ServerProcess() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool ServerProcess::HaveRealServer() {
#ifdef ELEMORA_SERVER_BIN
    return true;
#else
    return false;
#endif
}

bool ServerProcess::StartRealServer(const std::string& clockFile, bool refuseUnreplayed) {
#ifdef ELEMORA_SERVER_BIN
    // Port 0 lets the system choose; the real number comes back in the port file. The database
    // path depends only on the folder, so a restart is given the same file.
    std::vector<std::string> argv{ELEMORA_SERVER_BIN,
                                  "--bind",
                                  "127.0.0.1",
                                  "--port",
                                  "0",
                                  "--port-file",
                                  portFile(),
                                  "--db",
                                  "sqlite:" + folder_ + "/server.db",
                                  "--outbox",
                                  folder_ + "/outbox"};
    if (!clockFile.empty()) argv.insert(argv.end(), {"--clock-file", clockFile});
    // Most tests finish games by their numbers alone, without a replay.
    if (!refuseUnreplayed) argv.push_back("--accept-unreplayed-records");
    return start(argv);
#else
    (void)clockFile;
    return false;
#endif
}

bool ServerProcess::StartGarbageServer() {
    return start({"/usr/bin/python3", std::string(ELEMORA_TEST_DATA_DIR) + "/garbage_server.py", "--port",
                  "0", "--port-file", portFile()});
}

bool ServerProcess::start(const std::vector<std::string>& argv) {
    Stop();
    // A file left by the previous run would give the old port to waitUntilListening.
    std::error_code ignored;
    std::filesystem::remove(portFile(), ignored);
    port_ = 0;
    pid_ = fork();
    if (pid_ == 0) {
        const std::string log = folder_ + "/server.log";
        // Opened for appending, so a restart keeps the earlier output.
        freopen(log.c_str(), "a", stdout);
        freopen(log.c_str(), "a", stderr);
        std::vector<char*> args;
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv fails. _exit ends the child without running the test program's
        // exit handlers in it.
        _exit(127);
    }
    return pid_ > 0 && waitUntilListening();
}

// Tries up to 400 times, 25 ms apart, so about 10 seconds. A child that has already exited ends
// the wait early.
bool ServerProcess::waitUntilListening() {
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (port_ == 0) std::ifstream(portFile()) >> port_;
        if (port_ > 0 && CanConnect(port_)) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// Waiting after the signal means the old process is gone before a new one opens the same files.
// Setting pid_ to -1 makes a second call do nothing.
void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}
