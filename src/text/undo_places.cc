// Packed places of a replace-all undo record.
#include "text/undo_places.hh"

namespace jo {
namespace {

void putNumber(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

uint64_t getNumber(const std::string& in, size_t& at) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    auto b = static_cast<unsigned char>(in[at++]);
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
}

uint64_t zigzag(int64_t d) { return (static_cast<uint64_t>(d) << 1) ^ static_cast<uint64_t>(d >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

}  // namespace

void UndoPlaces::push(UndoPlace p, uint32_t textLength, int32_t count) {
  bool runStart = size_ % kRun == 0;
  uint32_t textStart = size_ ? last_.textStart + last_.textLength : 0;
  if (runStart) marks_.push_back({static_cast<uint32_t>(bytes_.size()), textStart});
  // A run's first line number stands alone; the others follow the one before.
  int64_t base = runStart ? 0 : last_.place.lineNo;
  putNumber(bytes_, zigzag(int64_t{p.lineNo} - base));
  putNumber(bytes_, (uint64_t{p.offset} << 1) | (p.inverted ? 1 : 0));
  putNumber(bytes_, textLength);
  putNumber(bytes_, static_cast<uint32_t>(count));
  last_ = {p, textStart, textLength, count};
  ++size_;
}

UndoPlaces::Entry UndoPlaces::at(size_t i) const {
  if (i == cachedIndex_) return cached_;
  const Mark& m = marks_[i / kRun];
  size_t pos = m.byte;
  Entry e{{0, 0, false}, m.textStart, 0, 0};
  for (size_t k = i - i % kRun;; ++k) {
    bool first = k % kRun == 0;
    int64_t line = (first ? 0 : e.place.lineNo) + unzigzag(getNumber(bytes_, pos));
    uint64_t off = getNumber(bytes_, pos);
    uint32_t start = first ? m.textStart : e.textStart + e.textLength;
    auto length = static_cast<uint32_t>(getNumber(bytes_, pos));
    auto count = static_cast<int32_t>(static_cast<uint32_t>(getNumber(bytes_, pos)));
    e = {{static_cast<int32_t>(line), static_cast<uint16_t>(off >> 1), (off & 1) != 0}, start, length, count};
    if (k == i) break;
  }
  cachedIndex_ = i;
  cached_ = e;
  return e;
}

}  // namespace jo
