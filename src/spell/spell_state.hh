// Everything spelling keeps between commands: the dictionary list, the
// ignore dictionary, the rules and a running word enumeration.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "search/regex_pattern.hh"
#include "spell/dictionary.hh"
#include "spell/spell_rules.hh"

namespace jo {

struct Editor;

// Where a $find-words walk stands: the next entry to look at, and the
// matching forms of the last entry not yet given out.
struct FindWordsState {
  bool active = false;
  std::string pattern;
  bool anyFirst = false;  // the pattern starts with a pattern character
  RegexPattern regex;
  SpellDictionary* dict = nullptr;
  uint32_t bucket = 0;
  uint32_t entry = 0;  // the entry after which to go on; 0 at a bucket's head
  std::deque<std::string> pending;

  void reset() {
    active = false;
    pattern.clear();
    regex.drop();
    dict = nullptr;
    bucket = entry = 0;
    pending.clear();
  }
};

// What marking unknown words on screen has checked: each word's answer,
// kept while the dictionaries and rules stay as they were (signature).
struct SpellMarkCache {
  uint64_t signature = 0;
  std::unordered_map<std::string, bool> known;
};

struct SpellState {
  std::unique_ptr<SpellDictionary> dictionaries;  // the newest first
  std::unique_ptr<SpellDictionary> ignore;
  SpellRules rules;
  FindWordsState findWords;
  std::string previousWord;  // the last correct word of a scan, for repeats
  SpellMarkCache markCache;
};

SpellState& spellState(Editor& ed);

// A listed dictionary by its file name, or null.
SpellDictionary* findDictionary(Editor& ed, std::string_view name);
// Lists a dictionary in front; loaded marks whether its table exists.
SpellDictionary& listDictionary(Editor& ed, const std::string& name, bool makeEmpty);
// Takes a dictionary off the list and frees it.
void dropDictionary(Editor& ed, SpellDictionary* d);
// Loads every listed dictionary not yet loaded and makes the ignore
// dictionary; 1, or 0 after the message of the first one that failed
// (it is dropped) or "[No dictionaries]".
int loadAllDictionaries(Editor& ed);

// Whether a listed dictionary has changes not yet saved.
bool dictionariesChanged(const Editor& ed);
// Reads the file into d; 1, or 0 after a message.
int loadDictionary(Editor& ed, SpellDictionary& d);
// Writes a changed dictionary, asking first when it is new or when ask is
// set and the registry does not say to save without asking: 1 written or
// nothing to write, 2 the user said no, 0 failed, -1 aborted.
int saveDictionary(Editor& ed, SpellDictionary& d, bool ask);
// The file for a dictionary name: along the search path with ".jdf"; the
// name as given when there is none (*found false).
std::string locateDictionary(Editor& ed, std::string_view given, bool* found);
// The file bytes of a dictionary.
std::string dictionaryBytes(const SpellDictionary& d);
// Fills d from file bytes; false when they do not hold together (the
// message is the caller's).
enum class JdfParse { Ok, BadId, Broken };
JdfParse parseDictionaryBytes(std::string_view bytes, SpellDictionary& d);

}  // namespace jo
