#pragma once
#include "engine/Log.h"
#include "engine/Store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A fresh folder per test for the store file, and the log captured.
class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "elemora-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (folder / "store.db").string();
        listener = engine::AddLogListener([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        engine::RemoveLogListener(listener);
        engine::Store::Close();
        fs::remove_all(folder);
    }

    // Files beside the store that were moved aside as unreadable.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> aside;
        for (auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("store.db.unreadable-"))
                aside.push_back(entry.path());
        return aside;
    }

    fs::path folder;
    std::string path;
    std::vector<std::string> logged;
    int listener = 0;
};

// What a child process did: how it ended and every log line it wrote.
struct ChildRun {
    int status = 0;
    std::vector<std::string> lines;
    bool exitedCleanly() const { return exitCode() == 0; }
    // -1 when it did not exit (a signal ended it).
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    bool logged(const std::string& part) const {
        for (auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// Runs `body` in a child process (for faults a test must not bring on itself: few file
// descriptors, a file size limit) and closes the store there before it exits.
inline ChildRun runInChild(const std::function<void()>& body) {
    int channel[2];
    if (pipe(channel) != 0) std::abort();
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        close(channel[0]);
        engine::AddLogListener([fd = channel[1]](const std::string& line) {
            std::string text = line + "\n";
            if (write(fd, text.data(), text.size()) < 0) _exit(90);
        });
        body();
        engine::Store::Close();
        std::fflush(nullptr);
        _exit(0);
    }
    close(channel[1]);
    ChildRun run;
    std::string received;
    char buffer[4096];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    waitpid(child, &run.status, 0);
    std::size_t start = 0;
    for (std::size_t end; (end = received.find('\n', start)) != std::string::npos; start = end + 1)
        run.lines.push_back(received.substr(start, end - start));
    return run;
}
