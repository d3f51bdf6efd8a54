// File subsystem state: the search path cache, file hooks, the file list and
// auto-save bookkeeping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jo {

struct FileHook {
  std::string fileId;    // name endings, or a regular expression
  std::string hookName;  // "fhook-..."
  int16_t rule = 0;      // 0: by name; else by content within |rule| lines
};

// The sorted listing of one directory, for completion and wildcards.
struct FileListCache {
  std::string directory;
  std::vector<std::string> entries;  // directories carry a trailing "/"
  bool stale = true;
};

struct Transfer;

// The line patterns of one list buffer, each led by its kind: '1' a line
// that names a place, '0' a line to skip.
struct NextLineSet {
  std::string buffer;
  std::vector<std::string> patterns;
};

struct FileState {
  FileState();
  ~FileState();
  std::vector<FileHook> hooks;
  int defaultHookMissing[3] = {0, 0, 0};  // fhook-default, fhook-binary, fhook-rbin
  FileListCache fileList;
  uint32_t lineCounter = 0;  // shared by reader and auto-saver for abort polls
  std::unique_ptr<Transfer> xfer;
  std::string lastDirectory;  // for promptFileName without a buffer file
  std::vector<NextLineSet> nextLineSets;
};

}  // namespace jo
