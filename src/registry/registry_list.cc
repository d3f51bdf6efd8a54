// The tree listing and the node index, both over visible nodes only.
#include "registry/registry_list.hh"

#include <vector>

#include "core/registry.hh"
#include "macro/variables.hh"

namespace jo {
namespace {

bool visible(const RegistryNode& n) { return !n.has(REG_INVISIBLE); }
// Either flag keeps the children out of both the listing and the index; the two walks must share
// this test for their positions to agree.
bool opens(const RegistryNode& n) { return !n.has(REG_CLOSED | REG_HIDDEN); }

std::vector<const RegistryNode*> visibleChildren(const RegistryNode& n) {
  std::vector<const RegistryNode*> out;
  for (const auto& c : n.children)
    if (visible(*c)) out.push_back(c.get());
  return out;
}

bool hasVisibleChild(const RegistryNode& n) {
  for (const auto& c : n.children)
    if (visible(*c)) return true;
  return false;
}

// n must not be null; the result is null after the last visible sibling.
RegistryNode* nextVisibleSibling(RegistryNode* n) {
  for (n = n->nextSibling(); n && !visible(*n); n = n->nextSibling()) {
  }
  return n;
}

}  // namespace

std::string registryListing(const RegistryNode& top, std::string_view boxChars) {
  std::string box(boxChars);
  // Indexes up to 10 are used below, so a short set is padded with blanks and a long one cut.
  box.resize(11, ' ');
  // next is moved on before its node is drawn, so next < nodes.size() means that more siblings
  // follow.
  struct Level {
    std::vector<const RegistryNode*> nodes;
    size_t next = 0;
  };
  std::vector<Level> stack;
  if (top.parent) {
    if (visible(top)) stack.push_back({{&top}});
  } else {
    stack.push_back({visibleChildren(top)});
  }
  std::string out;
  while (!stack.empty()) {
    if (stack.back().next == stack.back().nodes.size()) {
      stack.pop_back();
      continue;
    }
    const size_t depth = stack.size() - 1;
    const RegistryNode& n = *stack.back().nodes[stack.back().next++];
    // An outer column keeps its line only while that level has nodes to come; after its last node
    // it is blank.
    for (size_t d = 0; d < depth; ++d) out += stack[d].next < stack[d].nodes.size() ? box[0] : ' ';
    const bool last = stack.back().next == stack.back().nodes.size();
    out += depth == 0 || last ? box[3] : box[6];
    const bool closed = n.has(REG_CLOSED);
    // The order matters: a closed node shows '!' even with no children, and '+' or '-' appears
    // only where a visible child exists.
    out += closed ? '!' : !hasVisibleChild(n) ? box[10] : n.has(REG_HIDDEN) ? '+' : '-';
    out += " \"" + printableForm(n.name, true, true, false) + '"';
    if (!closed && n.hasValue()) out += " = \"" + printableForm(n.value, true, true, false) + '"';
    out += '\n';
    // Pushing the children now lists them before the node's next sibling.
    if (opens(n) && hasVisibleChild(n)) stack.push_back({visibleChildren(n)});
  }
  return out;
}

// Each step goes to the first visible child of an open node, else to the next visible sibling of
// the node or of its nearest ancestor below start. If an open start has children a and b, and a
// has child a1, then 1 is a, 2 is a1, 3 is b and 4 is null. Step 0 gives start, even when it is
// invisible.
RegistryNode* registryNodeAt(RegistryNode& start, int n) {
  if (n < 0) return nullptr;
  RegistryNode* cur = &start;
  for (int step = 0; step < n; ++step) {
    RegistryNode* next = nullptr;
    if (opens(*cur))
      for (const auto& c : cur->children)
        if (visible(*c)) {
          next = c.get();
          break;
        }
    // Then the next sibling, climbing no higher than the start.
    for (RegistryNode* up = cur; !next && up != &start; up = up->parent) next = nextVisibleSibling(up);
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

}  // namespace jo
