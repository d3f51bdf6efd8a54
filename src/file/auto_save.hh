// Auto-save files: scheduling, writing on timer 0, and removal after a save.
// Their callers are below the file layer, so the declarations are in
// core/file_service.hh.
#pragma once

#include "core/file_service.hh"
