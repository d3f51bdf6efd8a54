// Search state: the remembered patterns and the character tables.
#pragma once

namespace jo {

struct SearchState {};

}  // namespace jo
