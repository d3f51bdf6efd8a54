// The directory tree: an outline of directories kept for the session and
// drawn into "*directory*".
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace jo {

struct Editor;
struct Buffer;

inline constexpr unsigned DN_UNREAD = 0x01;
inline constexpr unsigned DN_CLOSED = 0x02;
inline constexpr unsigned DN_STALE = 0x04;

struct DirNode {
  DirNode* parent = nullptr;
  std::vector<std::unique_ptr<DirNode>> children;  // sorted by name, bytewise
  unsigned flags = DN_UNREAD | DN_CLOSED;
  std::string name;  // with its trailing "/"
};

struct DirTree {
  DirNode root;                 // "Desktop ", whose one child is the file-system root
  std::vector<DirNode*> shown;  // the node of each line of "*directory*"
  DirTree() {
    root.name = "Desktop ";
    root.flags = DN_CLOSED;
    auto top = std::make_unique<DirNode>();
    top->parent = &root;
    top->name = "/";
    root.children.push_back(std::move(top));
  }
};

DirTree& dirTree(Editor& ed);
std::string dirNodePath(const DirNode& n);
// The node of a canonical directory name, made (unread) where missing; the
// nodes on the way opened unless keepClosed. Null when a part is no directory.
DirNode* findDirNode(Editor& ed, const std::string& path, bool keepClosed);
// 0 when aborted.
int readDirNode(Editor& ed, DirNode& n, bool recurse);
void openDirNode(DirNode& n, bool open, bool recurse);
void drawDirTree(Editor& ed, Buffer& bp);
// The node shown on line lineNo (1-based) of "*directory*", or null.
DirNode* dirNodeAtLine(Editor& ed, int32_t lineNo);

}  // namespace jo
