// Checking and guessing on small dictionaries: costs, case, punctuation,
// hyphens, rules in both directions, buffer words and the forward scan.
#include "core/char_tables.hh"
#include "search/regex_pattern.hh"
#include "spell/spell_fixture.hh"
#include "spell/spell_guess.hh"

namespace jo::test {
namespace {

TEST(GuessCost, EditsCostWhatTheyShould) {
  const struct {
    const char *word, *candidate;
    int cost;
  } cases[] = {
      {"teh", "the", 23},       // swapped
      {"hellp", "hello", 27},   // substituted
      {"helo", "hello", 21},    // a doubled letter missing
      {"hxlo", "hello", 48},    // substituted, then a doubled letter missing
      {"helllo", "hello", 24},  // a doubled letter too many
      {"hallo", "hello", 27},  {"hello", "hello", 0}, {"hell", "hello", 22},  // the candidate is longer
      {"hellos", "hello", 25},                                                // the word is longer
      {"dont", "don't", 0},                                                   // punctuation costs nothing
      {"abc", "xyz", 60},                                                     // capped at the limit
      {"teh", "THE", 23},                                                     // the candidate is compared in lower case
  };
  for (const auto& c : cases)
    EXPECT_EQ(guessCost(defaultCharTables(), c.word, c.candidate, 60), c.cost) << c.word << " " << c.candidate;
}

TEST_F(SpellTest, GuessesAreRankedWithTheirPunctuation) {
  dictionary({"the", "hello", "help", "don't", "be", "at"});
  // teh: the 23 (swapped), be 52 (substituted, one too many).
  EXPECT_EQ(check("teh", 0x21), "|the|be|");
  // hellp: help 24 (a doubled letter too many), hello 27 (substituted).
  EXPECT_EQ(check("hellp", 0x21), "|help|hello|");
  EXPECT_EQ(check("helo", 0x21), "|hello|help|");
  // The final full stop comes back on every guess.
  EXPECT_EQ(check("dont.", 0x21), "|don't.|");
  // Two words run together: split with a space and with a hyphen first.
  EXPECT_EQ(check("beat", 0x21), "|be at|be-at|be|");
  // The score limit of add-spell-rule "#".
  ASSERT_EQ(run("add-spell-rule \"#\" \"25\""), 1);
  EXPECT_EQ(check("hellp", 0x21), "|help|");
  ASSERT_EQ(run("0 add-spell-rule"), 1);
  EXPECT_EQ(check("hellp", 0x21), "|help|hello|");
  // Capitals come back on the guesses.
  EXPECT_EQ(check("Teh", 0x21), "|The|Be|");
  EXPECT_EQ(check("TEH", 0x21), "|THE|BE|");
}

TEST_F(SpellTest, AbortKeyStopsGuessing) {
  std::vector<std::string> words;
  for (int i = 0; i < 400; ++i) words.push_back("word" + std::to_string(i));
  dictionary(words);
  ASSERT_EQ(run("set-variable $result \"before\""), 1);
  d.keys("C-g");
  EXPECT_NE(run("0x21 spell \"wrod7\""), 1);
  EXPECT_EQ(result(), "before");
  // Without the key the same guesses come.
  d.run();
  ASSERT_EQ(run("0x21 spell \"wrod7\""), 1);
  EXPECT_EQ(result().substr(0, 7), "|word7|");
}

TEST_F(SpellTest, CaseAndPunctuationOfTheWord) {
  dictionary({"the", "don't", "well", "known", "Paris"});
  const struct {
    const char* word;
    const char* result;
  } cases[] = {
      {"the", "O"},    {"The", "O"},   {"THE", "O"},     {"tHE", "E"},        {"tHe", "E"},
      {"don't.", "O"}, {"don't", "O"}, {"don't..", "E"}, {"well-known", "O"}, {"well-knwn", "E"},
      {"-well", "O"},  {"paris", "O"}, {"PARIS", "O"},   {"thee", "E"},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.word), c.result) << c.word;
  // A hyphenated word matches no single entry.
  EXPECT_EQ(check("well-known", 0x101), "O");
  EXPECT_EQ(check("well", 0x101), "Owell");
  ASSERT_EQ(run("add-spell-rule \"-\" \"n\""), 1);
  EXPECT_EQ(check("well-known"), "E");
}

TEST_F(SpellTest, RulesDeriveAndCheckWords) {
  dictionary({"walk/SD", "happy/UY", "try/D", "do/R_U", "undo"});
  ASSERT_EQ(run("1 add-spell-rule \"S\" \".\" \"\" \"s\"\n"
                "2 add-spell-rule \"D\" \"[^y]\" \"\" \"ed\"\n"
                "2 add-spell-rule \"D\" \"[^aeiou]y\" \"y\" \"ied\"\n"
                "2 add-spell-rule \"Y\" \"y\" \"y\" \"ily\"\n"
                "-2 add-spell-rule \"U\" \".\" \"\" \"un\"\n"
                "-1 add-spell-rule \"R\" \".\" \"\" \"re\"\n"
                "add-spell-rule \"*\" \"[0-9]+th\""),
            1);
  const struct {
    const char* word;
    const char* result;
  } cases[] = {
      {"walks", "Owalk/SD"},
      {"walked", "Owalk/SD"},
      {"walkied", "E"},
      {"tried", "Otry/D"},
      {"tryed", "E"},
      {"happily", "Ohappy/UY"},
      {"unhappy", "Ohappy/UY"},
      {"unhappily", "Ohappy/UY"},
      {"redo", "Odo/R_U"},
      {"undo", "Oundo"},
      {"reundo", "E"},
      {"unwalk", "E"},
      {"15th", "O"},
      {"th", "E"},
      {"walk", "Owalk/SD"},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.word, 0x101), c.result) << c.word;
  // A prefix letter combines only with a suffix letter of its own group.
  ASSERT_EQ(run("0x5 spell \"cook\" \"U_D\""), 1);
  EXPECT_EQ(check("uncooked"), "E");
  EXPECT_EQ(check("cooked"), "O");
  ASSERT_EQ(run("0x5 spell \"look\" \"UD\""), 1);
  EXPECT_EQ(check("unlooked"), "O");

