// elemora-server: the game server of Elemora.
#include "server/accounts/Secrets.h"
#include "server/api/Api.h"
#include "server/http/HttpServer.h"
#include "server/storage/Schema.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

void PrintUsage() {
    std::cout
        << "usage: elemora-server [--bind ADDRESS] [--port N] [--db sqlite:PATH | --db postgresql://...]\n"
           "                      [--outbox DIR] [--tls-cert FILE --tls-key FILE] [--threads N]\n"
           "                      [--workers N] [--port-file FILE] [--public-url URL] [--mail-from ADDRESS]\n"
           "                      [--hash-slots N] [--hash-queue N] [--hashes-per-minute N]\n"
           "                      [--grace-seconds N] [--max-connections N] [--max-connections-per-address "
           "N]\n"
           "                      [--body-memory-mb N] [--reset-mails-per-minute N] [--db-timeout-seconds "
           "N]\n"
           "                      [--header-seconds N] [--idle-seconds N] [--guests-per-hour N]\n"
           "                      [--account-attempts-per-hour N] [--records-per-day N] (0: no limit)\n"
           "                      [--trusted-proxy ADDRESS (a load balancer: its X-Forwarded-For is "
           "believed)]\n"
           "                      [--clock-file FILE (tests only: unix time read from FILE)]\n"
           "                      [--verify-threads N] [--accept-unreplayed-records (older games' records,\n"
           "                       held to the plausibility checks alone)]\n"
           "                      [--bench-bare (load benchmark: adds POST /bench/bare)]\n";
}

std::string DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/elemora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/elemora";
    return "elemora-data";
}

int ParseCount(const std::string& option, const std::string& text, int min, int max) {
    try {
        std::size_t used = 0;
        int value = std::stoi(text, &used);
        if (used == text.size() && value >= min && value <= max) return value;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument(option + " needs a number from " + std::to_string(min) + " to " +
                                std::to_string(max));
}

} // namespace

