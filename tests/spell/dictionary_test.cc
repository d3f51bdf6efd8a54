// Dictionaries on disk and in memory: the exact bytes of a saved file,
// damaged files, table sizes on loading, merging rule letters, deleted
// words, replacing a file, failed saves and the dictionary commands.
#include "spell/dictionary.hh"

#include <cstring>

#include "spell/spell_fixture.hh"

namespace jo::test {
namespace {

// Saves, loads and damages spelling dictionaries, some built in memory through addEntry and some
// through editor commands, and checks file bytes, chain order, lookups and messages. Listing a
// dictionary does not prove its file good: add-dictionary succeeds even on a damaged one, and the
// next spell call reports the failure and drops it. Answers given through d.keys have to be queued
// before the command that asks. The leading letter of a check result, O, E or A, tells found, not
// found or replaced.
std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

// A .jdf file of count words w0, w1, ... in a table of 211 buckets, as an
// older save of a small dictionary that has since grown would leave it.
std::string grownFile(int count) {
  SpellDictionary d;
  d.flags = DICT_LOADED;
  d.makeEmpty(kFirstTableSize);
  for (int i = 0; i < count; ++i) addEntry(d, "w" + std::to_string(i), "", false);
  return dictionaryBytes(d);
}

TEST_F(SpellTest, SavedFileIsHeaderBucketsAndEntries) {
  dictionary({"b/S", "a"});
  ed().display.messageLog.clear();
  d.keys("y");  // a new dictionary asks before its first save
  ASSERT_EQ(run("save-dictionary " + q(path("words"))), 1) << lastMessage();
  const std::string file = get(path("words.jdf"));
  // Header: id, 2 words, 211 buckets.
  std::string want = bytes({0xED, 0xF1, 0, 0, 2, 0, 0, 211});
  // Each of the 211 buckets is a three-byte offset, high byte first, with 0 for an empty one. The
  // table takes 633 bytes, so the first entry starts at 633, or 0x279.
  std::string block(3 * 211, '\0');
  // "b" (hash 98) was added first at offset 633, "a" (hash 97) after it.
  block[3 * 98 + 1] = 0x02, block[3 * 98 + 2] = 0x79;
  // The entry for b takes 5 bytes of header and 2 of text, so a starts at 640, or 0x280.
  block[3 * 97 + 1] = 0x02, block[3 * 97 + 2] = static_cast<char>(0x80);
  // An entry is a three-byte link to the next in its chain, the word's length, the letters'
  // length, then both texts without a terminator.
  block += bytes({0, 0, 0, 1, 1}) + "bS";
  block += bytes({0, 0, 0, 1, 0}) + "a";
  EXPECT_EQ(file, want + block);
  EXPECT_FALSE(first()->flags & DICT_CHANGED);
}

TEST(SpellDictionary, AddingStopsWhereOffsetsEnd) {
  SpellDictionary d;
  d.flags = DICT_LOADED;
  d.makeEmpty(kFirstTableSize);
  d.used = 0xFFFFFF - 200;
  d.block.resize(d.used + 512);
  // The entry needs 105 bytes and 200 remain below 0xFFFFFF, the highest three-byte offset, yet it
  // is refused: adding stops some way before the limit. With 400 left a short word goes in.
  EXPECT_FALSE(addEntry(d, std::string(100, 'x'), "", false));
  EXPECT_EQ(d.wordCount, 0u);
  d.used = 0xFFFFFF - 400;
  EXPECT_TRUE(addEntry(d, "fits", "", false));
}

TEST(SpellDictionary, ChainsKeepShortWordsFirstThenByteOrder) {
  SpellDictionary d;
  d.flags = DICT_LOADED;
  d.makeEmpty(1);  // one bucket: every word in one chain
  for (const char* w : {"bb", "a", "ccc", "ab", "b", "ba"}) ASSERT_TRUE(addEntry(d, w, "", false));
  ASSERT_TRUE(deleteEntry(d, "ab"));
  ASSERT_TRUE(addEntry(d, "aa", "", false));
  std::string order;
  forEachEntry(d, [&](const EntryView& e) { order += std::string(e.word) + " "; });
  EXPECT_EQ(order, "a b aa ba bb ccc ");
  for (const char* w : {"a", "b", "aa", "ba", "bb", "ccc"}) EXPECT_TRUE(findEntry(d, w)) << w;
  for (const char* w : {"ab", "c", "cc", "bbb", ""}) EXPECT_FALSE(findEntry(d, w)) << w;
  // Six added, one deleted, one added: the deleted word no longer counts.
  EXPECT_EQ(d.wordCount, 6u);
}

TEST_F(SpellTest, ListingAndLookupsFindEveryWord) {
  dictionary({"bb", "a", "ccc", "ab", "b"});
  ASSERT_EQ(run("-1 add-dictionary " + q(path("words"))), 1) << lastMessage();
  const std::string text = d.text();
  EXPECT_NE(text.find("Dictionary: " + path("words") + "\n\n"), std::string::npos) << text;
  for (const char* w : {"a\n", "ab\n", "b\n", "bb\n", "ccc\n"}) EXPECT_NE(text.find(w), std::string::npos) << w;
  for (const char* w : {"a", "ab", "b", "bb", "ccc"}) EXPECT_TRUE(findEntry(*first(), w)) << w;
  EXPECT_FALSE(findEntry(*first(), "abc"));
}

TEST_F(SpellTest, DamagedFilesAreRefusedAndDropped) {
  std::string good = grownFile(3);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  std::string badLink = good;
  // Skips the 8-byte header to w0's bucket and changes the low byte of its offset: 0x279 becomes
  // 0x2FF, or 767, past the block's 654 bytes.
  badLink[8 + 3 * hashWord("w0", 211) + 2] = static_cast<char>(0xFF);
  std::string loop = good;
  {
    // w0's entry links to itself.
    uint32_t b = 3 * hashWord("w0", 211);
    uint32_t off = (static_cast<unsigned char>(loop[8 + b]) << 16) |
                   (static_cast<unsigned char>(loop[8 + b + 1]) << 8) | static_cast<unsigned char>(loop[8 + b + 2]);
    // The first three bytes of an entry are its link; giving them the bucket's own value sends a
    // walk back to the same entry for ever.
    loop[8 + off] = loop[8 + b];
    loop[8 + off + 1] = loop[8 + b + 1];
    loop[8 + off + 2] = loop[8 + b + 2];
  }
  // Each row breaks one thing. Cutting at 8 + 300 leaves 300 of the table's 633 bytes; the last
  // row adds 0x1000000 bytes, one more than 0xFFFFFF, the largest offset three bytes can hold.
  const Case cases[] = {
      {"wrong id", "\xED\xF2" + good.substr(2), "[%s does not have correct id string]"},
      {"empty file", "", "[%s does not have correct id string]"},
      {"header cut short", good.substr(0, 6), "failed to read dictionary %s"},
      {"table larger than the file", good.substr(0, 8 + 300), "failed to read dictionary %s"},
      {"entry cut short", good.substr(0, good.size() - 1), "failed to read dictionary %s"},
      {"link outside the block", badLink, "failed to read dictionary %s"},
      {"chain that loops", loop, "failed to read dictionary %s"},
      {"no table", bytes({0xED, 0xF1, 0, 0, 0, 0, 0, 0}), "failed to read dictionary %s"},
      {"more than 24-bit offsets reach", good + std::string(0x1000000, '\0'), "failed to read dictionary %s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(path("bad.jdf"), c.bytes);
    ed().display.messageLog.clear();
    ASSERT_EQ(run("add-dictionary " + q(path("bad"))), 1);
    EXPECT_EQ(run("1 spell \"w0\""), 0);
    char msg[512];
    std::snprintf(msg, sizeof msg, c.message, path("bad.jdf").c_str());
    EXPECT_TRUE(logged(msg)) << lastMessage();
    EXPECT_EQ(first(), nullptr);
  }
  // A FIFO is not opened (that would wait for a writer).
  ASSERT_EQ(::mkfifo(path("fifo.jdf").c_str(), 0600), 0);
  ed().display.messageLog.clear();
  ASSERT_EQ(run("2 delete-dictionary\nadd-dictionary " + q(path("fifo"))), 1);
  EXPECT_EQ(run("1 spell \"w0\""), 0);
  EXPECT_TRUE(logged("Failed to open dictionary [" + path("fifo.jdf") + "]")) << lastMessage();
  // A good one beside a bad one stays loaded.
  put(path("good.jdf"), good);
  put(path("bad.jdf"), "junk");
  ASSERT_EQ(run("add-dictionary " + q(path("good")) + "\nadd-dictionary " + q(path("bad"))), 1);
  // Returns 0 because of the bad file, though the good one is loaded; by the next check the bad
  // one is off the list and w1 is found.
  EXPECT_EQ(run("1 spell \"w1\""), 0);
  EXPECT_EQ(check("w1"), "O");
  EXPECT_EQ(first()->fileName, path("good.jdf"));
}

TEST_F(SpellTest, RandomlyDamagedFilesLoadOrAreRefused) {
  SpellDictionary src;
  src.flags = DICT_LOADED;
  src.makeEmpty(kFirstTableSize);
  for (const char* w : {"walk/SD", "the", "tea/S", "teh>the", "cat/S_D"}) {
    std::string e(w);
    size_t cut = e.find_first_of("/>");
    addEntry(src, e.substr(0, cut), cut == std::string::npos ? "" : e.substr(cut + 1),
             e.find('>') != std::string::npos);
  }
  const std::string good = dictionaryBytes(src);
  // A fixed seed makes the same damage on every run, so a failing round can be repeated. The
  // arithmetic is unsigned and wraps at 32 bits.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 300; ++round) {
    std::string bad = good;
    // Overwrites one to four bytes. The new value skips the generator's low 8 bits, which repeat
    // with short periods.
    for (int k = 1 + next() % 4; k > 0; --k) bad[next() % bad.size()] = static_cast<char>(next() >> 8);
    if (next() % 5 == 0) bad.resize(next() % bad.size());
    put(path("fuzz.jdf"), bad);
    ASSERT_EQ(run("2 delete-dictionary\nadd-dictionary " + q(path("fuzz"))), 1);
    if (run("1 spell \"the\"") != 1) {
      EXPECT_EQ(first(), nullptr);
      continue;
    }
    // Whatever was accepted can be walked by every reader.
    run("0x21 spell \"teh\"\n0x101 spell \"walks\"\nset-variable $find-words \".*\"");
    // Enumeration ends with an empty result; the cap of 50 bounds a round in which damage yields
    // many matches.
    for (int i = 0; i < 50 && !evaluateToken(ed(), "$find-words").empty(); ++i) {
    }
    d.setText("");
    run("-1 add-dictionary " + q(path("fuzz")));
  }
}

TEST_F(SpellTest, SpellMacroSaysWhenTheEnglishDictionaryIsMissing) {
  ASSERT_EQ(run("set-variable $search-path " + q(std::string(JO_SOURCE_DIR) + "/macros")), 1);
  ASSERT_EQ(run("execute-file \"spell\""), 1) << lastMessage();
  ed().display.messageLog.clear();
  EXPECT_NE(run("spell-buffer"), 1);
  EXPECT_TRUE(logged("[Failed to find dictionary en_us]")) << lastMessage();
  EXPECT_EQ(first(), nullptr);
}

TEST_F(SpellTest, MissingFilesAndEmptyList) {
  ed().display.messageLog.clear();
  EXPECT_EQ(run("1 spell \"x\""), 0);
  EXPECT_TRUE(logged("[No dictionaries]")) << lastMessage();
  // With a negative n a missing file is an error; it does not create a dictionary.
  EXPECT_EQ(run("-1 add-dictionary " + q(path("none"))), 0);
  EXPECT_TRUE(logged("[Failed to find dictionary " + path("none") + "]")) << lastMessage();
  // Listed with n > 0 while there is no file: a new, empty dictionary.
  ASSERT_EQ(run("add-dictionary " + q(path("none"))), 1);
  EXPECT_EQ(check("x"), "E");
  EXPECT_TRUE(first()->flags & DICT_NEW);
}

TEST_F(SpellTest, TableSizeOnLoadingFollowsTheWordCount) {
  const struct {
    int words;
    uint32_t buckets;
  } cases[] = {{10, 211}, {1000, 419}, {50000, 13001}, {100000, 20011}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    // The file's own table has 211 buckets whatever the count, so a larger one after the load
    // shows that the entries were spread anew: 1000 words end up in 419.
    put(path("big.jdf"), grownFile(c.words));
    ASSERT_EQ(run("2 delete-dictionary\nadd-dictionary " + q(path("big")) + "\n1 spell \"w7\""), 1) << lastMessage();
    EXPECT_EQ(result(), "O");
    EXPECT_EQ(first()->tableSize, c.buckets);
    EXPECT_EQ(first()->wordCount, static_cast<uint32_t>(c.words));
    EXPECT_EQ(check("w" + std::to_string(c.words - 1)), "O");
    EXPECT_EQ(check("w" + std::to_string(c.words)), "E");
  }
}

TEST_F(SpellTest, AddingMergesRuleLetters) {
  dictionary({"cat/S"});
  const struct {
    const char* letters;
    const char* entry;
  } steps[] = {{"D", "Ocat/D_S"}, {"S", "Ocat/D_S"}, {"", "Ocat/D_S"}, {"D_S", "Ocat/D_S"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.letters);
    // Letters already there are not added twice, and new ones form a group of their own: D joins S
    // as D_S. An empty string changes nothing.
    ASSERT_EQ(run("0x5 spell \"cat\" " + q(s.letters)), 1);
    EXPECT_EQ(check("cat", 0x101), s.entry);
    EXPECT_EQ(first()->wordCount, 1u);
  }
  // A replacement takes the place of what was there.
  ASSERT_EQ(run("0x15 spell \"cat\" \"dog\""), 1);
  EXPECT_EQ(check("cat"), "Adog");
  // The rule letters are gone: the entry is now only cat>dog, and a plain check returns the
  // replacement.
  EXPECT_EQ(check("cat", 0x101), "Acat>dog");
}

TEST_F(SpellTest, DeletedWordsLeaveListingsChecksAndEnumeration) {
  dictionary({"apple", "apricot", "banana"});
  d.keys("y");
  ASSERT_EQ(run("0x201 spell \"apricot\"\nsave-dictionary " + q(path("words"))), 1) << lastMessage();
  EXPECT_EQ(check("apricot"), "E");
  EXPECT_EQ(check("apple"), "O");
  ASSERT_EQ(run("set-variable $find-words \"ap.*\""), 1);
  // The pattern would match apricot too, so apple followed by an empty result shows that deleted
  // words are skipped.
  EXPECT_EQ(evaluateToken(ed(), "$find-words"), "apple");
  EXPECT_EQ(evaluateToken(ed(), "$find-words"), "");
  d.setText("");
  ASSERT_EQ(run("-1 add-dictionary " + q(path("words"))), 1);
  EXPECT_EQ(d.text().find("apricot"), std::string::npos);
  // The file still holds the deleted entry's bytes, its first byte zeroed.
  const std::string file = get(path("words.jdf"));
  EXPECT_NE(file.find("pricot"), std::string::npos);
  EXPECT_EQ(file.find("apricot"), std::string::npos);
  // Loaded again, the word stays deleted.
  ASSERT_EQ(run("2 delete-dictionary\nadd-dictionary " + q(path("words"))), 1);
  EXPECT_EQ(check("apricot"), "E");
  EXPECT_EQ(check("banana"), "O");
}

TEST_F(SpellTest, NewDictionaryOverAnExistingFileReplacesIt) {
  put(path("old.jdf"), grownFile(5));
  // With n = 0 the dictionary starts empty whatever the file holds, so w1 is unknown although
  // old.jdf has it.
  ASSERT_EQ(run("0 add-dictionary " + q(path("old"))), 1);
  EXPECT_EQ(check("w1"), "E");
  ASSERT_EQ(run("0x5 spell \"fresh\" \"\""), 1);
  d.keys("y");
  ASSERT_EQ(run("save-dictionary " + q(path("old"))), 1) << lastMessage();
  ASSERT_EQ(run("2 delete-dictionary\nadd-dictionary " + q(path("old"))), 1);
  EXPECT_EQ(check("fresh"), "O");
  EXPECT_EQ(check("w1"), "E");
}

TEST_F(SpellTest, SavingAsksAndGoesWhereItShould) {
  // A new dictionary with a bare name goes into the user's directory.
  ASSERT_EQ(run("add-dictionary \"mine\"\n0x5 spell \"word\" \"\""), 1);
  d.keys("n");
  // Answering n still returns 1; only the absent file shows that nothing was saved.
  EXPECT_EQ(run("save-dictionary \"mine\""), 1);
  EXPECT_FALSE(exists(path("home/mine.jdf")));
  d.keys("y");
  ASSERT_EQ(run("save-dictionary \"mine\""), 1) << lastMessage();
  EXPECT_TRUE(exists(path("home/mine.jdf")));
  EXPECT_EQ(first()->fileName, path("home/mine.jdf"));
  // An unchanged dictionary is not written again.
  std::filesystem::remove(path("home/mine.jdf"));
  // The file was removed beforehand, so its absence now proves that no write took place.
  EXPECT_EQ(run("2 save-dictionary"), 1);
  EXPECT_FALSE(exists(path("home/mine.jdf")));
  // A changed one that has a file: with ask, asked unless the registry
  // says to save without asking.
  ASSERT_EQ(run("0x5 spell \"more\" \"\""), 1);
  d.keys("n");
  EXPECT_EQ(run("3 save-dictionary"), 1);
  EXPECT_FALSE(exists(path("home/mine.jdf")));
  // No answer is queued here: with the registry value set, the save goes ahead without a question.
  ASSERT_EQ(run("set-registry \"/history/spell/autosave\" \"1\"\n3 save-dictionary"), 1);
  EXPECT_TRUE(exists(path("home/mine.jdf")));
}

TEST_F(SpellTest, FailedSaveKeepsTheOldFileAndTheWords) {
  put(path("words.jdf"), grownFile(2));
  const std::string before = get(path("words.jdf"));
  ASSERT_EQ(run("add-dictionary " + q(path("words")) + "\n0x5 spell \"added\" \"\""), 1);
  // The disk fills up (a file-size limit below what the new file needs).
  const std::string msg = "[Failed to write dictionary " + path("words.jdf") + "]";
  // The entry for added takes 10 bytes, 5 of header and 5 of text, so a limit 4 bytes above the
  // old size cuts the write short. Each failed check returns its own number, which shows in code.
  int code = withFileSizeLimit(before.size() + 4, [&] {
    ed().display.messageLog.clear();
    if (run("0 save-dictionary " + q(path("words"))) != 0) return 1;
    if (!logged(msg)) return 2;
    // The word stays usable and DICT_CHANGED stays set, so the dictionary still counts as unsaved.
    if (check("added") != "O" || !(first()->flags & DICT_CHANGED)) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(get(path("words.jdf")), before);
  // A directory that takes no file at all.
  ASSERT_EQ(run("add-dictionary " + q(path("gone/new")) + "\n0x5 spell \"more\" \"\""), 1);
  d.keys("y");
  ed().display.messageLog.clear();
  EXPECT_EQ(run("save-dictionary " + q(path("gone/new"))), 0);
  EXPECT_TRUE(logged("[Failed to write dictionary " + path("gone/new.jdf") + "]")) << lastMessage();
  EXPECT_EQ(check("more"), "O");
}

TEST_F(SpellTest, DeleteDictionaryByBits) {
  dictionary({"one"});
  // 0xd puts skip in the ignore dictionary, where 0x5 adds to a listed one.
  ASSERT_EQ(run("add-dictionary " + q(path("second")) + "\n0x5 spell \"two\" \"\"\n0xd spell \"skip\" \"\""), 1);
  EXPECT_EQ(check("skip"), "O");
  EXPECT_EQ(run("4 delete-dictionary"), 1);  // the ignore dictionary only
  EXPECT_EQ(check("skip"), "E");
  EXPECT_EQ(check("one"), "O");
  // n = 0 deletes the one dictionary named; a name not listed gives 0.
  EXPECT_EQ(run("0 delete-dictionary " + q(path("second"))), 1);
  EXPECT_EQ(check("two"), "E");
  EXPECT_EQ(check("one"), "O");
  EXPECT_EQ(run("0 delete-dictionary \"nothing\""), 0);
  // Saving first: a refusal stops the deleting.
  d.keys("n");
  // 3 is bit 1, save first, plus bit 2, delete. The n given to the save question makes it return 0
  // with a dictionary still listed; 2 alone drops unsaved changes without asking.
  EXPECT_EQ(run("3 delete-dictionary"), 0);
  EXPECT_NE(first(), nullptr);
  EXPECT_EQ(run("2 delete-dictionary"), 1);
  EXPECT_EQ(first(), nullptr);
}

TEST_F(SpellTest, ExitAsksAboutChangedDictionariesAndSavesThem) {
  dictionary({"one"});
  // The final n answers the question about the unsaved dictionary, which cancels the exit.
  d.press("esc x \"exit-jotter\" return n");
  EXPECT_TRUE(logged("Modified dictionary exists, leave anyway (?/y/n) ? n")) << lastMessage();
  EXPECT_FALSE(ed().exitRequested);
  // quick-exit saves first; a new dictionary is asked about.
  d.press("esc z y");
  EXPECT_TRUE(logged("Save dictionary " + path("words") + " (?/y/n) ? y")) << lastMessage();
  EXPECT_TRUE(ed().exitRequested);
  EXPECT_TRUE(exists(path("words.jdf")));
}

}  // namespace
}  // namespace jo::test
