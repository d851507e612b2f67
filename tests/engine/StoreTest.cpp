/*
 * Checks that the store brings back what was put into it, across closing, damage to the file and a
 * killed process. The tests share one static store, so the order of Open, Set, Close and Open
 * matters: a getter reads what is held now, and only closing and opening again shows what reached
 * the file. The fixture gives each test a fresh folder and path, collects log lines in `logged`,
 * and closes the store at the end. Tests that loop over damage cases therefore reset the folder or
 * the store, and `logged`, themselves.
 */
#include "engine/Store.h"
#include "StoreFixture.h"

#include "engine/Log.h"
#include <sys/stat.h>

#include <csignal>
#include <gmock/gmock.h>
#include <sqlite3.h>

using engine::Store;
using testing::HasSubstr;
using testing::MatchesRegex;

TEST_F(StoreTest, ValuesSurviveClosingAndOpeningAgain) {
    ASSERT_TRUE(Store::Open(path));
    Store::SetInt("coins", 1250);
    Store::SetInt("user_id", -7);
    Store::SetFloat("air_boost_f", 1.25f);
    Store::SetString("name", "Ada");
    Store::SetString("flower_name", "Kirschblüte ✿");
    // An empty string is a value, not an absence: after reopening, HasKey must be true and the
    // getter must return "" rather than the given default.
    Store::SetString("empty", "");
    // Second write to the same key: 1300 must replace 1250, not sit beside it or lose to it when
    // the file is read back.
    Store::SetInt("coins", 1300);
    Store::Close();
    // Close also empties the values held in memory. Without this check the reads after the next
    // Open could pass on leftovers instead of the file.
    EXPECT_FALSE(Store::HasKey("coins"));

    ASSERT_TRUE(Store::Open(path));
    EXPECT_EQ(Store::GetInt("coins"), 1300);
    EXPECT_EQ(Store::GetInt("user_id"), -7);
    EXPECT_EQ(Store::GetFloat("air_boost_f"), 1.25f);
    EXPECT_EQ(Store::GetString("name"), "Ada");
    EXPECT_EQ(Store::GetString("flower_name"), "Kirschblüte ✿");
    EXPECT_TRUE(Store::HasKey("empty"));
    EXPECT_EQ(Store::GetString("empty", "default"), "");
    EXPECT_TRUE(logged.empty());
}

// A getter never fails: a missing key or an unfitting type yields the caller's default. The one
// conversion goes from whole number to float, so 40 reads as 40.f, while the float 0.5 asked for
// as an int gives the default -1.
TEST_F(StoreTest, MissingKeysAndKeysOfAnotherTypeReadAsTheDefault) {
    Store::OpenMemory();
    Store::SetInt("high_score", 40);
    Store::SetString("token", "abc");
    Store::SetFloat("volume", 0.5f);
    EXPECT_EQ(Store::GetInt("absent"), 0);
    EXPECT_EQ(Store::GetInt("absent", 10), 10);
    EXPECT_EQ(Store::GetString("absent"), "");
    EXPECT_EQ(Store::GetFloat("absent", 2.f), 2.f);
    EXPECT_EQ(Store::GetInt("token", -1), -1);
    EXPECT_EQ(Store::GetInt("volume", -1), -1);
    EXPECT_EQ(Store::GetString("high_score", "none"), "none");
    EXPECT_EQ(Store::GetFloat("high_score"), 40.f);
    EXPECT_EQ(Store::GetFloat("token", 3.f), 3.f);
}

