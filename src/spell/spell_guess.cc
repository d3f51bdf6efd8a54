// The guesser: splits into two words, then every dictionary word and its
// derived forms whose first part comes close enough, kept in 20 ranked slots.
#include "spell/spell_guess.hh"

#include <algorithm>

#include "core/char_tables.hh"
#include "core/editor.hh"
#include "input/key_reader.hh"
#include "spell/spell_check.hh"
#include "spell/spell_state.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Ranks replacements for a misspelled word by a cost that guessCost gives for the differences
// between two words. run first tries splits, then sends the live entries of the listed
// dictionaries through entry, which costs the stem and the forms its rule letters make. The slots
// stay sorted by cost, and worst() is the bar a candidate has to beat. Cheap estimates for the
// front part and the suffix are held against that bar, so most forms need not be built.
constexpr int kSlots = 20;
constexpr int kSplitScore = 22;
constexpr int kPollEvery = 100;

struct Slot {
  std::string word;
  int score;
};

class Guesser {
 public:
  Guesser(Editor& ed, std::string_view word)
      : ed_(ed), tb_(ed.search.tables), s_(spellState(ed)), rules_(s_.rules), limit_(rules_.scoreLimit) {
    // Slots start at the limit with no word, so worst() works before they fill up and a score at
    // the limit cannot get in.
    slots_.assign(kSlots, Slot{std::string(), limit_});
    word_.assign(word);
  }

  int run(std::vector<std::string>& out);

 private:
  int worst() const { return slots_.back().score; }
  void add(std::string_view w, int score);
  void addWhole(std::string_view w) { add(w, guessCost(tb_, word_, w, limit_)); }
  int prefixCost(std::string_view stem) const;
  void splits();
  void suffixCosts();
  bool poll();
  bool entry(const EntryView& e);
  void trySuffixes(std::string_view stem, int pc, std::string_view letters, char prefix);

  Editor& ed_;
  const CharTables& tb_;
  SpellState& s_;
  SpellRules& rules_;
  int limit_;
  std::vector<Slot> slots_;
  std::string word_;           // folded to lower case
  // A view into word_, so word_ must not change in length once this is set.
  std::string_view compared_;  // without a final punctuation character
  // The cheapest rule of each suffix letter for the current word; suffixBound_ is the lowest of
  // them.
  std::vector<int> letterCost_ = std::vector<int>(kRuleLetters, 0);
  int suffixBound_ = 0;
  int maxRemove_ = 0;
  long candidates_ = 0;
  bool aborted_ = false;
  std::string scratch_, scratch2_;
};

// Equal scores keep their order of arrival, and the same word with the same score is dropped. With
// 22 and 25 in front, a new word at 22 goes between them and the last slot falls out.
void Guesser::add(std::string_view w, int score) {
  if (w.empty() || w.size() > 126) return;
  int at = 0;
  while (at < kSlots && slots_[at].score <= score) {
    if (slots_[at].score == score && slots_[at].word == w) return;
    ++at;
  }
  if (at == kSlots) return;
  slots_.insert(slots_.begin() + at, Slot{std::string(w), score});
  slots_.pop_back();
}

// Asks for an abort once per 100 candidates. aborted_ stays set, so the loops above can test it
// after the inner ones have returned.
bool Guesser::poll() {
  if (++candidates_ % kPollEvery == 0 && pollAbort(ed_)) aborted_ = true;
  return aborted_;
}

void Guesser::splits() {
  const bool hyphen = rules_.hyphenCheck;
  // A split scores 22, so the loop ends when the worst slot is at 22 or lower and a further split
  // could not get in.
  for (size_t i = 1; i < word_.size() && worst() >= kSplitScore + 1; ++i) {
    std::string_view left = std::string_view(word_).substr(0, i), right = std::string_view(word_).substr(i);
    const bool leftPunct = isWordPunct(tb_, static_cast<unsigned char>(left.back()));
    // A single punctuation character may stand on the left, though it is no word by itself.
    if (!((left.size() == 1 && leftPunct) || checkWord(ed_, left, nullptr))) continue;
    if (!checkWord(ed_, right, nullptr)) continue;
    add(std::string(left) + " " + std::string(right), kSplitScore);
    if (hyphen && !leftPunct) add(std::string(left) + "-" + std::string(right), kSplitScore);
  }
}

