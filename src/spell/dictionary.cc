// The dictionary block: hashing, lookup, adding and deleting entries, and
// rebuilding the table when its size no longer suits the word count.
#include "spell/dictionary.hh"

#include <array>
#include <cstring>

namespace jo {
namespace {

// Keeps a dictionary in one byte block: a table of 24-bit chain heads, then the entries end to
// end, each with a link, two length bytes and its text. Chains are sorted by length, then bytes;
// insertRaw keeps that order and findEntry relies on it to stop early. Deleting only zeroes the
// first byte of the word, so the entry stays linked and can still be stepped over by its lengths
// until resizeTable rebuilds the block. Links are followed unchecked, so a block read from a file
// has to pass validateBlock first.
constexpr std::array<uint32_t, 12> kTableSizes = {211,  419,  811,   1601,  3203,  4801,
                                                  6421, 8419, 10831, 13001, 16103, 20011};
constexpr uint32_t kGrowSlack = 512;
// Links and counts are 24 bits wide.
constexpr uint64_t kMaxOffset = kMaxBlock;

uint32_t get24(const std::vector<uint8_t>& b, uint32_t off) {
  return (uint32_t{b[off]} << 16) | (uint32_t{b[off + 1]} << 8) | b[off + 2];
}

void put24(std::vector<uint8_t>& b, uint32_t off, uint32_t v) {
  b[off] = static_cast<uint8_t>(v >> 16);
  b[off + 1] = static_cast<uint8_t>(v >> 8);
  b[off + 2] = static_cast<uint8_t>(v);
}

// Negative when an entry of word a sorts before word b: shorter first, then
// by bytes.
int compareWords(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return std::memcmp(a.data(), b.data(), a.size());
}

// Appends an entry and links it into its bucket; the block has room.
void insertRaw(SpellDictionary& d, std::string_view word, std::string_view second, bool replacement) {
  const uint32_t size = static_cast<uint32_t>(kEntryHeader + word.size() + second.size());
  // Growing can move the block, so word and second must not be views into it.
  if (d.used + size > d.block.size()) d.block.resize(d.used + size + kGrowSlack);
  const uint32_t off = d.used;
  std::vector<uint8_t>& b = d.block;
  b[off + 3] = static_cast<uint8_t>(word.size());
  // The top bit marks a replacement and the low seven hold the length, hence the limit of 127: a
  // replacement of 3 bytes is stored as 0x83.
  b[off + 4] = static_cast<uint8_t>(second.size() | (replacement ? ENTRY_REPLACEMENT : 0));
  std::memcpy(&b[off + kEntryHeader], word.data(), word.size());
  if (!second.empty()) std::memcpy(&b[off + kEntryHeader + word.size()], second.data(), second.size());
  d.used += size;
  // Link after every live entry that is shorter, or as long and not greater.
  uint32_t link = 3 * hashWord(word, d.tableSize);
  for (uint32_t cur = get24(b, link); cur; cur = get24(b, link)) {
    // Deleted entries have lost their first byte and no longer compare in order, so they are
    // passed over.
    if (d.live(cur) && compareWords(d.entryAt(cur).word, word) > 0) break;
    link = cur;
  }
  put24(b, off, get24(b, link));
  put24(b, link, off);
  ++d.wordCount;
}

}  // namespace

void SpellDictionary::makeEmpty(uint32_t size) {
  tableSize = size;
  // The table takes 3 bytes a bucket, 633 for 211 buckets. Entries start after it, so offset 0 is
  // free to mean the end of a chain.
  used = 3 * size;
  block.assign(used + kGrowSlack, 0);
  wordCount = 0;
}

EntryView SpellDictionary::entryAt(uint32_t offset) const {
  EntryView e;
  e.offset = offset;
  const uint8_t* p = &block[offset];
  const char* text = reinterpret_cast<const char*>(p + kEntryHeader);
  e.word = std::string_view(text, p[3]);
  e.replacement = p[4] & ENTRY_REPLACEMENT;
  e.second = std::string_view(text + p[3], p[4] & 0x7F);
  return e;
}

uint32_t SpellDictionary::bucketHead(uint32_t bucket) const { return get24(block, 3 * bucket); }
uint32_t SpellDictionary::nextOf(uint32_t offset) const { return get24(block, offset); }

// Folds the top four bits back in so that h stays below 28 bits. "ab" gives 97 * 16 + 98 = 1650,
// which is bucket 173 of 211. Stored chains depend on this result, so changing it would make words
// in existing files unfindable.
uint32_t hashWord(std::string_view word, uint32_t tableSize) {
  uint32_t h = 0;
  for (unsigned char c : word) {
    h = (h << 4) + c;
    if (uint32_t g = h & 0xF0000000u) {
      h ^= g >> 24;
      h &= ~g;
    }
  }
  return h % tableSize;
}

// Picks the first size that keeps the average below four words a bucket: 843 words get 211
// buckets, 844 get 419. Beyond the last size the chains just grow longer.
uint32_t tableSizeFor(uint32_t wordCount) {
  for (uint32_t s : kTableSizes)
    if (uint64_t{s} * 4 > wordCount) return s;
  return kTableSizes.back();
}

EntryView findEntry(const SpellDictionary& d, std::string_view word) {
  if (!(d.flags & DICT_LOADED) || d.tableSize == 0) return {};
  for (uint32_t off = d.bucketHead(hashWord(word, d.tableSize)); off; off = d.nextOf(off)) {
    if (!d.live(off)) continue;
    EntryView e = d.entryAt(off);
    int c = compareWords(e.word, word);
    if (c == 0) return e;
    if (c > 0) break;
  }
  return {};
}

bool dictionaryHasRoom(const SpellDictionary& d, size_t textBytes) {
  return uint64_t{d.used} + kEntryHeader + textBytes + kMaxSecondPart + 1 <= kMaxOffset && d.wordCount < kMaxOffset;
}

bool addEntry(SpellDictionary& d, std::string_view word, std::string_view second, bool replacement) {
  // A word starting with a zero byte would read as deleted.
  if (word.empty() || word.size() > kMaxEntryWord || static_cast<unsigned char>(word[0]) == 0) return false;
  if (!dictionaryHasRoom(d, word.size() + second.size())) return false;
  std::string merged(second);
  if (EntryView old = findEntry(d, word)) {
    if (second.empty()) return true;
    // Adding "B" to an entry with "A" stores "B_A"; a part already contained in the old one
    // changes nothing. If either side is a replacement, the new part takes over alone.
    if (!old.replacement && !replacement && !old.second.empty()) {
      if (old.second.find(second) != std::string_view::npos) return true;
      merged += '_';
      merged += old.second;
    }
    // Checked before the old entry is deleted, so a failed add leaves it in place.
    if (merged.size() > kMaxSecondPart) return false;
    deleteEntry(d, word);
  }
  if (merged.size() > kMaxSecondPart) return false;
  d.flags |= DICT_CHANGED;
  insertRaw(d, word, merged, replacement);
  return true;
}

bool deleteEntry(SpellDictionary& d, std::string_view word) {
  EntryView e = findEntry(d, word);
  if (!e) return false;
  d.block[e.offset + kEntryHeader] = 0;
  if (d.wordCount) --d.wordCount;
  d.flags |= DICT_CHANGED;
  return true;
}

std::string entryText(const EntryView& e) {
  std::string out(e.word);
  if (!e.second.empty()) {
    out += e.replacement ? '>' : '/';
    out += e.second;
  }
  return out;
}

long validateBlock(const SpellDictionary& d) {
  const uint32_t used = d.used;
  if (d.tableSize == 0 || uint64_t{3} * d.tableSize > used) return -1;
  // Every entry must lie inside the block; chains may only name entry starts.
  std::vector<bool> start(used, false);
  long entries = 0, live = 0;
  for (uint32_t off = 3 * d.tableSize; off < used;) {
    if (off + kEntryHeader > used) return -1;
    uint32_t len = d.block[off + 3], second = d.block[off + 4] & 0x7F;
    if (len == 0 || off + kEntryHeader + len + second > used) return -1;
    start[off] = true;
    ++entries;
    if (d.live(off)) ++live;
    off += kEntryHeader + len + second;
  }
  long steps = 0;
  for (uint32_t b = 0; b < d.tableSize; ++b)
    for (uint32_t off = d.bucketHead(b); off; off = d.nextOf(off)) {
      // The offset is tested before the next link is read through it, and a looping chain soon
      // takes more steps than there are entries.
      if (off >= used || !start[off] || ++steps > entries) return -1;
    }
  return live;
}

void resizeTable(SpellDictionary& d, bool compact) {
  const uint32_t size = tableSizeFor(d.wordCount);
  if (size == d.tableSize && !compact) return;
  SpellDictionary fresh;
  fresh.flags = DICT_LOADED;
  fresh.makeEmpty(size);
  fresh.block.reserve(d.used - 3 * d.tableSize + 3 * size + kGrowSlack);
  // Walks the entries by position, not by chain. The views in e stay valid because only fresh
  // grows.
  for (uint32_t off = 3 * d.tableSize; off < d.used;) {
    EntryView e = d.entryAt(off);
    if (d.live(off)) insertRaw(fresh, e.word, e.second, e.replacement);
    off += static_cast<uint32_t>(kEntryHeader + e.word.size() + e.second.size());
  }
  d.block = std::move(fresh.block);
  d.used = fresh.used;
  d.tableSize = size;
  d.wordCount = fresh.wordCount;
}

}  // namespace jo
