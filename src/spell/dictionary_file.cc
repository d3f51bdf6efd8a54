// Dictionary files: the 8-byte header and the block, read and written
// through the file layer (which saves through a temporary and a rename).
#include <cstring>

#include "core/argument_source.hh"
#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/line.hh"
#include "core/registry.hh"
#include "display/message_line.hh"
#include "file/file_bytes.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/side_files.hh"
#include "input/prompt.hh"
#include "macro/macro_exec.hh"
#include "platform/platform.hh"
#include "spell/spell_messages.hh"
#include "spell/spell_state.hh"

namespace jo {
namespace {

// Moves a spelling dictionary between memory and its file. loadDictionary reads the bytes, has
// parseDictionaryBytes check and unpack them into a fresh dictionary, then moves the parts into
// the caller's. saveDictionary goes the other way: it settles the question and the file name,
// packs the data with dictionaryBytes and sends it through a Carrier buffer. The flags tie the two
// together: loading sets DICT_LOADED, and DICT_CHANGED decides whether a save has work to do.
constexpr std::string_view kExtension = ".jdf";
// Zero bytes added to the block past the loaded data; used does not count them.
constexpr uint32_t kReadSlack = 512;

uint32_t read24(std::string_view s, size_t at) {
  // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended. The bytes 0,
  // 1, 44 give 256 + 44 = 300. The caller must make sure that at + 2 lies inside s.
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
  return (b(0) << 16) | (b(1) << 8) | b(2);
}

// High byte first, as read24 expects; bits above the low 24 are dropped.
void append24(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 16) & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

// A detached buffer through which the file layer writes the bytes as they
// are: no line-end style, no cipher, no Ctrl-Z.
struct Carrier {
  Buffer bp;
  explicit Carrier(Editor& ed) : bp("", ed.bufferDefaults()) {
    // The buffer starts from the editor's defaults, which may have these modes on.
    for (Mode m : {Mode::Binary, Mode::Rbin, Mode::Crlf, Mode::Ctrlz, Mode::Crypt}) bp.modes.clear(m);
    // With auto on, the cleared crlf and ctrlz modes are what the writer follows.
    bp.modes.set(Mode::Auto);
  }
};

// The file a new dictionary is saved to; empty after an abort.
int newFileName(Editor& ed, SpellDictionary& d, std::string& out) {
  std::string name = d.fileName;
  // A name with a slash already says where it goes. A bare one is put in the user path, or in a
  // prompted directory when no user path is set.
  if (name.find('/') == std::string::npos) {
    std::string dir = ed.settings.userPath;
    if (dir.empty()) {
      int r = promptFileName(ed, "Save to directory", dir);
      if (r <= 0) return r < 0 ? -1 : 0;
    }
    if (!dir.empty() && dir.back() != '/') dir += '/';
    name = dir + name;
  }
  if (!name.ends_with(kExtension)) name += kExtension;
  out = canonicalFileName(ed, name);
  return 1;
}

// A missing node, an empty value or a zero all mean no, so without the setting the user is asked.
bool autoSaveAllowed(Editor& ed) {
  if constexpr (!kHasReg) return false;
  const RegistryNode* n = ed.registry.find(nullptr, spellmsg::kAutoSaveKey);
  if (!n || !n->hasValue() || n->value.empty()) return false;
  return parseMacroInt(n->value) != 0;
}

}  // namespace

std::string dictionaryBytes(const SpellDictionary& d) {
  std::string out;
  out.reserve(kJdfHeaderSize + d.used);
  out += static_cast<char>(kJdfMagic0);
  out += static_cast<char>(kJdfMagic1);
  append24(out, d.wordCount);
  append24(out, d.tableSize);
  out.append(reinterpret_cast<const char*>(d.block.data()), d.used);
  return out;
}

JdfParse parseDictionaryBytes(std::string_view bytes, SpellDictionary& d) {
  // A file under two bytes is BadId; one with the right two bytes but a cut header is Broken.
  if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != kJdfMagic0 || static_cast<uint8_t>(bytes[1]) != kJdfMagic1)
    return JdfParse::BadId;
  if (bytes.size() < kJdfHeaderSize) return JdfParse::Broken;
  d.wordCount = read24(bytes, 2);
  d.tableSize = read24(bytes, 5);
  const size_t data = bytes.size() - kJdfHeaderSize;
  if (data > kMaxBlock) return JdfParse::Broken;
  d.used = static_cast<uint32_t>(data);
  d.block.assign(bytes.begin() + kJdfHeaderSize, bytes.end());
  d.block.resize(data + kReadSlack, 0);
  // The table size and the entries come straight from the file, so they are validated before
  // resizeTable works on them.
  long live = validateBlock(d);
  if (live < 0) return JdfParse::Broken;
  // The count is what the entries say, whatever the header claims.
  d.wordCount = static_cast<uint32_t>(live);
  d.flags |= DICT_LOADED;
  resizeTable(d);
  return JdfParse::Ok;
}

