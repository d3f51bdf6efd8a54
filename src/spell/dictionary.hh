// One dictionary: a hash table of words in a single byte block whose links
// are 24-bit big-endian offsets, the same bytes in memory and on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jo {

inline constexpr uint8_t DICT_LOADED = 0x01;
inline constexpr uint8_t DICT_CHANGED = 0x02;
inline constexpr uint8_t DICT_NEW = 0x04;

inline constexpr uint8_t kJdfMagic0 = 0xED;
inline constexpr uint8_t kJdfMagic1 = 0xF1;
inline constexpr int kJdfHeaderSize = 8;
inline constexpr int kEntryHeader = 5;
inline constexpr uint8_t ENTRY_REPLACEMENT = 0x80;
inline constexpr int kMaxEntryWord = 255;
inline constexpr int kMaxSecondPart = 127;
inline constexpr uint32_t kMaxBlock = 0xFFFFFF;  // what 24-bit offsets reach

// An entry seen through the block: offsets stay valid until the block grows.
struct EntryView {
  uint32_t offset = 0;
  std::string_view word;
  std::string_view second;
  bool replacement = false;
  explicit operator bool() const { return offset != 0; }
  bool hasLetters() const { return !replacement && !second.empty(); }
};

struct SpellDictionary {
  uint8_t flags = 0;
  std::string fileName;  // empty for the ignore dictionary
  uint32_t wordCount = 0;
  uint32_t tableSize = 0;
  std::vector<uint8_t> block;  // block.size() is the allocated size
  uint32_t used = 0;
  std::unique_ptr<SpellDictionary> next;

  // A new empty table of the given size.
  void makeEmpty(uint32_t size);
  EntryView entryAt(uint32_t offset) const;
  uint32_t bucketHead(uint32_t bucket) const;
  uint32_t nextOf(uint32_t offset) const;
  bool live(uint32_t offset) const { return block[offset + kEntryHeader] != 0; }
};

uint32_t hashWord(std::string_view word, uint32_t tableSize);
// The table size for a number of words.
uint32_t tableSizeFor(uint32_t wordCount);
inline constexpr uint32_t kFirstTableSize = 211;

EntryView findEntry(const SpellDictionary& d, std::string_view word);
// Adds word with its second part, merging rule letters with an entry that is
// there. False when the word or the merged second part is too long.
bool addEntry(SpellDictionary& d, std::string_view word, std::string_view second, bool replacement);
// Whether an entry of so many bytes of word and second part (merged letters
// included) still fits where 24-bit offsets reach.
bool dictionaryHasRoom(const SpellDictionary& d, size_t textBytes);
// Marks the entry deleted; false when the word is not there.
bool deleteEntry(SpellDictionary& d, std::string_view word);
// "word", "word/letters" or "word>replacement".
std::string entryText(const EntryView& e);

// Checks a block read from a file (every offset inside it, every chain
// finite); the number of live entries, or -1 when it does not hold together.
long validateBlock(const SpellDictionary& d);
// Re-inserts the live entries into a new block of the size their count asks
// for, when that differs from the present size (always with compact, which
// also drops the deleted entries).
void resizeTable(SpellDictionary& d, bool compact = false);

// Walks the live entries bucket by bucket.
template <typename Fn>
void forEachEntry(const SpellDictionary& d, Fn&& fn) {
  for (uint32_t b = 0; b < d.tableSize; ++b)
    for (uint32_t off = d.bucketHead(b); off; off = d.nextOf(off))
      if (d.live(off)) fn(d.entryAt(off));
}

}  // namespace jo
