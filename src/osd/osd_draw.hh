// Drawing the open dialogs and the menu line over the text windows.
#pragma once

namespace jo {
struct Editor;
struct OsdPopup;
// Called at the end of each screen update: the menu line, then every open
// dialog from the outermost in; the cursor goes to the current item.
void osdDrawLayer(Editor& ed);
// The screen under a dialog that closed or moved is drawn again by the next update.
void osdExpose(Editor& ed, const OsdPopup& p);
}  // namespace jo
