/*
 * Keeps the script runner's command table, its help text and the README in agreement. All three
 * tests read what ScriptRunner itself reports, so a new or changed command is covered without an
 * edit here.
 */
#include "engine/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace engine {
namespace {

const std::string kReadme = std::string(ELEMORA_TEST_DATA_DIR) + "/../../README.md";
constexpr std::string_view kTableStart = "| command | effect |\n";

// The README's table of script commands is the runner's own table; ELEMORA_UPDATE_README=1 writes
// it there after a command changes.
TEST(ScriptCommands, ReadmeTableIsTheRunnersTable) {
    std::ifstream in(kReadme);
    ASSERT_TRUE(in) << kReadme;
    std::stringstream read;
    read << in.rdbuf();
    std::string readme = read.str();
    const size_t start = readme.find(kTableStart);
    ASSERT_NE(start, std::string::npos) << "no script command table in the README";
    size_t end = readme.find("\n\n", start);
    ASSERT_NE(end, std::string::npos);
    // The search stops at the newline closing the last row; one more takes that newline into the
    // compared range and leaves the blank line after it alone.
    end += 1;
    const std::string generated = ScriptRunner::CommandsMarkdown();
    // The file is written only when the table differs and the variable is set; otherwise a
    // difference fails below.
    if (readme.compare(start, end - start, generated) != 0 && std::getenv("ELEMORA_UPDATE_README")) {
        readme.replace(start, end - start, generated);
        std::ofstream(kReadme) << readme;
        return;
    }
    EXPECT_EQ(readme.substr(start, end - start), generated)
        << "run the engine's tests with ELEMORA_UPDATE_README=1 to write the table";
}

TEST(ScriptCommands, EveryWordRunsAndEveryRowSaysWhatItDoes) {
    std::set<std::string_view> runnable;
    ASSERT_FALSE(ScriptRunner::Commands().empty());
    EXPECT_FALSE(ScriptRunner::Commands().front().help.empty());
    for (const auto& command : ScriptRunner::Commands()) {
        EXPECT_FALSE(command.usage.empty()) << command.name;
        EXPECT_EQ(command.usage.substr(0, command.name.size()), command.name);
        // A command with several forms has a row for each, but only one of them may carry the
        // function that runs it.
        if (command.run) {
            EXPECT_TRUE(runnable.insert(command.name).second) << command.name << " runs twice";
        }
    }
    // A second pass, because a row without a function may stand before the row that has it.
    for (const auto& command : ScriptRunner::Commands())
        EXPECT_TRUE(runnable.count(command.name)) << command.name << " has no step that runs it";
}

TEST(ScriptCommands, HelpListsEveryForm) {
    const std::string help = ScriptRunner::CommandsHelp();
    for (const auto& command : ScriptRunner::Commands())
        EXPECT_NE(help.find(command.usage), std::string::npos) << command.usage;
    // The help is plain text, so no Markdown code marks may be left in it.
    EXPECT_EQ(help.find('`'), std::string::npos);
}

} // namespace
} // namespace engine
