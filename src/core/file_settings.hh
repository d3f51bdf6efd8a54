// The file layer's settings that the macro language reads and writes:
// auto-save time, kept backups and how newly encrypted files are sealed.
#pragma once

#include <cstdint>

namespace jo {

// How a buffer's file is enciphered (Buffer::cryptFormat, $crypt-format).
inline constexpr uint8_t CRYPT_FORMAT_LEGACY = 1;  // the stream cipher, for other programs
inline constexpr uint8_t CRYPT_FORMAT_SEALED = 2;  // the sealed format, the default
// $crypt-cost: 1 to this many levels of the key derivation's cost.
inline constexpr int kSealCostLevels = 3;

struct FileSettings {
  int autoTime = 300;     // $auto-time, seconds
  int keptVersions = 0;   // $kept-versions
  int cryptFormat = 2;    // $crypt-format: CRYPT_FORMAT_* for files encrypted anew
  int cryptCost = 1;      // $crypt-cost: the key derivation's cost level
};

}  // namespace jo
