// Reading files into buffers: recovery, new files, inserting, and finding
// files (wildcards included) into buffers that read them when first shown.
#include "file/file_read.hh"

#include <fnmatch.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "core/editor.hh"
#include "display/message_line.hh"
#include "file/dir_listing.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/file_state.hh"
#include "file/side_files.hh"
#include "file/special_files.hh"
#include "input/prompt.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"
#include "text/line_run.hh"
#include "text/splice.hh"
#include "text/undo.hh"

namespace jo {
namespace {

// Brings files, directory listings and standard input into buffers in two stages. findFiles and
// the two load functions prepare a buffer with its modes, its wanted position and the Nact mode,
// but take in no text; readFileIntoBuffer fills a buffer and resets its positions and windows.
// insertFileIntoBuffer instead adds lines to a buffer already in use. Buffers that were found are
// stamped with the editor's history counter, which is how lastFoundBuffer picks one out
// afterwards.
void resetPositions(Buffer& bp) {
  bp.savedDotLine = bp.firstLine();
  bp.savedDotLineNo = 0;
  bp.savedDotOffset = 0;
  bp.savedMarkLine = nullptr;
  bp.savedMarkLineNo = bp.savedMarkOffset = 0;
  bp.savedTopLineNo = 0;
}

// Windows showing other buffers are left alone. The mark is dropped together with the dot, so
// neither keeps a position from before the read.
void setWindowsToStart(Editor& ed, Buffer& bp) {
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &bp) return;
    w.setDot(bp.firstLine(), 0, 0);
    w.setMark(nullptr, 0, 0);
    w.topLineNo = 0;
    w.updateFlags |= UPD_ALL;
  });
}

// The directory's listing, spliced in before `before`.
int listDirectory(Editor& ed, Buffer& bp, const std::string& dir, Line* before, int32_t beforeNo, unsigned flags) {
  // The lines are gathered first and spliced in with one call, whose result insertFileIntoBuffer
  // uses as the line count. If a line cannot be added, those gathered so far still go in.
  LineRun run;
  for (const std::string& text : directoryListing(ed, dir, bp.hasFile() ? bp.fileName : dir))
    if (!run.appendText(text + "\n")) break;
  return spliceIn(ed, bp, before, beforeNo, run, flags);
}

}  // namespace

