// The store under faults a player's machine can have: few file descriptors, a full disk, a second
// program holding the file. Faults a test must not bring on itself run in a child process.
#include "StoreFixture.h"
#include "engine/Store.h"

#include <csignal>
#include <gmock/gmock.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>

using engine::Store;
using testing::HasSubstr;

namespace {

int countLines(const std::vector<std::string>& lines, const std::string& part) {
    int count = 0;
    for (auto& line : lines)
        if (line.find(part) != std::string::npos) ++count;
    return count;
}

// Leaves `free` file descriptors to the process until Lift (or the end of the child).
class FewDescriptors {
public:
    explicit FewDescriptors(int free) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 256);
        setrlimit(RLIMIT_NOFILE, &limit);
        for (int fd; (fd = dup(0)) >= 0;)
            taken_.push_back(fd);
        for (int i = 0; i < free && !taken_.empty(); ++i) {
            close(taken_.back());
            taken_.pop_back();
        }
    }
    void Lift() {
        for (int fd : taken_)
            close(fd);
        taken_.clear();
    }

private:
    std::vector<int> taken_;
};

// No file may grow past a byte, as on a disk with no room left; lifted again by Lift. A child
// that cannot set the limit ends with kNoFileSizeLimit.
constexpr int kNoFileSizeLimit = 77;
class FullDisk {
public:
    FullDisk() {
        std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = 1;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kNoFileSizeLimit);
    }
    void Lift() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// A second program with the store open, holding its write lock from Hold until Release.
class LockHolder {
public:
    // Made before the store is opened here, while this process has no other threads.
    explicit LockHolder(const std::string& path) {
        if (pipe(commands_) != 0 || pipe(answers_) != 0) std::abort();
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) serve(path);
        close(commands_[0]);
        close(answers_[1]);
    }
    ~LockHolder() {
        close(commands_[1]);
        waitpid(pid_, nullptr, 0);
        close(answers_[0]);
    }
    bool Hold() { return ask('h'); }
    // Lets go after the delay; does not wait for it.
    void Release(int afterMs = 0) {
        char command = static_cast<char>('0' + afterMs / 100);
        if (write(commands_[1], &command, 1) != 1) std::abort();
    }

private:
    bool ask(char command) {
        char answer = 0;
        return write(commands_[1], &command, 1) == 1 && read(answers_[0], &answer, 1) == 1 && answer == 'y';
    }
    [[noreturn]] void serve(const std::string& path) {
        close(commands_[1]);
        close(answers_[0]);
        sqlite3* db = nullptr;
        char command;
        while (read(commands_[0], &command, 1) == 1) {
            if (command == 'h') {
                bool held =
                    sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO store VALUES('holder', 1)",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
                char answer = held ? 'y' : 'n';
                if (write(answers_[1], &answer, 1) != 1) _exit(2);
            } else {
                usleep(static_cast<useconds_t>((command - '0') * 100000));
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                db = nullptr;
            }
        }
        _exit(0);
    }
    pid_t pid_ = -1;
    int commands_[2]{};
    int answers_[2]{};
};

void fillStore(const std::string& path) {
    ASSERT_TRUE(Store::Open(path));
    Store::SetString("token", "t-123");
    Store::SetString("name", "Ada");
    Store::SetInt("user_id", 42);
    Store::SetString("offline_high_score_data", "[{\"score\":18}]");
    Store::Close();
}

} // namespace

