#pragma once

#include "ServerClient.h"

#include <string>
#include <sys/types.h>
#include <vector>

// A server process of its own for the tests that stop, starve or flood it: on a fresh SQLite file in
// a folder of its own, or on the suite's PostgreSQL database. The suite's shared servers stay
// untouched.
class SpawnedServer {
public:
    struct Options {
        bool sqlite = true;                 // false: the suite's PostgreSQL database (skipped on SQLite runs)
        std::vector<std::string> arguments; // added to the command line
        long fileSizeLimit = 0;             // bytes; 0 = none (a full disk for the server's files)
        std::string database{};             // the --db value instead (a restart on another's database)
        bool refuseUnreplayed = false;      // records without a replay refused, as by default
    };
    explicit SpawnedServer(Options options);
    ~SpawnedServer();
    SpawnedServer(const SpawnedServer&) = delete;
    SpawnedServer& operator=(const SpawnedServer&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    const std::string& folder() const { return folder_; }
    std::string databaseFile() const { return folder_ + "/server.db"; }
    std::string log() const; // what the server wrote to stdout and stderr
    ServerClient client() const { return ServerClient(port_); }

    void signal(int number) const;
    // Waits for the process to end; its exit status, or -1 when it is still running after `seconds`.
    int waitForExit(int seconds);
    bool running();
    void raiseFileSizeLimit(long bytes) const;

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool exited_ = false;
};

// Whether the suite runs on PostgreSQL (the URL of its database is then known).
bool SuiteOnPostgres();
