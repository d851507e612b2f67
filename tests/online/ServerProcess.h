#pragma once
#include <string>
#include <vector>

// A server program run for a test on 127.0.0.1: the real elemora-server on a throw-away SQLite
// file, or the fake that answers garbage. Stopped (and waited for) when destroyed. Each start
// takes a port the system picks (a port merely found free could be taken by a test running
// alongside before the server binds it), so a restarted server has a new address.
class ServerProcess {
public:
    // Makes the folder for this test's files (removed with the process object).
    ServerProcess();
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // False when the program is not part of this build or did not start listening.
    // With a clock file the server reads the time from it (unix seconds), so a test can move it.
    // With `refuseUnreplayed` records without a replay are refused, as a server is by default.
    bool StartRealServer(const std::string& clockFile = "", bool refuseUnreplayed = false);
    bool StartGarbageServer();
    void Stop();

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::string& Folder() const { return folder_; }
    static bool HaveRealServer();

private:
    bool start(const std::vector<std::string>& argv);
    bool waitUntilListening();
    std::string portFile() const { return folder_ + "/port"; }

    int port_ = 0;
    int pid_ = -1;
    std::string folder_;
};
