// A driver with the standard search and editing keys bound, and a runner
// for the search editing cases.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "input/bindings.hh"
#include "input/key_names.hh"
#include "support/case_file.hh"
#include "support/editor_driver.hh"

namespace jo::test {

// Binds the keys the search cases type, where nothing binds them yet.
inline void bindSearchKeys(Editor& ed) {
  static const std::pair<const char*, const char*> kKeys[] = {
      {"C-s", "isearch-forward"},
      {"C-r", "isearch-backward"},
      {"C-x s", "search-forward"},
      {"C-x r", "search-backward"},
      {"C-x h", "hunt-forward"},
      {"C-x C-h", "hunt-backward"},
      {"esc r", "replace-string"},
      {"esc C-r", "query-replace-string"},
      {"esc %", "query-replace-string"},
      {"return", "newline"},
      {"C-m", "newline"},
      {"backspace", "backward-delete-char"},
      {"C-q", "quote-char"},
      {"C-w", "kill-region"},
      {"C-l", "recenter"},
      {"C-f", "forward-char"},
      {"C-n", "forward-line"},
      {"C-p", "backward-line"},
  };
  for (auto [keys, name] : kKeys) {
    KeyCode k = parse_key_string(ed.prefixes, keys);
    int id = ed.commands.find(name);
    // A key is skipped when the command is unknown, the key name does not parse or the key is
    // bound already, so start-up bindings win and a second call changes nothing.
    if (id >= 0 && k.valid() && !findBinding(ed.bindings.global, k)) bindKey(ed, ed.bindings.global, k, id);
  }
}

// Only the end is trimmed; leading spaces stay, since they count in screen rows.
inline std::string trimCaseText(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Runs every case of a case file; returns what failed.
inline std::string runSearchCaseFile(const std::string& path, int& passed) {
  std::string error;
  std::vector<EditCase> cases = parseCaseFile(path, error);
  // A file that does not parse runs no case and leaves passed as it was.
  if (!error.empty()) return error;
  std::ostringstream out;
  for (const EditCase& c : cases) {
    // A build value other than full or reduced lets the case run in both builds.
    if (c.build == "full" && kReducedBuild) continue;
    if (c.build == "reduced" && !kReducedBuild) continue;
    // A fresh editor for each case keeps text, bindings and search state from leaking into the
    // next.
    EditorDriver d;
    if (!d.start(c.args)) {
      out << c.name << ": start-up failed\n";
      continue;
    }
    bindSearchKeys(d.ed());
    d.setText(c.text);
    d.press(c.keys);
    std::ostringstream diff;
    // Only what the case states is compared. The text must match exactly, dot marker included,
    // while messages and rows have their expected side trimmed.
    if (c.hasExpect && d.markedText() != c.expect)
      diff << "  text: expected \"" << c.expect << "\", got \"" << d.markedText() << "\"\n";
    if (c.hasMessage && d.message() != trimCaseText(c.message))
      diff << "  message: expected \"" << trimCaseText(c.message) << "\", got \"" << d.message() << "\"\n";
    if (c.hasStatus && d.status() != c.status)
      diff << "  status: expected " << c.status << ", got " << d.status() << "\n";
    for (const auto& [r, want] : c.screenRows)
      if (d.row(r) != trimCaseText(want))
        diff << "  row " << r << ": expected \"" << trimCaseText(want) << "\", got \"" << d.row(r) << "\"\n";
    if (diff.str().empty())
      ++passed;
    else
      out << c.name << ":\n" << diff.str();
  }
  // Empty means that no case failed; a case skipped for its build counts neither here nor in
  // passed.
  return out.str();
}

}  // namespace jo::test
