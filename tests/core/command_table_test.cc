// The command table: identifiers, the name list, hash lookup and macros.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "core/command_table.hh"

namespace jo {
namespace {

TEST(CommandTable, IdentifiersFollowNameOrder) {
  CommandTable t;
  EXPECT_EQ(t.count(), kReducedBuild ? 107 : 202);
  EXPECT_EQ(t.byId(0)->name, "abort-command");
  EXPECT_EQ(t.byId(t.count() - 1)->name, kReducedBuild ? "yank" : "yank-rectangle");
  if (!kReducedBuild) {
    EXPECT_EQ(t.find("yank-rectangle"), 201);
  }
  int n = 0;
  for (CommandEntry* e = t.first(); e; e = e->next, ++n) {
    EXPECT_EQ(t.find(e->name), e->id);
    if (e->next) {
      EXPECT_LT(e->name, e->next->name);
    }
  }
  EXPECT_EQ(n, t.count());
}

TEST(CommandTable, ReducedBuildLeavesOutFullOnlyCommands) {
  CommandTable t;
  for (const char* name : {"osd", "spell", "shell-command", "create-frame", "set-registry"})
    EXPECT_EQ(t.find(name) >= 0, !kReducedBuild) << name;
  for (const char* name : {"undo", "isearch-forward", "add-color", "yank", "find-file"}) EXPECT_GE(t.find(name), 0) << name;
}

// A CommandId names the same command as its name does, in either build, and
// isBuilt tells the written routines from the placeholder.
TEST(CommandTable, CommandIdsNameTheirCommands) {
  CommandTable t;
  const struct {
    CommandId id;
    const char* name;
    bool inReduced;
  } cases[] = {
      {CommandId::abortCommand, "abort-command", true},
      {CommandId::wrapWord, "wrap-word", false},
      {CommandId::osd, "osd", false},
      {CommandId::yank, "yank", true},
      {CommandId::exitJotter, "exit-jotter", true},
      {CommandId::saveBuffersExitJotter, "save-buffers-exit-jotter", false},
      {CommandId::voidCommand, "void", true},
      {CommandId::yankRectangle, "yank-rectangle", false},
  };
  for (const auto& c : cases) {
    const bool inBuild = !kReducedBuild || c.inReduced;
    EXPECT_EQ(commandIndex(c.id), t.find(c.name)) << c.name;
    EXPECT_EQ(commandIndex(c.id) >= 0, inBuild) << c.name;
    if (inBuild) {
      EXPECT_EQ(commandIdOf(t.find(c.name)), c.id) << c.name;
    }
  }
  for (CommandEntry* e = t.first(); e; e = e->next)
    EXPECT_EQ(isBuilt(commandIdOf(e->id)), e->function != &notAvailable) << e->name;
  EXPECT_EQ(commandIdOf(-1), CommandId::none);
  EXPECT_EQ(commandIdOf(t.count()), CommandId::none);
  EXPECT_FALSE(isBuilt(CommandId::none));
}

TEST(CommandTable, LookupIsExactAndCaseSensitive) {
  CommandTable t;
  EXPECT_EQ(t.find("Yank"), -1);
  EXPECT_EQ(t.find("yan"), -1);
  EXPECT_EQ(t.find(""), -1);
}

TEST(CommandTable, HashIsTheElfHashModulo511) {
  // h = h*16 + c folded by the top nibble; "a" is 97.
  EXPECT_EQ(CommandTable::hash("a"), 97u % 511);
  EXPECT_EQ(CommandTable::hash("ab"), (97u * 16 + 98) % 511);
  // Long names fold the top nibble back in and stay inside the table.
  EXPECT_LT(CommandTable::hash("a-very-long-command-name-that-overflows"), 511u);
}

TEST(CommandTable, MacrosTakeTheNextIdentifiersAndKeepThemOnRedefinition) {
  CommandTable t;
  int base = t.count();
  CommandEntry* m1 = t.addMacro("zz-last");
  CommandEntry* m2 = t.addMacro("aa-first");
  ASSERT_TRUE(m1 && m2);
  EXPECT_EQ(m1->id, base);
  EXPECT_EQ(m2->id, base + 1);
  EXPECT_EQ(t.addMacro("zz-last"), m1);
  EXPECT_EQ(t.addMacro("yank"), nullptr);  // a built-in cannot become a macro
  EXPECT_EQ(t.first(), m2);                // linked in name order
  EXPECT_EQ(t.find("aa-first"), base + 1);
  // Growth past the first 224 slots keeps every identifier.
  for (int i = 0; i < 100; ++i) t.addMacro("m" + std::to_string(i));
  EXPECT_EQ(t.byId(base)->name, "zz-last");
  EXPECT_EQ(t.find("m99"), base + 101);
}

}  // namespace
}  // namespace jo
