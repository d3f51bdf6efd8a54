// A plain reader: the whole file as LF-separated lines.
#include "file/file_read.hh"

#include <cstdio>
#include <string>

#include "core/editor.hh"
#include "display/message_line.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

void fill(Buffer& bp, std::FILE* fp) {
  std::string data;
  char buf[2048];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) data.append(buf, n);
  bool noEol = !data.empty() && data.back() != '\n';
  if (!data.empty()) bp.lineCount += addLinesBefore(bp.head, data);
  if (noEol && bp.head->prev != bp.head) bp.head->prev->flags |= LINE_NO_EOL;
}

void placeDot(Buffer& bp, const FileLoad& how) {
  bp.savedDotLine = bp.firstLine();
  bp.savedDotLineNo = 0;
  if (how.line > 0) {
    int32_t no = how.line - 1 < bp.lineCount ? how.line - 1 : bp.lineCount;
    bp.savedDotLine = lineAtNumber(bp, no);
    bp.savedDotLineNo = no;
  }
}

}  // namespace

int loadFileArgument(Editor& ed, std::string_view name, const FileLoad& how) {
  std::string path(name);
  std::string bname = path.substr(path.find_last_of('/') + 1);
  if (bname.empty()) bname = path;
  Buffer* bp = findBuffer(ed, bname, BFND_CREATE);
  if (!bp) return 0;
  bp->fileName = path;
  bp->historyStamp = ed.historyCounter;
  if (std::FILE* fp = std::fopen(path.c_str(), "rb")) {
    fill(*bp, fp);
    std::fclose(fp);
  } else {
    mlWrite(ed, 0, "[New file %s]", path.c_str());
  }
  placeDot(*bp, how);
  return 1;
}

int loadStandardInput(Editor& ed, const FileLoad& how) {
  Buffer* bp = findBuffer(ed, "*stdin*", BFND_CREATE);
  if (!bp) return 0;
  bp->historyStamp = ++ed.historyCounter;
  fill(*bp, stdin);
  placeDot(*bp, how);
  return 1;
}

}  // namespace jo
