// Binding tables, their lookup order and the binding commands.
#include "input/bindings.hh"

#include <gtest/gtest.h>

#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/windows.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "search/search_state.hh"
#include "support/editor_driver.hh"
#include "text/buffer_list.hh"

namespace jo::test {
namespace {

// Key strings as the tables hold them; a prefix key on its own is one key.
KeyCode keyOf(Editor& ed, const char* s) {
  // The string is read against the editor's current prefix keys, so the same string can give
  // another key code after a prefix has been bound or removed.
  KeyCode k = parse_key_string(ed.prefixes, s);
  return k.valid() ? k : parse_key_string(ed.prefixes, s, true);
}

// Gives a binding as text for comparison: "-" for no binding, otherwise the command's name,
// followed by the argument if the binding has one.
std::string boundTo(Editor& ed, const char* keys) {
  const KeyBinding* b = lookupBinding(ed, keyOf(ed, keys));
  if (!b) return "-";
  std::string s = ed.commands.byId(b->command)->name;
  // A stored argument is offset by kBindingHasArg, which leaves 0 free to mean none. The
  // difference is read as a signed number, so kBindingHasArg - 11 comes out as "buffer-mode -11".
  if (b->arg) s += " " + std::to_string(static_cast<int32_t>(b->arg - kBindingHasArg));
  return s;
}

// BFND_CREATE makes the buffer if it does not exist, so the result can be dereferenced. A buffer
// made this way has none of the local bindings set on the first one.
void switchWindowBufferForTest(Editor& ed, const char* name) {
  switchWindowBuffer(ed, *ed.curWindow(), *findBuffer(ed, name, BFND_CREATE));
}

std::string bufferText(Buffer* bp) {
  // The lines form a ring closed by head, which holds no text and ends the walk. Lines are stored
  // without their newline, so one is added after each.
  std::string s;
  for (Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) s += std::string(lp->text(), lp->length) + "\n";
  return s;
}

std::string lineStarting(Buffer* bp, std::string_view start) {
  for (Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) {
    std::string l(lp->text(), lp->length);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The first matching line wins, and no match gives an empty string.
    if (l.rfind(start, 0) == 0) return l;
  }
  return {};
}

TEST(Bindings, DefaultTableIsSortedAndComplete) {
  EditorDriver d;
  const auto& g = d.ed().bindings.global;
  if (!kReducedBuild) {
    EXPECT_EQ(g.size(), 183u);
  }
  // Strictly less, so a key that appears twice fails as well as one out of order.
  for (size_t i = 1; i < g.size(); ++i) EXPECT_LT(g[i - 1].key.v, g[i].key.v);
  const struct {
    const char* keys;
    const char* bound;
  } cases[] = {
      {"C-x 8", "find-file 5"},   {"C-x C-f", "find-file"},  {"esc ~", "buffer-mode -11"},
      {"C-k", "kill-line 1"},     {"C-h", "prefix 3"},       {"redraw", "screen-update"},
      {"C-up", "backward-line 5"}, {"insert", "buffer-mode 149"}, {"C-x `", "get-next-line"},
      {"C-x C-j", "-"},           {"A-f", "-"},              {"x-command", "execute-named-command"},
  };
  for (const auto& c : cases) {
    // A reduced build has fewer default bindings, so there only the keys expected to be unbound
    // are checked.
    if (kReducedBuild && std::string(c.bound) != "-") continue;
    EXPECT_EQ(boundTo(d.ed(), c.keys), c.bound) << c.keys;
  }
  // Slot numbers are the arguments of the prefix command: C-h is bound to "prefix 3" above and
  // sits in slot 3.
  EXPECT_EQ(d.ed().prefixes.prefix[1], key::kEsc);
  EXPECT_EQ(d.ed().prefixes.prefix[2], key::kCtrlX);
  EXPECT_EQ(d.ed().prefixes.prefix[3], key::kCtrlH);
}

TEST(Bindings, LookupOrder) {
  const struct {
    // The name also selects the setup further down, so renaming a case without changing the
    // matching comparison silently drops its setup.
    const char* name;
    const char* keys;
    const char* bound;
  } cases[] = {
      {"local wins in its buffer", "C-a", "forward-word"},
      {"global elsewhere", "C-a", "beginning-of-line"},
      {"message line while it reads", "C-a", "end-of-line"},
      {"alt as esc with $system 0x4000", "A-f", "forward-word"},
      {"no alt as esc without it", "A-f", "-"},
      {"keyboard translation", "\xE9", "beginning-of-line"},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    Editor& ed = d.ed();
    Buffer* bp = ed.curBuffer();
    // Key 0x01 is C-a. With the bindings below, it has a different command in the local, message
    // line and global tables, so the command found tells which table answered.
    bindLocal(bp->localBindings, bp->localBindingCount, KeyCode(0x01), ed.commands.find("backward-word"));
    // The newest local binding of a key wins.
    bindLocal(bp->localBindings, bp->localBindingCount, KeyCode(0x01), ed.commands.find("forward-word"));
    bindLocal(ed.bindings.messageLine, KeyCode(0x01), ed.commands.find("end-of-line"));
    std::string n = c.name;
    if (n == "global elsewhere") switchWindowBufferForTest(ed, "other");
    if (n == "message line while it reads") ed.input.messageLineReading = true;
    if (n == "alt as esc with $system 0x4000") ed.settings.system |= 0x4000;
    if (n == "keyboard translation") {
      ed.search.tables.keyTranslation.assign(256, 0);
      ed.search.tables.keyTranslation[0xe9] = 0x01;
      // Without this switch the local binding of C-a would answer for the translated key, and the
      // global one would not be reached.
      switchWindowBufferForTest(ed, "other");
    }
    // A byte above 0x7F has no key string that reads back; it is typed as itself.
    std::string bound = boundTo(ed, c.keys);
    if (n == "keyboard translation") {
      const KeyBinding* b = lookupBinding(ed, KeyCode(0xe9));
      bound = b ? ed.commands.byId(b->command)->name : "-";
    }
    EXPECT_EQ(bound, c.bound) << c.name;
  }
}

TEST(Bindings, RebindingReplacesInPlace) {
  EditorDriver d;
  Editor& ed = d.ed();
  size_t count = ed.bindings.global.size();
  ASSERT_TRUE(bindGlobal(ed, keyOf(ed, "C-x 8"), ed.commands.find("about"), kBindingHasArg + 2));
  EXPECT_EQ(ed.bindings.global.size(), count);
  EXPECT_EQ(boundTo(ed, "C-x 8"), "about 2");
  // A free local slot is taken again before the table grows.
  Buffer* bp = findBuffer(ed, "b", BFND_CREATE);
  bindLocal(bp->localBindings, bp->localBindingCount, KeyCode('a'), 1);
  bindLocal(bp->localBindings, bp->localBindingCount, KeyCode('b'), 1);
  // Key 0 marks the slot as free while the count stays 2. The next new key then goes into index 0
  // and "b" keeps index 1.
  bp->localBindings[0].key = KeyCode(0);
  bindLocal(bp->localBindings, bp->localBindingCount, KeyCode('c'), 1);
  EXPECT_EQ(bp->localBindingCount, 2);
  EXPECT_EQ(bp->localBindings[0].key.v, 'c');
}

TEST(Bindings, GlobalTableHolds383) {
  EditorDriver d;
  Editor& ed = d.ed();
  int id = ed.commands.find("about");
  // Going from 183 default keys to 383 takes 200 new ones, 0x6000 to 0x60c7. The assertion also
  // ends the loop if a key is refused early, since the size would then stop growing.
  for (uint16_t v = 0x6000; ed.bindings.global.size() < static_cast<size_t>(kGlobalBindingMax); ++v)
    ASSERT_TRUE(bindGlobal(ed, KeyCode(v), id));
  EXPECT_FALSE(bindGlobal(ed, KeyCode(0x7000), id));
  EXPECT_TRUE(bindGlobal(ed, KeyCode(0x6000), id));  // a rebind still works when full
}

TEST(BindingCommands, BindAndUnbind) {
  const struct {
    const char* keys;
    // Where the command is refused, this is a key that must have kept its old state.
    const char* check;  // key string looked up afterwards
    const char* bound;
    const char* message;
  } cases[] = {
      {"esc k \"forward-word\" return A-f", "A-f", "forward-word", "global bind [forward-word] to: A-f"},
      {"C-u 3 esc k \"about\" return C-x C-j", "C-x C-j", "about 3", "global bind [about] to: C-x C-j"},
      {"esc k \"no-such\" return", "C-x C-j", "-", "[No such command \"no-such\"]"},
      {"C-u 1 6 esc k \"prefix\" return", "C-x C-f", "find-file", "[Prefix number is out of range]"},
      {"C-u 4 esc k \"prefix\" return C-c", "C-x C-f", "find-file", "global bind [prefix] to: C-c"},
      {"esc C-k C-x C-f", "C-x C-f", "-", "Global unbind: C-x C-f"},
      {"esc C-k C-x C-j", "C-x C-f", "find-file", "[Global Key \"C-x C-j\" not bound]"},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    // The scripts for an unknown command and for prefix number 16 stop after return, because the
    // command gives up before it asks for a key.
    d.press(c.keys);
    EXPECT_EQ(boundTo(d.ed(), c.check), c.bound) << c.keys;
    EXPECT_EQ(d.message(), c.message) << c.keys;
  }
}

TEST(BindingCommands, NewPrefixKeyPrefixesTheNextKey) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("C-u 4 esc k \"prefix\" return C-c");
  EXPECT_EQ(d.ed().prefixes.prefix[4].v, 0x03);
  // Prefix number 4 appears as 0x4000 above the code of the key that follows it.
  EXPECT_EQ(keyOf(d.ed(), "C-c x").v, 0x4000 | 'x');
  d.press("esc k \"about\" return C-c x");
  EXPECT_EQ(boundTo(d.ed(), "C-c x"), "about");
}

TEST(BindingCommands, UnbindingAPrefixWithZeroRemovesItsKeys) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // With argument 0 the command takes C-x alone as the key to unbind instead of waiting for a
  // second one. Keys under the other prefixes stay, as the check of "esc x" shows.
  d.press("esc 0 esc C-k C-x");
  EXPECT_FALSE(d.ed().prefixes.prefix[2].valid());
  for (const KeyBinding& b : d.ed().bindings.global) EXPECT_NE(b.key.prefix(), 2) << std::hex << b.key.v;
  EXPECT_EQ(boundTo(d.ed(), "esc x"), "execute-named-command");
}

