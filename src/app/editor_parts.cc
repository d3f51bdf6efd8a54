// The editor put together from its parts: every subsystem's state in one
// record, and the teardown of the records they share.
#include "core/editor.hh"
#include "core/options.hh"
#include "core/registry.hh"
#include "display/display_state.hh"
#include "edit/edit_state.hh"
#include "file/file_state.hh"
#include "hilight/hilight_state.hh"
#include "input/bindings.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "macro/macro_state.hh"
#include "osd/osd_draw.hh"
#include "osd/osd_menu.hh"
#include "osd/osd_state.hh"
#include "search/search_state.hh"
#include "spell/find_words.hh"
#include "spell/spell_mark.hh"
#include "spell/spell_state.hh"
#include "text/text_state.hh"

namespace jo {

// Owns the state of the subsystems in one heap record, to which the Editor's members are
// references. The constructor binds those references, installs the default key bindings and then
// connects the optional spelling and OSD functions. The destructor frees the linked frames,
// windows and buffers by hand; the record itself goes afterwards with the parts pointer.
struct EditorParts {
  BindingTables bindings;
  PrefixKeys prefixes;
  InputState input;
  DisplayState display;
  MacroState macro;
  TextState text;
  FileState files;
  SearchState search;
  HilightState hilight;
  EditState edit;
  Registry registry;
  OsdState osd;
};

// The references bind into *parts, so parts must be declared before them in Editor: members are
// initialised in order of declaration, not in the order of this list.
Editor::Editor(Platform& p)
    : platform(p),
      parts(std::make_unique<EditorParts>()),
      bindings(parts->bindings),
      prefixes(parts->prefixes),
      input(parts->input),
      display(parts->display),
      macro(parts->macro),
      text(parts->text),
      files(parts->files),
      search(parts->search),
      hilight(parts->hilight),
      edit(parts->edit),
      registry(parts->registry),
      osd(parts->osd) {
  installDefaultBindings(*this);
  if constexpr (kHasSpe) {
    macro.nextFoundWord = nextFoundWord;
    macro.startFindWords = startFindWords;
    display.spellMark.schemeFor = spellMarkScheme;
    display.spellMark.mark = markUnknownWords;
  }
  if constexpr (kHasOsd) {
    display.drawDialogs = osdDrawLayer;
    input.menuClick = osdMenuClick;
    input.menuHotKey = osdMenuHotKey;
  }
}

Editor::~Editor() {
  while (frames) {
    Frame* fp = frames;
    frames = fp->next;
    // The list of windows hangs from the frame, so it is emptied before the frame is deleted. Each
    // next pointer is read before its record goes.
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

}  // namespace jo
