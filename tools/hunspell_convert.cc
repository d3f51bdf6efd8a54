// Converts a hunspell word list and affix file into a Jotter dictionary
// (.jdf) and a macro file of add-spell-rule lines.
// Usage: hunspell_convert words.dic rules.aff out.jdf out.jmf
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "search/regex_pattern.hh"
#include "spell/dictionary.hh"
#include "spell/spell_check.hh"
#include "spell/spell_state.hh"

namespace {

// Reads the affix file first, because its flags decide which words and letters the word list may
// contribute. The rules collect in a map by flag and are written out as macro lines; then each
// word is converted, stripped of unknown flags and added to a dictionary held in memory, which is
// written in one piece at the end. Text that does not fit Latin-1 is left out, and only the words
// dropped are counted. Wrong usage returns 2, and a file or format failure returns 1.
struct Affix {
  char kind;  // 'P' or 'S'
  bool cross = false;
  struct Rule {
    std::string strip, append, condition;
  };
  std::vector<Rule> rules;
};

// UTF-8 to the editor's 8-bit text (Latin-1); false for anything else.
bool toLatin1(const std::string& in, std::string& out) {
  // When the result is false, out may hold the part converted so far, so callers must not use it.
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if ((c & 0xE0) == 0xC0 && i + 1 < in.size()) {
      // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. Values below 0xA0 are control codes and are
      // refused, as are those above 0xFF, which need more than one byte.
      unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(in[++i]) & 0x3Fu);
      if (cp < 0xA0 || cp > 0xFF) return false;
      out += static_cast<char>(cp);
      continue;
    }
    // The typographic apostrophe is the plain one.
    if (in.compare(i, 3, "\xE2\x80\x99") == 0) {
      out += '\'';
      // Two more here and one from the loop pass the three bytes of the apostrophe.
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The range follows ASCII order, so digits fall outside it, while the punctuation between "Z" and
// "a" other than the underscore is accepted.
bool validLetter(char c) { return c >= 'A' && c <= 'z' && c != '_'; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: " << argv[0] << " words.dic rules.aff out.jdf out.jmf\n";
    return 2;
  }
  std::ifstream aff(argv[2]);
  if (!aff) {
    std::cerr << argv[2] << ": cannot read\n";
    return 1;
  }
  std::map<char, Affix> affixes;
  std::set<char> skipWords;  // words with these flags are not words alone
  std::string line;
  while (std::getline(aff, line)) {
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    // The flags are looked up as single characters everywhere below, so a file that declares
    // another flag form is refused outright.
    if (key == "FLAG") {
      std::cerr << argv[2] << ": only single-character flags are supported\n";
      return 1;
    }
    if (key == "ONLYINCOMPOUND" || key == "FORBIDDENWORD") {
      std::string f;
      ls >> f;
      if (f.size() == 1) skipWords.insert(f[0]);
      continue;
    }
    if (key != "PFX" && key != "SFX") continue;
    std::string flag, a, b, c;
    ls >> flag >> a >> b;
    if (flag.size() != 1) continue;
    Affix& af = affixes[flag[0]];
    af.kind = key[0];
    // A header such as "SFX A Y 2" ends before this field, while a rule has a condition here. The
    // header's "Y" allows the affix to combine with one of the other kind.
    if (!(ls >> c)) {
      af.cross = a == "Y";
      continue;
    }
    Affix::Rule r;
    r.strip = a == "0" ? "" : a;
    // "0" stands for no text. Anything from a slash on is further flags, so "ed/S" appends "ed".
    r.append = b == "0" ? "" : b.substr(0, b.find('/'));
    r.condition = c == "." ? "." : c;
    std::string s1, s2, s3;
    // One rule that cannot be converted is skipped without losing the others under its flag.
    if (!toLatin1(r.strip, s1) || !toLatin1(r.append, s2) || !toLatin1(r.condition, s3)) continue;
    r.strip = s1, r.append = s2, r.condition = s3;
    af.rules.push_back(r);
  }

  std::ofstream jmf(argv[4], std::ios::binary);
  jmf << "; Spelling rules converted from " << argv[2] << "\n0 add-spell-rule\n";
  for (const auto& [flag, af] : affixes) {
    if (!validLetter(flag)) continue;
    // The sign tells prefix from suffix and the size tells whether it combines: a combining prefix
    // gives -2, a plain suffix 1.
    int n = (af.kind == 'P' ? -1 : 1) * (af.cross ? 2 : 1);
    for (const auto& r : af.rules)
      jmf << n << " add-spell-rule " << quoted(std::string(1, flag)) << " " << quoted(r.condition) << " "
          << quoted(r.strip) << " " << quoted(r.append) << "\n";
  }
  if (!jmf) {
    std::cerr << argv[4] << ": cannot write\n";
    return 1;
  }

  std::ifstream dic(argv[1]);
  // The first line of a hunspell word list is a count, so it is read and discarded.
  if (!dic || !std::getline(dic, line)) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  jo::SpellDictionary d;
  d.flags = jo::DICT_LOADED;
  d.makeEmpty(jo::kFirstTableSize);
  long dropped = 0;
  const jo::CharTables& tb = jo::defaultCharTables();
  while (std::getline(dic, line)) {
    // Cuts off further fields after a blank, and the carriage return of DOS line ends.
    line = line.substr(0, line.find_first_of(" \t\r"));
    if (line.empty()) continue;
    // A "/" escaped with a backslash belongs to the word.
    size_t slash = line.find('/');
    while (slash != std::string::npos && slash > 0 && line[slash - 1] == '\\') slash = line.find('/', slash + 1);
    std::string word = line.substr(0, slash), flags = slash == std::string::npos ? "" : line.substr(slash + 1);
    std::string latin;
    bool skip = !toLatin1(word, latin) || latin.empty() || latin.size() > 126;
    std::string letters;
    for (char f : flags) {
      if (skipWords.count(f)) skip = true;
      // A letter is kept once, and only under the same test that let its rules be written: with
      // rules for "S" alone, "SSX" becomes "S".
      if (validLetter(f) && affixes.count(f) && letters.find(f) == std::string::npos) letters += f;
    }
    if (skip) {
      ++dropped;
      continue;
    }
    if (!jo::addEntry(d, jo::foldWordCase(tb, latin), letters, false)) ++dropped;
  }
  jo::resizeTable(d, true);
  std::string bytes = jo::dictionaryBytes(d);
  std::FILE* out = std::fopen(argv[3], "wb");
  // The close is checked too, since buffered bytes may fail to reach the disk only then.
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::cerr << argv[3] << ": cannot write\n";
    return 1;
  }
  std::cerr << argv[3] << ": " << d.wordCount << " stems, table " << d.tableSize << ", " << dropped
            << " words left out\n";
  return 0;
}