int readFileIntoBuffer(Editor& ed, Buffer& bp, const std::string& name) {
  bp.fileName = name;
  bp.state &= static_cast<uint8_t>(~(BUF_READ_FAILED | BUF_END_IMPLIED));
  bool fromStdin = name.empty() && bp.name == "*stdin*";
  // The keyboard in raw mode never ends; "-" then reads nothing.
  if (name.empty() && (!fromStdin || ed.platform.keysOnStandardInput())) {
    resetPositions(bp);
    return 1;
  }
  FileStat fs;
  FileKind kind = fromStdin ? FK_REGULAR : statFile(ed, name, STAT_REPORT_ILLEGAL, &fs);
  // A missing file gets one chance to be checked out, after which it must be looked up again so
  // that the kind, time, size and mode describe the new file.
  if (kind == FK_MISSING && checkOutMissingFile(ed, name)) kind = statFile(ed, name, STAT_REPORT_ILLEGAL, &fs);
  std::string source = name;
  if (!fromStdin) {
    bp.fileTime = fs.time;
    bp.fileSize = fs.size;
    // A missing file has mode 0; the buffer then keeps the mode it had.
    bp.fileMode = fs.mode ? fs.mode : bp.fileMode;
    bp.fileInfo = fs.info;
    bp.fileNameWasLink = fs.nameIsLink;
  }
  if (kind == FK_HTTP) bp.modes.set(Mode::View);
  bool recovered = false;
  std::string autoName;
  if (!fromStdin && kind == FK_REGULAR && ed.settings.file.autoTime > 0 && makeSideName(ed, autoName, name, '#') == 0) {
    FileInfo as;
    autoName = recoverableAutoSave(ed, name, fs.info, &as);
    if (!autoName.empty()) {
      std::string prompt = "Recover newer " + std::string(lastNameComponent(autoName));
      if (ml_yes_no(ed, prompt) > 0) {
        // Only the source of the text changes. bp.fileName stays the original name, while time and
        // size are those of the auto-save file that is really read.
        source = autoName;
        bp.fileTime = as.seconds();
        bp.fileSize = as.size;
        recovered = true;
      }
    }
  }
  int result = 1;
  if (kind == FK_DIRECTORY) {
    // A listing is to be looked at: no editing, no auto-save, no undo.
    for (Mode m : {Mode::Binary, Mode::Rbin, Mode::Autosv, Mode::Undo}) bp.modes.clear(m);
    bp.modes.set(Mode::Dir);
    bp.modes.clear(Mode::Binary);
    bp.modes.clear(Mode::Rbin);
    listDirectory(ed, bp, name.back() == '/' ? name : name + "/", bp.head, bp.lineCount, 0);
    bp.modes.set(Mode::View);
  } else if (kind == FK_MISSING) {
    bp.state &= static_cast<uint8_t>(~BUF_FROM_FILE);
    std::string dir = directoryOfName(ed, name);
    FileStat ds;
    // An empty dir means that the name held no "/", so there is no parent directory to check.
    if (dir.empty() || statFile(ed, dir, 0, &ds) == FK_DIRECTORY) {
      mlWrite(ed, 0, "[New file %s]", name.c_str());
    } else {
      mlWrite(ed, ML_PAUSE, "%s: %s", dir.c_str(), std::strerror(ENOENT));
      mlWrite(ed, 0, "[New buffer %s]", std::string(lastNameComponent(name)).c_str());
      // With no directory to hold the file the name is dropped, so the buffer stays as one without
      // a file, and the caller gets -1.
      bp.fileName.clear();
      result = -1;
    }
  } else if (kind == FK_SPECIAL) {
    refuseSpecialFile(ed, name);
    bp.state = static_cast<uint8_t>((bp.state & ~BUF_FROM_FILE) | BUF_READ_FAILED);
    bp.modes.set(Mode::View);
    result = -1;
  } else {
    if (!fromStdin && fs.readOnly) bp.modes.set(Mode::View);
    mlWrite(ed, ML_CURSOR | ML_NOTMACRO, "[Reading %s%s]", fromStdin ? "stdin" : source.c_str(),
            bp.hasMode(Mode::View) ? " (readonly)" : "");
    int32_t count = 0;
    if (readFileLines(ed, source, 0, &bp, bp.head, bp.lineCount, 0, 0, &count) < 0) {
      // What was read stays to be looked at, never to be saved over the file unasked.
      bp.state = static_cast<uint8_t>((bp.state & ~BUF_FROM_FILE) | BUF_READ_FAILED);
      bp.modes.set(Mode::View);
      result = -1;
    } else {
      mlWrite(ed, ML_NOTMACRO, "[Read %d line%s]", count, count == 1 ? "" : "s");
    }
    // Standard input has no size to look up; what was read stands for it.
    if (fromStdin) bp.fileSize = lastReadSize(ed);
    // The text came from the auto-save file and differs from what is stored under the buffer's
    // name, so the buffer gets the same Edit mode as after an insertion.
    if (recovered) bp.modes.set(Mode::Edit);
  }
  // Has to come after the transfer: the lines go in before bp.head, so the first line is not known
  // until they are there.
  resetPositions(bp);
  setWindowsToStart(ed, bp);
  return result;
}

int insertFileIntoBuffer(Editor& ed, Buffer& bp, const std::string& name, unsigned flags, int64_t offset,
                         int64_t length) {
  Window* cw = ed.curWindow();
  bp.modes.set(Mode::Edit);
  // The mode bytes are saved here and put back after the transfer, so nothing the read does to the
  // buffer's modes outlasts the insertion.
  std::array<uint8_t, 5> modes = bp.modes.bytes();
  if (!(flags & RF_QUIET)) mlWrite(ed, ML_CURSOR | ML_NOTMACRO, "[Inserting file]");
  // The lines go in before the dot line.
  Line* at = cw && cw->buffer == &bp ? cw->dotLine : bp.head;
  int32_t atNo = cw && cw->buffer == &bp ? cw->dotLineNo : bp.lineCount;
  int32_t count = 0;
  int r;
  FileStat fs;
  if (statFile(ed, name, 0, &fs) == FK_DIRECTORY) {
    count = listDirectory(ed, bp, name.back() == '/' ? name : name + "/", at, atNo, SPLICE_UNDO);
    r = 1;
  } else {
    r = readFileLines(ed, name, flags | RF_INSERT, &bp, at, atNo, offset, length, &count);
  }
  bp.modes.bytes() = modes;
  bp.modes.set(Mode::Edit);
  // A failed read keeps its own message on the line.
  if (r > 0) mlWrite(ed, ML_NOTMACRO, "[inserted %d line%s]", count, count == 1 ? "" : "s");
  if (cw && cw->buffer == &bp && count > 0) {
    Line* firstNew = at;
    for (int i = 0; i < count; ++i) firstNew = firstNew->prev;
    cw->setMark(firstNew, atNo, 0);
  }
  return r;
}

// Files matched by one wildcard share the same stamp; of those, the first in the buffer list is
// returned.
Buffer* lastFoundBuffer(Editor& ed) {
  for (Buffer* bp = ed.buffers; bp; bp = bp->next)
    if (bp->historyStamp == ed.historyCounter) return bp;
  return nullptr;
}