  // Forward: every correct derivation into the buffer; one letter's first.
  d.setText("{|}");
  ASSERT_EQ(run("0x141 spell \"happy\""), 1);
  // Letter by letter: U and its combinations before Y.
  EXPECT_EQ(d.text(), "happy\nunhappy\nunhappily\nhappily\n");
  // Not into a buffer in view mode, nor the listing of a dictionary.
  ASSERT_EQ(run("1 buffer-mode \"view\""), 1);
  ed().display.messageLog.clear();
  EXPECT_NE(run("0x141 spell \"happy\""), 1);
  EXPECT_NE(run("-1 add-dictionary " + q(path("words"))), 1);
  EXPECT_TRUE(logged("[Command illegal in VIEW mode]")) << lastMessage();
  EXPECT_EQ(d.text(), "happy\nunhappy\nunhappily\nhappily\n");
  ASSERT_EQ(run("-1 buffer-mode \"view\""), 1);
  EXPECT_EQ(run("0x41 spell \"try\" \"D\""), 1);
  EXPECT_EQ(result(), "tried");
  EXPECT_EQ(run("0x41 spell \"ski\" \"Y\""), 1);
  EXPECT_EQ(result(), "");
  EXPECT_EQ(run("0x41 spell \"try\" \"_\""), 0);

  // $find-words: the words and forms that match, then "".
  ASSERT_EQ(run("set-variable $find-words \"walk.*\""), 1);
  std::vector<std::string> found;
  for (std::string w; !(w = evaluateToken(ed(), "$find-words")).empty();) found.push_back(w);
  EXPECT_EQ(found, (std::vector<std::string>{"walk", "walked", "walks"}));
  ASSERT_EQ(run("set-variable $find-words \".*happ.*\""), 1);
  found.clear();
  for (std::string w; !(w = evaluateToken(ed(), "$find-words")).empty();) found.push_back(w);
  EXPECT_EQ(found, (std::vector<std::string>{"happy", "happily", "unhappy", "unhappily"}));
  ASSERT_EQ(run("2 delete-dictionary"), 1);
  EXPECT_EQ(evaluateToken(ed(), "$find-words"), "ABORT");
}

TEST_F(SpellTest, RuleCommandErrors) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"1 add-spell-rule \"_\" \".\" \"\" \"s\"", "[Invalid spell rule flag]"},
      {"1 add-spell-rule \"{\" \".\" \"\" \"s\"", "[Invalid spell rule flag]"},
      {"1 add-spell-rule \"S\" \"[ab\" \"\" \"s\"", "[Spell rule - ending has no closing ']']"},
      {"1 add-spell-rule \"S\" \"a[^]\" \"\" \"s\"", "[Spell rule - ending has no closing ']']"},
  };
  for (const auto& c : cases) {
    ed().display.messageLog.clear();
    EXPECT_EQ(run(c.line), 0) << c.line;
    EXPECT_TRUE(logged(c.message)) << c.line << ": " << lastMessage();
  }
  for (const auto& l : spellState(ed()).rules.letters) EXPECT_TRUE(l.rules.empty());
}