int main(int argc, char** argv) {
    server::HttpServerOptions http;
    std::string database;
    std::string outbox;
    std::string portFile;
    std::string publicUrl;
    std::string clockFile;
    bool benchBare = false;
    int workersGiven = -1;
    int graceSeconds = 10;
    int databaseTimeout = 10;
    int hashQueueGiven = -1;
    server::ApiOptions options;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string option = argv[i];
            if (option == "--help" || option == "-h") {
                PrintUsage();
                return 0;
            }
            if (option == "--bench-bare") {
                benchBare = true;
                continue;
            }
            if (option == "--accept-unreplayed-records") {
                options.acceptUnreplayedRecords = true;
                continue;
            }
            if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
            std::string value = argv[++i];
            if (option == "--bind")
                http.bind = value;
            else if (option == "--port")
                http.port = static_cast<unsigned short>(ParseCount(option, value, 0, 65535));
            else if (option == "--db")
                database = value;
            else if (option == "--outbox")
                outbox = value;
            else if (option == "--tls-cert")
                http.tlsCertificate = value;
            else if (option == "--tls-key")
                http.tlsKey = value;
            else if (option == "--threads")
                http.ioThreads = ParseCount(option, value, 1, 256);
            else if (option == "--workers")
                workersGiven = ParseCount(option, value, 0, 256);
            else if (option == "--port-file")
                portFile = value;
            else if (option == "--public-url")
                publicUrl = value;
            else if (option == "--mail-from") {
                // one header line with an address in it: a line break would add fields of its own
                const bool control = std::any_of(value.begin(), value.end(),
                                                 [](unsigned char c) { return c < 0x20 || c == 0x7f; });
                if (control || value.find('@') == std::string::npos)
                    throw std::invalid_argument(
                        "--mail-from needs an address, such as 'Elemora <no-reply@example.org>'");
                options.mailFrom = value;
            } else if (option == "--clock-file")
                clockFile = value;
            else if (option == "--db-timeout-seconds")
                databaseTimeout = ParseCount(option, value, 1, 3600);
            else if (option == "--grace-seconds")
                graceSeconds = ParseCount(option, value, 0, 3600);
            else if (option == "--max-connections")
                http.maxConnections = ParseCount(option, value, 1, 1000000);
            else if (option == "--body-memory-mb")
                http.bodyMemory = static_cast<std::size_t>(ParseCount(option, value, 1, 1 << 20)) << 20;
            else if (option == "--trusted-proxy")
                http.trustedProxies.push_back(value);
            else if (option == "--header-seconds")
                http.headerSeconds = ParseCount(option, value, 1, 3600);
            else if (option == "--idle-seconds")
                http.idleSeconds = ParseCount(option, value, 1, 3600);
            else if (option == "--max-connections-per-address")
                http.maxConnectionsPerAddress = ParseCount(option, value, 1, 1000000);
            else if (option == "--reset-mails-per-minute")
                options.resetMailsPerMinute = ParseCount(option, value, 0, 1000000);
            else if (option == "--guests-per-hour")
                options.guestsPerHour = ParseCount(option, value, 0, 100000000);
            else if (option == "--account-attempts-per-hour")
                options.accountAttemptsPerHour = ParseCount(option, value, 0, 100000000);
            else if (option == "--records-per-day")
                options.recordsPerDay = ParseCount(option, value, 0, 100000000);
            else if (option == "--hash-slots")
                options.hashSlots = ParseCount(option, value, 1, 64);
            else if (option == "--hash-queue")
                hashQueueGiven = ParseCount(option, value, 0, 1024);
            else if (option == "--hashes-per-minute")
                options.hashesPerMinute = ParseCount(option, value, 0, 1000000);
            else if (option == "--verify-threads")
                options.verifyThreads = ParseCount(option, value, 1, 256);
            else
                throw std::invalid_argument("unknown option " + option);
        }
        if (http.tlsCertificate.empty() != http.tlsKey.empty())
            throw std::invalid_argument("--tls-cert and --tls-key go together");
    } catch (const std::exception& error) {
        std::cerr << "elemora-server: " << error.what() << "\n";
        PrintUsage();
        return 2;
    }

    // signals are taken by one waiting thread, so a stop never interrupts a request mid-way; they
    // are blocked before any thread starts, so that every thread inherits the mask
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP); // taken and ignored: a closed terminal must not end the server
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        server::InitialiseSecrets();
        umask(077); // the database, its log and the outbox's mails are the operator's alone
        std::signal(SIGPIPE, SIG_IGN); // a peer that hangs up must not end the server
        std::signal(SIGXFSZ, SIG_IGN); // a file-size limit makes a write fail (503), not the process end
        if (database.empty()) {
            std::filesystem::create_directories(DataFolder());
            database = "sqlite:" + DataFolder() + "/server.db";
        }
        if (outbox.empty()) outbox = DataFolder() + "/outbox";
        const bool postgres = database.rfind("sqlite:", 0) != 0;
        // every connection is a descriptor: use what the system allows and keep room for the database
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
            if (files.rlim_cur < files.rlim_max) {
                files.rlim_cur = files.rlim_max;
                setrlimit(RLIMIT_NOFILE, &files);
                getrlimit(RLIMIT_NOFILE, &files);
            }
            const auto room =
                static_cast<long long>(files.rlim_cur) - 64 - 2 * std::max(http.workerThreads, 16);
            http.maxConnections =
                static_cast<int>(std::max<long long>(16, std::min<long long>(http.maxConnections, room)));
        }
        // Requests run on workers, so password hashing never stalls a socket. On SQLite, requests
        // arriving together share one commit (see SqliteDatabase), so a few workers suffice; on
        // PostgreSQL workers wait on round trips and fsyncs, so there are more.
        http.workerThreads = workersGiven >= 0 ? workersGiven : postgres ? 16 : 8;
        // hashing requests waiting for a slot hold a worker each: leave at least two workers to the rest
        options.hashQueue =
            hashQueueGiven >= 0 ? hashQueueGiven : std::max(0, http.workerThreads - options.hashSlots - 2);
        auto db =
            server::OpenDatabase(database, std::max(http.workerThreads, http.ioThreads), databaseTimeout);
        server::MigrateSchema(*db);

        options.outbox = outbox;
        const bool tls = !http.tlsCertificate.empty();
        if (!clockFile.empty()) {
            // for tests of the garden: the current time (unix seconds) is read from a file
            options.clock = [clockFile] {
                std::int64_t now = 0;
                std::ifstream(clockFile) >> now;
                return now;
            };
        }
        std::unique_ptr<server::Api> api; // made once the port is bound: the reset links name it

        if (benchBare)
            db->transact([](server::Transaction& tx) {
                tx.query(
                    "CREATE TABLE IF NOT EXISTS bench_counter (id BIGINT PRIMARY KEY, hits BIGINT NOT NULL)");
            });
        const std::string bareAnswer = "{\"padding\":\"" + std::string(480, 'x') + "\"}";
        server::HttpServer httpServer(http, [&](const server::HttpRequest& request) {
            // the load benchmark's yardstick: one small write and a 500-byte answer, nothing else
            if (benchBare && request.path == "/bench/bare") {
                // spread over many rows, so that the yardstick measures writes, not one hot row's lock
                static std::atomic<std::int64_t> next{0};
                const std::int64_t id = next++ % 1024;
                db->transact([id](server::Transaction& tx) {
                    tx.query("INSERT INTO bench_counter (id, hits) VALUES ($1, 1)"
                             " ON CONFLICT (id) DO UPDATE SET hits = bench_counter.hits + 1",
                             {id});
                });
                return server::HttpResponse{200, bareAnswer};
            }
            return api->handle(request);
        });
        // the real port, also with --port 0
        options.publicUrl = !publicUrl.empty() ? publicUrl
                                               : std::string(tls ? "https://" : "http://") + http.bind + ":" +
                                                     std::to_string(httpServer.port());
        api = std::make_unique<server::Api>(*db, options);
        if (!portFile.empty()) {
            std::ofstream(portFile + ".tmp") << httpServer.port() << "\n";
            std::filesystem::rename(portFile + ".tmp", portFile);
        }
        std::cout << "elemora-server: listening on " << (tls ? "https://" : "http://") << http.bind << ":"
                  << httpServer.port() << " (" << db->backendName() << ", " << http.ioThreads
                  << " I/O threads, " << http.workerThreads << " workers)" << std::endl;
        std::thread stopper([&] {
            int received = 0;
            do
                sigwait(&signals, &received);
            while (received == SIGHUP);
            // stop accepting, answer what is in flight (for at most the grace period), then stop
            api->stopping();
            httpServer.shutdown(graceSeconds);
        });
        httpServer.run();
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        if (const int left = httpServer.unfinished(); left > 0) {
            // the grace period is the bound: a request still waiting (on a database lock, say) is
            // abandoned, its transaction rolled back by the database when the connection drops
            std::cout << "elemora-server: stopped with " << left
                      << " requests unanswered after the grace period" << std::endl;
            std::_Exit(0);
        }
        std::cout << "elemora-server: stopped" << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "elemora-server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
