// The argument rule shared by every command that asks for a value.
#include "core/argument_source.hh"

#include "core/editor.hh"
#include "core/secret_bytes.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "macro/line_tokens.hh"
#include "macro/macro_state.hh"
#include "macro/tokenizer.hh"
#include "macro/variables.hh"

namespace jo {
namespace {

// Gets a command's argument from the macro line when argFromLine is set, and otherwise from a
// message-line prompt. On the line, "@mx" runs a command and takes its result, "@mn" prompts after
// all, and other tokens are evaluated; the forms ending in "a" stay unread and so serve later
// arguments too. The shared state is the line position, the result text and argFromLine, which is
// put back after each temporary change. These flags are handled here and masked out before
// ml_input sees the rest.
constexpr unsigned kOwnFlags = ARG_RAW | ARG_APPEND | ARG_NO_PROMPT;

int promptFor(Editor& ed, std::string_view prompt, unsigned flags, std::string& out, int maxLen,
              std::string_view defaultValue, const std::vector<std::string>* list) {
  if (prompt.empty() || (flags & ARG_NO_PROMPT)) return -1;
  MacroState& ms = ed.macro;
  bool saved = ms.argFromLine;
  // While the prompt is up, an argument fetched by anything it runs must not eat tokens from the
  // suspended macro line.
  ms.argFromLine = false;
  // MLI_INITIAL: what out holds is the text the answer starts from.
  std::string answer = (flags & MLI_INITIAL) ? out : std::string();
  int r = ml_input(ed, prompt, flags & ~kOwnFlags, answer, maxLen, 0, list, defaultValue);
  ms.argFromLine = saved;
  if (r == 0 && !defaultValue.empty()) {
    answer = defaultValue;
    r = 1;
  }
  if (r >= 0) out = (flags & ARG_APPEND) ? out + answer : answer;
  if (flags & MLI_SECRET) wipeBytes(answer.data(), answer.size());
  return r;
}

// A token that gave "ABORT" fails the command that asked, whatever the
// command makes of the result; -1 keeps commands from taking it as an empty
// answer.
int failedFetch(Editor& ed, int r) {
  ed.macro.fetchFailed = true;
  return r < 0 ? r : -1;
}

}  // namespace

int fetchArgument(Editor& ed, std::string_view prompt, unsigned flags, std::string& out, int maxLen,
                  std::string_view defaultValue, const std::vector<std::string>* list) {
  MacroState& ms = ed.macro;
  if (!ms.argFromLine) return promptFor(ed, prompt, flags, out, maxLen, defaultValue, list);
  size_t before = ms.pos;
  std::string tok = takeToken(ms);
  // Most arguments are plain values; only "@" tokens need the comparisons.
  const bool at = !tok.empty() && tok[0] == '@';
  if (at && (tok == "@mx" || tok == "@mxa")) {
    std::string line = takeToken(ms);
    // Going back to the "@mxa" token makes the next argument run the same command line again.
    if (tok == "@mxa") ms.pos = before;
    if (!line.empty() && line[0] == '"') line.erase(0, 1);
    // The command finds the prompt text in the result, and whatever it leaves there becomes the
    // argument.
    ms.result.assign(prompt);
    int r = runCommandLine(ed, line);
    if (r <= 0) return failedFetch(ed, r);
    std::string v = ms.result.substr(0, maxLen > 0 ? static_cast<size_t>(maxLen) : std::string::npos);
    out = (flags & ARG_APPEND) ? out + v : v;
    return 1;
  }
  if (at && (tok == "@mn" || tok == "@mna")) {
    if (tok == "@mna") ms.pos = before;
    if (prompt.empty()) return -1;
    return promptFor(ed, prompt, flags & ~ARG_NO_PROMPT, out, maxLen, defaultValue, list);
  }
  if (tok.empty()) {
    // The line has run out, so the position is put back and the user is asked, unless the flags or
    // an empty prompt forbid it.
    ms.pos = before;
    return promptFor(ed, prompt, flags, out, maxLen, defaultValue, list);
  }
  std::string v = evaluateToken(ed, tok);
  if (v == kAbort) return failedFetch(ed, 0);
  if (!(flags & ARG_RAW) && v.find(kEscapeLead) != std::string::npos) v = decodeEscapes(v);
  // The limit applies after escapes are decoded, and a maxLen of 0 means no limit.
  if (maxLen > 0 && static_cast<int>(v.size()) > maxLen) v.resize(maxLen);
  if (flags & ARG_APPEND) out += v;
  else out = std::move(v);
  return 1;
}

bool fetchNumberArgument(Editor& ed, std::string_view prompt, int& v, bool* empty) {
  std::string a;
  if (fetchArgument(ed, prompt, 0, a, 1024) < 0) return false;
  if (empty) *empty = a.empty();
  v = static_cast<int>(parseMacroInt(a));
  return true;
}

int fetchCharArgument(Editor& ed, std::string_view prompt, int& c) {
  std::string answer;
  // Trailing colons and spaces are removed: "Char: " becomes "Char".
  std::string_view bare = prompt.substr(0, prompt.find_last_not_of(": ") + 1);
  int r = fetchArgument(ed, bare, 0, answer, 2);
  if (r <= 0) return r;
  c = answer.empty() ? 0 : static_cast<unsigned char>(answer[0]);
  return 1;
}

int fetchLineArgument(Editor& ed, std::string& out, bool raw) {
  MacroState& ms = ed.macro;
  bool saved = ms.argFromLine;
  ms.argFromLine = true;
  // With no prompt allowed, a missing token gives -1 instead of a question to the user.
  int r = fetchArgument(ed, "", (raw ? ARG_RAW : 0) | ARG_NO_PROMPT, out, 0);
  ms.argFromLine = saved;
  return r;
}

bool argumentsFromMacroLine(const Editor& ed) { return ed.macro.argFromLine; }

bool macroLineAsksForKey(Editor& ed) {
  MacroState& ms = ed.macro;
  if (!ms.argFromLine) return false;
  size_t before = ms.pos;
  std::string tok = takeToken(ms);
  // "@mn" is used up here, while "@mna" and ordinary tokens are left for the next fetch.
  if (tok != "@mn") ms.pos = before;
  return tok == "@mn" || tok == "@mna";
}

}  // namespace jo
