// The command rows, the id array, the name list and the 511-chain hash table.
#include "core/command_table.hh"

#include <algorithm>
#include <array>

#include "core/command_id.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "core/message_writer.hh"

namespace jo {
namespace {

using command_id_detail::Built;
using command_id_detail::Later;
using namespace cmdflag;

// A Later row names its routine only in the unevaluated branch, so the
// routine need not exist yet.
#define JO_ROW(name, fn, opt, flags, state) \
  CommandRow{name, [] { if constexpr (state) return &cmd::fn; else return &notAvailable; }(), Opt::opt, flags},
// Holds every command, in this build or not, and a row's position here must equal its CommandId,
// since flagsOf indexes by it directly.
constexpr CommandRow kAllRows[] = {JO_COMMAND_ROWS(JO_ROW)};
#undef JO_ROW

constexpr int kAllCount = sizeof(kAllRows) / sizeof(kAllRows[0]);
static_assert(kAllCount == 202, "the full build has 202 commands");

// The constructor links rows in array order without comparing names, and lookup without the hash
// option halves the same range, so one row out of order would break both.
constexpr bool namesSorted() {
  for (int i = 1; i < kAllCount; ++i)
    if (!(kAllRows[i - 1].name < kAllRows[i].name)) return false;
  return true;
}
static_assert(namesSorted(), "command rows must be in strictly ascending byte order");

constexpr int builtCount() {
  int c = 0;
  for (const auto& r : kAllRows) c += hasOption(r.option);
  return c;
}
constexpr int kRowCount = builtCount();
static_assert(kReducedBuild ? kRowCount == 107 : kRowCount == 202);

// Keeps the order of the rows, and the position in the result becomes the run-time id. If the
// second of three rows lacks its option, the third has CommandId 2 but id 1.
constexpr std::array<CommandRow, kRowCount> filterRows() {
  std::array<CommandRow, kRowCount> out{};
  int j = 0;
  for (const auto& r : kAllRows)
    if (hasOption(r.option)) out[j++] = r;
  return out;
}
constexpr std::array<CommandRow, kRowCount> kRows = filterRows();

constexpr uint8_t flagsOf(CommandId c) { return kAllRows[static_cast<int>(c)].flags; }
static_assert(flagsOf(CommandId::setMark) == 0x19 && flagsOf(CommandId::yank) == 0x39 &&
              flagsOf(CommandId::exchangePointAndMark) == 0x18 && flagsOf(CommandId::forwardChar) == 0xc8 &&
              flagsOf(CommandId::gotoLine) == 0x48 && flagsOf(CommandId::executeKbdMacro) == 0xff &&
              flagsOf(CommandId::undo) == 0x04 && flagsOf(CommandId::findFile) == 0x42 &&
              flagsOf(CommandId::addColor) == 0x00);

// Every identifier names the row it came from.
constexpr bool identifiersMatchRows() {
  for (int i = 0; i < kCommandIdCount; ++i) {
    const int id = commandIndex(static_cast<CommandId>(i));
    // A negative index marks a row this build leaves out; the others must map to the same name and
    // back again.
    if (id >= 0 && (kRows[id].name != kAllRows[i].name || commandIdOf(id) != static_cast<CommandId>(i))) return false;
  }
  return kCommandIdCount == kAllCount && commandIndex(CommandId::abortCommand) == 0 &&
         commandIdOf(kRowCount) == CommandId::none;
}
static_assert(identifiersMatchRows());

}  // namespace

const CommandRow* commandRows() { return kRows.data(); }
int commandRowCount() { return kRowCount; }

// Folds the top four bits back into bits 4 to 7 and clears them, so h stays below 2^28 and the
// next shift loses nothing. For "ab", h goes from 97 to 97 * 16 + 98 = 1650, which gives chain
// 1650 % 511 = 117.
uint32_t CommandTable::hash(std::string_view name) {
  uint32_t h = 0;
  for (unsigned char c : name) {
    h = (h << 4) + c;
    uint32_t g = h & 0xF0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  return h % kHashChains;
}

CommandTable::CommandTable() {
  byId_.reserve(224);
  CommandEntry* prev = nullptr;
  for (int i = 0; i < kRowCount; ++i) {
    auto e = std::make_unique<CommandEntry>();
    e->name = std::string(kRows[i].name);
    e->id = i;
    e->function = kRows[i].function;
    e->flags = kRows[i].flags;
    // Taken before the move empties e; the entry stays at this address however the vectors grow.
    CommandEntry* p = e.get();
    owned_.push_back(std::move(e));
    byId_.push_back(p);
    if (prev) prev->next = p; else first_ = p;
    prev = p;
    chain(p);
  }
}

// A build without the hash option halves sorted ranges instead: the
// built-ins (identifiers are in name order) and the macros by name.
void CommandTable::chain(CommandEntry* e) {
  if constexpr (!kHasHas) {
    // Built-ins need no second index because they already fill the first kRowCount slots of byId_
    // in name order.
    if (!e->isMacro()) return;
    auto at = std::lower_bound(macrosByName_.begin(), macrosByName_.end(), e,
                               [](const CommandEntry* a, const CommandEntry* b) { return a->name < b->name; });
    macrosByName_.insert(at, e);
    return;
  }
  // Walks to the chain's null link and appends there, without looking for duplicates; addMacro has
  // called find before it gets this far.
  CommandEntry** slot = &chains_[hash(e->name)];
  while (*slot) slot = &(*slot)->hashNext;
  *slot = e;
}

namespace {
CommandEntry* findSorted(CommandEntry* const* first, CommandEntry* const* last, std::string_view name) {
  auto at = std::lower_bound(first, last, name, [](const CommandEntry* e, std::string_view n) { return e->name < n; });
  // lower_bound stops at the first name not less than the one sought, which may be a longer or
  // later name, so equality is still tested.
  return at != last && (*at)->name == name ? *at : nullptr;
}
}  // namespace

CommandTable::~CommandTable() {
  for (auto& e : owned_) {
    // Joins the current body to the replaced ones so that one loop frees them all; a macro without
    // text, or a built-in, adds a null that is skipped.
    e->oldBodies.push_back(e->body);
    for (Line* body : e->oldBodies) {
      if (!body) continue;
      // The text is a ring, so the walk ends on returning to the head line, which is freed last
      // because the loop compares against it.
      for (Line* lp = body->next; lp != body;) {
        Line* nx = lp->next;
        lineFree(lp);
        lp = nx;
      }
      lineFree(body);
    }
  }
}

int CommandTable::builtinCount() const { return kRowCount; }

int CommandTable::find(std::string_view name) const {
  if constexpr (kHasHas) {
    for (CommandEntry* e = chains_[hash(name)]; e; e = e->hashNext)
      if (e->name == name) return e->id;
    return -1;
  }
  const CommandEntry* e = findSorted(byId_.data(), byId_.data() + kRowCount, name);
  if (!e) e = findSorted(macrosByName_.data(), macrosByName_.data() + macrosByName_.size(), name);
  return e ? e->id : -1;
}

void CommandTable::link(CommandEntry* e) {
  // Following the address of each link lets an entry go in front of the first one without a
  // special case.
  CommandEntry** pp = &first_;
  while (*pp && (*pp)->name < e->name) pp = &(*pp)->next;
  e->next = *pp;
  *pp = e;
  chain(e);
}

CommandEntry* CommandTable::addMacro(std::string_view name) {
  int id = find(name);
  if (id >= 0) return byId_[id]->isMacro() ? byId_[id] : nullptr;
  // The id array grows by 32 slots at a time.
  if (byId_.size() == byId_.capacity()) byId_.reserve(byId_.size() + 32);
  auto e = std::make_unique<CommandEntry>();
  e->name = std::string(name);
  // Must be read before the push_back below, so that the id equals the entry's index in byId_.
  e->id = count();
  CommandEntry* p = e.get();
  owned_.push_back(std::move(e));
  byId_.push_back(p);
  link(p);
  return p;
}

int executeIfBuilt(Editor& ed, CommandId c, int f, int n, int otherwise) {
  return isBuilt(c) ? executeCommand(ed, commandIndex(c), f, n) : otherwise;
}

int notAvailable(Editor& ed, int, int) {
  // Many rows share this routine, so the name comes from the command being run; an id outside the
  // table gives null and the plain word "command".
  const CommandEntry* e = ed.commands.byId(ed.exec.thisCommand);
  return mlWrite(ed, ML_ERROR, "[%s: not available yet]", e ? e->name.c_str() : "command");
}

}  // namespace jo