namespace {

// Returns 1 when a buffer stands for the file, whether it was there before or is new. A missing
// file gives 0 unless FIND_CREATE is set.
int findOneFile(Editor& ed, std::string name, int n, const FileLoad& how) {
  FileStat fs;
  FileKind kind = statFile(ed, name, 0, &fs);
  if (kind == FK_MISSING && !(n & FIND_CREATE)) return 0;
  if (kind == FK_SPECIAL) return refuseSpecialFile(ed, name) - 1;
  // Directory buffers are named with a final "/", so without this the loop below would miss one
  // that is already there.
  if (kind == FK_DIRECTORY && name.back() != '/') name += '/';
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (bp->fileName != name || bp->isInternal()) continue;
    // A buffer still in Nact mode has not been read yet, so there is no older text to compare with
    // the disk.
    if (!bp->hasMode(Mode::Nact)) bp->state |= BUF_CHECK_DISK;
    bp->historyStamp = ed.historyCounter;
    return 1;
  }
  unsigned flags = BFND_UNIQUE;
  if ((n & FIND_BINARY) || how.binary) flags |= BFND_BINARY;
  if ((n & FIND_CRYPT) || how.crypt) flags |= BFND_CRYPT;
  if ((n & FIND_RBIN) || how.rbin) flags |= BFND_RBIN;
  if (n & FIND_NO_HOOK) flags |= BFND_NO_HOOK;
  Buffer* bp = findBuffer(ed, name, flags);
  if (!bp) return 0;
  bp->modes.set(Mode::Nact);
  bp->state |= BUF_FROM_FILE;
  bp->fileName = name;
  if (kind == FK_DIRECTORY) {
    bp->modes.clear(Mode::Binary);
    bp->modes.clear(Mode::Rbin);
    bp->modes.set(Mode::Dir);
  }
  bp->savedDotLineNo = how.line;
  // The saved offset is 16 bits wide and unsigned; a missing or negative column becomes 0.
  bp->savedDotOffset = static_cast<uint16_t>(how.hasColumn && how.column > 0 ? how.column : 0);
  bp->historyStamp = ed.historyCounter;
  return 1;
}

}  // namespace

int findFiles(Editor& ed, const std::string& name, int n, const FileLoad& how) {
  size_t last = name.rfind('/', name.size() >= 2 ? name.size() - 2 : 0);
  last = last == std::string::npos ? 0 : last + 1;
  std::string_view leaf = std::string_view(name).substr(last);
  FileStat fs;
  // A name with "*" or "?" is reported missing by statFile and so is treated as a pattern. With
  // just "[" an existing file of that very name wins and is opened as it stands.
  if (!isHttpName(name) && !isFtpName(name) && hasWildcard(leaf) && statFile(ed, name, 0, &fs) == FK_MISSING) {
    std::string dir = name.substr(0, last);
    readFileList(ed, dir);
    int found = 0;
    std::string pattern(leaf);
    // A copy, so the loop does not depend on the shared list staying unchanged while buffers are
    // made.
    std::vector<std::string> entries = ed.files.fileList.entries;
    for (const auto& e : entries) {
      // Directories carry a final "/" in the list, which would keep "src*" from matching "src/".
      // The zero flags of fnmatch also let "*" match names that begin with a dot.
      std::string plain = e.back() == '/' ? e.substr(0, e.size() - 1) : e;
      // FIFOs and devices among the matches are passed over without a word.
      if (::fnmatch(pattern.c_str(), plain.c_str(), 0) != 0 || statFile(ed, dir + e, 0, &fs) == FK_SPECIAL) continue;
      found += findOneFile(ed, dir + e, n, how);
    }
    return found;
  }
  return findOneFile(ed, name, n, how);
}

int loadFileArgument(Editor& ed, std::string_view name, const FileLoad& how) {
  std::string c = canonicalFileName(ed, name);
  // The result counts buffers, so a negative value from a refused special file is raised to 0.
  return std::max(0, findFiles(ed, c, FIND_CREATE, how));
}

int loadStandardInput(Editor& ed, const FileLoad& how) {
  unsigned flags = BFND_CREATE;
  if (how.binary) flags |= BFND_BINARY;
  if (how.crypt) flags |= BFND_CRYPT;
  if (how.rbin) flags |= BFND_RBIN;
  Buffer* bp = findBuffer(ed, "*stdin*", flags);
  if (!bp) return 0;
  bp->savedDotLineNo = how.line;
  // The counter is moved on first, so buffers stamped earlier no longer match in lastFoundBuffer.
  // No file name is set: readFileIntoBuffer knows this buffer by its own name and an empty file
  // name.
  bp->historyStamp = ++ed.historyCounter;
  bp->state |= BUF_FROM_FILE;
  bp->modes.set(Mode::Nact);
  return 1;
}

}  // namespace jo