TEST(BindingCommands, UnbindAllWithANegativeArgument) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Buffer* bp = d.ed().curBuffer();
  bindLocal(bp->localBindings, bp->localBindingCount, KeyCode('q'), 1);
  // A negative argument asks first: "n" leaves the tables alone, "y" clears global and local
  // bindings together with the abort and prefix keys. No key works after that, so this has to come
  // last.
  d.press("C-u - esc C-k n");
  EXPECT_FALSE(d.ed().bindings.global.empty());
  d.press("C-u - esc C-k y");
  EXPECT_TRUE(d.ed().bindings.global.empty());
  EXPECT_EQ(bp->localBindingCount, 0);
  EXPECT_FALSE(d.ed().prefixes.abort.valid());
  EXPECT_FALSE(d.ed().prefixes.prefix[1].valid());
}

TEST(BindingCommands, SpecialCommandsCannotBeBoundLocally) {
  if (kReducedBuild) GTEST_SKIP() << "no buffer-bind-key";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // The answers are queued before the command runs, because executeCommand reads them while it is
  // running. No key is queued here, as the refusal comes before the key is asked for.
  d.keys("\"abort-command\" return");
  executeCommand(d.ed(), d.ed().commands.find("buffer-bind-key"), 0, 1);
  EXPECT_EQ(d.message(), "Can not locally bind [abort-command]");
  d.keys("\"about\" return x");
  executeCommand(d.ed(), d.ed().commands.find("buffer-bind-key"), 0, 1);
  EXPECT_EQ(boundTo(d.ed(), "x"), "about");
}