int loadDictionary(Editor& ed, SpellDictionary& d) {
  std::string bytes;
  // Offsets are 24 bits: a larger file cannot be a dictionary.
  int r = readFileBytes(d.fileName, bytes, kJdfHeaderSize + kMaxBlock);
  if (r == -2) return mlWrite(ed, ML_ERROR, spellmsg::kFailedToRead, d.fileName.c_str());
  if (r <= 0) return mlWrite(ed, ML_ERROR, spellmsg::kFailedToOpen, d.fileName.c_str());
  // Parsed apart from d, so a damaged file leaves the contents of d as they were.
  SpellDictionary fresh;
  JdfParse parsed = parseDictionaryBytes(bytes, fresh);
  if (parsed == JdfParse::BadId) return mlWrite(ed, ML_ERROR, spellmsg::kBadId, d.fileName.c_str());
  if (parsed == JdfParse::Broken) return mlWrite(ed, ML_ERROR, spellmsg::kFailedToRead, d.fileName.c_str());
  d.block = std::move(fresh.block);
  d.used = fresh.used;
  d.tableSize = fresh.tableSize;
  d.wordCount = fresh.wordCount;
  d.flags = static_cast<uint8_t>((d.flags & ~DICT_NEW) | DICT_LOADED);
  return 1;
}

int saveDictionary(Editor& ed, SpellDictionary& d, bool ask) {
  // With no change or no file name there is nothing to write, which counts as success. A refused
  // save gives 2, so callers can tell it from a written one.
  if (!(d.flags & DICT_CHANGED) || d.fileName.empty()) return 1;
  const bool isNew = d.flags & DICT_NEW;
  // A new dictionary is asked about even when ask is false or auto-save is on.
  if (isNew || (ask && !autoSaveAllowed(ed))) {
    int r = ml_yes_no(ed, std::string(spellmsg::kSaveQuestion) + d.fileName);
    if (r < 0) return mlWrite(ed, ML_ERROR, "[Aborted]") - 1;
    if (r == 0) return 2;
  }
  std::string name = d.fileName;
  if (isNew) {
    int r = newFileName(ed, d, name);
    if (r <= 0) return r < 0 ? mlWrite(ed, ML_ERROR, "[Aborted]") - 1 : 0;
  }
  if (directoryOfName(ed, name) == ed.settings.userPath) ensureUserDirectory(ed);
  const std::string bytes = dictionaryBytes(d);
  Carrier c(ed);
  bool ok = openFileWrite(ed, &name, WF_WRITE, &c.bp) > 0;
  if (ok) {
    ok = writeFileLine(ed, bytes.data(), static_cast<int>(bytes.size()), false) > 0;
    // The close stands left of the && so that it also runs after a failed write; either failure
    // makes the save fail.
    ok = closeFileWrite(ed, WF_WRITE, &c.bp) > 0 && ok;
  }
  if (!ok) return mlWrite(ed, ML_ERROR | ML_PAUSE, spellmsg::kFailedToWrite, name.c_str());
  d.fileName = name;
  // Cleared after a good close, so a failed save leaves the dictionary marked as changed and a
  // later call tries again.
  d.flags = static_cast<uint8_t>(d.flags & ~(DICT_CHANGED | DICT_NEW));
  return 1;
}

std::string locateDictionary(Editor& ed, std::string_view given, bool* found) {
  std::string out;
  *found = findFileOnPath(ed, given, kExtension, FOP_AS_GIVEN | FOP_SEARCH_PATH, out) > 0;
  return *found ? out : std::string(given);
}

}  // namespace jo
