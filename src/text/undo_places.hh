// The places of a replace-all undo record, packed: a replace over hundreds
// of thousands of matches keeps a few bytes for each beside its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
  size_t size() const { return d_ ? d_->size : 0; }
  bool empty() const { return !d_; }
  Entry at(size_t i) const;

 private:
  static constexpr size_t kRun = 64;
  struct Mark {
    uint32_t byte;
    uint32_t textStart;
  };
  // Apart, so that the many records with one place or none stay small.
  struct Data {
    std::string bytes;
    std::vector<Mark> marks;
    size_t size = 0;
    Entry last{};  // the newest, for the next one's line difference and text start
    // The entry decoded last: undo asks for each place's parts in turn.
    size_t cachedIndex = SIZE_MAX;
    Entry cached{};
  };
  std::unique_ptr<Data> d_;
};

}  // namespace jo