TEST(BindingCommands, BindingTheAbortKeyMovesIt) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("esc k \"abort-command\" return C-q");
  // There is one abort key at a time: it becomes 0x11, which is C-q, and C-g loses its binding.
  EXPECT_EQ(d.ed().prefixes.abort.v, 0x11);
  EXPECT_EQ(boundTo(d.ed(), "C-g"), "-");
  EXPECT_EQ(boundTo(d.ed(), "C-q"), "abort-command");
}

TEST(BindingCommands, DescribeKey) {
  const struct {
    const char* keys;
    const char* message;
  } cases[] = {
      {"C-x ? C-x 8", "Show binding: \"C-x 8\" 5 find-file"},
      {"C-x ? C-x C-j", "Show binding: \"C-x C-j\" Not Bound"},
      {"C-x ? C-a", "Show binding: \"C-a\" beginning-of-line"},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    d.press(c.keys);
    EXPECT_EQ(d.message(), c.message) << c.keys;
  }
}

TEST(BindingCommands, DescribeBindingsListsEveryTable) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Buffer* bp = d.ed().curBuffer();
  bindLocal(bp->localBindings, bp->localBindingCount, KeyCode('q'), d.ed().commands.find("about"));
  d.press("C-h b");
  Buffer* list = findBuffer(d.ed(), "*bindings*", 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->name, "*bindings*");
  EXPECT_TRUE(list->hasMode(Mode::View));
  EXPECT_FALSE(list->hasMode(Mode::Edit));
  std::string text = bufferText(list);
  EXPECT_EQ(text.rfind("Buffer bindings:\n    \"q\" ", 0), 0u) << text.substr(0, 200);
  // The message line table has no bindings here, yet its heading is still listed, followed
  // directly by the blank line.
  EXPECT_NE(text.find("\nMl bindings:\n\nGlobal bindings:\n"), std::string::npos);
  // The dots fill up to a fixed column, so a longer key string gets fewer of them. The buffer's
  // section comes first, so this finds the local binding.
  EXPECT_EQ(lineStarting(list, "    \"q\" "), "    \"q\" ........................... about");
  if (!kReducedBuild) {
    EXPECT_EQ(lineStarting(list, "    \"C-x 8\""), "    \"C-x 8\" ....................... 5 find-file");
  }
  EXPECT_EQ(d.message(), "");
}