TEST_F(StoreTest, AmountsBeyondAnIntSurviveWholeAndReadAsTheNearestInt) {
    ASSERT_TRUE(Store::Open(path));
    // The first amount is one more than the largest int, the smallest that no longer fits; the
    // last falls below the smallest int.
    const std::int64_t amounts[] = {2'147'483'648LL, 5'000'000'000LL, 1'000'000'000'000'000LL,
                                    -3'000'000'000LL};
    for (const std::int64_t amount : amounts) {
        Store::SetLong("coins", amount);
        Store::Close();
        ASSERT_TRUE(Store::Open(path));
        EXPECT_EQ(Store::GetLong("coins"), amount);
        // GetInt clamps instead of wrapping: 5,000,000,000 reads as 2,147,483,647 and
        // -3,000,000,000 as -2,147,483,648. The lower bound is written as a subtraction because
        // 2,147,483,648 is not an int literal.
        EXPECT_EQ(Store::GetInt("coins"), amount > 0 ? 2'147'483'647 : -2'147'483'647 - 1);
        EXPECT_EQ(Store::DumpJson(), "{\"coins\":" + std::to_string(amount) + "}");
    }
    Store::SetInt("small", 12);
    EXPECT_EQ(Store::GetLong("small"), 12);
}

TEST_F(StoreTest, AFileDeletedOrReplacedWhileTheGameRunsIsWrittenBackFromMemory) {
    struct Case {
        const char* what;
        // Runs while the store is open, so the store has to notice the change by itself.
        std::function<void(const fs::path& folder, const std::string& path)> fault;
        bool keepsAside;
    };
    const Case cases[] = {
        {"the file deleted",
         [](const fs::path&, const std::string& path) {
             // SQLite keeps its log and shared index beside the database under these suffixes.
             // fs::remove does not throw for a file that is absent, so it does not matter which of
             // them exist.
             for (const char* suffix : {"", "-wal", "-shm"})
                 fs::remove(path + suffix);
         },
         false},
        {"its folder deleted", [](const fs::path& folder, const std::string&) { fs::remove_all(folder); },
         false},
        {"another file put in its place",
         [](const fs::path&, const std::string& path) {
             // Writing straight to the path would truncate the existing file in place. Moving it
             // away first makes the path name a different file.
             const std::string moved = path + ".elsewhere";
             fs::rename(path, moved);
             fs::remove(moved);
             writeFile(path, "not the game's store");
         },
         true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Store::Open(path)) << c.what;
        Store::SetString("guest_token", "the-guest");
        Store::SetLong("coins", 5'000'000'000LL);
        Store::SetString("offline_high_score_data", R"({"score":10})");
        c.fault(folder, path);
        logged.clear();
        // 121 calls of Service, two seconds of frames at 60 a second. The loss has to be noticed
        // somewhere within them, and the count below proves that later calls do not write the file
        // back or report it again.
        for (int frame = 0; frame < 2 * 60 + 1; ++frame)
            Store::Service();
        EXPECT_TRUE(fs::exists(path)) << c.what;
        int said = 0;
        for (const std::string& line : logged)
            said += line.find("written back from memory") != std::string::npos;
        EXPECT_EQ(said, 1) << c.what;
        EXPECT_EQ(!movedAside().empty(), c.keepsAside) << c.what << ": the file put there is kept";
        // Later writes reach the new file, and the next start finds everything.
        Store::SetInt("high_score", 40);
        Store::Close();
        ASSERT_TRUE(Store::Open(path)) << c.what;
        EXPECT_EQ(Store::GetString("guest_token"), "the-guest") << c.what;
        EXPECT_EQ(Store::GetLong("coins"), 5'000'000'000LL) << c.what;
        EXPECT_EQ(Store::GetString("offline_high_score_data"), R"({"score":10})") << c.what;
        EXPECT_EQ(Store::GetInt("high_score"), 40) << c.what;
        // Leaves an empty store and no moved files for the next case, because movedAside looks at
        // the whole folder and would otherwise count this case's file.
        Store::DeleteAll();
        Store::Close();
        for (const fs::path& aside : movedAside())
            fs::remove(aside);
    }
}

TEST_F(StoreTest, DeletesReachTheFile) {
    ASSERT_TRUE(Store::Open(path));
    for (auto key : {"guest_name", "guest_token", "token", "coins"})
        Store::SetString(key, "x");
    Store::DeleteKey("token");
    // Deleting a key that was never set must do no harm to the others.
    Store::DeleteKey("never_set");
    EXPECT_FALSE(Store::HasKey("token"));
    Store::Close();
    ASSERT_TRUE(Store::Open(path));
    EXPECT_FALSE(Store::HasKey("token"));
    EXPECT_TRUE(Store::HasKey("coins"));
    Store::DeleteAll();
    // Set after DeleteAll, so the dump below shows both that the old keys are gone from the file
    // and that the clearing does not swallow a later write.
    Store::SetString("guest_name", "guest-1");
    Store::Close();
    ASSERT_TRUE(Store::Open(path));
    EXPECT_EQ(Store::DumpJson(), R"({"guest_name":"guest-1"})");
}

TEST_F(StoreTest, WithoutAFileTheStoreLivesInMemory) {
    // Closing when nothing is open is allowed, and the setters and getters go on working without a
    // file.
    Store::Close();
    Store::SetInt("coins", 5);
    EXPECT_EQ(Store::GetInt("coins"), 5);
    EXPECT_EQ(Store::Path(), "");
    Store::Checkpoint();

    // Opening a file replaces what was held in memory. Coins set while there was no file are not
    // carried into it.
    ASSERT_TRUE(Store::Open(path));
    EXPECT_FALSE(Store::HasKey("coins"));
}

TEST_F(StoreTest, DumpIsOneJsonObjectWithSortedKeysAndTypedValues) {
    Store::OpenMemory();
    Store::SetString("name", "A \"quoted\" name");
    Store::SetInt("coins", 3);
    Store::SetFloat("ratio", 0.1f);
    Store::SetInt("air", -2);
    // Keys come out sorted although they were set in another order, quotes are escaped, and the
    // float prints as 0.1, not as the longer digits that 0.1f has when widened to a double.
    EXPECT_EQ(Store::DumpJson(), R"({"air":-2,"coins":3,"name":"A \"quoted\" name","ratio":0.1})");
    Store::DeleteAll();
    EXPECT_EQ(Store::DumpJson(), "{}");
}

// NaN and infinity have no JSON form. Each refused write leaves the old value, 2, in place and
// logs one line that names the key.
TEST_F(StoreTest, ValueThatIsNotANumberIsRefused) {
    Store::OpenMemory();
    Store::SetFloat("speed", 2.f);
    Store::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    Store::SetFloat("speed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Store::GetFloat("speed"), 2.f);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_THAT(logged[0], HasSubstr("\"speed\""));
}

TEST_F(StoreTest, OpenCreatesMissingFolders) {
    std::string nested = (folder / "a" / "b" / "store.db").string();
    ASSERT_TRUE(Store::Open(nested));
    Store::SetInt("k", 1);
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(Store::Path(), nested);
}

TEST_F(StoreTest, DefaultPathFollowsXdgDataHomeThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because setenv may overwrite or free the text getenv points to. Afterwards
    // the two pointers only tell whether the variable was set at all.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ASSERT_TRUE(Store::OpenDefault());
    EXPECT_EQ(Store::Path(), (folder / "data" / "elemora" / "store.db").string());
    EXPECT_TRUE(fs::exists(Store::Path()));
    Store::Close();

    // The XDG rules accept absolute paths only, so a relative one counts as unset and the path
    // falls back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    setenv("HOME", (folder / "home").c_str(), 1);
    EXPECT_EQ(Store::DefaultPath(), (folder / "home" / ".local" / "share" / "elemora" / "store.db").string());

    // The environment belongs to the whole test process. A variable that was unset is unset again,
    // not left as an empty string.
    if (savedXdg)
        setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

namespace {
// A valid SQLite file made by another program.
void makeDatabase(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}
} // namespace

TEST_F(StoreTest, BadFileIsMovedAsideKeptAndReplacedByAnEmptyStore) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    // Each case leaves a file at the path that cannot serve as the store. Those with valid SQLite
    // content show that opening as a database is not enough: `store` must be a table with the
    // right columns and key.
    std::vector<Case> cases = {
        {"not a database", [](const std::string& file) { writeFile(file, std::string(5000, 'x')); }},
        {"a foreign store table",
         [](const std::string& file) {
             makeDatabase(
                 file,
                 "CREATE TABLE store(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO store VALUES(1, 'x')");
         }},
        {"a store table without its key",
         [](const std::string& file) { makeDatabase(file, "CREATE TABLE Store(key TEXT, value)"); }},
        {"a view named store",
         [](const std::string& file) {
             // The view offers the right column names, so a check that only selects key and value
             // would accept it, yet it cannot be written like a table.
             makeDatabase(file, "CREATE TABLE t(a); CREATE VIEW store AS SELECT a AS key, a AS value FROM t");
         }},
        {"an index named store",
         [](const std::string& file) {
             // Indexes share their names with tables, so creating the table `store` in this file
             // would fail.
             makeDatabase(file, "CREATE TABLE t(a); CREATE INDEX store ON t(a)");
         }},
        {"damaged pages",
         [](const std::string& file) {
             ASSERT_TRUE(Store::Open(file));
             for (int i = 0; i < 400; ++i)
                 Store::SetString("key" + std::to_string(i), std::string(300, 'v'));
             Store::Close();
             std::string bytes = readFile(file);
             ASSERT_GT(bytes.size(), 8 * 4096u);
             // Overwrites bytes 8192 to 24575, four blocks of 4096, and leaves the start of the
             // file intact, so it still looks like a database and the damage shows only further
             // in.
             for (std::size_t i = 2 * 4096; i < 6 * 4096; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             writeFile(file, bytes);
         }},
    };
    for (auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        spoil(path);
        // Taken before Open, to prove below that the file moved aside is the spoiled one byte for
        // byte.
        std::string spoiled = readFile(path);
        logged.clear();

        ASSERT_TRUE(Store::Open(path));
        ASSERT_EQ(logged.size(), 1u);
        // `name` is a plain char pointer; the string_view makes this compare the text and not the
        // addresses.
        if (std::string_view(name) == "damaged pages") {
            // The rows off the damaged pages still read: they are kept.
            int kept = 0;
            for (int i = 0; i < 400; ++i) {
                const std::string key = "key" + std::to_string(i);
                if (!Store::HasKey(key)) continue;
                ++kept;
                // A row is either kept whole or dropped; a half-read value must not come back.
                EXPECT_EQ(Store::GetString(key), std::string(300, 'v')) << key;
            }
            EXPECT_GT(kept, 100);
            EXPECT_THAT(
                logged[0],
                MatchesRegex("store file unreadable \\(.+\\), moved to .*store\\.db\\.unreadable-[0-9TZ]+; "
                             "[0-9]+ values that still read were kept in a new store .*"));
        } else {
            EXPECT_EQ(Store::DumpJson(), "{}");
            EXPECT_THAT(
                logged[0],
                MatchesRegex("store file unreadable \\(.+\\), moved to .*store\\.db\\.unreadable-[0-9TZ]+; "
                             "starting with an empty store"));
        }
        std::vector<fs::path> aside = movedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), spoiled);
        EXPECT_THAT(logged[0], HasSubstr(aside[0].string()));

        Store::SetInt("coins", 9);
        Store::Close();
        ASSERT_TRUE(Store::Open(path));
        EXPECT_EQ(Store::GetInt("coins"), 9);
        Store::Close();
    }
}

