// The registry commands: set, read, find, list, mark, delete and save.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/registry.hh"
#include "display/message_line.hh"
#include "file/file_names.hh"
#include "input/list_buffer.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "macro/system_variables.hh"
#include "macro/variables.hh"
#include "registry/registry_file.hh"
#include "registry/registry_list.hh"
#include "registry/registry_messages.hh"

namespace jo {
namespace {

constexpr int kPathLength = 1024;

int cannotFind(Editor& ed, const std::string& path) {
  return mlWrite(ed, ML_ERROR | ML_NOTMACRO, regmsg::kCannotFind, path.c_str());
}

// Fetches a path and finds its node; 1 with the node, else the failure.
int fetchNode(Editor& ed, std::string_view prompt, int maxLen, RegistryNode*& node, std::string* pathOut = nullptr) {
  std::string path;
  int r = fetchArgument(ed, prompt, 0, path, maxLen);
  // Only a negative result stops here; a result of 0 goes on to the lookup with whatever path
  // holds.
  if (r < 0) return r;
  node = ed.registry.find(nullptr, path);
  if (pathOut) *pathOut = path;
  return node ? 1 : cannotFind(ed, path);
}

// Saves a changed file root, asking unless it saves without asking.
// 1 saved or skipped, 0 failed, -1 aborted.
int saveIfChanged(Editor& ed, RegistryNode& node) {
  if (!node.needsSave()) return 1;
  if (!node.has(REG_AUTO)) {
    int r = ml_yes_no(ed, std::string(regmsg::kSaveQuestion) + (node.hasValue() ? node.value : node.name));
    // Answering no counts as done, so callers carry on; only an abort gives -1.
    if (r <= 0) return r < 0 ? -1 : 1;
  }
  return saveRegistry(ed, node, "", node.modes);
}

// A failed save does not stop the loop: results 1, 0, 1 mean all three roots were tried and 0 is
// returned. An abort returns at once and leaves the later roots as they are.
int saveAllChanged(Editor& ed) {
  int result = 1;
  for (const auto& c : ed.registry.root().children) {
    int r = saveIfChanged(ed, *c);
    if (r < 0) return r;
    if (r == 0) result = 0;
  }
  return result;
}

// A plain name keeps the node under its present parent, while one with slashes also moves it:
// "a/b/c" puts it under "a/b" as "c". The new parent must already exist, since find does the
// lookup and nothing is created here.
int renameNode(Editor& ed, RegistryNode& node) {
  std::string name;
  int r = fetchArgument(ed, "name", 0, name, kPathLength);
  if (r < 0) return r;
  // One trailing slash is dropped, or the last component would come out empty.
  if (!name.empty() && name.back() == '/') name.pop_back();
  RegistryNode* parent = node.parent;
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    std::string parentPath = name.substr(0, slash);
    parent = ed.registry.find(nullptr, parentPath);
    if (!parent) return cannotFind(ed, parentPath);
    name.erase(0, slash + 1);
  }
  // The root has no parent, so giving it a plain name ends here.
  if (!parent || !ed.registry.rename(node, *parent, name)) return mlWrite(ed, ML_ERROR, regmsg::kCannotSet);
  return 1;
}

// Bit i of modes stands for letter i of kRegistryModeLetters, so modes 5 gives the first and third
// letters.
std::string setModeLetters(uint16_t modes) {
  std::string out;
  for (int i = 0; i < 8; ++i)
    if (modes & (1u << i)) out += kRegistryModeLetters[i];
  return out;
}

}  // namespace

