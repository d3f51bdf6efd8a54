// Start-up and the command line.
#include "app/startup.hh"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/out_of_memory.hh"
#include "core/version.hh"
#include "display/display_state.hh"
#include "display/frames.hh"
#include "display/message_line.hh"
#include "display/windows.hh"
#include "file/cipher.hh"
#include "file/file_names.hh"
#include "file/encoding_detect.hh"
#include "file/file_read.hh"
#include "macro/execute_file.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "macro/system_variables.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"
#include "search/buffer_search.hh"
#include "search/search_state.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Turns the command line into a running editor. jotterMain creates the editor and calls firstPass,
// which applies the settings for the whole editor and queues files, with the options that belong
// to them, in ed.start.fileArgs. startEditor then makes the first frame, runs the start-up file
// and has secondPass load the queued files, so the start-up file runs before a file is read. After
// that a piped run ends with an exit code, while a run with a screen enters mainLoop. Later stages
// learn of a failed start through ed.start.startupFailed and ed.macro.failure.
bool takesValue(char c) { return c == 'c' || c == 'k' || c == 'l' || c == 's' || c == 'u' || c == 'v'; }
// -k and -c take only what is attached; the others also the next argument.
bool valueMayFollow(char c) { return c == 'l' || c == 's' || c == 'u' || c == 'v'; }
bool fullOnlyOption(char c) { return c == 'c' || c == 'P' || c == 'p'; }

std::string errorText(const std::string& prog, const char* what, const std::string& arg) {
  return prog + " Error: " + what + " " + arg + "\nOption -h gives further help\n";
}

// The line (and column) of "-l" and "+": "n" or "n:c".
void parsePosition(std::string_view v, FileLoad& how) {
  how.line = static_cast<int>(parseMacroInt(v));
  size_t colon = v.find(':');
  if (colon != std::string_view::npos) {
    how.column = static_cast<int>(parseMacroInt(v.substr(colon + 1)));
    how.hasColumn = true;
  }
}

bool variableNameSettable(Editor& ed, std::string_view name) {
  if (name.empty()) return false;
  // A name with one of these marks in front is accepted as it is; otherwise it must read
  // command.variable, with a command that exists at this point, before the start-up file has run.
  // ".x" fails because its dot is at 0.
  if (name[0] == '#' || name[0] == '%' || name[0] == '$') return true;
  size_t dot = name.find('.');
  return dot != std::string_view::npos && dot > 0 && ed.commands.find(name.substr(0, dot)) >= 0;
}

// "-s": search forward from the dot as search-buffer does, with the
// buffer's magic and exact modes.
void searchLoaded(Editor& ed, Buffer& bp, const std::string& pattern) {
  int flags = (bp.hasMode(Mode::Magic) ? SRCH_REGEX : 0) | (bp.hasMode(Mode::Exact) ? SRCH_EXACT : 0);
  ed.search.pattern = pattern;
  ed.search.hasPattern = true;
  jo::searchBuffer(ed, ed.search.pattern, 0, flags, nullptr);
}

