// The buffer: a named ring of lines with its file, modes, hooks and undo list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/anchor.hh"
#include "core/change_log.hh"
#include "core/line.hh"
#include "core/modes.hh"
#include "platform/file_status.hh"
#include "core/secret_bytes.hh"
#include "core/text_encoding.hh"

namespace jo {

struct KeyBinding;
struct UndoRecord;
struct Narrow;
struct AbbrevFile;
struct VariableNode;
struct Window;
struct HilightCache;

inline constexpr uint8_t BUF_DISCARD = 0x01;
inline constexpr uint8_t BUF_CHECK_DISK = 0x02;
inline constexpr uint8_t BUF_NO_LOAD = 0x08;
inline constexpr uint8_t BUF_FROM_FILE = 0x10;
inline constexpr uint8_t BUF_NO_HOOK = 0x40;
// The first line of an empty buffer came from typing, so its end is not the
// user's: emptied again, the buffer is saved as an empty file.
inline constexpr uint8_t BUF_END_IMPLIED = 0x20;
// The file was not read in full: the buffer is not the file's text.
inline constexpr uint8_t BUF_READ_FAILED = 0x80;

// Values that new buffers copy from the editor's settings.
struct BufferDefaults {
  ModeSet modes;
  uint16_t fileMode = 0644;
  uint16_t fillCol = 0;
  uint16_t scheme = 0;
  uint8_t fillMode = 0;
  uint8_t tabWidth = 8;
  uint8_t indentWidth = 8;
  TextEncoding encoding = TextEncoding::Byte8;
};

struct Buffer {
  Buffer* next = nullptr;
  AbbrevFile* abbrevFile = nullptr;
  Anchor* anchors = nullptr;
  KeyBinding* localBindings = nullptr;
  Narrow* narrows = nullptr;
  VariableNode* variables = nullptr;
  uint32_t variableCount = 0;
  int64_t fileTime = -1;
  int64_t fileSize = 0;
  uint16_t fileMode = 0;
  // The file as last read or written (type Missing: not known), and whether
  // its name was a symbolic link then.
  FileInfo fileInfo;
  bool fileNameWasLink = false;
  Line* savedDotLine = nullptr;
  Line* savedMarkLine = nullptr;
  Line* head = nullptr;
  std::string fileName;  // empty: no file
  std::string name;
  std::string modeLineFormat;  // empty with hasModeLineFormat false: use $mode-line
  bool hasModeLineFormat = false;
  SecretBytes cryptKey;  // the password, in locked memory
  bool hasCryptKey = false;
  uint8_t cryptFormat = 0;  // CRYPT_FORMAT_* the file was found in; 0: $crypt-format decides
  SealKey sealKey;          // derived from cryptKey, reused while salt and costs stay
  UndoRecord* undoList = nullptr;
  ChangeLog changes;  // appended to by the text operations only
  std::shared_ptr<HilightCache> hilightCache;  // hilight state per line, made when drawn
  uint32_t undoStamp = 0;
  int32_t autoSaveDue = -1;
  int32_t savedTopLineNo = 0;
  int32_t savedDotLineNo = 0;
  int32_t savedMarkLineNo = 0;
  int32_t lineCount = 0;
  int32_t fhook = -1;
  int32_t bhook = -1;
  int32_t dhook = -1;
  int32_t ehook = -1;
  int32_t inputHook = -1;
  int32_t historyStamp = 0;  // -1: least recent of all, never shown next
  uint16_t savedDotOffset = 0;
  uint16_t savedMarkOffset = 0;
  uint16_t localBindingCount = 0;
  uint16_t fillCol = 0;
  uint16_t scheme = 0;
  std::array<uint16_t, 16> lineSchemes{};
  uint8_t lastLineScheme = 0;
  ModeSet modes;
  uint8_t state = 0;
  uint8_t windowCount = 0;
  uint8_t charMask = 7;
  uint8_t modeLineMask = 0;
  uint8_t hilight = 0;
  uint8_t indent = 0;
  uint8_t fillMode = 0;
  uint8_t tabWidth = 8;
  uint8_t indentWidth = 8;
  TextEncoding encoding = TextEncoding::Byte8;

  Buffer(std::string_view bufferName, const BufferDefaults& d);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  bool hasMode(Mode m) const { return modes.has(m); }
  bool hasFile() const { return !fileName.empty(); }
  // Internal buffers ("*name*") are never changed or auto-saved.
  bool isInternal() const { return !name.empty() && name[0] == '*'; }
  Line* firstLine() const { return head->next; }
  // The file on disk (now) is not the one last read or written.
  bool diskStateDiffers(const FileInfo& now) const {
    if (!now.exists()) return false;
    if (fileInfo.exists()) return !now.sameState(fileInfo);
    return fileTime != -1 && (now.seconds() != fileTime || now.size != fileSize);
  }

  // Frees every line but the head; the ring becomes empty.
  void freeLines();
  // Ring linked both ways, line count right, saved positions inside their lines.
  // Returns an empty string when all holds, else what is wrong.
  std::string checkInvariants() const;
};

// Keeps a window's top line, dot and mark in the buffer, for when no window shows it.
void savePositions(Buffer& bp, const Window& wp);

// The line with 0-based number no (the head line when no == lineCount).
Line* lineAtNumber(const Buffer& bp, int32_t no);

}  // namespace jo
