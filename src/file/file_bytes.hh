// Reading a whole file's bytes as they are, for binary formats that the
// line reader would change (line ends, a final Ctrl-Z).
#pragma once

#include <cstddef>
#include <string>

namespace jo {

// 1 with the bytes, 0 when there is no such regular file, -1 with the
// system error in *err when reading failed, -2 when the file holds more
// than limit bytes (nothing is read then).
int readFileBytes(const std::string& name, std::string& out, size_t limit, int* err = nullptr);

}  // namespace jo
