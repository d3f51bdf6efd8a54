// Walking the visible registry tree: the listing of list-registry and the
// node index of mark-registry.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct RegistryNode;

// The tree below top (with top itself on the first line unless it is the
// root), drawn with the 11 characters of box.
std::string registryListing(const RegistryNode& top, std::string_view box);
// The node reached from start after n steps in listing order, or null.
RegistryNode* registryNodeAt(RegistryNode& start, int n);

}  // namespace jo
