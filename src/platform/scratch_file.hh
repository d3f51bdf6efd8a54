// Temporary files for child programs (scratch files): made with mkstemp in $TMPDIR (else
// /tmp), mode 0600, removed when the handle goes and, should the editor be
// ended by a signal first, by removeScratchFiles on the way out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace jo {

class System;

class ScratchFile {
 public:
  // Null, with the system's reason in error, when no file can be made.
  static std::unique_ptr<ScratchFile> make(System& sys, std::string_view tag, std::string& error);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  // The file outlives the handle: it holds what the user is to keep.
  void keep();

 private:
  explicit ScratchFile(std::string path);
  std::string path_;
};

// The directory temporary files go to, ending in "/".
std::string tempDirectory(System& sys);

// Removes every temporary file still alive: for an editor that is ending
// without unwinding.
void removeScratchFiles();

}  // namespace jo
