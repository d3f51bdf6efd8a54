// Marking unknown words on the rows being drawn.
#include "spell/spell_mark.hh"

#include <algorithm>
#include <utility>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/editor_inl.hh"
#include "core/line.hh"
#include "display/display_state.hh"
#include "hilight/hilight_scan.hh"
#include "macro/macro_state.hh"
#include "spell/buffer_words.hh"
#include "spell/spell_check.hh"
#include "spell/spell_state.hh"

namespace jo {
namespace {

// Most text repeats its words: past this many the cache starts again.
constexpr size_t kCachedWords = 1 << 15;

bool dictionariesReady(Editor& ed) {
  const SpellState& s = spellState(ed);
  if (!s.ignore || !s.dictionaries) return false;
  for (const SpellDictionary* d = s.dictionaries.get(); d; d = d->next.get())
    if (!(d->flags & DICT_LOADED)) return false;
  return true;
}

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

// Changes with every word added or deleted, every dictionary listed or
// dropped and every rule added.
uint64_t spellingSignature(const SpellState& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  auto dict = [&](const SpellDictionary* d) {
    h = mix(h, reinterpret_cast<uintptr_t>(d));
    h = mix(h, d->wordCount);
    h = mix(h, d->used);
    h = mix(h, d->tableSize);
  };
  for (const SpellDictionary* d = s.dictionaries.get(); d; d = d->next.get()) dict(d);
  dict(s.ignore.get());
  for (const RuleLetter& l : s.rules.letters) h = mix(h, l.rules.size() << 8 | l.type);
  h = mix(h, s.rules.wordRules.size() << 1 | s.rules.hyphenCheck);
  return h;
}

bool knownWord(Editor& ed, const std::string& word) {
  SpellMarkCache& c = spellState(ed).markCache;
  auto it = c.known.find(word);
  if (it != c.known.end()) return it->second;
  const bool ok = static_cast<int>(word.size()) <= kMaxSpellWord && checkWord(ed, toInternalWord(ed, word), nullptr);
  if (c.known.size() >= kCachedWords) c.known.clear();
  c.known.emplace(word, ok);
  return ok;
}

// The [start, end) offsets of the line's unknown words, in order.
std::vector<std::pair<int, int>> unknownWords(Editor& ed, const Line* line, int upto) {
  std::vector<std::pair<int, int>> bad;
  // readWordAt only reads the line.
  Line* lp = const_cast<Line*>(line);
  BufferWord w;
  int p = 0;
  const int stop = std::min(upto, static_cast<int>(lp->length));
  while (p < stop) {
    if (!(isAlnum(ed, lp->uat(p)) || lp->at(p) == '.')) {
      ++p;
      continue;
    }
    readWordAt(ed, lp, 0, p, w);
    p = std::max(w.end, p + 1);
    if (!w.hasLetter || knownWord(ed, w.text)) continue;
    // A full stop or hyphen that ends the word is not what is misspelt.
    int e = w.end;
    while (e > w.start && !isAlnum(ed, lp->uat(e - 1))) --e;
    bad.emplace_back(w.start, e);
  }
  return bad;
}

}  // namespace

int spellMarkScheme(Editor& ed, const Buffer& bp) {
  const VariableNode* v = bp.variables;
  while (v && v->name != "spell-mark") v = v->next;
  if (!v || v->value.empty() || !dictionariesReady(ed)) return -1;
  int n = 0;
  for (char c : v->value) {
    if (c < '0' || c > '9' || n > 0xfff) return -1;
    n = n * 10 + (c - '0');
  }
  if (n >= static_cast<int>(ed.display.schemes.size())) return -1;
  SpellState& s = spellState(ed);
  const uint64_t sig = spellingSignature(s);
  if (sig != s.markCache.signature) {
    s.markCache.signature = sig;
    s.markCache.known.clear();
  }
  return n * 8;
}

void redrawSpellMarks(Editor& ed) {
  forEachWindow(ed, [&](Window& wp) {
    if (spellMarkScheme(ed, *wp.buffer) >= 0) wp.updateFlags |= UPD_HARD;
  });
}

void markUnknownWords(Editor& ed, const Line* lp, int upto, uint16_t scheme, std::vector<HlRun>& runs) {
  // Replacement text may be shorter than what it replaces.
  for (const HlRun& r : runs)
    if (r.text) upto = lp->length;
  const std::vector<std::pair<int, int>> bad = unknownWords(ed, lp, upto);
  if (bad.empty()) return;
  std::vector<HlRun> out;
  out.reserve(runs.size() + 2 * bad.size());
  size_t b = 0;
  for (const HlRun& r : runs) {
    // Replacement text is shown as the hilighting gives it.
    if (r.text) {
      out.push_back(r);
      continue;
    }
    int p = r.begin;
    while (b < bad.size() && bad[b].second <= p) ++b;
    for (size_t k = b; k < bad.size() && bad[k].first < r.end; ++k) {
      const int s = std::max(bad[k].first, p), e = std::min(bad[k].second, r.end);
      if (s > p) out.push_back(HlRun{p, s, r.scheme, nullptr});
      out.push_back(HlRun{s, e, scheme, nullptr});
      p = e;
    }
    if (p < r.end) out.push_back(HlRun{p, r.end, r.scheme, nullptr});
  }
  runs = std::move(out);
}

}  // namespace jo
