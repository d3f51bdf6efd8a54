// Editor construction and teardown.
#include "core/editor.hh"

#include "core/frame.hh"
#include "core/window.hh"
#include "spell/spell_state.hh"

namespace jo {

Editor::Editor(Platform& p) : platform(p) { installDefaultBindings(*this); }

Editor::~Editor() {
  while (frames) {
    Frame* fp = frames;
    frames = fp->next;
    while (fp->windows) {
      Window* wp = fp->windows;
      fp->windows = wp->next;
      delete wp;
    }
    delete fp;
  }
  while (buffers) {
    Buffer* bp = buffers;
    buffers = bp->next;
    delete bp;
  }
}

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
  return d;
}

}  // namespace jo
