// The registry tree: lookup by path, creation, values, removal and renaming.
#include "core/registry.hh"

#include <vector>

namespace jo {
namespace {

// The next non-empty component of path at pos; empty at the end.
std::string_view nextComponent(std::string_view path, size_t& pos) {
  while (pos < path.size() && path[pos] == '/') ++pos;
  size_t end = path.find('/', pos);
  if (end == std::string_view::npos) end = path.size();
  std::string_view c = path.substr(pos, end - pos);
  // The position stays on the slash or at the end, and the next call skips any run of slashes. So
  // "//a/b/" yields "a", then "b", then the empty view that ends the callers' loops.
  pos = end;
  return c;
}

// Set elements are const, so a node's ownership can only be moved out by extracting its handle.
void drain(RegistryChildren& children, std::vector<std::unique_ptr<RegistryNode>>& out) {
  while (!children.empty()) out.push_back(std::move(children.extract(children.begin()).value()));
}

}  // namespace

// Each node popped from the list hands its children to that list before it dies, so its own
// destructor finds none and returns at once. The call depth stays constant however deep the tree
// is.
RegistryNode::~RegistryNode() {
  if (children.empty()) return;
  std::vector<std::unique_ptr<RegistryNode>> pending;
  drain(children, pending);
  while (!pending.empty()) {
    std::unique_ptr<RegistryNode> n = std::move(pending.back());
    pending.pop_back();
    drain(n->children, pending);
  }
}

RegistryNode* RegistryNode::child(std::string_view childName) const {
  auto it = children.find(childName);
  return it == children.end() ? nullptr : it->get();
}

RegistryNode* RegistryNode::nextSibling() const {
  if (!parent) return nullptr;
  // Sibling names are unique, so the first name greater than this one is the next sibling.
  auto it = parent->children.upper_bound(std::string_view(name));
  return it == parent->children.end() ? nullptr : it->get();
}

RegistryNode* Registry::find(RegistryNode* start, std::string_view path) {
  RegistryNode* n = start ? start : &root_;
  size_t pos = 0;
  // A missing child makes n null and ends the walk; a path with no components returns the starting
  // node itself.
  for (std::string_view c = nextComponent(path, pos); n && !c.empty(); c = nextComponent(path, pos)) n = n->child(c);
  return n;
}

RegistryNode* Registry::childOf(RegistryNode& parent, std::string_view name) {
  // The lower bound is either the child itself or the place where it belongs, so it also serves as
  // the insertion hint.
  auto it = parent.children.lower_bound(name);
  if (it != parent.children.end() && (*it)->name == name) return it->get();
  return parent.children.emplace_hint(it, std::make_unique<RegistryNode>(name, &parent))->get();
}

RegistryNode* Registry::create(RegistryNode* start, std::string_view path) {
  RegistryNode* n = start ? start : &root_;
  size_t pos = 0;
  for (std::string_view c = nextComponent(path, pos); !c.empty(); c = nextComponent(path, pos)) n = childOf(*n, c);
  return n;
}

RegistryNode* Registry::setValue(RegistryNode* start, std::string_view path, std::string_view value) {
  RegistryNode* n = create(start, path);
  if (n != &root_) n->value.assign(value);
  return n;
}

void Registry::remove(RegistryNode& node) {
  if (!node.parent) {
    // The children go with a holder node, whose destructor frees them.
    RegistryNode holder;
    holder.children.swap(node.children);
    return;
  }
  RegistryChildren& siblings = node.parent->children;
  auto it = siblings.find(std::string_view(node.name));
  // Erasing destroys the node and its subtree, so node must not be used after this.
  if (it != siblings.end()) siblings.erase(it);
}

bool Registry::rename(RegistryNode& node, RegistryNode& newParent, std::string_view newName) {
  if (!node.parent || newName.empty() || newName.find('/') != std::string_view::npos) return false;
  if (&newParent == node.parent && newName == node.name) return true;
  // Moving "/a" under "/a/b" would cut the subtree off from the root in a cycle, so the new
  // parent's ancestors are checked first.
  for (const RegistryNode* p = &newParent; p; p = p->parent)
    if (p == &node) return false;
  if (newParent.child(newName)) return false;
  RegistryChildren& siblings = node.parent->children;
  // The name is the set's sort key, so the node leaves the set before it changes. The node keeps
  // its address, and pointers to it and its subtree stay valid.
  auto handle = siblings.extract(siblings.find(std::string_view(node.name)));
  handle.value()->name.assign(newName);
  handle.value()->parent = &newParent;
  newParent.children.insert(std::move(handle));
  return true;
}

bool Registry::hasUnsaved() const {
  for (const auto& c : root_.children)
    if (c->needsSave()) return true;
  return false;
}

std::string registryPath(const RegistryNode& node) {
  std::vector<const RegistryNode*> chain;
  // The walk stops at the node without a parent, so the root adds nothing. For "/a/b" the chain is
  // b, a, and is read backwards below.
  for (const RegistryNode* p = &node; p->parent; p = p->parent) chain.push_back(p);
  if (chain.empty()) return "/";
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name;
  return out;
}

}  // namespace jo
