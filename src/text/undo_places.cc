// Packed places of a replace-all undo record.
#include "text/undo_places.hh"

namespace jo {
namespace {

// Appends v in sevens of bits, low first, the top bit set on all but the last.
char* putNumber(char* out, uint64_t v) {
  // Each pass emits seven bits with the continuation bit set, so a value below 128 takes one byte.
  // For example, 300 becomes 0xAC, 0x02.
  while (v >= 0x80) {
    *out++ = static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  *out++ = static_cast<char>(v);
  return out;
}

// Leaves at just past the number it read, so successive calls read the fields in the order push
// wrote them.
uint64_t getNumber(const std::string& in, size_t& at) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    auto b = static_cast<unsigned char>(in[at++]);
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
}

// Folds the sign into the lowest bit, so small differences either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t zigzag(int64_t d) { return (static_cast<uint64_t>(d) << 1) ^ static_cast<uint64_t>(d >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

}  // namespace

void UndoPlaces::push(UndoPlace p, uint32_t textLength, int32_t count) {
  if (!d_) d_ = std::make_unique<Data>();
  Data& d = *d_;
  bool runStart = d.size % kRun == 0;
  uint32_t textStart = d.size ? d.last.textStart + d.last.textLength : 0;
  if (runStart) d.marks.push_back({static_cast<uint32_t>(d.bytes.size()), textStart});
  // A run's first line number stands alone; the others follow the one before.
  int64_t base = runStart ? 0 : d.last.place.lineNo;
  // Four numbers, each at most ten bytes, since 64 bits in sevens need ten.
  char buf[4 * 10];
  char* e = putNumber(buf, zigzag(int64_t{p.lineNo} - base));
  e = putNumber(e, (uint64_t{p.offset} << 1) | (p.inverted ? 1 : 0));
  e = putNumber(e, textLength);
  e = putNumber(e, static_cast<uint32_t>(count));
  d.bytes.append(buf, static_cast<size_t>(e - buf));
  d.last = {p, textStart, textLength, count};
  ++d.size;
}

// Needs i below size(). Decodes forward from the start of i's run: for i = 130, mark 2 gives the
// start and entries 128 to 130 are read.
UndoPlaces::Entry UndoPlaces::at(size_t i) const {
  Data& d = *d_;
  // Pushing only appends, so a cached entry stays valid; SIZE_MAX matches no real index.
  if (i == d.cachedIndex) return d.cached;
  const Mark& m = d.marks[i / kRun];
  size_t pos = m.byte;
  Entry e{{0, 0, false}, m.textStart, 0, 0};
  for (size_t k = i - i % kRun;; ++k) {
    bool first = k % kRun == 0;
    int64_t line = (first ? 0 : e.place.lineNo) + unzigzag(getNumber(d.bytes, pos));
    uint64_t off = getNumber(d.bytes, pos);
    uint32_t start = first ? m.textStart : e.textStart + e.textLength;
    auto length = static_cast<uint32_t>(getNumber(d.bytes, pos));
    auto count = static_cast<int32_t>(static_cast<uint32_t>(getNumber(d.bytes, pos)));
    e = {{static_cast<int32_t>(line), static_cast<uint16_t>(off >> 1), (off & 1) != 0}, start, length, count};
    if (k == i) break;
  }
  d.cachedIndex = i;
  d.cached = e;
  return e;
}

}  // namespace jo
