// The in-memory editor driver.
#include "support/editor_driver.hh"

#include <new>
#include <stdexcept>

#include "app/startup.hh"
#include "core/loop.hh"
#include "core/out_of_memory.hh"
#include "display/screen_update.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "text/line_edit.hh"

namespace jo::test {

EditorDriver::EditorDriver(int rows, int cols) : term_(rows, cols) {
  // Set before the editor is built on this terminal, so HOME is already /tmp if it is looked up
  // during construction.
  term_.env()["HOME"] = "/tmp";
  ed_ = std::make_unique<Editor>(term_);
}

EditorDriver::~EditorDriver() = default;

// Puts the program name in front, as in argv. On false `exitCode_` is set, but `err_` is filled
// here only when the first pass asked to exit.
bool EditorDriver::start(std::vector<std::string> args) {
  args.insert(args.begin(), "jo");
  FirstPassResult r = firstPass(*ed_, args);
  if (r.exit) {
    err_ = r.err;
    exitCode_ = r.code;
    return false;
  }
  if (!startEditor(*ed_)) {
    exitCode_ = 1;
    return false;
  }
  return true;
}

// Bare tokens are key names; characters in quotes become one key each, so `C-e " qu"` gives C-e,
// space, q and u. On failure `out` keeps the keys read so far, so callers must check the result
// before using it.
bool parseKeySequence(const PrefixKeys& prefixes, std::string_view s, std::vector<KeyCode>& out) {
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\n' || s[i] == '\t') {
      ++i;
      continue;
    }
    if (s[i] == '"') {
      size_t end = i + 1;
      while (end < s.size() && s[end] != '"') {
        // A backslash makes the next character literal, which is how a quote is typed inside
        // quotes.
        if (s[end] == '\\' && end + 1 < s.size()) ++end;
        // The cast to uint8_t keeps bytes from 0x80 up from turning negative where char is signed.
        out.push_back(KeyCode(static_cast<uint8_t>(s[end])));
        ++end;
      }
      // Without a closing quote this lands past the end of the string, which ends the loop.
      i = end + 1;
      continue;
    }
    size_t end = s.find_first_of(" \n\t", i);
    if (end == std::string_view::npos) end = s.size();
    KeyCode k = parse_key_string(prefixes, s.substr(i, end - i), true);
    if (!k.valid()) return false;
    out.push_back(k);
    i = end;
  }
  return true;
}

// Parses the whole string before pushing, so a bad one throws with nothing queued.
void EditorDriver::keys(std::string_view keyString) {
  std::vector<KeyCode> ks;
  if (!parseKeySequence(ed_->prefixes, keyString, ks))
    throw std::invalid_argument("bad key string: " + std::string(keyString));
  for (KeyCode k : ks) term_.pushKey(k);
}

// Takes the text as it is, without key names or quoting; a newline becomes the Return key.
void EditorDriver::type(std::string_view text) {
  for (char c : text) term_.pushKey(c == '\n' ? key::kReturn : KeyCode(static_cast<uint8_t>(c)));
}

// Steps the main loop until no terminal events, queued input or keys to play remain, or the editor
// asks to exit. Returns the number of steps.
int EditorDriver::run() {
  int steps = 0;
  while (!ed_->exitRequested && (term_.pendingEvents() + ed_->input.queue.size() > 0 || keysToPlay(*ed_))) {
    mainLoopStep(*ed_);
    afterStepAbort(*ed_);
    ++steps;
  }
  // The screen the next step would draw first; out of memory it is reported
  // as there.
  try {
    if (!ed_->exitRequested) updateScreen(*ed_, true);
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(*ed_);
  }
  return steps;
}

// Strips the markers while counting lines and offsets, so positions refer to the plain text:
// "ab{|}c" stores "abc" with the dot at offset 2. Without {|} the dot goes to the start; without
// {m} there is no mark.
void EditorDriver::setText(std::string_view marked) {
  Buffer* bp = ed_->curBuffer();
  Window* wp = ed_->curWindow();
  bp->freeLines();
  std::string plain;
  int dotLine = 0, dotOff = 0, markLine = -1, markOff = 0;
  int line = 0, off = 0;
  for (size_t i = 0; i < marked.size();) {
    if (marked.compare(i, 3, "{|}") == 0) {
      dotLine = line;
      dotOff = off;
      i += 3;
    } else if (marked.compare(i, 3, "{m}") == 0) {
      markLine = line;
      markOff = off;
      i += 3;
    } else {
      char c = marked[i++];
      plain += c;
      if (c == '\n') {
        ++line;
        off = 0;
      } else {
        ++off;
      }
    }
  }
  // Each "\n" ends a line; an empty last piece is the end of the buffer.
  std::vector<std::string> pieces;
  size_t startPos = 0;
  for (;;) {
    size_t nl = plain.find('\n', startPos);
    pieces.push_back(plain.substr(startPos, nl == std::string::npos ? std::string::npos : nl - startPos));
    if (nl == std::string::npos) break;
    startPos = nl + 1;
  }
  // So "a\n" and "a" both give one line, and an empty text gives none.
  if (pieces.back().empty()) pieces.pop_back();
  for (const std::string& p : pieces) bp->lineCount += addLinesBefore(bp->head, p);
  auto lineAt = [&](int no) { return lineAtNumber(*bp, no); };
  // The lines must be in place first: the dot and mark hold line pointers, and the old lines were
  // freed above.
  wp->setDot(lineAt(dotLine), dotLine, dotOff);
  if (markLine >= 0) wp->setMark(lineAt(markLine), markLine, markOff);
  else wp->markLine = nullptr;
  wp->topLineNo = 0;
  wp->updateFlags |= UPD_ALL;
}

// Writes the buffer in the form setText reads, with the mark before the dot where both share a
// place. No newline follows the last line, which is why parseCaseFile trims those of an expected
// text.
std::string EditorDriver::markedText() const {
  const Buffer* bp = ed_->curBuffer();
  const Window* wp = ed_->curWindow();
  auto markers = [&](const Line* lp, int i) {
    std::string m;
    if (lp == wp->markLine && i == wp->markOffset) m += "{m}";
    if (lp == wp->dotLine && i == wp->dotOffset) m += "{|}";
    return m;
  };
  std::string out;
  for (const Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) {
    if (lp != bp->firstLine()) out += '\n';
    // Runs one past the last character so that a marker at the end of the line is written too.
    for (int i = 0; i <= lp->length; ++i) {
      out += markers(lp, i);
      if (i < lp->length) out += lp->at(i);
    }
  }
  std::string atEnd = markers(bp->head, 0);
  // A dot or mark after the last line shows on a row of its own, as in "a\n{|}"; in an empty
  // buffer there is no line to end, so the result is just "{|}".
  if (!atEnd.empty() && bp->lineCount > 0) out += '\n';
  return out + atEnd;
}

// Unlike markedText, ends every line with a newline, the last one included.
std::string EditorDriver::text() const {
  const Buffer* bp = ed_->curBuffer();
  std::string out;
  for (const Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) {
    out.append(lp->text(), lp->length);
    out += '\n';
  }
  return out;
}

std::string EditorDriver::screen() { return term_.screenText(); }

}  // namespace jo::test

#include "text/buffer_list.hh"

namespace jo::test {
Buffer* newBufferForTest(Editor& ed, std::string_view name) { return findBuffer(ed, name, BFND_CREATE); }
}  // namespace jo::test
