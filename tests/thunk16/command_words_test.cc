// Word splitting of command lines, checked directly.
#include "command_words.hh"

#include <gtest/gtest.h>

namespace {

using jo::thunk16::splitCommandWords;
using Words = std::vector<std::string>;

// Calls splitCommandWords on sample lines, comparing the exact words for lines it accepts and
// expecting no value for lines whose quote never closes.
TEST(CommandWords, SplitsAndUnquotes) {
    struct Case {
        const char* line;
        Words words;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"ls", {"ls"}},
        {"  ls   -l\t/tmp  ", {"ls", "-l", "/tmp"}},
        {"echo \"a b\"", {"echo", "a b"}},
        {"echo 'a  b'", {"echo", "a  b"}},
        {"echo e\"f g\"h", {"echo", "ef gh"}},
        {"echo 'it'\"'\"'s'", {"echo", "it's"}},
        {"echo '\"' \"'\"", {"echo", "\"", "'"}},
        {"echo \"\" ''", {"echo", "", ""}},
        {"echo \"x\\\"y\\\\z\\n\"", {"echo", "x\"y\\z\\n"}},
        {"echo 'a\\b'", {"echo", "a\\b"}},
        {"echo a\\ b \\'", {"echo", "a b", "'"}},
        {"echo $HOME *", {"echo", "$HOME", "*"}},
        {"trailing\\", {"trailing\\"}},
    };
    // Inside double quotes a backslash escapes a quote or another backslash but stays before "n";
    // inside single quotes it is always literal.
    for (const auto& c : cases) {
        auto got = splitCommandWords(c.line);
        ASSERT_TRUE(got.has_value()) << c.line;
        EXPECT_EQ(*got, c.words) << c.line;
    }
}

TEST(CommandWords, OpenQuoteIsRefused) {
    // In the fourth line the last quote is escaped, so it does not close the first.
    for (const char* line : {"echo \"abc", "echo 'abc", "\"", "echo \"a\\\"", "a'b"}) {
        EXPECT_FALSE(splitCommandWords(line).has_value()) << line;
    }
}

}  // namespace