void secondPass(Editor& ed, int& buffersLoaded) {
  const auto& args = ed.start.fileArgs;
  const int32_t base = ed.historyCounter;
  // Earlier files get higher stamps. With the arguments "a b" and base 10, k is 3: a is loaded
  // under 12, b under 11, and the counter ends at 13, above both.
  const int32_t k = static_cast<int32_t>(args.size()) + 1;
  // Options gather here until a file name uses them and are then reset, so "-b a b" loads just a
  // as binary.
  FileLoad how;
  std::string key, search;
  bool hasKey = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool isFile = false;
    if (a == "-b") {
      how.binary = true;
    } else if (a == "-y") {
      how.rbin = true;
    } else if (a.rfind("-k", 0) == 0) {
      how.crypt = true;
      key = a.substr(2);
      hasKey = !key.empty();
    } else if (a.rfind("-l", 0) == 0) {
      // firstPass queues the option and its value as two entries, so the value is taken with ++i
      // and is not read as an option or a file itself.
      std::string v = a.size() > 2 ? a.substr(2) : (i + 1 < args.size() ? args[++i] : "");
      parsePosition(v, how);
    } else if (a.rfind("-s", 0) == 0) {
      search = a.size() > 2 ? a.substr(2) : (i + 1 < args.size() ? args[++i] : "");
    } else if (a[0] == '+') {
      parsePosition(std::string_view(a).substr(1), how);
    } else {
      isFile = true;
    }
    if (!isFile) continue;
    ed.historyCounter = base + k - static_cast<int32_t>(i + 1);
    if (a == "-") buffersLoaded += loadStandardInput(ed, how);
    else buffersLoaded += loadFileArgument(ed, a, how);
    if (hasKey || a == "-" || !search.empty()) {
      for (Buffer* bp = ed.buffers; bp; bp = bp->next) {
        if (bp->historyStamp != ed.historyCounter) continue;
        if (hasKey) storeBufferKey(ed, *bp, key);
        // Standard input is read now, while it is still there; a search
        // needs the text.
        if ((a == "-" || !search.empty()) && ed.curWindow()) {
          // The buffer is shown for a moment in the current window, then the previous one returns.
          // The stamps are written back, so the detour leaves the order set above unchanged.
          Buffer* prev = ed.curWindow()->buffer;
          int32_t stamp = prev ? prev->historyStamp : 0;
          showBuffer(ed, *ed.curWindow(), *bp);
          if (!search.empty()) searchLoaded(ed, *bp, search);
          if (prev && prev != bp) {
            showBuffer(ed, *ed.curWindow(), *prev);
            prev->historyStamp = stamp;
          }
          bp->historyStamp = ed.historyCounter;
        }
      }
      // clear() alone would leave the key's bytes in the string's storage, so they are overwritten
      // first.
      key.assign(key.size(), '\0');
    }
    how = FileLoad{};
    key.clear();
    search.clear();
    hasKey = false;
  }
  ed.historyCounter = base + k;
}

}  // namespace

std::string failureReport(Editor& ed) {
  const FailureTrace& t = ed.macro.failure;
  const std::string prog = ed.start.programPath.empty() ? std::string(kProgramName) : ed.start.programPath;
  if (!t.pending || t.frames.empty())
    return prog + ": " + (ed.display.lastError.empty() ? std::string("start-up failed") : ed.display.lastError) + "\n";
  std::string out;
  for (size_t i = 0; i < t.frames.size(); ++i) {
    const FailureFrame& fr = t.frames[i];
    out += fr.body + ":" + std::to_string(fr.line) + ": ";
    if (i > 0)
      out += "from \"" + fr.text + "\"";
    else if (!t.message.empty())
      out += t.message;
    else
      out += "\"" + fr.text + "\" failed";
    out += '\n';
  }
  return out;
}

std::string usageText() {
  const bool full = !kReducedBuild;
  const std::string prog(kProgramName);
  std::string u = "Usage     : " + prog + " [options] [files]\n\nWhere options are:-\n";
  u += "  @<file> : Setup using <file>[.jmf], default is " + prog + ".jmf\n";
  if (full) u += "  -       : Read input from stdin into *stdin* buffer\n";
  u += full ? "  -a      : Disable auto-saving\n" : "  -a      : Enable auto-saving\n";
  u += full ? "  -B      : Disable back-up file creation\n" : "  -B      : Enable back-up file creation\n";
  u += "  -b      : Load next file as a binary file\n";
  if (full) u += "  -c[name]: Continue session (default session is $user-name)\n";
  u += "  -h      : For this help page\n"
       "  -i      : Insert the current screen into the *scratch* buffer\n"
       "  -k[key] : Load next file as a crypted file optionally giving the <key>\n"
       "  -l <n> or +<n>\n"
       "          : Go to line <n> in the next given file\n"
       "  -l <n>:<c> or +<n>:<c>\n"
       "          : Go to line <n> column <c> in the next given file\n";
  if (full)
    u += "  -P      : Piped with debugging (see -p)\n"
         "  -p      : Piped mode, no user interactivity\n";
  u += "  -R      : Reverse the default color scheme\n"
       "  -r      : Read-only, all buffers will be in view mode\n"
       "  -s <s>  : Search for string <s> in the next given file\n"
       "  -u <n>  : Set user name to <n> (sets $user-name)\n"
       "  -V      : Display Version info and exit\n"
       "  -v <v=s>: Set variable <v> to string <s>\n"
       "  -y      : Load next file as a reduced binary file\n"
       "\n";
  return u;
}

