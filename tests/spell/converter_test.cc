// The hunspell converter on a small word list and affix file: every word
// the rules derive from each stem, checked one by one in the editor.
#include <cstdlib>

#include "spell/spell_fixture.hh"

namespace jo::test {
namespace {

class ConverterTest : public SpellTest {
 protected:
  // Converts the fixture and loads what came out; false when it failed.
  bool convert() {
    const std::string fixture = std::string(JO_SOURCE_DIR) + "/tests/spell/fixture/mini";
    const std::string cmd = std::string(JO_BINARY_DIR) + "/hunspell_convert " + fixture + ".dic " + fixture + ".aff " +
                            path("mini.jdf") + " " + path("mini.jmf") + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    return run("execute-file " + q(path("mini.jmf")) + "\nadd-dictionary " + q(path("mini"))) == 1;
  }
  // The correct forms of a stem, as spell lists them.
  std::string forms(const std::string& stem) {
    d.setText("");
    if (run("0x141 spell " + q(stem)) != 1) return "<failed>";
    return d.text();
  }
};

TEST_F(ConverterTest, StemsAndRulesComeOutWordForWord) {
  ASSERT_TRUE(convert()) << lastMessage();
  const struct {
    const char* stem;
    const char* forms;
  } cases[] = {
      {"bake", "bake\nbaked\nbakes\nunbake\nunbaked\nunbakes\n"},
      {"party", "party\nparties\n"},
      {"play", "play\nplayed\nreplay\nplays\n"},
      // Two entries of one word keep their letters in separate groups.
      {"bill", "bill\nbill's\nbills\n"},
      {"caf\xE9", "caf\xE9\ncaf\xE9s\n"},
      {"darn", "darn\ndarns\n"},
      {"nasa", "nasa\nnasa's\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(forms(c.stem), c.forms) << c.stem;
  const struct {
    const char* word;
    const char* result;
  } checks[] = {
      {"replayed", "E"},  // re does not combine
      {"unbakes", "Obake/DSU"},
      {"partys", "E"},
      {"Bill's", "Obill/S_M"},
      {"NASA", "Onasa/M"},
      // A capital inside a word that is not all capitals is looked up as it is.
      {"NASA's", "E"},
      {"1th", "E"},  // only inside compounds
      {"bill", "Obill/S_M"},
  };
  for (const auto& c : checks) EXPECT_EQ(check(c.word, 0x101), c.result) << c.word;
  EXPECT_EQ(first()->wordCount, 7u);  // the two bills are one entry, 1th is left out
  EXPECT_EQ(first()->tableSize, 211u);
}

TEST_F(ConverterTest, RulesFileSetsEveryLetter) {
  ASSERT_TRUE(convert()) << lastMessage();
  const SpellRules& r = spellState(ed()).rules;
  EXPECT_EQ(r.letters[SpellRules::indexOf('U')].type, RULE_PREFIX | RULE_COMBINE);
  EXPECT_EQ(r.letters[SpellRules::indexOf('R')].type, RULE_PREFIX);
  EXPECT_EQ(r.letters[SpellRules::indexOf('S')].type, RULE_SUFFIX | RULE_COMBINE);
  EXPECT_EQ(r.letters[SpellRules::indexOf('M')].type, RULE_SUFFIX);
  EXPECT_EQ(r.letters[SpellRules::indexOf('S')].rules.size(), 3u);
  EXPECT_EQ(r.letters[SpellRules::indexOf('c')].rules.size(), 0u);
  EXPECT_EQ(r.maxPrefixChange, 2);
}

}  // namespace
}  // namespace jo::test
