// The macro interpreter's state: call records, user variables, the line
// being executed and the directive bookkeeping.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "macro/line_tokens.hh"

namespace jo {

struct Editor;
struct Line;
struct CommandEntry;

// One user variable (global, buffer or command); lists are kept sorted by name.
struct VariableNode {
  VariableNode* next = nullptr;
  std::string name;  // without the kind character
  std::string value;
};

// Where a list of user variables lives: a head pointer and its count.
struct VariableList {
  VariableNode** head = nullptr;
  uint32_t* count = nullptr;
  bool valid() const { return head != nullptr; }
};

// One running macro, macro file or command line.
struct MacroCall {
  MacroCall* caller = nullptr;
  VariableList variables;
  std::string name;
  std::string argLine;  // the caller's line, read from argPos for @1, @2 ...
  size_t argPos = 0;
  LineTokensRef argTokens;  // argLine's tokens, when known
  int argFlag = 0;
  int arg = 1;
  int forceLevel = 0;
  int depth = 0;
  std::array<std::string, 10> registers;
};

// A name list ($buffer-names ...): a pattern, the matching entries, a read index.
struct NameList {
  bool hasPattern = false;
  std::vector<std::string> entries;
  size_t index = 0;
};

// Where a failure that nothing absorbed happened: one frame per body it
// ended, innermost first.
struct FailureFrame {
  std::string body;  // the macro file's path, or the macro's or buffer's name
  int line = 0;      // from 1
  std::string text;  // the line
};
struct FailureTrace {
  bool pending = false;  // frames describe the failure now unwinding
  std::string message;   // the error the innermost line wrote, if any
  std::vector<FailureFrame> frames;
};

// A file $temp-name made: removed at exit while it is still the same file.
struct TempFile {
  std::string path;
  uint64_t device = 0, inode = 0;
};

// How deeply function calls may nest inside one another.
inline constexpr int kMaxFunctionDepth = 256;

// What a directive asks the body loop to do next.
enum class LineAction : uint8_t { None, WhileOpen, Done, Continue, Repeat, UntilFalse, UntilTrue, Return, Goto, Jump };

struct MacroState {
  MacroState();
  ~MacroState();
  MacroState(const MacroState&) = delete;
  MacroState& operator=(const MacroState&) = delete;

  // $find-words answers through the spell checker, which sits above the
  // macro language; the program wires it in (null: the build has none).
  std::string (*nextFoundWord)(Editor&) = nullptr;
  int (*startFindWords)(Editor&, std::string_view) = nullptr;

  MacroCall top;           // the editor's own record; its registers are #g0-#g9
  MacroCall* call = &top;  // the running call
  VariableNode* globals = nullptr;
  uint32_t globalCount = 0;

  // The line being executed and where the tokenizer stands in it.
  std::string line;
  size_t pos = 0;
  // The tokens of `line` when its body had them; tokenHint is where the
  // next one probably is.
  LineTokensRef tokens;
  size_t tokenHint = 0;
  // Each macro definition's split lines, by body; dropped with the body.
  std::unordered_map<const Line*, std::shared_ptr<BodyTokens>> bodyTokens;
  // Buffers of lines already run, one per nesting level, kept for their room.
  std::vector<std::string> spareLines;
  bool argFromLine = false;  // commands take their arguments from `line`
  // An argument token of the running command gave "ABORT": the command fails
  // whatever it returned.
  bool fetchFailed = false;

  int skipLevel = 0;
  int defining = 0;  // 1 collecting a macro body, 2 a help page
  CommandEntry* collect = nullptr;
  int collectNesting = 0;
  // The help text: the help file's lines once read, then define-help's pages.
  std::vector<std::string> helpLines;
  bool helpLoaded = false;
  LineAction action = LineAction::None;
  std::string gotoLabel;
  int jumpOffset = 0;
  int pollCounter = 0;
  int debug = 0;  // $debug
  int lastErrorLine = 0;
  std::string lastErrorText;
  // Macro files running that the editor found on its own (the start-up file
  // and those it runs): the files they name are looked for along the search
  // path only, never in the current directory.
  int ownFiles = 0;
  FailureTrace failure;
  std::vector<TempFile> tempFiles;

  // Function calls being evaluated, one inside the other; past the limit the
  // innermost fails once and the ones around it fail without more reports.
  int functionDepth = 0;
  bool functionsTooDeep = false;

  // Name mode: variable tokens yield their names; nameScope is where they resolve.
  bool nameMode = false;
  MacroCall* nameScope = nullptr;

  std::string result;  // $result
  std::array<NameList, 5> nameLists;
  std::vector<std::string> stored;  // values of system variables kept here
  int64_t timeOffset = 0;           // seconds added by writes of $time
  uint32_t randomState = 1;

  // Every user variable node; buffers and command entries do not free
  // their lists, so the nodes are owned here.
  std::unordered_set<VariableNode*> nodes;
};

}  // namespace jo