TEST_F(SpellTest, WordsFromTheBuffer) {
  dictionary({"the", "cat", "sat", "on", "mat"});
  const struct {
    const char* text;  // {|} the dot
    const char* result;
    const char* word;  // the shown region's text
  } cases[] = {
      {"the c{|}tt sat", "E", "ctt"}, {"the ctt{|} sat", "E", "ctt"}, {"the ctt {|} sat", "E", "ctt"},
      {"{|}cat", "O", "cat"},         {"1984{|}", "N", ""},           {"'cat'{|}", "O", "cat'"},
      {"  .cat{|}", "E", ".cat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    d.setText(c.text);
    const std::string before = d.markedText();
    ASSERT_EQ(run("0 spell"), 1);
    EXPECT_EQ(result(), c.result);
    EXPECT_EQ(d.markedText(), before);  // the dot stays
    if (*c.word) {
      const RegionDisplay& rd = ed().exec.region;
      ASSERT_EQ(rd.buffer, ed().curBuffer());
      std::string line(ed().curWindow()->dotLine->text(), ed().curWindow()->dotLine->length);
      EXPECT_EQ(line.substr(rd.dotOffset, rd.markOffset - rd.dotOffset), c.word);
    }
  }
  d.setText("{|}   ");
  EXPECT_EQ(run("0 spell"), 0);
}

TEST_F(SpellTest, ScanningFindsTheNextUnknownWord) {
  dictionary({"the", "cat", "sat", "on", "mat"});
  d.setText("the c{|}at sat 1984 on teh\nmat mat, the the. mta");
  ASSERT_EQ(run("0x2 spell"), 1);
  EXPECT_EQ(result(), "E");
  EXPECT_EQ(d.markedText(), "the cat sat 1984 on teh{|}\nmat mat, the the. mta");
  // Repeats, across a line end but not across other punctuation; any case.
  ASSERT_EQ(run("0x82 spell"), 1);
  EXPECT_EQ(result(), "D");
  EXPECT_EQ(d.markedText(), "the cat sat 1984 on teh\nmat mat{|}, the the. mta");
  ASSERT_EQ(run("0x82 spell"), 1);
  EXPECT_EQ(result(), "D");
  EXPECT_EQ(d.markedText(), "the cat sat 1984 on teh\nmat mat, the the.{|} mta");
  ASSERT_EQ(run("0x22 spell"), 1);
  EXPECT_EQ(result(), "|mat|cat|sat|");
  ASSERT_EQ(run("0x2 spell"), 1);
  EXPECT_EQ(result(), "F");
  d.setText("The the{|}");
  ASSERT_EQ(run("beginning-of-buffer\n0x82 spell"), 1);
  EXPECT_EQ(result(), "D");
  // From the end of the buffer the scan does not start again at the top.
  d.setText("teh\n");
  ASSERT_EQ(run("end-of-buffer\n0x2 spell"), 1);
  EXPECT_EQ(result(), "F");
}

TEST_F(SpellTest, AddingIgnoringAndDeletingWords) {
  dictionary({"one"});
  EXPECT_EQ(check("zorp"), "E");
  ASSERT_EQ(run("0xd spell \"zorp\" \"\""), 1);  // the ignore dictionary
  EXPECT_EQ(check("zorp"), "O");
  EXPECT_FALSE(findEntry(*first(), "zorp"));
  ASSERT_EQ(run("0x209 spell \"zorp\""), 1);
  EXPECT_EQ(check("zorp"), "E");
  // An automatic replacement.
  ASSERT_EQ(run("0x15 spell \"teh\" \"the\""), 1);
  EXPECT_EQ(check("teh"), "Athe");
  // From the buffer: the word at the dot is added as it is looked up.
  d.setText("Blorf{|}");
  ASSERT_EQ(run("0x4 spell \"\""), 1);
  EXPECT_EQ(check("blorf"), "O");
  EXPECT_TRUE(findEntry(*first(), "blorf"));
  ASSERT_EQ(run("0x201 spell \"blorf\""), 1);
  EXPECT_EQ(check("blorf"), "E");
  // Too long to be a word.
  d.setText(std::string(130, 'x') + "{|}");
  ed().display.messageLog.clear();
  EXPECT_EQ(run("0x4 spell \"\""), 0);
  EXPECT_TRUE(logged("[Word too long]")) << lastMessage();
  ASSERT_EQ(run("0 spell"), 1);
  EXPECT_EQ(result(), "E");
}

}  // namespace
}  // namespace jo::test
