// What the editor derives from its settings.
#include "core/editor.hh"

#include "core/frame.hh"
#include "core/window.hh"

namespace jo {

// Builds the defaults by value from the global modes and settings. Quiet is cleared only in the
// copy, the scheme number is multiplied by 8 (3 becomes 24), and the widths are narrowed to 8
// bits.
BufferDefaults Editor::bufferDefaults() const {
  BufferDefaults d;
  d.modes = globalModes;
  d.modes.clear(Mode::Quiet);
  d.fileMode = settings.globalFmod;
  d.fillCol = static_cast<uint16_t>(settings.fillCol);
  d.scheme = static_cast<uint16_t>(settings.globalScheme * 8);
  d.fillMode = static_cast<uint8_t>(settings.fillMode);
  d.tabWidth = static_cast<uint8_t>(settings.tabWidth);
  d.indentWidth = static_cast<uint8_t>(settings.indentWidth);
  d.encoding = settings.newBufferEncoding;
  return d;
}

}  // namespace jo
