// The translation tree and the translate-key command.
#include "input/translate.hh"

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/list_buffer.hh"
#include "platform/platform.hh"

namespace jo {

// Keeps key sequences in a tree with one key per level, where the node reached by the last key
// holds the output and its wait. The platform's default sequences and the translate-key command
// both add entries through translateInsert, which looks up each level with translateChild. The
// listing walks the same tree depth first. An output of 0 marks a node that only leads to longer
// sequences, so such nodes are not listed.
TranslateNode* translateChild(const TranslateNode& node, KeyCode k) {
  for (const auto& c : node.children)
    if (c->key == k) return c.get();
  return nullptr;
}

void translateInsert(TranslateNode& root, const std::vector<KeyCode>& keys, uint16_t output, int32_t waitMs) {
  TranslateNode* node = &root;
  for (KeyCode k : keys) {
    TranslateNode* child = translateChild(*node, k);
    if (!child) {
      node->children.push_back(std::make_unique<TranslateNode>());
      child = node->children.back().get();
      child->key = k;
    }
    // Nodes passed on the way only have their wait raised, so a short new sequence cannot cut the
    // wait of a longer one sharing its prefix. The last node takes waitMs as it is.
    if (node != &root && node->waitMs < waitMs) node->waitMs = waitMs;
    node = child;
  }
  if (node == &root) return;
  node->output = output;
  node->waitMs = waitMs;
}

void installPlatformTranslations(Editor& ed) {
  for (const KeyTranslation& t : ed.platform.defaultTranslations())
    translateInsert(ed.input.translate, t.keys, t.out.v, t.waitMs);
}

namespace {

void listNode(const Editor& ed, const TranslateNode& node, std::string path, std::string& out) {
  for (const auto& c : node.children) {
    std::string p = path;
    if (!p.empty()) p += ' ';
    p += key_string(ed.prefixes, c->key);
    if (c->output) {
      std::string line = "    \"" + p + "\" ";
      padToColumn36(line);
      line += '"';
      // A discarded sequence is listed with an empty pair of quotes.
      if (c->output != kTranslateDiscard) line += key_string(ed.prefixes, KeyCode(c->output));
      line += "\"\n";
      out += line;
    }
    listNode(ed, *c, p, out);
  }
}

}  // namespace

std::string translateListing(const Editor& ed) {
  std::string out;
  listNode(ed, ed.input.translate, "", out);
  return out;
}

namespace cmd {

int translateKey(Editor& ed, int f, int n) {
  if (n == 0) return showListBuffer(ed, "*translate-key*", translateListing(ed)) ? 1 : 0;
  std::string seq;
  if (fetchArgument(ed, "translate-tcap-key code", 0, seq, 128) <= 0) return 0;
  std::vector<KeyCode> keys;
  size_t i = 0;
  while (i < seq.size()) {
    if (seq[i] == ' ' || seq[i] == '\t') {
      ++i;
      continue;
    }
    size_t end = seq.find_first_of(" \t", i);
    if (end == std::string::npos) end = seq.size();
    KeyCode k = parse_key_string(ed.prefixes, std::string_view(seq).substr(i, end - i), true);
    if (!k.valid()) return 0;
    keys.push_back(k);
    i = end;
  }
  if (keys.empty()) return 0;
  if (n == -1) {
    TranslateNode* node = &ed.input.translate;
    for (KeyCode k : keys)
      if (node) node = translateChild(*node, k);
    // Only the output is cleared and the node stays, because longer sequences may run through it.
    // An unknown sequence still counts as success.
    if (node) node->output = 0;
    return 1;
  }
  int32_t wait = f ? (n < 0 ? 0 : n) : kTranslateDefaultWait;
  std::string to;
  int r = fetchArgument(ed, "translate-tcap-key to", 0, to, 128);
  if (r < 0) return 0;
  // An empty answer keeps this value, so the sequence is dropped.
  uint16_t output = kTranslateDiscard;
  if (r > 0 && !to.empty()) {
    size_t pos = 0;
    KeyCode k = parse_key(to, pos);
    if (!k.valid()) return 0;
    output = k.v;
  }
  translateInsert(ed.input.translate, keys, output, wait);
  return 1;
}

}  // namespace cmd
}  // namespace jo
