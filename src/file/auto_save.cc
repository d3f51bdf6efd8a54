// Auto-save files; written once files can be.
#include "file/auto_save.hh"

namespace jo {

int autoSaveBuffer(Editor&, Buffer&) { return 1; }
void removeAutoSaveFile(Editor&, Buffer&) {}

}  // namespace jo