void Guesser::suffixCosts() {
  suffixBound_ = limit_;
  maxRemove_ = 0;
  for (int i = 0; i < kRuleLetters; ++i) {
    letterCost_[i] = limit_;
    if (!rules_.isSuffix(i)) continue;
    for (SpellRule& r : rules_.letters[i].rules) {
      const size_t n = std::min(compared_.size(), static_cast<size_t>(r.appendLength));
      // The end of the word is compared with what the rule appends. The cost is kept in the shared
      // rule, so it holds for this word until the next run replaces it.
      r.guessCost = guessCost(tb_, compared_.substr(compared_.size() - n), r.append, limit_, true);
      if (r.guessCost >= limit_) continue;
      letterCost_[i] = std::min(letterCost_[i], r.guessCost);
      // Rules already at the limit do not count here, as trySuffixes will not use them.
      maxRemove_ = std::max(maxRemove_, r.removeLength);
    }
    suffixBound_ = std::min(suffixBound_, letterCost_[i]);
  }
}

int Guesser::prefixCost(std::string_view stem) const {
  const int wl = static_cast<int>(word_.size()), sl = static_cast<int>(stem.size());
  const int d = sl - maxRemove_;
  // Compares the part of the stem that remains whatever suffix is applied, or up to three
  // characters when that part is too short. With a word of 7, a stem of 5 and maxRemove_ 1, the
  // first 4 are compared; a stem of 3 leaves 2, so all 3 are used.
  const int n = d >= std::min(wl, 3) ? std::min(wl, d) : std::min(sl, 3);
  std::string_view w = std::string_view(word_).substr(0, static_cast<size_t>(std::min(n, wl)));
  return guessCost(tb_, w, stem.substr(0, static_cast<size_t>(std::min(n, sl))), limit_, true);
}

// Stem plus each suffix of letters (of prefix's group when prefix is set)
// while the first part's cost leaves room.
void Guesser::trySuffixes(std::string_view stem, int pc, std::string_view letters, char prefix) {
  // Even the cheapest suffix would not beat the worst slot, so the letters need not be looked at.
  if (pc + suffixBound_ >= worst()) return;
  for (int i = 0; i < kRuleLetters; ++i) {
    if (!rules_.isSuffix(i)) continue;
    const char c = SpellRules::letterAt(i);
    if (prefix ? !(rules_.combines(i) && groupHas(letters, prefix, c)) : !lettersHave(letters, c)) continue;
    const auto& list = rules_.letters[i].rules;
    // worst() is read again on each turn, because candidates added in this loop lower it.
    for (size_t k = 0; k < list.size() && pc + letterCost_[i] < worst(); ++k) {
      const SpellRule& r = list[k];
      if (pc + r.guessCost >= worst()) continue;
      // When a rule does not apply, the rules directly after it with the same ending are passed
      // over too.
      if (!applySuffix(&ed_, r, stem, scratch2_)) {
        while (k + 1 < list.size() && list[k + 1].ending == r.ending) ++k;
        continue;
      }
      if (poll()) return;
      addWhole(scratch2_);
    }
  }
}

bool Guesser::entry(const EntryView& e) {
  // The word of a replacement entry is a misspelling, so it is not offered as a guess.
  if (e.replacement) return true;
  if (poll()) return false;
  if (e.second.empty()) {
    addWhole(e.word);
    return true;
  }
  const std::string stem(e.word);
  int pc = prefixCost(stem);
  // The front part decides whether the suffixed forms and the stem are worth costing; addWhole
  // then compares the full word.
  if (pc < worst()) {
    trySuffixes(stem, pc, e.second, 0);
    addWhole(stem);
  }
  // The prefixes are tried even when the bare stem was too far off, since a prefix can bring the
  // front part close.
  for (char p : e.second) {
    int i = SpellRules::indexOf(static_cast<unsigned char>(p));
    if (i < 0 || !rules_.isPrefix(i)) continue;
    for (const SpellRule& r : rules_.letters[i].rules) {
      if (!applyPrefix(&ed_, r, stem, scratch_)) continue;
      const std::string prefixed = scratch_;
      int ppc = prefixCost(prefixed);
      if (ppc >= worst()) continue;
      if (rules_.combines(i)) trySuffixes(prefixed, ppc, e.second, p);
      addWhole(prefixed);
      if (aborted_) return false;
    }
  }
  return !aborted_;
}

