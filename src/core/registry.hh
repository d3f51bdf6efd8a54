// The registry: a tree of named nodes, each with an optional value and mode
// bits, owned by the editor. Children are kept sorted by name in byte order.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace jo {

// Mode bits, in the order of the letters "!hifubadymrc?g".
inline constexpr uint16_t REG_CLOSED = 0x001;      // listed without value or children
inline constexpr uint16_t REG_HIDDEN = 0x002;      // children not listed
inline constexpr uint16_t REG_INVISIBLE = 0x004;   // not listed at all
inline constexpr uint16_t REG_FILE = 0x008;        // file root: the value names its file
inline constexpr uint16_t REG_UPDATED = 0x010;     // the file root has unsaved changes
inline constexpr uint16_t REG_BACKUP = 0x020;      // back the file up when saving
inline constexpr uint16_t REG_AUTO = 0x040;        // saved at exit without asking
inline constexpr uint16_t REG_DISCARD = 0x080;     // never saved at exit or deletion
inline constexpr uint16_t REG_CRYPT = 0x100;       // the file is enciphered
inline constexpr uint16_t REG_MERGE = 0x200;       // read option: into an existing node
inline constexpr uint16_t REG_REPLACE = 0x400;     // read option: replace an existing node
inline constexpr uint16_t REG_CREATE = 0x800;      // read option: a missing file is no error
inline constexpr uint16_t REG_GET_PATH = 0x1000;   // mark option: the path into $result
inline constexpr uint16_t REG_GET_MODES = 0x2000;  // mark option: the mode letters into $result
inline constexpr uint16_t REG_STORED = 0x1ff;      // the bits a node keeps
inline constexpr uint16_t REG_IN_FILE = 0x003;     // the bits a file records
inline constexpr std::string_view kRegistryModeLetters = "!hifubadymrc?g";

struct RegistryNode;

// Orders children by name; lookups take a plain name.
struct RegistryNodeOrder {
  using is_transparent = void;
  static std::string_view key(std::string_view s) { return s; }
  static std::string_view key(const std::unique_ptr<RegistryNode>& n);
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return key(a) < key(b);
  }
};

using RegistryChildren = std::set<std::unique_ptr<RegistryNode>, RegistryNodeOrder>;

struct RegistryNode {
  RegistryNode() = default;
  RegistryNode(std::string_view n, RegistryNode* p) : parent(p), name(n) {}
  // Frees the subtree without recursion: files may nest very deep.
  ~RegistryNode();
  RegistryNode(const RegistryNode&) = delete;
  RegistryNode& operator=(const RegistryNode&) = delete;

  std::string value;  // empty: none
  RegistryNode* parent = nullptr;
  RegistryChildren children;
  uint16_t modes = 0;
  std::string name;  // never holds "/"

  bool hasValue() const { return !value.empty(); }
  bool has(uint16_t bits) const { return (modes & bits) != 0; }
  RegistryNode* child(std::string_view childName) const;
  RegistryNode* firstChild() const { return children.empty() ? nullptr : children.begin()->get(); }
  RegistryNode* nextSibling() const;
  // A file root with changes that the exit or a deletion would save.
  bool needsSave() const { return (modes & (REG_FILE | REG_UPDATED | REG_DISCARD)) == (REG_FILE | REG_UPDATED); }
};

inline std::string_view RegistryNodeOrder::key(const std::unique_ptr<RegistryNode>& n) { return n->name; }

class Registry {
 public:
  RegistryNode& root() { return root_; }
  const RegistryNode& root() const { return root_; }

  // The node at path below start (null: the root), or null.
  RegistryNode* find(RegistryNode* start, std::string_view path);
  // The node at path, made with every missing node on the way.
  RegistryNode* create(RegistryNode* start, std::string_view path);
  // The named child of parent, made (with modes 0) when missing.
  RegistryNode* childOf(RegistryNode& parent, std::string_view name);
  // Creates the path and sets the last node's value ("" removes it; the
  // root never takes one).
  RegistryNode* setValue(RegistryNode* start, std::string_view path, std::string_view value);
  // Unlinks and frees a node with its subtree; the root only loses its children.
  void remove(RegistryNode& node);
  // Moves node under newParent as newName; false when the name is empty or
  // taken, or newParent lies inside node.
  bool rename(RegistryNode& node, RegistryNode& newParent, std::string_view newName);
  // Some top-level file root has changes to save.
  bool hasUnsaved() const;

 private:
  RegistryNode root_;
};

// The full path of a node ("/a/b"; "/" for the root).
std::string registryPath(const RegistryNode& node);

}  // namespace jo
