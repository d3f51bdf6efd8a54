// An editor with a scratch directory and a small dictionary made through
// the spelling commands, as a user's macros would make one.
#pragma once

#include <string>
#include <vector>

#include "core/options.hh"
#include "file/file_fixture.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"
#include "spell/spell_state.hh"

namespace jo::test {

class SpellTest : public FileTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasSpe) GTEST_SKIP() << "the reduced build has no spelling";
    FileTest::SetUp();
  }
  int run(const std::string& lines) { return runMacroText(ed(), lines, "test"); }
  static std::string q(const std::string& s) { return "\"" + s + "\""; }
  std::string result() { return evaluateToken(ed(), "$result"); }
  bool logged(const std::string& msg) {
    for (const auto& m : ed().display.messageLog)
      if (m == msg) return true;
    return false;
  }
  std::string lastMessage() { return ed().display.messageLog.empty() ? "" : ed().display.messageLog.back(); }
  // A new dictionary "words" holding each "word" or "word/letters".
  void dictionary(const std::vector<std::string>& words) {
    ASSERT_EQ(run("0 add-dictionary " + q(path("words"))), 1);
    for (const std::string& w : words) {
      size_t slash = w.find('/');
      std::string word = w.substr(0, slash), letters = slash == std::string::npos ? "" : w.substr(slash + 1);
      ASSERT_EQ(run("0x5 spell " + q(word) + " " + q(letters)), 1) << w;
    }
  }
  // The status letter and data spell gives for a typed word.
  std::string check(const std::string& word, int n = 0x001) {
    if (run(std::to_string(n) + " spell " + q(word)) != 1) return "<failed>";
    return result();
  }
  SpellDictionary* first() { return spellState(ed()).dictionaries.get(); }
};

}  // namespace jo::test
