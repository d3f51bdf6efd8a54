// Reading registry files into the tree and saving subtrees, through the
// file layer (block transfer, cipher, backups and safe saving).
#include "registry/registry_file.hh"

#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/registry.hh"
#include "display/message_line.hh"
#include "file/cipher.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/side_files.hh"
#include "platform/platform.hh"
#include "registry/registry_messages.hh"
#include "text/line_edit.hh"

namespace jo {
namespace {

constexpr std::string_view kExtension = ".jrf";

// A detached buffer that carries a registry file's lines and says how the
// file layer is to treat them: plain LF text, enciphered with `y`, and a new
// file readable by its owner only (registries hold histories).
struct Carrier {
  Buffer bp;
  Carrier(Editor& ed, const std::string& fileName, bool crypt) : bp("", ed.bufferDefaults()) {
    for (Mode m : {Mode::Binary, Mode::Rbin, Mode::Crlf, Mode::Ctrlz, Mode::Crypt}) bp.modes.clear(m);
    bp.modes.set(Mode::Auto);
    bp.fileMode = 0600;
    if (crypt) {
      bp.modes.set(Mode::Crypt);
      // Registry files keep the stream cipher, whose files other programs read.
      bp.cryptFormat = CRYPT_FORMAT_LEGACY;
      bp.hasCryptKey = bp.cryptKey.assign(std::string(lastNameComponent(fileName)) + ed.settings.userName);
    }
  }
};

// The file for a name: with ".jrf" added, as given and then along the
// search path; the name itself (made absolute) when there is none yet.
std::string locateRegistryFile(Editor& ed, std::string_view given) {
  std::string found;
  if (findFileOnPath(ed, given, kExtension, FOP_AS_GIVEN | FOP_SEARCH_PATH, found)) return found;
  std::string name(given);
  if (!lastNameComponent(name).ends_with(kExtension)) name += kExtension;
  return canonicalFileName(ed, name);
}

// 1 read, 0 no such file, -1 a file that cannot be read.
int loadLines(Editor& ed, const std::string& name, Carrier& c) {
  FileInfo fi = ed.platform.fileStatus().status(name, true);
  if (!fi.exists()) return 0;
  // Only regular files: a FIFO or device would block or never end.
  if (!fi.isRegular()) return -1;
  return readFileLines(ed, name, RF_QUIET, &c.bp, c.bp.firstLine(), 0, 0, 0) > 0 ? 1 : -1;
}

}  // namespace

bool applyRegistryModes(Editor& ed, std::string_view letters, uint16_t& modes) {
  for (char ch : letters) {
    size_t bit = kRegistryModeLetters.find(ch);
    bool set = bit != std::string_view::npos;
    if (!set && ch >= 'A' && ch <= 'Z') bit = kRegistryModeLetters.find(static_cast<char>(ch - 'A' + 'a'));
    if (bit == std::string_view::npos) {
      mlWrite(ed, ML_ERROR, regmsg::kIllegalMode, ch);
      return false;
    }
    uint16_t mask = static_cast<uint16_t>(1u << bit);
    modes = set ? static_cast<uint16_t>(modes | mask) : static_cast<uint16_t>(modes & ~mask);
  }
  return true;
}

RegistryNode* readRegistry(Editor& ed, std::string_view path, std::string_view fileName, uint16_t modes, bool* parsed) {
  if (parsed) *parsed = true;
  Registry& reg = ed.registry;
  const uint16_t stored = modes & REG_STORED;
  RegistryNode* node = reg.find(nullptr, path);
  if (node && !(modes & (REG_MERGE | REG_REPLACE))) {
    node->modes |= stored;
    return node;
  }
  const bool fromFile = modes & REG_FILE;
  std::string name;
  if (fromFile) {
    if (!fileName.empty())
      name = locateRegistryFile(ed, fileName);
    else if (node && node->has(REG_FILE) && node->hasValue())
      name = node->value;
    if (name.empty()) {
      mlWrite(ed, ML_ERROR, regmsg::kNoFileToLoad);
      return nullptr;
    }
  }
  Carrier carrier(ed, name, modes & REG_CRYPT);
  const Line* lines = nullptr;
  std::string where = name;
  if (fromFile) {
    int loaded = loadLines(ed, name, carrier);
    if (loaded > 0) lines = carrier.bp.head;
    // Only a missing file is made new: one that is there but cannot be read
    // must not be saved over.
    else if (loaded < 0 || !(modes & REG_CREATE)) {
      mlWrite(ed, ML_ERROR, regmsg::kCannotLoad, name.c_str());
      return nullptr;
    }
  } else if (Buffer* bp = ed.curBuffer()) {
    lines = bp->head;
    where = node && node->hasValue() ? node->value : bp->name;
  }
  if (node && (modes & REG_REPLACE)) {
    bool isRoot = node == &reg.root();
    reg.remove(*node);
    if (!isRoot) node = nullptr;
  }
  if (!node) node = reg.create(nullptr, path);
  if (fromFile) node->value = name;
  int ok = lines ? parseRegistryLines(ed, *node, lines, where) : 1;
  node->modes |= stored;
  if (!ok) {
    // What could not be read is still in the file: a save asks first and
    // keeps the old file as a backup.
    node->modes = static_cast<uint16_t>((node->modes | REG_BACKUP) & ~REG_AUTO);
    if (parsed) *parsed = false;
  }
  return node;
}

int saveRegistry(Editor& ed, RegistryNode& node, std::string_view fileName, uint16_t modes, bool toBuffer) {
  std::string text = registryText(node);
  if (toBuffer) {
    if (mustBeEditable(ed) <= 0) return 0;
    bool failed = false;
    insertText(ed, text, 0, InsUndo::Inserted, &failed);
    return failed ? 0 : 1;
  }
  std::string name(fileName);
  if (name.empty() && node.has(REG_FILE)) name = node.value;
  if (name.empty()) return mlWrite(ed, ML_ERROR, regmsg::kNoFileToSave);
  if (directoryOfName(ed, name) == ed.settings.userPath) ensureUserDirectory(ed);
  Carrier carrier(ed, name, modes & REG_CRYPT);
  const unsigned flags = WF_WRITE | ((modes & REG_BACKUP) ? WF_BACKUP : 0);
  bool ok = openFileWrite(ed, &name, flags, &carrier.bp) > 0;
  if (ok) {
    // An enciphered file has no header: it would give the key away.
    if (!(modes & REG_CRYPT)) ok = writeFileLine(ed, regmsg::kHeader, 12, true) > 0;
    for (size_t pos = 0; ok && pos < text.size();) {
      size_t end = text.find('\n', pos);
      ok = writeFileLine(ed, text.data() + pos, static_cast<int>(end - pos), true) > 0;
      pos = end + 1;
    }
    ok = closeFileWrite(ed, flags, &carrier.bp) > 0 && ok;
  }
  if (!ok) return mlWrite(ed, ML_ERROR, regmsg::kFailedToWrite, name.c_str());
  node.modes &= static_cast<uint16_t>(~REG_UPDATED);
  return 1;
}

}  // namespace jo
