// The table of named commands: built-in rows, macro entries, lookup by id and by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_flags.hh"
#include "core/command_id.hh"
#include "core/options.hh"

namespace jo {

struct Editor;
struct Line;
struct VariableNode;

using CommandFn = int (*)(Editor&, int f, int n);

// Macro body head-line flags.
inline constexpr uint16_t MACRO_ZERO_ARG = 0x02;
inline constexpr uint16_t MACRO_RUNNING = 0x04;
inline constexpr uint16_t MACRO_NOT_LOADED = 0x08;

struct CommandRow {
  std::string_view name;
  CommandFn function;
  Opt option;
  uint8_t flags;
};

struct CommandEntry {
  CommandEntry* next = nullptr;      // name order
  CommandEntry* hashNext = nullptr;  // same hash chain (with the hash option)
  VariableNode* variables = nullptr;
  uint32_t variableCount = 0;
  std::string name;
  int32_t id = 0;
  CommandFn function = nullptr;  // built-ins
  uint8_t flags = 0;
  // Macros:
  Line* body = nullptr;     // head line of the macro text ring
  // Bodies replaced while they ran (a run may redefine its macro again and
  // again); each is freed when its own run returns.
  std::vector<Line*> oldBodies;
  std::string file;         // file macro: file to load, empty = the macro's name
  bool isMacro() const { return function == nullptr; }
};

class CommandTable {
 public:
  static constexpr int kHashChains = 511;

  CommandTable();
  ~CommandTable();
  CommandTable(const CommandTable&) = delete;
  CommandTable& operator=(const CommandTable&) = delete;

  int builtinCount() const;
  int count() const { return static_cast<int>(byId_.size()); }
  CommandEntry* byId(int id) const { return id >= 0 && id < count() ? byId_[id] : nullptr; }
  // The identifier of the command with exactly this name, or -1.
  int find(std::string_view name) const;
  CommandEntry* first() const { return first_; }
  // Adds a macro entry (or returns the existing macro of that name); null
  // when the name is a built-in.
  CommandEntry* addMacro(std::string_view name);

  static uint32_t hash(std::string_view name);

 private:
  void link(CommandEntry* e);
  void chain(CommandEntry* e);

  std::vector<CommandEntry*> byId_;
  std::vector<std::unique_ptr<CommandEntry>> owned_;
  CommandEntry* first_ = nullptr;
  CommandEntry* chains_[kHashChains] = {};
  std::vector<CommandEntry*> macrosByName_;  // without the hash option
};

// The rows of this build, filtered by option, in identifier order.
const CommandRow* commandRows();
int commandRowCount();

// Runs the command when this build has its routine; otherwise the result is
// `otherwise`.
int executeIfBuilt(Editor& ed, CommandId c, int f, int n, int otherwise = 0);

// The shared routine of commands not built yet.
int notAvailable(Editor& ed, int f, int n);

}  // namespace jo
