// File names: classification, the canonical form, and finding files along
// the search path and PATH.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_service.hh"
#include "platform/file_status.hh"

namespace jo {

struct Editor;

// Up to and including the last "/"; the current directory when name is empty.
std::string directoryOfName(Editor& ed, std::string_view name);
// The current directory with a trailing "/".
std::string currentDirectory(Editor& ed);

// 1 when the program was found (as given when it holds a "/", else along PATH).
int findExecutable(Editor& ed, std::string_view name, std::string& out);
bool isExecutableName(std::string_view name);

// Builds $progname, $home, $user-path and $search-path at start-up, and
// $global-fmod from the umask.
void setupSearchPaths(Editor& ed);

void readFileList(Editor& ed, std::string_view directory);
void markFileListStale(Editor& ed);

// Prompts for a file name; the answer starts as (and a macro's is taken
// relative to) the directory of the current buffer's file, else the current
// directory. A default name is shown and taken for an empty answer.
// 1, 0 (empty) or -1 (abort).
int promptFileName(Editor& ed, std::string_view prompt, std::string& out, bool canonicalise = true,
                   std::string_view defaultName = {});

bool hasWildcard(std::string_view name);

}  // namespace jo
