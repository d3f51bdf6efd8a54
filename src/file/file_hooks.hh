// File hooks: choosing a buffer's hook by its contents or name, and
// attaching the fhook/bhook/dhook/ehook set.
#pragma once

#include <string>
#include <string_view>

#include "core/file_service.hh"

namespace jo {

struct Editor;
struct Buffer;

void attachHook(Editor& ed, Buffer& bp, std::string_view name);
// The buffer name with "<n>" and backup endings dropped, for name rules.
std::string trimmedHookName(const Buffer& bp);

}  // namespace jo
