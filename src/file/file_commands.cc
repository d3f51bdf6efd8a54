// The commands that find, read, insert, write, save and append files.
#include <unistd.h>

#include <cerrno>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/system_bits.hh"
#include "display/message_line.hh"
#include "display/screen_update.hh"
#include "file/auto_save.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/file_read.hh"
#include "file/file_save.hh"
#include "file/save_target.hh"
#include "file/special_files.hh"
#include "input/key_names.hh"
#include "file/time_stamp.hh"
#include "input/key_reader.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"
#include "text/undo.hh"

namespace jo {
namespace {

// Sets a flag in the windows forEachWindow visits and draws nothing itself, since a buffer whose
// modes changed may be shown in more than one window.
void redrawModeLines(Editor& ed) {
  forEachWindow(ed, [](Window& w) { w.updateFlags |= UPD_MODE; });
}

// The question of a check; "refuse" answers no without asking.
int askOrRefuse(Editor& ed, const std::string& question, bool refuse) {
  // Gives the same 0 as a typed no, so callers need a single test for <= 0.
  if (refuse) return 0;
  return ml_yes_no(ed, question);
}

// Callers return this result as their own, and saveSomeBuffers stops at a result of 0 or less, so
// the value must stay in that range.
int aborted(Editor& ed) { return mlWrite(ed, ML_ERROR, "[Aborted]"); }

// The buffer to show for a find command, or null once the failure is reported.
Buffer* findForCommand(Editor& ed, const std::string& name, int n) {
  ++ed.historyCounter;
  int found = findFiles(ed, name, n, FileLoad{});
  // Only a result of 0 is reported here; a negative one also gives null, but without a message
  // from this function.
  if (found == 0) mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[Failed to find file %s]", name.c_str());
  return found > 0 ? lastFoundBuffer(ed) : nullptr;
}

// A null target means the current window, which is looked up after the find, so a window made
// current meanwhile is the one used. A cancelled or failed prompt is passed up unchanged.
int findAndShow(Editor& ed, const std::string& prompt, int n, Window* target) {
  std::string name;
  int r = promptFileName(ed, prompt, name);
  if (r <= 0) return r;
  Buffer* bp = findForCommand(ed, name, n);
  if (!bp) return 0;
  return showBuffer(ed, target ? *target : *ed.curWindow(), *bp);
}

// The other buffers holding the file; each must agree to be overwritten.
bool sameFileChecks(Editor& ed, const Buffer& bp, const std::string& name, bool ask) {
  if (!ask) return true;
  for (Buffer* b = ed.buffers; b; b = b->next) {
    // File names are compared as text, character for character, and the buffer being written is
    // left out.
    if (b == &bp || b->fileName != name) continue;
    if (ml_yes_no(ed, mlFormat("Buffer %s is the same file, overwrite", b->name.c_str())) <= 0) return false;
  }
  return true;
}

// Whoever saves, a buffer that holds part of its file never goes over it
// unasked; false when the answer is no.
bool readFailureAgreed(Editor& ed, const Buffer& bp, const std::string* name) {
  // The question comes up only when the buffer goes back over the very file it failed to read in
  // full. Standard output (no name) or another file name loses nothing of that file.
  if (!(bp.state & BUF_READ_FAILED) || !name || *name != bp.fileName) return true;
  return ml_yes_no(ed, bp.fileName + " was not read in full, overwrite") > 0;
}

}  // namespace

// The shared end of saving and writing. Questions come first, then the stamp and the write, and
// the buffer's own state changes only once the write has succeeded. A null name writes to standard
// output, which has no backup, no target to confirm and no file state to record.
int writeOutBuffer(Editor& ed, Buffer& bp, unsigned flags, const std::string* name) {
  if (!readFailureAgreed(ed, bp, name)) return aborted(ed);
  if (bp.hasMode(Mode::Backup) && name) flags |= WF_BACKUP;
  // WF_CONFIRMED means saveBufferChecked has put this question already; without it the user would
  // be asked twice. The flag is dropped next, so writeBufferFile does not receive it.
  if (name && !(flags & WF_CONFIRMED) && confirmSaveTarget(ed, bp, *name) <= 0) return 0;
  flags &= ~WF_CONFIRMED;
  // Placed after the questions, so that a refusal leaves the buffer unstamped, and before the
  // write, so that the file gets the stamped text.
  stampBuffer(ed, bp);
  // Leaving here on failure keeps the Edit mode, the undo history and the auto-save file, so the
  // changes still count as unsaved.
  if (writeBufferFile(ed, name, flags, bp) <= 0) return 0;
  bp.state &= static_cast<uint8_t>(~BUF_READ_FAILED);
  // Kept, the history learns that the saved text is the unchanged one; the
  // next change records that state anew.
  if (ed.settings.system & sysbit::kKeepUndo)
    undoMarkSaved(bp);
  else
    freeUndo(ed, bp);
  // Must stay behind the successful write: until then the auto-save file may be the one copy of
  // the changes on disk.
  removeAutoSaveFile(ed, bp);
  bp.modes.clear(Mode::Edit);
  bp.modes.clear(Mode::Save);
  if (name) {
    FileStat fs;
    // The file is looked at again because the write changed its time and perhaps its size. With
    // the old values kept, the next saveBufferChecked would take this save for a change made by
    // another program.
    FileKind k = statFile(ed, *name, 0, &fs);
    bp.fileTime = fs.time;
    bp.fileSize = fs.size;
    bp.fileMode = fs.mode;
    bp.fileInfo = fs.info;
    bp.fileNameWasLink = fs.nameIsLink;
    // Set either way, so saving to a writable regular file also turns View off.
    bp.modes.set(Mode::View, k == FK_DIRECTORY || fs.readOnly);
  }
  redrawModeLines(ed);
  return 1;
}

// The bits of n choose the behaviour: 1 asks before risky steps, 2 writes a narrowed buffer
// without its hidden lines, 4 refuses a read-only file instead of asking. So n = 5 asks whether to
// overwrite a file modified on disk, but gives up at once on a read-only one. Bit 4 has no effect
// without bit 1.
int saveBufferChecked(Editor& ed, Buffer& bp, int n) {
  unsigned flags = (n & 0x02) ? WF_KEEP_NARROW : 0;
  // Tested before the refusal below, which would otherwise turn this buffer away for having no
  // file.
  if (bp.name == "*stdin*" && !bp.hasFile()) return writeOutBuffer(ed, bp, flags, nullptr);
  if (bp.isInternal() || !bp.hasFile())
    return mlWrite(ed, ML_ERROR, "[No file name set for buffer %s]", bp.name.c_str());
  bool ask = n & 0x01;
  FileStat fs;
  FileKind kind = statFile(ed, bp.fileName, 0, &fs);
  if (kind == FK_HTTP || kind == FK_FTP) return mlWrite(ed, ML_ERROR, "Cannot write to: %s", bp.fileName.c_str());
  if (kind == FK_SPECIAL) return refuseSpecialFile(ed, bp.fileName);
  // Applies to an existing file only: when the file has vanished from disk, an unchanged buffer is
  // still written and so brings it back.
  if (ask && kind == FK_REGULAR && !bp.hasMode(Mode::Edit)) return mlWrite(ed, 0, "[No changes made]");
  // Whether to follow a link the name became is asked first: it is the
  // change on disk that matters.
  bool becameLink = !bp.fileNameWasLink && ed.platform.fileStatus().status(bp.fileName, false).isLink();
  // Asked whatever the bits of n say, and noted in WF_CONFIRMED so that writeOutBuffer does not
  // repeat it.
  if (confirmSaveTarget(ed, bp, bp.fileName) <= 0) return 0;
  flags |= WF_CONFIRMED;
  if (ask && kind == FK_REGULAR && !becameLink && bp.diskStateDiffers(fs.info) &&
      ml_yes_no(ed, bp.fileName + " modified, write") <= 0)
    return aborted(ed);
  if (ask && kind == FK_REGULAR && fs.readOnly &&
      askOrRefuse(ed, bp.fileName + " is read only, overwrite", n & 0x04) <= 0)
    return aborted(ed);
  return writeOutBuffer(ed, bp, flags, &bp.fileName);
}

namespace cmd {

// Without an argument n becomes 1. The prompt gains a letter for each option, so binary and crypt
// together ask for "find-bcfile".
int findFile(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string prompt = "find-";
  if (n & FIND_BINARY) prompt += 'b';
  if (n & FIND_CRYPT) prompt += 'c';
  if (n & FIND_RBIN) prompt += 'r';
  return findAndShow(ed, prompt + "file", n, nullptr);
}

// The global View mode is on while the name is asked for and the file is found, then gets its
// earlier value back. Every path must reach that last step; an early return in between would leave
// View on for the whole editor.
int viewFile(Editor& ed, int f, int n) {
  if (!f) n = 1;
  bool wasView = ed.globalModes.has(Mode::View);
  ed.globalModes.set(Mode::View);
  std::string name;
  int r = promptFileName(ed, "View file", name);
  if (r > 0) {
    if (Buffer* bp = findForCommand(ed, name, n)) {
      bp->modes.set(Mode::View);
      r = showBuffer(ed, *ed.curWindow(), *bp);
    } else {
      r = 0;
    }
  }
  ed.globalModes.set(Mode::View, wasView);
  return r;
}

// Replaces the current buffer by a file. The name is asked for before the delete, so a cancelled
// prompt costs nothing.
int readFile(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string name;
  int r = promptFileName(ed, "Read file", name);
  if (r <= 0) return r;
  Buffer* cur = ed.curBuffer();
  // Bit 0x20 marks the buffer as one to discard, for the length of the deleteBuffer call.
  if (n & 0x20) cur->state |= BUF_DISCARD;
  r = deleteBuffer(ed, *cur, true);
  if (r <= 0) {
    // The delete may have freed the buffer, so the pointer is looked up before it is followed. The
    // mark must not outlast the command on a buffer that survived, and the same holds after a
    // successful delete.
    if (bufferExists(ed, cur)) cur->state &= static_cast<uint8_t>(~BUF_DISCARD);
    return r;
  }
  if (bufferExists(ed, cur)) cur->state &= static_cast<uint8_t>(~BUF_DISCARD);
  Buffer* bp = findForCommand(ed, name, n);
  return bp ? showBuffer(ed, *ed.curWindow(), *bp) : 0;
}

int nextWindowFindFile(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string name;
  int r = promptFileName(ed, "Find file", name);
  if (r <= 0) return r;
  // Walks from the window after the current one, wrapping from the last to the first, and skips
  // windows with flag 0x04. It ends back at the current window, so a frame with a single window
  // gives null at once.
  auto pick = [&]() -> Window* {
    Window* cw = ed.curWindow();
    for (Window* w = cw->next ? cw->next : ed.curFrame->windows; w && w != cw;
         w = w->next ? w->next : ed.curFrame->windows)
      if (!(w->flags & 0x04)) return w;
    return nullptr;
  };
  Window* wp = pick();
  // The search runs again after the split, since there is now a new window to choose. If that
  // fails too, the current window is used.
  if (!wp && executeIfBuilt(ed, CommandId::splitWindowVertically, 0, 1) > 0) wp = pick();
  if (!wp) wp = ed.curWindow();
  // Found before the current window changes, so a failed find leaves the user in the same window.
  Buffer* bp = findForCommand(ed, name, n);
  if (!bp) return 0;
  ed.curFrame->curWindow = wp;
  // The frame's current buffer has to match its current window before showBuffer replaces what
  // that window shows.
  ed.curFrame->curBuffer = wp->buffer;
  return showBuffer(ed, *wp, *bp);
}

// A positive n inserts the file that many times, 0 inserts nothing yet succeeds, and a negative n
// asks for an offset and a length and inserts that part once.
int insertFile(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string name;
  int r = promptFileName(ed, "Insert file", name);
  if (r <= 0) return r;
  FileKind kind = statFile(ed, name, STAT_REPORT_ILLEGAL, nullptr);
  if (kind == FK_SPECIAL) return refuseSpecialFile(ed, name);
  if (kind != FK_REGULAR && kind != FK_DIRECTORY && kind != FK_HTTP && kind != FK_FTP)
    return mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[%s: No such file]", name.c_str());
  if (mustBeEditable(ed) <= 0) return 0;
  int64_t offset = 0, length = 0;
  int times = n;
  if (n < 0) {
    std::string a;
    if (fetchArgument(ed, "Read Offest", 0, a, 32) <= 0) return 0;
    offset = parseMacroInt(a);
    if (fetchArgument(ed, "Read Length", 0, a, 32) <= 0) return 0;
    length = parseMacroInt(a);
    // A length of 0 is what a whole-file insert passes on, so it cannot be accepted as the size of
    // a part.
    if (length < 1) return 0;
    times = 1;
  }
  Buffer& bp = *ed.curBuffer();
  // The first failure ends the loop; copies inserted before it are not taken out here.
  for (int i = 0; i < times; ++i)
    if (insertFileIntoBuffer(ed, bp, name, 0, offset, length) < 0) return 0;
  return 1;
}

int writeBuffer(Editor& ed, int f, int n) {
  if (!f) n = 1;
  Buffer& bp = *ed.curBuffer();
  // The name offered is the buffer's file, else its own name; an internal buffer without a file
  // offers nothing.
  std::string def = bp.hasFile() ? bp.fileName : bp.isInternal() ? std::string() : bp.name;
  std::string name;
  int r = promptFileName(ed, "Write file", name, true, def);
  if (r <= 0) return r;
  if (isHttpName(name) || isFtpName(name)) return mlWrite(ed, ML_ERROR, "Cannot write to: %s", name.c_str());
  FileStat fs;
  FileKind kind = statFile(ed, name, 0, &fs);
  // A directory stands for a file in it: "/tmp" with the default "/home/x/a.c" becomes "/tmp/a.c".
  // The second look is needed because kind and fs still describe the directory.
  if (kind == FK_DIRECTORY) {
    if (name.back() != '/') name += '/';
    std::string leaf(lastNameComponent(def));
    name += leaf;
    kind = statFile(ed, name, 0, &fs);
  }
  if (kind != FK_REGULAR && kind != FK_MISSING)
    return mlWrite(ed, ML_ERROR, "[Cannot open file \"%s\" for writing]", name.c_str());
  bool ask = n & 0x01;
  if (ask && kind == FK_REGULAR) {
    if (ml_yes_no(ed, name + " already exists, overwrite") <= 0) return aborted(ed);
    if (fs.readOnly && ml_yes_no(ed, name + " is read only, overwrite") <= 0) return aborted(ed);
  }
  if (!sameFileChecks(ed, bp, name, ask)) return aborted(ed);
  unsigned flags = (n & 0x02) ? WF_KEEP_NARROW : 0;
  // The buffer takes the new name only after this succeeds, so a failed write leaves it tied to
  // its old file.
  if (writeOutBuffer(ed, bp, flags, &name) <= 0) return 0;
  if (name != bp.fileName) {
    bp.fileName = name;
    std::string leaf(lastNameComponent(name));
    if (leaf != bp.name) {
      // Passing the buffer itself along with the leaf lets the name be made unique among the
      // others; relinkBuffer then follows the change of name.
      bp.name = uniqueBufferName(ed, leaf, &bp);
      relinkBuffer(ed, bp);
    }
  }
  redrawModeLines(ed);
  return 1;
}

int saveBuffer(Editor& ed, int f, int n) {
  if (!f) n = 1;
  return saveBufferChecked(ed, *ed.curBuffer(), n);
}

// Goes through the changed buffers. The answer "a" saves this one and the rest unasked, "o" ends
// the round as a success, and "g" shows the buffer and returns 0, so that the round does not count
// as completed.
int saveSomeBuffers(Editor& ed, int f, int n) {
  if (!f) n = 1;
  bool ask = n & 0x01;
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
    if (!bufferChanged(*bp)) continue;
    if (ask) {
      std::string prompt = bp->hasFile() ? mlFormat("Save file %s (?/y/n/a/o/g) ? ", bp->fileName.c_str())
                                         : mlFormat("Save buffer %s (?/y/n/a/o/g) ? ", bp->name.c_str());
      int c = 0;
      for (;;) {
        mlWriteText(ed, ML_CURSOR, prompt);
        updateScreen(ed, true);
        KeyCode k = get_key_recorded(ed);
        if (k == ed.prefixes.abort) {
          mlErase(ed, 0);
          return aborted(ed);
        }
        // Setting bit 0x20 folds capitals to small letters: Y (0x59) becomes y (0x79). Other keys
        // give 0, which matches no answer and brings up the help line.
        c = k.isPlainChar() ? (k.v | 0x20) : 0;
        if (c == 'y' || c == 'n' || c == 'a' || c == 'o' || c == 'g') break;
        mlWriteText(ed, ML_CURSOR, "(Y)es, (N)o, Yes to (a)ll, N(o) to all, (G)oto, (C-g)Abort ? ");
        updateScreen(ed, true);
        awaitKey(ed);
      }
      mlErase(ed, 0);
      if (c == 'g') {
        showBuffer(ed, *ed.curWindow(), *bp);
        return 0;
      }
      if (c == 'o') break;
      if (c == 'n') continue;
      if (c == 'a') ask = false;
    }
    // WF_CONFIRMED is not passed, so writeOutBuffer asks about the target itself. Flags of 0 also
    // mean that the hidden lines of a narrowed buffer are written.
    int r = bp->name == "*stdin*" && !bp->hasFile() ? writeOutBuffer(ed, *bp, 0, nullptr)
            : bp->hasFile()                         ? writeOutBuffer(ed, *bp, 0, &bp->fileName)
                            : mlWrite(ed, ML_ERROR, "[No file name set for buffer %s]", bp->name.c_str());
    // Stops at the first failure; buffers saved before it stay saved.
    if (r <= 0) return 0;
  }
  redrawModeLines(ed);
  return 1;
}

int appendBuffer(Editor& ed, int f, int n) {
  if (!f) n = 1;
  std::string name;
  int r = promptFileName(ed, "Append to file", name);
  if (r <= 0) return r;
  if (isHttpName(name) || isFtpName(name)) return mlWrite(ed, ML_ERROR, "Cannot write to: %s", name.c_str());
  FileKind kind = statFile(ed, name, 0, nullptr);
  if (kind != FK_REGULAR && kind != FK_MISSING)
    return mlWrite(ed, ML_ERROR, "[Cannot open file \"%s\" for writing]", name.c_str());
  if (kind == FK_MISSING && (n & 0x01) && ml_yes_no(ed, name + " does not exist, create") <= 0) return aborted(ed);
  unsigned flags = (n & 0x02) ? WF_KEEP_NARROW : 0;
  // Bit 4 of n overwrites an existing file instead of adding to it. That loses the old text, so
  // the overwriting case below needs the same consent as a save.
  if (kind == FK_REGULAR && !(n & 0x04)) flags |= WF_APPEND;
  if (!(flags & WF_APPEND) && !readFailureAgreed(ed, *ed.curBuffer(), &name)) return aborted(ed);
  // Calls the writer directly, not writeOutBuffer: the buffer keeps its file name, Edit mode and
  // undo history, because appending does not count as saving it.
  return writeBufferFile(ed, &name, flags, *ed.curBuffer()) > 0 ? 1 : 0;
}

int changeFileName(Editor& ed, int, int) {
  std::string name;
  int r = promptFileName(ed, "New file name", name);
  if (r < 0) return r;
  Buffer& bp = *ed.curBuffer();
  // An empty answer is a valid one here: it detaches the buffer from its file.
  if (r == 0) {
    bp.fileName.clear();
    redrawModeLines(ed);
    return 1;
  }
  FileStat fs;
  FileKind kind = statFile(ed, name, STAT_REPORT_ILLEGAL | STAT_REPORT_DIRECTORY, &fs);
  if (kind != FK_REGULAR && kind != FK_MISSING) return 0;
  bp.fileName = name;
  // Recorded now, so that the next save does not take a link the user chose for one that appeared
  // later.
  bp.fileNameWasLink = fs.nameIsLink;
  // A file that cannot be written, or cannot be found, is only to be viewed.
  bp.modes.set(Mode::View, kind == FK_MISSING || fs.readOnly);
  redrawModeLines(ed);
  return 1;
}

}  // namespace cmd
}  // namespace jo
