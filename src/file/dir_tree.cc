// Reading, opening and drawing the directory tree.
#include "file/dir_tree.hh"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/editor.hh"
#include "core/message_writer.hh"
#include "macro/system_variables.hh"
#include "text/splice.hh"

namespace jo {
namespace {

// Keeps one tree of directories per editor, filled in piece by piece as paths are looked up or
// directories read, and draws it as an outline. Drawing also records which node stands on each
// line, and a line number is turned back into a node through that record. The record holds plain
// pointers into the tree, and reading a directory can delete nodes, so the tree must be drawn
// again before lines are looked up.
bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The binary search relies on the children being sorted, and inserting at the place found keeps
// them so. Nodes are held by pointer, so a reference returned here survives later insertions among
// its siblings.
DirNode& childNamed(DirNode& n, const std::string& name) {
  auto at = std::lower_bound(n.children.begin(), n.children.end(), name,
                             [](const std::unique_ptr<DirNode>& c, const std::string& k) { return c->name < k; });
  if (at != n.children.end() && (*at)->name == name) return **at;
  auto c = std::make_unique<DirNode>();
  c->parent = &n;
  c->name = name;
  return **n.children.insert(at, std::move(c));
}

void drawNode(const DirNode& n, const std::string& box, std::string& prefix, bool last, std::string& out,
              std::vector<DirNode*>& shown) {
  char state = (n.flags & DN_UNREAD) ? '?' : n.children.empty() ? box[10] : (n.flags & DN_CLOSED) ? '+' : '-';
  out += prefix;
  out += last ? box[3] : box[6];
  out += state;
  out += ' ';
  out += n.name;
  out += '\n';
  // One node is recorded for each newline written, which keeps index and line in step.
  shown.push_back(const_cast<DirNode*>(&n));
  if (n.flags & DN_CLOSED) return;
  // Each level adds one character to the shared prefix and takes it off again below, so siblings
  // start from the same indent.
  prefix += last ? ' ' : box[0];
  for (size_t i = 0; i < n.children.size(); ++i)
    drawNode(*n.children[i], box, prefix, i + 1 == n.children.size(), out, shown);
  prefix.pop_back();
}

}  // namespace

DirTree& dirTree(Editor& ed) {
  if (!ed.dirTree) ed.dirTree = std::make_shared<DirTree>();
  return *ed.dirTree;
}

// The top node adds nothing, so its name never appears in a path: "/", "usr/" and "lib/" give
// "/usr/lib/".
std::string dirNodePath(const DirNode& n) {
  if (!n.parent) return "";
  return dirNodePath(*n.parent) + n.name;
}

DirNode* findDirNode(Editor& ed, const std::string& path, bool keepClosed) {
  if (path.empty() || path[0] != '/' || !isDirectory(path)) return nullptr;
  DirTree& t = dirTree(ed);
  DirNode* n = t.root.children.front().get();
  if (!keepClosed) t.root.flags &= ~DN_CLOSED;
  size_t at = 1;
  while (at < path.size()) {
    size_t slash = path.find('/', at);
    // For "/usr/lib" the parts are "usr/" and then "lib/", whose slash is added; that moves the
    // position past the end and stops the loop. Only the nodes above the last one are opened.
    std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash + 1 - at);
    if (part.back() != '/') part += '/';
    if (!keepClosed) n->flags &= ~DN_CLOSED;
    n = &childNamed(*n, part);
    at += part.size();
  }
  return n;
}

int readDirNode(Editor& ed, DirNode& n, bool recurse) {
  if (!n.parent) {
    n.flags &= ~DN_UNREAD;
  } else {
    std::string path = dirNodePath(n);
    mlWrite(ed, 0, "[Evaluating %s]", path.c_str());
    // Children are marked first and unmarked when found again, so those still on disk keep their
    // own subtrees and flags. If the directory cannot be opened, all of them stay marked and are
    // dropped.
    for (auto& c : n.children) c->flags |= DN_STALE;
    if (DIR* dp = ::opendir(path.c_str())) {
      while (dirent* e = ::readdir(dp)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || !isDirectory(path + name)) continue;
        childNamed(n, name + "/").flags &= ~DN_STALE;
      }
      ::closedir(dp);
    }
    std::erase_if(n.children, [](const std::unique_ptr<DirNode>& c) { return (c->flags & DN_STALE) != 0; });
    // A node is left closed after reading; the caller has to open it to show what was found.
    n.flags = (n.flags & ~DN_UNREAD) | DN_CLOSED;
  }
  if (recurse)
    for (auto& c : n.children)
      if (!readDirNode(ed, *c, true)) return 0;
  return 1;
}

void openDirNode(DirNode& n, bool open, bool recurse) {
  n.flags = open ? n.flags & ~DN_CLOSED : n.flags | DN_CLOSED;
  if (recurse)
    for (auto& c : n.children) openDirNode(*c, open, true);
}

void drawDirTree(Editor& ed, Buffer& bp) {
  DirTree& t = dirTree(ed);
  std::string box = getSystemVariable(ed, findSystemVariable("box-chars"));
  // drawNode reads as far as box[10], so a shorter setting is filled up with spaces.
  box.resize(11, ' ');
  std::string out, prefix;
  t.shown.clear();
  drawNode(t.root, box, prefix, true, out, t.shown);
  setBufferText(ed, bp, out);
}

DirNode* dirNodeAtLine(Editor& ed, int32_t lineNo) {
  DirTree& t = dirTree(ed);
  if (lineNo < 1 || static_cast<size_t>(lineNo) > t.shown.size()) return nullptr;
  return t.shown[static_cast<size_t>(lineNo - 1)];
}

}  // namespace jo