namespace cmd {

int setRegistry(Editor& ed, int, int n) {
  std::string path;
  int r = fetchArgument(ed, "Registry Path", 0, path, kPathLength);
  if (r < 0) return r;
  // Bit 0x02 renames or moves the node at path instead of setting its value.
  if (n & 0x02) {
    RegistryNode* node = ed.registry.find(nullptr, path);
    return node ? renameNode(ed, *node) : cannotFind(ed, path);
  }
  std::string value;
  // Escape pairs stay: values may hold key codes.
  r = fetchArgument(ed, "Value", ARG_RAW, value, kPathLength);
  if (r < 0) return r;
  if (value.size() > 1023) value.resize(1023);
  return ed.registry.setValue(nullptr, path, value) ? 1 : mlWrite(ed, ML_ERROR, regmsg::kCannotSet);
}

int readRegistry(Editor& ed, int, int n) {
  std::string path, file, letters;
  int r = fetchArgument(ed, "Read registry root", 0, path, 32);
  if (r < 0) return r;
  const bool askFile = !(n & 0x04);
  if (askFile && (r = promptFileName(ed, "Registry file", file, false)) < 0) return r;
  if ((r = fetchArgument(ed, "File Mode", 0, letters, 10)) < 0) return r;
  uint16_t modes = 0;
  if (!applyRegistryModes(ed, letters, modes)) return 0;
  // REG_FILE makes the reader take its lines from a file. With bit 0x04 in n the file prompt is
  // skipped and the flag is not added here, and the current buffer can supply the lines.
  if (askFile) modes |= REG_FILE;
  bool parsed = true;
  // A parse error still returns a node, left in the tree, so the pointer alone does not show
  // success.
  return jo::readRegistry(ed, path, file, modes, &parsed) && parsed ? 1 : 0;
}

int saveRegistry(Editor& ed, int, int n) {
  // Bit 0x02 saves all changed roots and is tested before any prompt; bit 0x04, further down,
  // writes the text into the current buffer.
  if (n & 0x02) return saveAllChanged(ed);
  RegistryNode* node = nullptr;
  int r = fetchNode(ed, "Save registry root", 128, node);
  if (r <= 0) return r;
  if (n & 0x04) return jo::saveRegistry(ed, *node, "", node->modes, true);
  std::string file;
  std::string own = node->has(REG_FILE) ? node->value : std::string();
  if ((r = fetchArgument(ed, "Registry file", 0x04, file, 1024, own)) < 0) return r;
  // Only a newly typed name is made canonical. The node's own name goes on unchanged, and an empty
  // answer lets the save fall back to the node's file.
  if (!file.empty() && file != own) file = canonicalFileName(ed, file);
  return jo::saveRegistry(ed, *node, file, node->modes);
}

int markRegistry(Editor& ed, int f, int n) {
  RegistryNode* node = nullptr;
  int r = fetchNode(ed, "Registry node", kPathLength, node);
  if (r <= 0) return r;
  std::string letters;
  if ((r = fetchArgument(ed, "Mark modes", 0, letters, 32)) < 0) return r;
  // With an argument, n counts visible nodes in listing order from the fetched one: 0 is that node
  // itself, 1 the next line of its listing.
  if (f) {
    node = registryNodeAt(*node, n);
    if (!node) return mlWrite(ed, ML_ERROR, regmsg::kCannotLocate, n);
  }
  // The letters are applied to a copy, so an illegal one leaves the node's modes untouched.
  uint16_t modes = node->modes;
  if (!applyRegistryModes(ed, letters, modes)) return 0;
  // Only the REG_STORED bits stay on the node; the two REG_GET bits tested next are requests read
  // from the copy.
  node->modes = modes & REG_STORED;
  if (modes & (REG_GET_PATH | REG_GET_MODES)) {
    // When both are asked for, the path comes first and the letters follow with no separator. The
    // letters show the modes just stored.
    std::string result;
    if (modes & REG_GET_PATH) result += registryPath(*node);
    if (modes & REG_GET_MODES) result += setModeLetters(node->modes);
    setVariable(ed, "$result", result);
  }
  return 1;
}

int deleteRegistry(Editor& ed, int, int) {
  RegistryNode* node = nullptr;
  int r = fetchNode(ed, "Registry Path", kPathLength, node);
  if (r <= 0) return r;
  // Deleting everything deletes every top-level file root with it.
  if (node->parent)
    r = saveIfChanged(ed, *node);
  else
    r = saveAllChanged(ed);
  // A failed or aborted save keeps the node. A declined one returned 1, so the deletion goes ahead
  // and the changes are lost.
  if (r <= 0) return r;
  ed.registry.remove(*node);
  return 1;
}

int findRegistry(Editor& ed, int, int) {
  RegistryNode* node = nullptr;
  int r = fetchNode(ed, "Registry Path", kPathLength, node);
  if (r <= 0) return r;
  std::string index;
  if ((r = fetchArgument(ed, "Index", 0, index, 32)) < 0) return r;
  long i = parseMacroInt(index);
  // The index counts all children from 0, invisible ones too, unlike the visible steps
  // markRegistry takes. $result is emptied on failure so that a macro does not read an earlier
  // name.
  if (i < 0 || i >= static_cast<long>(node->children.size())) {
    setVariable(ed, "$result", "");
    return mlWrite(ed, ML_ERROR | ML_NOTMACRO, regmsg::kNoChildAt, static_cast<int>(i));
  }
  auto it = node->children.begin();
  std::advance(it, i);
  setVariable(ed, "$result", (*it)->name);
  return 1;
}

int listRegistry(Editor& ed, int, int n) {
  RegistryNode* node = &ed.registry.root();
  int r;
  // Without bit 0x02 the listing starts at the root. Bit 0x01 takes the default buffer name, so n
  // = 1 lists the whole tree with no questions.
  if ((n & 0x02) && (r = fetchNode(ed, "Registry Path", kPathLength, node)) <= 0) return r;
  std::string name = "*registry*";
  if (!(n & 0x01) && (r = fetchArgument(ed, "Buffer", 0, name, 128)) <= 0) return r;
  std::string box = getSystemVariable(ed, findSystemVariable("box-chars"));
  return showListBuffer(ed, name, registryListing(*node, box)) ? 1 : 0;
}

}  // namespace cmd
}  // namespace jo