// Goes through the arguments once, in order. Settings for the whole editor are applied on the
// spot, while files and the options for the next file wait in ed.start.fileArgs for secondPass, as
// there is no frame yet to load them into. The first bad argument ends the pass with code 1.
FirstPassResult firstPass(Editor& ed, const std::vector<std::string>& args) {
  FirstPassResult r;
  const std::string prog = args.empty() ? std::string(kProgramName) : args[0];
  ed.start.programPath = prog;
  ed.start.startupFile = std::string(kProgramName);
  auto fail = [&](std::string text) {
    r.exit = true;
    r.code = 1;
    r.err = std::move(text);
    return r;
  };
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty()) continue;
    if (a[0] == '@') {
      ed.start.startupFile = a.substr(1);
      continue;
    }
    if (a[0] == '+') {
      if (a.size() == 1) return fail(errorText(prog, "Argument expected with option", a));
      ed.start.fileArgs.push_back(a);
      ed.start.filesGiven = true;
      continue;
    }
    if (a[0] != '-') {
      ed.start.fileArgs.push_back(a);
      ed.start.filesGiven = true;
      continue;
    }
    if (a.size() == 1) {
      if (kReducedBuild) return fail(errorText(prog, "Unknown option", a));
      ed.start.fileArgs.push_back(a);
      ed.start.filesGiven = true;
      continue;
    }
    char c = a[1];
    if (kReducedBuild && fullOnlyOption(c)) return fail(errorText(prog, "Unknown option", a));
    std::string value;
    if (takesValue(c)) {
      if (a.size() > 2) {
        value = a.substr(2);
      } else if (valueMayFollow(c)) {
        if (i + 1 >= args.size()) return fail(errorText(prog, "Argument expected with option", a));
        value = args[++i];
      }
    }
    switch (c) {
      case 'a': ed.globalModes.toggle(Mode::Autosv); break;
      case 'B': ed.globalModes.toggle(Mode::Backup); break;
      case 'b':
      case 'y':
        ed.start.fileArgs.push_back(a);
        break;
      case 'k':
        ed.start.fileArgs.push_back(a);
        break;
      case 'l':
      case 's':
        // "-l12" and "-l 12" are both queued as "-l" and "12", the shape that secondPass expects.
        ed.start.fileArgs.push_back(std::string("-") + c);
        ed.start.fileArgs.push_back(value);
        break;
      case 'c': setVariable(ed, "%session-name", value); break;
      case 'h':
        r.exit = true;
        r.code = 0;
        r.err = usageText();
        return r;
      case 'i': ed.start.copyScreen = true; break;
      case 'n': break;
      case 'P': ed.start.piped = true; break;
      case 'p':
        ed.start.piped = true;
        ed.start.quietPiped = true;
        break;
      case 'R': ed.start.reverseScheme = true; break;
      case 'r': ed.globalModes.toggle(Mode::View); break;
      case 'u': ed.settings.userName = value; break;
      case 'V':
        r.exit = true;
        r.code = 0;
        r.err = std::string(kProductName) + " " + std::string(kVersion) + " - Date " + std::string(kDateCentury) +
                std::string(kDate) + " - " + ed.platform.platformName() + "\n";
        return r;
      case 'v': {
        // The first = splits, so "%x=a=b" sets %x to "a=b".
        size_t eq = value.find('=');
        if (eq == std::string::npos) return fail(prog + " Error: Mal-formed -v option\n");
        std::string name = value.substr(0, eq);
        if (!variableNameSettable(ed, name))
          return fail(prog + " Error: Cannot set variable [" + name + "] from the command-line\n");
        if (setVariable(ed, name, value.substr(eq + 1)) <= 0)
          return fail(prog + " Error: Unable to set variable [" + value + "]\n");
        break;
      }
      default: return fail(errorText(prog, "Unknown option", a));
    }
  }
  return r;
}

