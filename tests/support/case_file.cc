// Reading and running editing cases.
#include "support/case_file.hh"

#include <fstream>
#include <sstream>

#include "core/build_options.hh"
#include "core/editor.hh"
#include "core/text_encoding.hh"
#include "macro/macro_exec.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

// Tabs are kept. runCase trims only the expected side with this, so an actual row or message that
// ends in a space cannot match.
std::string trimEnd(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// Only newlines go, so spaces at the end of the last text line still count: "ab \n\n" becomes "ab
// ".
std::string trimNewlines(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace

// Reads line by line, with `section` naming the open section and `target` pointing to where its
// lines go. A bad section or stray text sets `error` and drops the cases already read. `error` is
// not cleared here, so the caller must pass it in empty.
std::vector<EditCase> parseCaseFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  std::vector<EditCase> cases;
  if (!in) {
    error = "cannot read " + path;
    return cases;
  }
  std::string line, section;
  // Points into the last case, or to `scratch`. A new case may move the vector's elements, so the
  // pointer is reset at each "=== " line and set again by the next header. While it is null only
  // blank lines and "#" comments are accepted; inside a section a "#" line is content.
  std::string* target = nullptr;
  // Lets a file without any "=== " line hold one case, named after the file: "a/b.case" gives
  // "b.case".
  auto current = [&]() -> EditCase& {
    if (cases.empty()) {
      cases.emplace_back();
      cases.back().file = path;
      cases.back().name = path.substr(path.find_last_of('/') + 1);
    }
    return cases.back();
  };
  std::vector<std::string> rows;
  // Works on the section that is still open, so it must run before `section` changes, and once
  // more at the end of the file for the last one.
  auto finishSection = [&] {
    if (cases.empty()) return;
    EditCase& c = cases.back();
    // Blank lines between cases belong to no section.
    if (section == "expect") c.expect = trimNewlines(c.expect);
    if (section == "text") c.text = trimNewlines(c.text);
  };
  std::string scratch;
  while (std::getline(in, line)) {
    // Headers are looked for before content, so no line of a section can begin with "=== " or "---
    // ".
    if (line.rfind("=== ", 0) == 0) {
      finishSection();
      cases.emplace_back();
      cases.back().file = path;
      cases.back().name = line.substr(4);
      section.clear();
      target = nullptr;
      continue;
    }
    if (line.rfind("--- ", 0) == 0) {
      finishSection();
      EditCase& c = current();
      section = line.substr(4);
      scratch.clear();
      if (section == "text") target = &c.text;
      else if (section == "keys") target = &c.keys;
      else if (section == "setup") target = &c.setup;
      else if (section == "expect") {
        target = &c.expect;
        c.hasExpect = true;
      } else if (section == "message") {
        target = &c.message;
        c.hasMessage = true;
      } else if (section == "status") {
        // Set by the header alone: a status section without a number checks for the default of 1.
        c.hasStatus = true;
        target = &scratch;
      } else if (section.rfind("screen-row ", 0) == 0) {
        c.screenRows.emplace_back(std::stoi(section.substr(11)), "");
        target = &c.screenRows.back().second;
      } else if (section == "args" || section == "build" || section == "encoding") {
        target = &scratch;
      } else {
        error = path + ": unknown section \"" + section + "\"";
        return {};
      }
      continue;
    }
    if (!target) {
      if (line.empty() || line[0] == '#') continue;
      error = path + ": text outside a section: " + line;
      return {};
    }
    EditCase& c = current();
    if (section == "args") {
      if (!line.empty()) c.args.push_back(line);
    } else if (section == "build") {
      if (!trimEnd(line).empty()) c.build = trimEnd(line);
    } else if (section == "encoding") {
      if (trimEnd(line) == "utf-8") {
        c.utf8 = true;
      } else if (!trimEnd(line).empty()) {
        error = path + ": unknown encoding \"" + line + "\"";
        return {};
      }
    } else if (section == "status") {
      if (!line.empty()) c.status = std::stoi(line);
    } else if (section == "text" || section == "expect") {
      *target += line + "\n";
    } else {
      // Newlines go between lines here, not after each, and blank lines before the first content
      // are dropped.
      if (!target->empty()) *target += '\n';
      *target += line;
    }
  }
  finishSection();
  return cases;
}

// A case meant for the other build returns an empty string and so counts as passed. Each case gets
// an editor of its own, so no buffer text carries over.
std::string runCase(const EditCase& c) {
  if (c.build == "full" && kReducedBuild) return {};
  if (c.build == "reduced" && !kReducedBuild) return {};
  EditorDriver d;
  if (!d.start(c.args)) return "start-up failed: " + d.firstPassErr();
  d.setText(c.text);
  if (c.utf8) d.ed().curBuffer()->encoding = TextEncoding::Utf8;
  if (!c.setup.empty()) runMacroText(d.ed(), c.setup, "setup");
  try {
    d.keys(c.keys);
  } catch (const std::exception& e) {
    return e.what();
  }
  // keys() has only queued the keys; they take effect here, before anything is compared.
  d.run();
  // Collects every mismatch instead of stopping at the first, so one run shows them all.
  std::ostringstream diff;
  if (c.hasExpect && d.markedText() != c.expect)
    diff << "text:\n  expected: \"" << c.expect << "\"\n  actual:   \"" << d.markedText() << "\"\n";
  if (c.hasMessage && d.message() != trimEnd(c.message))
    diff << "message:\n  expected: \"" << trimEnd(c.message) << "\"\n  actual:   \"" << d.message() << "\"\n";
  if (c.hasStatus && d.status() != c.status)
    diff << "status: expected " << c.status << ", actual " << d.status() << "\n";
  for (const auto& [r, want] : c.screenRows)
    if (d.row(r) != trimEnd(want)) diff << "screen row " << r << ":\n  expected: \"" << trimEnd(want) << "\"\n  actual:   \"" << d.row(r) << "\"\n";
  return diff.str();
}

}  // namespace jo::test