// With the file emptied, the values can only come from another copy: the `.backup` beside the
// store, whose permissions are checked at the end. fill closes the store before the damage is
// done, so that copy must exist by then.
TEST_F(StoreTest, AStoreCutShortOrWithFlippedBitsKeepsTheIdentityAndTheQueue) {
    const std::string queue(3000, 'q');
    auto fill = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(Store::Open(path));
        for (int i = 0; i < 85; ++i)
            Store::SetString("key" + std::to_string(i), std::string(20 + i, 'a'));
        Store::SetString("guest_token", "the-guest");
        Store::SetString("offline_high_score_data", queue);
        Store::Close();
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    const Case cases[] = {
        {"cut to 4 KiB", [](std::string& bytes) { bytes.resize(4096); }},
        {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"no bytes at all", [](std::string& bytes) { bytes.clear(); }},
        {"sixteen flipped bits",
         [](std::string& bytes) {
             // Flips one bit in each byte hit, at offsets 4096, 4709, 5322 and so on in steps of
             // 613. The remainder wraps them round so that they stay inside the file and clear of
             // its first 4096 bytes.
             for (std::size_t i = 0; i < 16; ++i)
                 bytes[4096 + i * 613 % (bytes.size() - 4096)] ^= 0x10;
         }},
        {"the header overwritten", [](std::string& bytes) { bytes.replace(0, 16, "not a database!!"); }},
    };
    for (const Case& c : cases) {
        fill();
        std::string bytes = readFile(path);
        c.spoil(bytes);
        writeFile(path, bytes);
        logged.clear();
        ASSERT_TRUE(Store::Open(path)) << c.what;
        EXPECT_EQ(Store::GetString("guest_token"), "the-guest") << c.what;
        EXPECT_EQ(Store::GetString("offline_high_score_data"), queue) << c.what;
        EXPECT_FALSE(logged.empty()) << c.what << ": it is said";
        Store::Close();
    }
    struct stat info {};
    ASSERT_EQ(::stat((path + ".backup").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the backup holds the token: only its owner reads it";
}

// SQLite takes a file of no bytes for a new database and opens it without complaint, so the store
// has to report the loss itself. Here no backup exists to fill it from.
TEST_F(StoreTest, AnEmptyFileIsSaidBeforeItBecomesANewStore) {
    writeFile(path, "");
    ASSERT_TRUE(Store::Open(path));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("is empty (0 bytes); starting with an empty store"));
    Store::SetString("guest_token", "t");
    Store::Close();
    logged.clear();
    ASSERT_TRUE(Store::Open(path));
    EXPECT_TRUE(logged.empty()) << "a store that holds values opens without a word";
}

TEST_F(StoreTest, OpeningWhereNoFileCanBeKeepsAWorkingStoreInMemory) {
    writeFile(folder / "plain-file", "x");
    // The parent of this path is a regular file, so no folder can be created there. Open returns
    // false, but the store stays usable.
    EXPECT_FALSE(Store::Open((folder / "plain-file" / "store.db").string()));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("keeping the store in memory"));
    Store::SetString("name", "still works");
    EXPECT_EQ(Store::GetString("name"), "still works");
    // A folder in the way is not moved aside: only files are.
    fs::create_directories(folder / "folder.db");
    EXPECT_FALSE(Store::Open((folder / "folder.db").string()));
    EXPECT_TRUE(fs::is_directory(folder / "folder.db"));
}

