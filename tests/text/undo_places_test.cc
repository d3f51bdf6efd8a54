// Packed replace-all places read back as written: across the marks that
// start each run, with numbers of every size, in any order of reading.
#include "text/undo_places.hh"

#include <gtest/gtest.h>

#include <vector>

namespace jo {
namespace {

struct Written {
  UndoPlace place;
  uint32_t textLength;
  int32_t count;
};

TEST(UndoPlaces, EveryPlaceReadsBackWhateverItsNumbers) {
  std::vector<Written> w;
  // Lines going forward, back and jumping; offsets, lengths and counts
  // from zero to the largest; enough places for several runs.
  for (int i = 0; i < 300; ++i) {
    int32_t line = i % 7 == 3 ? 2000000000 - i : i % 5 == 1 ? i / 2 : i * 3;
    auto off = static_cast<uint16_t>(i % 11 == 0 ? 65535 : i * 37 % 300);
    uint32_t len = i % 13 == 0 ? 100000u : static_cast<uint32_t>(i % 9);
    int32_t count = i % 17 == 0 ? 70000 : i % 4;
    w.push_back({{line, off, i % 3 == 0}, len, count});
  }
  UndoPlaces p;
  for (const Written& x : w) p.push(x.place, x.textLength, x.count);
  ASSERT_EQ(p.size(), w.size());
  uint64_t start = 0;
  std::vector<uint64_t> starts;
  for (const Written& x : w) {
    starts.push_back(start);
    start += x.textLength;
  }
  // Newest first as undo reads them, then a few out of order.
  std::vector<size_t> order;
  for (size_t i = w.size(); i-- > 0;) order.push_back(i);
  for (size_t i : {0u, 64u, 63u, 65u, 299u, 128u, 1u}) order.push_back(i);
  for (size_t i : order) {
    SCOPED_TRACE(i);
    UndoPlaces::Entry e = p.at(i);
    EXPECT_EQ(e.place.lineNo, w[i].place.lineNo);
    EXPECT_EQ(e.place.offset, w[i].place.offset);
    EXPECT_EQ(e.place.inverted, w[i].place.inverted);
    EXPECT_EQ(e.textLength, w[i].textLength);
    EXPECT_EQ(e.count, w[i].count);
    EXPECT_EQ(e.textStart, static_cast<uint32_t>(starts[i]));
  }
}

}  // namespace
}  // namespace jo
