// Lines outside any buffer: a run being built (by the file reader, a
// command's output) before it is spliced in, or one spliced out; and the
// rings of lines that hold macro bodies.
#pragma once

#include <cstdint>
#include <string_view>

namespace jo {

struct Line;

class LineRun {
 public:
  LineRun() = default;
  ~LineRun() { clear(); }
  LineRun(const LineRun&) = delete;
  LineRun& operator=(const LineRun&) = delete;

  Line* first() const { return first_; }
  Line* last() const { return last_; }
  int32_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Links lp (not in any ring) after the last line.
  void append(Line* lp);
  // Lines of text cut at each "\n" (no final empty line), each made to size
  // and cut at the line limit; false when memory ran out part way.
  bool appendText(std::string_view text);
  // Frees every line of the run.
  void clear();
  // Gives the lines up to whoever linked them elsewhere.
  void release() { first_ = last_ = nullptr, count_ = 0; }
  // Takes the lines first..last (count of them), already unlinked.
  void adopt(Line* first, Line* last, int32_t count);

 private:
  Line* first_ = nullptr;
  Line* last_ = nullptr;
  int32_t count_ = 0;
};

// A detached line holding bytes (cut at the line limit), flags LINE_CHANGED;
// null when memory runs out.
Line* lineFromBytes(std::string_view bytes);
// The same, made to size in the line arena: for reading files.
Line* lineFromBytesPacked(std::string_view bytes);
// A detached line moved into the line arena (the line itself when there is
// no room).
Line* linePacked(Line* lp);
// Appends bytes to a detached line, which may move (null: a new line). False
// when memory runs out; the line is then as it was.
bool lineAppendBytes(Line*& lp, std::string_view bytes);
// Shortens a detached line to n characters.
void lineTruncate(Line* lp, int n);

// Macro bodies: a head line linked to itself, with lines appended at its end.
bool appendLine(Line* head, std::string_view text);
void freeRing(Line* head);

}  // namespace jo
