// Running out of memory: the report every allocation failure ends in.
#include "core/out_of_memory.hh"

#include <new>

#include "core/editor.hh"
#include "core/message_writer.hh"
#include "platform/platform.hh"

namespace jo {

int reportOutOfMemory(Editor& ed) {
  try {
    return mlWrite(ed, ML_ERROR, "Warning! Malloc failure");
  } catch (const std::bad_alloc&) {
    // Not even the message fits; the bell needs no memory.
    ed.platform.bell();
    return 0;
  }
}

}  // namespace jo
