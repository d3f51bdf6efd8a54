// Backups: "name~" (or numbered "name.~N~"), made before a file is replaced.
#pragma once

#include <string>

#include "platform/file_status.hh"

namespace jo {

struct Editor;

// The backup name of version (0: the single "name~").
std::string backupName(Editor& ed, const std::string& name, int version);
// Keeps the file (status st) under its backup name. mustCopy: the backup
// must be a copy, not a second link (the file will be rewritten in place).
// Returns the backup's name, empty when none was made.
std::string makeBackup(Editor& ed, const std::string& name, bool mustCopy, const FileInfo& st);

// Copies the file `from` into a new temporary renamed onto `to`, with mode
// bits `mode`; a failed copy leaves whatever stood under `to`.
bool copyWholeFile(const std::string& from, const std::string& to, unsigned mode, int& err);

}  // namespace jo