int Guesser::run(std::vector<std::string>& out) {
  // Runs before the lower-casing below, because checkWord takes account of capitals.
  splits();
  for (char& c : word_) c = static_cast<char>(tb_.toLower(static_cast<unsigned char>(c)));
  compared_ = word_;
  const bool punct = !word_.empty() && isWordPunct(tb_, static_cast<unsigned char>(word_.back()));
  if (punct) compared_.remove_suffix(1);
  suffixCosts();
  for (SpellDictionary* d = s_.dictionaries.get(); d && !aborted_; d = d->next.get())
    for (uint32_t b = 0; b < d->tableSize && !aborted_; ++b)
      for (uint32_t off = d->bucketHead(b); off && !aborted_; off = d->nextOf(off))
        if (d->live(off) && !entry(d->entryAt(off))) break;
  // An abort leaves out untouched.
  if (aborted_) return -1;
  out.clear();
  for (const Slot& sl : slots_) {
    // The slots are sorted, so the first one at the limit ends the list; it also keeps the empty
    // starting slots away from back() below.
    if (sl.score >= limit_) break;
    std::string g = sl.word;
    // The guesses were made for the word without its punctuation, so "speling." gets "spelling.".
    if (punct && g.back() != word_.back()) g += word_.back();
    out.push_back(std::move(g));
  }
  return 1;
}

}  // namespace

// Walks both words together and adds a cost for each difference; a result equal to limit means too
// far apart. Just y is folded here, so x must already be in lower case. With prefixOnly the two
// are pieces of longer words, and an extra character on one side shortens the other.
int guessCost(const CharTables& tb, std::string_view x, std::string_view y, int limit, bool prefixOnly) {
  auto lower = [&](unsigned char c) { return static_cast<char>(tb.toLower(c)); };
  auto punct = [&](char c) { return isWordPunct(tb, static_cast<unsigned char>(c)); };
  size_t a = x.size(), b = y.size(), i = 0, j = 0;
  int cost = 0, lastX = -1, lastY = -1;
  auto Y = [&](size_t k) { return lower(static_cast<unsigned char>(y[k])); };
  while (cost < limit) {
    if (i >= a) {
      // Characters left in the candidate cost 22 and characters left in the word 25, while
      // punctuation is free.
      for (; j < b; ++j) cost += punct(y[j]) ? 0 : 22;
      break;
    }
    if (j >= b) {
      for (; i < a; ++i) cost += punct(x[i]) ? 0 : 25;
      break;
    }
    const char xc = x[i], yc = Y(j);
    if (xc == yc) {
      lastX = xc;
      lastY = yc;
      ++i, ++j;
      continue;
    }
    if (b - j >= 2 && Y(j + 1) == xc) {
      // "teh" and "the" are a swap, at 23. The last test picks the extra character where a swap
      // would cost more later: "bnana" and "banana" come to 22 this way, against 45 as a swap.
      if (a - i < 2 || x[i + 1] != yc || (a < b && b - j >= 3 && Y(j + 2) == yc)) {
        // The candidate has an extra character.
        if (!punct(yc)) cost += yc == lastY ? 21 : 22;
        // The extra character pushed the last one of x out of the compared piece, so x is cut by
        // one to match.
        if (prefixOnly && a - i >= 2) --a;
        lastX = xc;
        lastY = xc;
        i += 1;
        j += 2;
      } else {
        cost += 23;
        lastX = x[i + 1];
        lastY = Y(j + 1);
        i += 2;
        j += 2;
      }
    } else if (a - i >= 2 && x[i + 1] == yc) {
      // The word has an extra character.
      if (!punct(xc)) cost += xc == lastX ? 24 : 25;
      if (prefixOnly && b - j >= 2) --b;
      lastX = yc;
      lastY = yc;
      i += 2;
      j += 1;
    } else {
      // Neither a swap nor an extra character explains it, so one letter stands for another: "cet"
      // and "cat" differ by 27.
      cost += 27;
      lastX = xc;
      lastY = yc;
      ++i, ++j;
    }
  }
  return std::min(cost, limit);
}

int makeGuesses(Editor& ed, std::string_view word, std::vector<std::string>& out) {
  Guesser g(ed, word);
  return g.run(out);
}

}  // namespace jo
