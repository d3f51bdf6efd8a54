// The print commands: a buffer, the whole lines of a region, and the
// printer colour and scheme tables.
#include "core/argument_source.hh"
#include "core/buffer.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/message_writer.hh"
#include "print/print_job.hh"
#include "print/print_messages.hh"
#include "print/print_tables.hh"

namespace jo {
namespace {

// Reads the entry number and three values cut to 8 bits; false when a
// prompt was aborted or the number is outside 0-255.
bool readEntry(Editor& ed, const char* const (&prompts)[3], int& index, uint32_t& value) {
  if (!fetchNumberArgument(ed, "Number", index) || index < 0 || index > 255) return false;
  int v[3];
  for (int k = 0; k < 3; ++k)
    if (!fetchNumberArgument(ed, prompts[k], v[k])) return false;
  value = static_cast<uint32_t>((v[0] & 0xff) << 16 | (v[1] & 0xff) << 8 | (v[2] & 0xff));
  return true;
}

int storeEntry(std::vector<uint32_t>& table, int index, uint32_t value) {
  if (static_cast<size_t>(index) >= table.size()) table.resize(static_cast<size_t>(index) + 1, 0);
  table[static_cast<size_t>(index)] = value;
  return 1;
}

}  // namespace

namespace cmd {

int printBuffer(Editor& ed, int, int n) {
  Window& wp = *ed.curWindow();
  Buffer& bp = *wp.buffer;
  return printJob(ed, wp, 0, bp.lineCount, bp.firstLine(), bp.head, n);
}

int printRegion(Editor& ed, int, int n) {
  Window& wp = *ed.curWindow();
  if (!wp.markLine) return mlWrite(ed, ML_ABORT, printmsg::kNoMark);
  if (wp.markLine == wp.dotLine) return 1;
  const bool dotFirst = wp.dotLineNo < wp.markLineNo;
  const Line* first = dotFirst ? wp.dotLine : wp.markLine;
  const Line* end = dotFirst ? wp.markLine : wp.dotLine;
  const int32_t firstNo = dotFirst ? wp.dotLineNo : wp.markLineNo;
  const int32_t count = dotFirst ? wp.markLineNo - wp.dotLineNo : wp.dotLineNo - wp.markLineNo;
  return printJob(ed, wp, firstNo, count, first, end, n);
}

int printColor(Editor& ed, int, int n) {
  PrintTables& t = printTables(ed);
  if (n == 0) {
    t.colors.clear();
    return 1;
  }
  static const char* const kPrompts[3] = {"Red", "Green", "Blue"};
  int index = 0;
  uint32_t rgb = 0;
  if (!readEntry(ed, kPrompts, index, rgb)) return 0;
  return storeEntry(t.colors, index, rgb);
}

int printScheme(Editor& ed, int, int n) {
  PrintTables& t = printTables(ed);
  if (n == 0) {
    t.schemes.clear();
    return 1;
  }
  static const char* const kPrompts[3] = {"Fore-col", "Back-col", "Font"};
  int index = 0;
  uint32_t v = 0;
  if (!readEntry(ed, kPrompts, index, v)) return 0;
  // Read as red, green, blue: the font bits lead, the foreground ends.
  const uint32_t fore = (v >> 16) & 0xff, back = (v >> 8) & 0xff, font = v & 0xff;
  return storeEntry(t.schemes, index, font << 16 | back << 8 | fore);
}

}  // namespace cmd
}  // namespace jo
