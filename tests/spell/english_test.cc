// The shipped English dictionary, as spell-setup loads it: common words and
// their forms are known, and the intended word is among the guesses for
// our list of common misspellings.
#include <fstream>
#include <sstream>

#include "spell/spell_fixture.hh"

namespace jo::test {
namespace {

class EnglishTest : public SpellTest {
 protected:
  void SetUp() override {
    SpellTest::SetUp();
    if (IsSkipped()) return;
    const std::string jdf = std::string(JO_BINARY_DIR) + "/spelling/en_us.jdf";
    if (!exists(jdf)) GTEST_SKIP() << "the English dictionary was not built (hunspell-en-us missing)";
    // As spell-setup does it, with the English dictionary on the path.
    ASSERT_EQ(
        run("set-variable $search-path " + q(std::string(JO_BINARY_DIR) + "/spelling:" + JO_SOURCE_DIR + "/macros") +
            "\nexecute-file \"spell\"\nspell-setup"),
        1)
        << lastMessage();
  }
};

TEST_F(EnglishTest, CommonWordsAndTheirFormsAreKnown) {
  const struct {
    const char* word;
    const char* result;
  } cases[] = {
      {"the", "O"},       {"The", "O"},        {"walked", "O"},     {"happiness", "O"},
      {"unhappily", "O"}, {"children's", "O"}, {"well-known", "O"}, {"don't", "O"},
      {"tries", "O"},     {"parties", "O"},    {"London", "O"},     {"AMERICA", "O"},
      {"teh", "E"},       {"recieve", "E"},    {"definately", "E"}, {"walkeded", "E"},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.word), c.result) << c.word;
}

TEST_F(EnglishTest, IntendedWordIsAmongTheGuessesForCommonMisspellings) {
  std::ifstream in(std::string(JO_SOURCE_DIR) + "/tests/spell/misspellings.txt");
  ASSERT_TRUE(in);
  int total = 0, found = 0;
  std::string missed;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t sp = line.find(' ');
    const std::string wrong = line.substr(0, sp), meant = line.substr(sp + 1);
    ++total;
    ASSERT_EQ(run("0x21 spell " + q(wrong)), 1) << wrong;
    if (result().find("|" + meant + "|") != std::string::npos)
      ++found;
    else
      missed += " " + wrong;
  }
  ASSERT_GE(total, 200);
  EXPECT_GE(found * 10, total * 9) << found << " of " << total << "; missed:" << missed;
  std::printf("intended word among the guesses: %d of %d; missed:%s\n", found, total, missed.c_str());
}

}  // namespace
}  // namespace jo::test
