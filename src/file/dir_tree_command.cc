// directory-tree: reads, opens and closes nodes of the tree and shows it.
#include "core/commands.hh"
#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/message_writer.hh"
#include "core/screen_service.hh"
#include "display/windows.hh"
#include "file/dir_tree.hh"
#include "file/file_names.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Carries out one request on the directory tree, given as a sum of these bits. The node comes from
// a typed name or from the cursor's line in the listing; it is then read, opened or closed as
// asked, and the whole outline is drawn again, shown and the cursor placed.
constexpr int DT_PROMPT = 0x01, DT_NAME = 0x02, DT_READ = 0x04, DT_OPEN = 0x08, DT_CLOSE = 0x10, DT_TOGGLE = 0x20,
              DT_REREAD = 0x40, DT_SUBTREE = 0x80;

}  // namespace

namespace cmd {

int directoryTree(Editor& ed, int f, int n) {
  if (!f) n = DT_PROMPT | DT_NAME | DT_READ | DT_OPEN;
  DirNode* node = nullptr;
  if (n & DT_PROMPT) {
    std::string name;
    int r = promptFileName(ed, "List Directory ", name);
    if (r <= 0) return r;
    if (name.back() != '/') name += '/';
    node = findDirNode(ed, name, false);
    if (!node) return mlWrite(ed, ML_ERROR | ML_PAUSE, "[%s not a directory]", name.c_str());
  } else {
    if (ed.curBuffer()->name != "*directory*") return mlWrite(ed, ML_ERROR, "[buffer is not *directory*]");
    node = dirNodeAtLine(ed, ed.curWindow()->dotLineNo + 1);  // lines count from 1 there
    if (!node) return 0;
  }
  bool sub = (n & DT_SUBTREE) != 0;
  // A closed or unread node is opened, and read if need be; any other is closed.
  if (n & DT_TOGGLE) n |= (node->flags & (DN_CLOSED | DN_UNREAD)) ? DT_READ | DT_OPEN : DT_CLOSE;
  // Nothing is read unless the node is also to be opened. DT_READ alone passes over a node already
  // read, while DT_REREAD reads it again.
  if ((n & DT_OPEN) && ((n & DT_REREAD) || ((n & DT_READ) && (node->flags & DN_UNREAD))))
    if (!readDirNode(ed, *node, sub)) return mlWrite(ed, ML_ERROR, "[Aborted]");
  // This has to follow the reading, which leaves nodes closed.
  if (n & (DT_OPEN | DT_CLOSE)) openDirNode(*node, (n & DT_OPEN) != 0, sub);
  Buffer* bp = findBuffer(ed, "*directory*", BFND_CREATE);
  if (!bp) return 0;
  if (n & DT_NAME) bp->fileName = dirNodePath(*node);
  for (Mode m : {Mode::Autosv, Mode::Undo}) bp->modes.clear(m);
  bp->modes.clear(Mode::View);
  drawDirTree(ed, *bp);
  bp->modes.set(Mode::View);
  if (popup_buffer(ed, *bp, 0) <= 0) return 0;
  for (Window* x = ed.curFrame->windows; x; x = x->next)
    if (x->buffer == bp) make_current(ed, *x);
  Window* w = ed.curWindow();
  const DirTree& t = dirTree(ed);
  for (size_t i = 0; i < t.shown.size(); ++i)
    if (dirNodePath(*t.shown[i]) == (bp->hasFile() ? bp->fileName : dirNodePath(*node)))
      gotoLineNumber(*w, static_cast<int32_t>(i));
  return 1;
}

}  // namespace cmd
}  // namespace jo