TEST(BindingCommands, ListCommandsAndApropos) {
  if (kReducedBuild) GTEST_SKIP() << "no list-commands";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("C-h c");
  Buffer* list = findBuffer(d.ed(), "*commands*", 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->name, "*commands*");
  std::string text = bufferText(list);
  // Further keys of a command go on lines of their own, in the order of their codes: C-f is 0x06,
  // "8" is 0x38 and "9" is 0x39.
  EXPECT_NE(text.find("    find-file ..................... \"C-x C-f\"\n"
                      "                                    \"C-x 8\"\n"
                      "                                    \"C-x 9\"\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n    about\n"), std::string::npos);
  d.press("C-h a \"unbind\" return");
  // The listing reuses the same buffer and replaces its text, so the pointer from before still
  // serves. Commands without a key are listed by name alone, with no dots.
  EXPECT_EQ(bufferText(list),
            "    buffer-unbind-key\n"
            "    global-unbind-key ............. \"esc C-k\"\n"
            "    ml-unbind-key\n"
            "    osd-unbind-key\n");
  // The text is taken as a pattern: "l" matches the end of "kill" and "k" the end of "yank".
  d.press("C-h a \"[lk]-rect\" return");
  EXPECT_EQ(bufferText(list), "    kill-rectangle ................ \"esc C-w\"\n"
                              "    yank-rectangle ................ \"esc C-y\"\n");
}

}  // namespace
}  // namespace jo::test