// A full disk or no free file descriptor at start is not damage: the file is kept as it is, the
// session runs in memory (from the file's values when it can still read them), says so in one
// line, and writes its changes into the file once it opens.
TEST_F(StoreTest, FileThatCannotBeOpenedAtStartIsKeptAndGetsTheSessionsChanges) {
    struct Case {
        const char* name;
        bool readsTheFile;
        std::function<void(const std::string&)> session;
    };
    auto play = [](const std::string& file, auto& fault) {
        engine::Log("FACT open " + std::to_string(Store::Open(file)));
        engine::Log("FACT token " + Store::GetString("token"));
        Store::SetInt("coins", 7);
        Store::DeleteKey("name");
        Store::Retry(); // still refused: nothing changes, nothing more is said
        fault.Lift();
        Store::Retry();
        engine::Log("FACT in file " + std::to_string(Store::Path() == file));
        engine::Log("FACT unwritten " + std::to_string(Store::UnwrittenChanges()));
    };
    std::vector<Case> cases = {
        {"no file descriptor left", false,
         [&](const std::string& file) {
             FewDescriptors fault(0);
             play(file, fault);
         }},
        {"a full disk", true,
         [&](const std::string& file) {
             FullDisk fault;
             play(file, fault);
         }},
    };
    for (auto& [name, readsTheFile, session] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        fillStore(path);
        ChildRun run = runInChild([&] { session(path); });
        if (run.exitCode() == kNoFileSizeLimit) GTEST_SKIP() << "no file size limit on this machine";
        ASSERT_TRUE(run.exitedCleanly()) << run.status;
        EXPECT_TRUE(run.logged("FACT open 0"));
        EXPECT_TRUE(run.logged(readsTheFile ? "FACT token t-123" : "FACT token "));
        EXPECT_TRUE(run.logged("FACT in file 1"));
        EXPECT_TRUE(run.logged("FACT unwritten 0"));
        EXPECT_EQ(countLines(run.lines, "cannot be opened"), 1);
        EXPECT_EQ(countLines(run.lines, "keeping the store in memory"), 1);
        EXPECT_EQ(countLines(run.lines, "2 changes of this session written"), 1);
        EXPECT_EQ(countLines(run.lines, "unreadable"), 0);
        EXPECT_TRUE(movedAside().empty());

        ASSERT_TRUE(Store::Open(path));
        EXPECT_EQ(Store::GetString("token"), "t-123");
        EXPECT_EQ(Store::GetInt("user_id"), 42);
        EXPECT_EQ(Store::GetString("offline_high_score_data"), "[{\"score\":18}]");
        EXPECT_EQ(Store::GetInt("coins"), 7);
        EXPECT_FALSE(Store::HasKey("name"));
        Store::Close();
    }
}

// The worker that folds the log opens a connection of its own; with no descriptor left for it
// the game goes on, whatever the number of descriptors left.
TEST_F(StoreTest, FewFileDescriptorsNeverBringTheStoreDown) {
    fillStore(path);
    for (int free = 0; free <= 8; ++free) {
        SCOPED_TRACE(free);
        ChildRun run = runInChild([&] {
            FewDescriptors fault(free);
            Store::Open(path);
            const std::string record(3000, 'r');
            for (int i = 0; i < 2500; ++i)
                Store::SetString("offline_high_score_data", record + std::to_string(i));
            Store::SetInt("descriptors_left", free);
        });
        EXPECT_TRUE(run.exitedCleanly()) << "status " << run.status;
    }
    ASSERT_TRUE(Store::Open(path));
    EXPECT_EQ(Store::GetString("token"), "t-123");
}