// A value is in the file once Set returns: a child process reports each value it has set, is killed
// without warning, and the file holds at least the last value it reported. The run is long enough
// for the store's background checkpoints to start over the log a few times.
TEST_F(StoreTest, KilledProcessLosesNoValueThatWasSet) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        if (!Store::Open(path)) _exit(2);
        Store::SetString("name", "before the kill");
        for (int i = 1;; ++i) {
            // The number is sent only after SetInt has returned, so whatever the parent reads had
            // already been set.
            Store::SetInt("counter", i);
            if (write(channel[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // Without this the parent would itself hold the pipe open for writing, and its read would wait
    // for ever if the child ended early.
    close(channel[1]);
    int reported = 0, value = 0;
    while (reported < 1500 && read(channel[0], &value, sizeof value) == sizeof value)
        reported = value;
    // SIGKILL cannot be caught, so the child gets no chance to close the store or flush anything.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(channel[0]);
    // Tells the kill apart from a child that had already left through _exit with 2 or 3.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(reported, 1500);

    ASSERT_TRUE(Store::Open(path));
    // At least, not equal: the child keeps counting while the parent reads, so the file may hold
    // 1600 when the last number read is 1500.
    EXPECT_GE(Store::GetInt("counter"), reported);
    EXPECT_EQ(Store::GetString("name"), "before the kill");
    EXPECT_TRUE(logged.empty());
}

TEST_F(StoreTest, OnlyItsOwnerCanReadTheStoreAndItsLog) {
    ASSERT_TRUE(Store::Open(path));
    Store::SetString("token", "secret");
    for (const std::string& file : {path, path + "-wal"}) {
        // The log file need not exist at this moment; its permissions are checked only when it
        // does.
        if (!fs::exists(file)) continue;
        auto permissions = fs::status(file).permissions();
        EXPECT_EQ(permissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << file;
    }
}
