// The page-size check.
#include "print/paper_check.hh"

#include <algorithm>

#include "core/message_writer.hh"
#include "print/print_messages.hh"
#include "print/print_settings.hh"

namespace jo {
namespace {

// Beyond this a page is a mistake, not paper: it would only fill memory.
constexpr long kMaxPaper = 100000;
constexpr long kMaxPageLines = 10000000;

}  // namespace

int checkPaper(Editor& ed, PrintSettings& s) {
  long w = static_cast<long>(s.mleft) + s.mright + static_cast<long>(s.cols - 1) * s.wsep;
  if (s.numberWidth > 0) w += static_cast<long>(s.cols) * s.numberWidth;
  const long h = static_cast<long>(s.mtop) + s.mbottom + s.headerLines + s.footerLines + (s.rows - 1);
  if (s.pageX == 0 && s.pageY == 0) {
    s.pageX = static_cast<int>((s.paperX - w) / s.cols);
    s.pageY = static_cast<int>((s.paperY - h) / s.rows);
  } else if (s.paperX == 0 && s.paperY == 0) {
    s.paperX = static_cast<int>(w + static_cast<long>(s.pageX) * s.cols);
    s.paperY = static_cast<int>(static_cast<long>(s.pageY) * s.rows + h);
  }
  // A page of no width or no lines could never be filled: it needs at
  // least one line of one column (two with the wrap mark).
  const int minX = s.flags & PRINT_MARK_WRAP ? 2 : 1;
  const long needX = w + static_cast<long>(std::max(s.pageX, minX)) * s.cols;
  const long needY = static_cast<long>(std::max(s.pageY, 1)) * s.rows + h;
  if (s.paperX < needX || s.paperY < needY || s.pageX < minX || s.pageY < 1 || needX > kMaxPaper || needY > kMaxPaper ||
      static_cast<long>(s.pageY) * s.rows * s.cols > kMaxPageLines)
    return mlWrite(ed, ML_ABORT | ML_PAUSE, printmsg::kBadPaper, s.paperX, s.paperY, static_cast<int>(needX),
                   static_cast<int>(needY));
  return 1;
}

}  // namespace jo
