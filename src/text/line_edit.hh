// The line editing primitives: the only way text changes. Each works at the
// dot of the window given (the forms without one: the current window's) and
// keeps every window, anchor and line count right.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct Line;
struct Buffer;
struct Window;

// Update flags the primitives give the windows on the buffer.
inline constexpr uint32_t kUpdOneLine = 0x10;
inline constexpr uint32_t kUpdRepeated = 0x18;
inline constexpr uint32_t kUpdLines = 0x1c14;

// moveAnchors modes.
inline constexpr unsigned MA_UPTO = 0x01;    // select offsets at most p
inline constexpr unsigned MA_BEYOND = 0x02;  // select offsets above p
inline constexpr unsigned MA_SET = 0x10;     // selected: offset := d
inline constexpr unsigned MA_ADD = 0x20;     // selected: offset += d
inline constexpr unsigned MA_CLAMP = 0x40;   // unselected beyond p + d: move there

// insertText and splitLine flags.
inline constexpr unsigned INS_RESTORE = 0x01;   // putting text back for undo
inline constexpr unsigned INS_NL_PLAIN = 0x02;  // "\n" is an ordinary character

// deleteText flags.
inline constexpr unsigned DEL_KILL = 0x01;
inline constexpr unsigned DEL_UNDO = 0x02;
inline constexpr unsigned DEL_STRING = 0x04;  // record even one character as a string

// Sets the length of a line whose text is already in place; reallocates when
// the spare room would reach 256. Returns the line, possibly moved.
Line* lineSetLength(Editor& ed, Buffer& bp, Line* lp, int n);
Line* lineSetLength(Editor& ed, Line* lp, int n);
void moveAnchors(unsigned mode, Buffer& bp, Line* from, Line* to, int p, int d);

// 1, or -1 after a message; sets edit mode.
int mustBeEditable(Editor& ed);
// Marks the dot line changed and the windows showing the buffer for redraw.
void lineChanged(Editor& ed, Window& w, uint32_t updateFlags);
void lineChanged(Editor& ed, uint32_t updateFlags);
// n bytes of room at the dot (contents undefined), or null after a message.
char* insertGap(Editor& ed, Window& w, int n);
char* insertGap(Editor& ed, int n);
// 1 after inserting n copies of c at the dot, 0 on failure.
int insertChars(Editor& ed, Window& w, int n, int c);
int insertChars(Editor& ed, int n, int c);
// 1 after inserting the bytes at the dot, 0 on failure.
int insertBytes(Editor& ed, Window& w, std::string_view bytes);
int insertBytes(Editor& ed, std::string_view bytes);
// Breaks the dot line at the dot: 1, or 0 / -1 on failure.
int splitLine(Editor& ed, Window& w, unsigned flags);
int splitLine(Editor& ed, unsigned flags);
// Inserts text at the dot; returns the characters inserted (a line break
// counts 1). *failed tells whether it stopped early.
int insertText(Editor& ed, Window& w, std::string_view text, unsigned flags, bool* failed = nullptr);
int insertText(Editor& ed, std::string_view text, unsigned flags, bool* failed = nullptr);
// Deletes n characters forward from the dot (a line end counts 1), appending
// them to *out when given. Returns the number that could not be deleted.
int deleteChars(Editor& ed, Window& w, int n, std::string* out);
int deleteChars(Editor& ed, int n, std::string* out);
// The front end of every delete and kill: 1 on full success, 0 otherwise.
int deleteText(Editor& ed, Window& w, int n, unsigned flags);
int deleteText(Editor& ed, int n, unsigned flags);

// The undo record an insertion writes for itself: a plain insertion, typed
// input (one character joins the typed run), or the insertion that completes
// the deletion just recorded, so that one undo swaps the texts back.
enum class InsUndo : uint8_t { Inserted, Typed, Widen };

// Insertions of one command that undo takes back together: the pieces add up
// and the run writes one record when closed (at the latest when it dies).
class InsertRun {
 public:
  InsertRun(Editor& ed, InsUndo kind) : ed_(ed), kind_(kind) {}
  InsertRun(const InsertRun&) = delete;
  InsertRun& operator=(const InsertRun&) = delete;
  ~InsertRun() { close(); }
  void add(int n) { total_ += n; }
  int total() const { return total_; }
  void close();

 private:
  Editor& ed_;
  InsUndo kind_;
  int total_ = 0;
  bool closed_ = false;
};

// The insertions at the current window's dot that record their own undo.
int insertChars(Editor& ed, int n, int c, InsUndo undo);
int insertChars(Editor& ed, int n, int c, InsertRun& run);
int insertBytes(Editor& ed, std::string_view bytes, InsUndo undo);
int insertBytes(Editor& ed, std::string_view bytes, InsertRun& run);
int splitLine(Editor& ed, unsigned flags, InsUndo undo);
int splitLine(Editor& ed, unsigned flags, InsertRun& run);
int insertText(Editor& ed, std::string_view text, unsigned flags, InsUndo undo, bool* failed = nullptr);
int insertText(Editor& ed, std::string_view text, unsigned flags, InsertRun& run, bool* failed = nullptr);
// The text that replaces the `replaced` just deleted at the dot; a run of
// replacements in one command shares one record.
int insertReplacement(Editor& ed, std::string_view text, std::string_view replaced, bool* failed);

// Makes lines of text (cut at each "\n", made to size) before lp; returns how
// many. Windows, anchors and lineCount are the caller's business.
int addLinesBefore(Line* lp, std::string_view text);

// Moves the anchor with this id, or makes one; 1, or 0 when memory runs out.
int setAnchor(Editor& ed, Buffer& bp, uint32_t id, Line* lp, int offset, bool quiet);
// Drops an anchor; false when there was none.
bool removeAnchor(Buffer& bp, uint32_t id);

// Up to n characters of text from (lp, off), line ends as "\n". When given,
// enter(line, text) runs on each line the text reaches past a line end.
std::string textFrom(const Buffer& bp, const Line* lp, int off, long n,
                     const std::function<void(const Line*, std::string&)>& enter = {});

}  // namespace jo
