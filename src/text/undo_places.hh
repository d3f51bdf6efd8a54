// The places of a replace-all undo record, packed: a replace over hundreds
// of thousands of matches keeps a few bytes for each beside its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jo {

struct UndoPlace {
  int32_t lineNo;
  uint16_t offset;
  bool inverted;  // this place is of the same command as the one before
};

// Each place with the length of the text it replaced and of the text put
// in, as variable-length numbers; a mark every so many places gives where
// its run starts, so any place is found without decoding from the first.
class UndoPlaces {
 public:
  struct Entry {
    UndoPlace place;
    uint32_t textStart;  // where its replaced text begins in the record's text
    uint32_t textLength;
    int32_t count;  // characters put in
  };
  void push(UndoPlace p, uint32_t textLength, int32_t count);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Entry at(size_t i) const;

 private:
  static constexpr size_t kRun = 64;
  struct Mark {
    uint32_t byte;
    uint32_t textStart;
  };
  std::string bytes_;
  std::vector<Mark> marks_;
  size_t size_ = 0;
  Entry last_{};  // the newest, for the next one's line difference and text start
  // The entry decoded last and where the next begins: undo walks the places
  // from the newest back, so each run is decoded afresh but only once per place.
  mutable size_t cachedIndex_ = SIZE_MAX;
  mutable Entry cached_{};
};

}  // namespace jo