// A write the file refuses (another program holds it, or the disk is full) never waits for it:
// the change is kept, said once, and written when the file takes writes again.
TEST_F(StoreTest, RefusedWritesAreKeptAndWrittenOnceTheFileIsFree) {
    fillStore(path);
    std::vector<bool> heard;
    Store::SetSavingListener([&heard](bool saving) { heard.push_back(saving); });
    {
        LockHolder holder(path);
        ASSERT_TRUE(Store::Open(path));
        ASSERT_TRUE(holder.Hold());
        for (int i = 1; i <= 50; ++i)
            Store::SetInt("coins", i);
        Store::DeleteKey("name");
        EXPECT_EQ(Store::UnwrittenChanges(), 2u);
        EXPECT_EQ(Store::GetInt("coins"), 50);
        EXPECT_EQ(countLines(logged, "held by another process"), 1);
        Store::Retry();
        EXPECT_EQ(Store::UnwrittenChanges(), 2u);

        holder.Release();
        for (int tries = 0; tries < 50 && Store::UnwrittenChanges() > 0; ++tries) {
            usleep(20000);
            Store::Retry();
        }
        EXPECT_EQ(Store::UnwrittenChanges(), 0u);
        EXPECT_EQ(countLines(logged, "takes writes again; 2 kept changes written"), 1);
        Store::Service();
        EXPECT_EQ(heard, (std::vector<bool>{false, true})) << "the game hears when saving stops and resumes";
        Store::SetSavingListener({});

        // Held again to the end: the changes wait at Close for the other program to let go.
        ASSERT_TRUE(holder.Hold());
        Store::SetInt("gems", 3);
        EXPECT_EQ(Store::UnwrittenChanges(), 1u);
        holder.Release(300);
        Store::Close();
    }
    EXPECT_EQ(countLines(logged, "held by another process"), 1);
    EXPECT_EQ(countLines(logged, "lost"), 0);
    ASSERT_TRUE(Store::Open(path));
    EXPECT_EQ(Store::GetInt("coins"), 50);
    EXPECT_EQ(Store::GetInt("gems"), 3);
    EXPECT_FALSE(Store::HasKey("name"));
    EXPECT_FALSE(Store::HasKey("holder"));
    Store::Close();

    ChildRun run = runInChild([&] {
        Store::Open(path);
        FullDisk fault;
        for (int i = 1; i <= 50; ++i)
            Store::SetInt("coins", 100 + i);
        engine::Log("FACT unwritten " + std::to_string(Store::UnwrittenChanges()));
        fault.Lift();
        Store::Retry();
        engine::Log("FACT unwritten " + std::to_string(Store::UnwrittenChanges()));
    });
    if (run.exitCode() == kNoFileSizeLimit) GTEST_SKIP() << "no file size limit on this machine";
    ASSERT_TRUE(run.exitedCleanly()) << run.status;
    EXPECT_TRUE(run.logged("FACT unwritten 1"));
    EXPECT_TRUE(run.logged("FACT unwritten 0"));
    EXPECT_EQ(countLines(run.lines, "refused a write"), 1);
    EXPECT_EQ(countLines(run.lines, "takes writes again; 1 kept changes written"), 1);
    ASSERT_TRUE(Store::Open(path));
    EXPECT_EQ(Store::GetInt("coins"), 150);
}

// A game that cannot be saved to the end is named at exit, so the player knows what is gone.
TEST_F(StoreTest, WhatCouldNotBeSavedAtExitIsNamed) {
    fillStore(path);
    ChildRun run = runInChild([&] {
        Store::Open(path);
        FullDisk fault;
        Store::SetString("offline_high_score_data", "[{\"score\":18},{\"score\":40}]");
        Store::SetLong("coins", 7);
        Store::Close();
    });
    if (run.exitCode() == kNoFileSizeLimit) GTEST_SKIP() << "no file size limit on this machine";
    ASSERT_TRUE(run.exitedCleanly()) << run.status;
    EXPECT_TRUE(run.logged("2 changes of this session are lost: coins, offline_high_score_data"));
}

// The log is folded into the file and emptied as the game runs, not only at exit.
TEST_F(StoreTest, WriteAheadLogStaysAtAFewMegabytes) {
    ASSERT_TRUE(Store::Open(path));
    const std::string wal = path + "-wal";
    std::uintmax_t largest = 0;
    const std::string record(2000, 'r');
    for (int i = 0; i < 18000; ++i) {
        Store::SetString(i % 2 ? "offline_high_score_data" : "name", record + std::to_string(i));
        if (i % 500 == 0) {
            std::error_code ec;
            largest = std::max<std::uintmax_t>(largest, fs::file_size(wal, ec));
            usleep(2000); // the game's pace: a few writes, then frames without any
        }
    }
    // The checkpointer runs beside the writes, so how far the log gets ahead of it depends on the
    // machine's load; a log that is never restarted passes 50 MB here and stays there.
    EXPECT_LT(largest, 40u << 20);
    std::uintmax_t settled = 0;
    for (int wait = 0; wait < 500; ++wait) {
        std::error_code ec;
        settled = fs::file_size(wal, ec);
        if (settled < (8u << 20)) break;
        usleep(20000);
    }
    EXPECT_LT(settled, 8u << 20) << "the log is cut back once the writes pause";
    EXPECT_TRUE(logged.empty());
}
