// Editor-wide settings that system variables read and write and that new
// buffers copy.
#pragma once

#include <cstdint>
#include <string>

#include "core/file_settings.hh"
#include "core/text_encoding.hh"

namespace jo {

struct Settings {
  FileSettings file;     // the file layer's
  int tabWidth = 8;      // $tab-width
  // New buffers and files of pure ASCII are UTF-8 in a UTF-8 locale, so that
  // what the user types there goes in as the terminal sent it.
  TextEncoding newBufferEncoding = TextEncoding::Byte8;
  int indentWidth = 8;   // $indent-width
  int fillCol = 78;      // $fill-col
  int fillMode = 'b';    // $fill-mode
  std::string fillEos = ".!?";  // $fill-eos
  int globalScheme = 0;  // $global-scheme (scheme number)
  uint16_t globalFmod = 0644;   // $global-fmod
  std::string userName;  // $user-name
  std::string home;      // $home
  std::string userPath;  // $user-path
  std::string searchPath;  // $search-path
  std::string progName;  // $progname
  uint32_t system = 0;   // $system
};

}  // namespace jo
