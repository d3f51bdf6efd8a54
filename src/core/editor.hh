// The one Editor object: owns the buffers, frames, command table, bindings
// and every subsystem's state. Commands reach everything through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer.hh"
#include "core/command_table.hh"
#include "core/exec_state.hh"
#include "core/frame.hh"
#include "core/modes.hh"
#include "core/settings.hh"
#include "core/window.hh"

namespace jo {

class Platform;
class Registry;
struct BindingTables;
struct DisplayState;
struct EditState;
struct FileState;
struct HilightState;
struct InputState;
struct MacroState;
struct OsdState;
struct PrefixKeys;
struct PrintTables;
struct ProcessState;
struct DirTree;
struct SearchState;
struct SpellState;
struct TextState;
// Every subsystem's state in one record, put together where the program is
// (app/editor_parts.cc), so that core names the states without their headers.
struct EditorParts;

// How the program was started (the first pass of the command line).
struct StartOptions {
  std::string programPath;     // argv[0]
  std::string startupFile;     // after "@", default "jo" / "ku"
  bool piped = false;          // -P, -p: no screen
  bool quietPiped = false;     // -p: only messages marked for piped mode
  bool copyScreen = false;     // -i
  bool reverseScheme = false;  // -R
  bool filesGiven = false;
  std::vector<std::string> fileArgs;  // kept for the second pass
  bool startupFailed = false;         // the start-up file or the start-up command failed
};

struct Editor {
  explicit Editor(Platform& platform);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Platform& platform;
  StartOptions start;
  Settings settings;

  // Records.
  Buffer* buffers = nullptr;  // sorted by name
  Frame* frames = nullptr;
  Frame* curFrame = nullptr;
  ModeSet globalModes = ModeSet::atStart();
  int32_t historyCounter = 0;
  uint32_t windowIdCounter = 0;
  uint32_t frameIdCounter = 0;

  CommandTable commands;
  ExecState exec;

  // Each subsystem's state; a file sees the members of those whose
  // *_state.hh (or bindings.hh, key_names.hh, registry.hh) it includes.
  std::unique_ptr<EditorParts> parts;
  BindingTables& bindings;
  PrefixKeys& prefixes;
  InputState& input;
  DisplayState& display;
  MacroState& macro;
  TextState& text;
  FileState& files;
  SearchState& search;
  HilightState& hilight;
  EditState& edit;
  Registry& registry;
  OsdState& osd;
  std::unique_ptr<SpellState> spell;        // made when spelling is first used
  std::shared_ptr<ProcessState> processes;  // made by the first command that keeps any
  std::shared_ptr<DirTree> dirTree;         // made by the first directory-tree
  std::shared_ptr<PrintTables> printTables;  // made by the first print-color or print-scheme

  bool exitRequested = false;
  int exitCode = 0;

  Window* curWindow() const { return curFrame ? curFrame->curWindow : nullptr; }
  Buffer* curBuffer() const { return curFrame ? curFrame->curBuffer : nullptr; }
  BufferDefaults bufferDefaults() const;
};

// Every window of every frame, for fix-ups after edits.
template <typename Fn>
void forEachWindow(Editor& ed, Fn&& fn);

}  // namespace jo

#include "core/editor_inl.hh"