// The frame has to exist before the start-up file runs, and that file runs before the named files
// are loaded, so that what it sets is in force by then. A start-up file that fails is noted in
// startupFailed and does not stop the start; a missing directory, terminal, *scratch* buffer or
// frame does.
bool startEditor(Editor& ed) {
  if (!ed.platform.currentDir()) {
    std::fputs("Failed to get cwd\n", stderr);
    return false;
  }
  // The name given with -u wins, then JONAME, then USER; with none of them it stays empty.
  if (ed.settings.userName.empty()) ed.settings.userName = ed.platform.getEnv("JONAME").value_or(ed.platform.getEnv("USER").value_or(""));
  setupSearchPaths(ed);
  if (localeUsesUtf8(ed.platform)) ed.settings.newBufferEncoding = TextEncoding::Utf8;
  if (!ed.start.piped && !ed.platform.open()) return false;
  Buffer* scratch = findBuffer(ed, "*scratch*", BFND_CREATE);
  if (!scratch || !createFirstFrame(ed, *scratch)) return false;
  // jotterMain reads this when memory runs out during start-up: from here on the editor can go on
  // with what it has.
  ed.display.screenReady = true;
  mlErase(ed, 0);
  // update_screen counts a negative counter up by one and returns without drawing, so the start-up
  // file runs without screen updates until the counter is set to 0 below.
  ed.display.updateCounter = -9999;
  ed.macro.failure = {};
  if (executeMacroFile(ed, ed.start.startupFile, 1, ed.start.filesGiven ? 1 : 0) <= 0) ed.start.startupFailed = true;
  ed.display.updateCounter = 0;
  // Looked up again, because the start-up file may have deleted the buffer; scratch may be null
  // from here on.
  if ((scratch = findBuffer(ed, "*scratch*", 0))) {
    scratch->modes = ed.globalModes;
    scratch->modes.clear(Mode::Quiet);
    scratch->scheme = static_cast<uint16_t>(ed.settings.globalScheme * 8);
    scratch->historyStamp = -1;
  }
  int loaded = 0;
  secondPass(ed, loaded);
  if (loaded > 0) {
    Buffer* next = nextBufferToShow(ed, nullptr);
    if (next && next != scratch) {
      showBuffer(ed, *ed.curWindow(), *next);
      if (scratch) scratch->historyStamp = -1;
      // With several files, the second is shown in the other half of a split window, and the first
      // window becomes current again. If the split fails or is not built in, just the first file
      // shows.
      if (loaded > 1) {
        Buffer* second = nextBufferToShow(ed, nullptr);
        if (second && second != scratch && executeIfBuilt(ed, CommandId::splitWindowVertically, 1, 2) > 0) {
          showBuffer(ed, *ed.curWindow(), *second);
          executeIfBuilt(ed, CommandId::previousWindow, 0, 1);
        }
      }
    }
  }
  ed.exec.lastFlag = ed.exec.thisFlag = 0;
  ed.display.garbage = true;
  if (int id = ed.commands.find("start-up"); id >= 0 && !ed.exitRequested) {
    // A trace left by a failed start-up file is kept for failureReport; otherwise it is emptied,
    // so that what is reported comes from this command.
    if (!ed.start.startupFailed) ed.macro.failure = {};
    if (executeCommand(ed, id, 0, 1) <= 0) ed.start.startupFailed = true;
  }
  return true;
}

int jotterMain(Platform& platform, int argc, char** argv) {
  // Never torn down: the process ends on return, and handing every line of a
  // big file back to malloc one by one takes longer than reading it did.
  static Editor* kept = nullptr;
  delete kept;
  kept = new Editor(platform);
  Editor& ed = *kept;
  // Copied before argv is wiped, so firstPass still finds a key given with -k; these copies are
  // wiped in turn once startEditor is done.
  std::vector<std::string> args(argv, argv + argc);
  // A key given with -k would stay in the process list for every user to read.
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-' && argv[i][1] == 'k') wipeBytes(argv[i] + 2, std::strlen(argv[i] + 2));
  FirstPassResult r = firstPass(ed, args);
  // Help, version and bad options end here, before the terminal is opened, and their text goes to
  // the standard error stream.
  if (r.exit) {
    std::fputs(r.err.c_str(), stderr);
    return r.code;
  }
  bool started = false;
  try {
    started = startEditor(ed);
  } catch (const std::bad_alloc&) {
    // Whatever start-up managed stays; with a screen the user takes over.
    reportOutOfMemory(ed);
    started = ed.display.screenReady;
  }
  // The copies of the arguments have done their work; keys leave memory.
  for (auto* list : {&args, &ed.start.fileArgs})
    for (std::string& a : *list)
      if (a.rfind("-k", 0) == 0) wipeBytes(a.data(), a.size());
  // startEditor can fail after it opened the terminal, for want of a frame, so close() runs on
  // this way out as well.
  if (!started) {
    platform.close();
    return 1;
  }
  if (ed.start.piped) {
    // Without a screen nothing can type; the start-up file has done the work.
    // A run that failed says where, unless an exit command chose the code.
    if (!ed.exitRequested) {
      ed.exitCode = ed.start.startupFailed ? 1 : 0;
      if (ed.start.startupFailed) std::fputs(failureReport(ed).c_str(), stderr);
    }
  } else {
    mainLoop(ed);
  }
  platform.close();
  removeTempFiles(ed);
  return ed.exitCode;
}

}  // namespace jo
