/*
 * Puts a spawned SQLite server under two kinds of storage pressure. One test has eight threads
 * write at once while a watcher samples the size of the write-ahead log; the other caps the
 * server's file size until writes fail, then lifts the cap and waits for them to return. In both,
 * the server must keep answering, and the file sizes or its log show how it coped.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace {

std::uintmax_t FileSize(const std::string& path) {
    // The log file may not exist yet when it is sampled; a missing file counts as 0 bytes and does
    // not throw in the watcher thread.
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Hands back the whole Answer, so that callers can judge a refused creation by its status and
// error text.
Answer CreateGuest(ServerClient& client) {
    const std::string name = GuestName();
    return client.post("users", {{"user[name]", name},
                                 {"method", "CREATE_GUEST"},
                                 {"validation_hash", std::to_string(NameHash(name))}});
}

TEST(Storage, TheWriteAheadLogStaysBoundedUnderASustainedWriteLoad) {
    SpawnedServer server({});
    // SQLite keeps the write-ahead log beside the database, under the same name with -wal added.
    const std::string wal = server.databaseFile() + "-wal";
    std::atomic<bool> done{false};
    std::atomic<std::uintmax_t> largest{0};
    std::thread watcher([&] {
        while (!done) {
            // Only this thread writes largest, so reading and then storing it cannot lose an
            // update.
            largest = std::max<std::uintmax_t>(largest, FileSize(wal));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // about 100 MB of log pages without checkpoints
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    // Eight threads of 500 rounds with two writes each make 8000 writes, half of them with a
    // padding of 900 bytes.
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&] {
            ServerClient client = server.client();
            for (int i = 0; i < 500; ++i) {
                TestPlayer guest = NewGuest(client);
                auto saved = client.post(
                    "block_game_profiles",
                    {{"block_game_profile[preferences]", "{\"pad\":\"" + std::string(900, 'p') + "\"}"}},
                    guest.token);
                if (guest.token.empty() || saved.status != 200) ++failures;
            }
        });
    for (auto& writer : writers)
        writer.join();
    // The watcher is stopped only after the last writer, so its samples cover the whole load.
    done = true;
    watcher.join();
    EXPECT_EQ(failures, 0);
    std::cout << "largest WAL: " << largest.load() << " bytes\n";
    const std::uintmax_t limit = 32u << 20;
    EXPECT_LT(largest.load(), limit) << "the WAL grew to " << largest.load() << " bytes";
    EXPECT_LT(FileSize(wal), limit);
    // A small log alone could mean that little was written; more than 4 MiB in the main file shows
    // that the pages were moved there.
    EXPECT_GT(FileSize(server.databaseFile()), 4u << 20) << "the pages never reached the database file";
}

TEST(Storage, AFullDiskAnswers503WhileFullAndRecoversOnceSpaceIsBack) {
    SpawnedServer::Options options;
    // The cap of 3 MiB holds for each file the server writes, not for their sum.
    options.fileSizeLimit = 3 << 20;
    SpawnedServer server(options);
    ServerClient client = server.client();
    // Created before the space runs out, since no player can be added afterwards; it later shows
    // that reads work and that its session outlives the outage.
    TestPlayer reader = NewGuest(client);
    ASSERT_FALSE(reader.token.empty());
    int status = 200;
    // Stops at the first answer other than 200; the bound only keeps a cap that has no effect from
    // looping forever.
    for (int i = 0; i < 20000 && status == 200; ++i)
        status = CreateGuest(client).status;
    ASSERT_EQ(status, 503) << "the disk never filled";
    // while full: writes keep answering 503 with a readable error, reads still work
    for (int i = 0; i < 5; ++i) {
        auto refused = CreateGuest(client);
        EXPECT_EQ(refused.status, 503) << refused.text;
        EXPECT_TRUE(refused.body.is_object() && refused.body["error"].is_string()) << refused.text;
    }
    EXPECT_EQ(client.get("block_game_high_scores", reader.token).status, 200);
    ASSERT_TRUE(server.running());
    // an outage does not flood the log: failures beyond a few a second are only counted
    for (int i = 0; i < 60; ++i)
        CreateGuest(client);
    std::size_t lines = 0;
    const std::string log = server.log();
    // Sixty-six creations have been refused by now, so fewer than 60 lines proves that some were
    // left out, and at least one that the outage was logged.
    for (auto at = log.find("database failure"); at != std::string::npos;
         at = log.find("database failure", at + 1))
        ++lines;
    EXPECT_GE(lines, 1u);
    EXPECT_LT(lines, 60u);

    server.raiseFileSizeLimit(0);
    int recovered = 0;
    // Waits up to about ten seconds, as the server may need a moment to write again; the first
    // created guest ends the wait.
    for (int i = 0; i < 100 && recovered == 0; ++i) {
        if (CreateGuest(client).status == 200)
            recovered = 1;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(recovered, 1) << "writes did not come back once space was back";
    // Twenty successes in a row show that the recovery lasts and was not one lucky write.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(CreateGuest(client).status, 200);
    EXPECT_EQ(client.post("sessions", {{"user[name]", reader.name}}, reader.token).status, 200);
}

} // namespace
