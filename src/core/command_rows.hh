// Every built-in command as one row: name, routine, feature option, flags byte
// (the command_flags.hh bits), and whether its routine exists yet (Later rows
// run the shared placeholder). Rows stay in byte order of names: the row index
// is the command identifier in the full build, and the routine also names the
// row's CommandId. One row per line.
#pragma once

// Holds the command table as a macro that applies a caller's macro X to each row, so enumerators
// and facts come from one list. command_id.hh expands it once for CommandId and once for kFacts,
// which keeps the two in step when a row is added. The option is written bare because the
// expansion puts Opt:: before it, and Built or Later resolves where X is expanded. A row whose
// option is off gets identifier -1 and later ones move down: without rows 2 and 3, row 4 becomes 2
// if included. Rows are joined by backslashes, so a // comment would swallow those after it.
#define JO_COMMAND_ROWS(X) \
  X("abort-command", abortCommand, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("about", about, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("add-color", addColor, Col, kNone, Built) \
  X("add-color-scheme", addColorScheme, Col, kEndsRegion | kEndsLooseRegion, Built) \
  X("add-dictionary", addDictionary, Spe, kNone, Built) \
  X("add-file-hook", addFileHook, Fho, kNone, Built) \
  X("add-next-line", addNextLine, Nex, kNone, Built) \
  X("add-spell-rule", addSpellRule, Spe, kNone, Built) \
  X("append-buffer", appendBuffer, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("backward-char", backwardChar, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("backward-delete-char", backwardDeleteChar, None, kChangesText, Built) \
  X("backward-delete-tab", backwardDeleteTab, Ext, kChangesText, Built) \
  X("backward-kill-word", backwardKillWord, None, kChangesText, Built) \
  X("backward-line", backwardLine, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("backward-paragraph", backwardParagraph, Ext, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("backward-word", backwardWord, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("beginning-of-buffer", beginningOfBuffer, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("beginning-of-line", beginningOfLine, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("buffer-abbrev-file", bufferAbbrevFile, Abb, kNone, Built) \
  X("buffer-bind-key", bufferBindKey, Lbi, kNone, Built) \
  X("buffer-info", bufferInfo, None, kNone, Built) \
  X("buffer-mode", bufferMode, None, kNone, Built) \
  X("buffer-unbind-key", bufferUnbindKey, Lbi, kNone, Built) \
  X("capitalize-word", capitalizeWord, None, kChangesText, Built) \
  X("change-buffer-name", changeBufferName, Ext, kNone, Built) \
  X("change-file-name", changeFileName, Ext, kNone, Built) \
  X("change-font", changeFont, None, kNone, Built) \
  X("change-frame-depth", changeFrameDepth, None, kNone, Built) \
  X("change-frame-width", changeFrameWidth, None, kNone, Built) \
  X("change-window-depth", changeWindowDepth, None, kNone, Built) \
  X("change-window-width", changeWindowWidth, Hsp, kNone, Built) \
  X("command-apropos", commandApropos, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("command-wait", commandWait, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("compare-windows", compareWindows, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("copy-region", copyRegion, None, kSetsRegion | kMovesDot | kMovesMark | kInsertsRegion, Built) \
  X("count-words", countWords, Wor, kEndsRegion | kEndsLooseRegion, Built) \
  X("create-callback", createCallback, Cal, kNone, Built) \
  X("create-frame", createFrame, Fra, kNone, Built) \
  X("define-help", defineHelp, Ext, kNone, Built) \
  X("define-macro", defineMacro, None, kNone, Built) \
  X("define-macro-file", defineMacroFile, Ext, kNone, Built) \
  X("delete-blank-lines", deleteBlankLines, Ext, kChangesText, Built) \
  X("delete-buffer", deleteBuffer, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("delete-dictionary", deleteDictionary, Spe, kNone, Built) \
  X("delete-frame", deleteFrame, Fra, kNone, Built) \
  X("delete-other-windows", deleteOtherWindows, None, kNone, Built) \
  X("delete-registry", deleteRegistry, Reg, kEndsRegion | kEndsLooseRegion, Built) \
  X("delete-some-buffers", deleteSomeBuffers, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("delete-window", deleteWindow, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("describe-bindings", describeBindings, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("describe-key", describeKey, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("describe-variable", describeVariable, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("directory-tree", directoryTree, Dir, kEndsRegion | kEndsLooseRegion, Built) \
  X("end-kbd-macro", endKbdMacro, None, kTransparent, Built) \
  X("end-of-buffer", endOfBuffer, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("end-of-line", endOfLine, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("exchange-point-and-mark", exchangePointAndMark, None, kMovesDot | kMovesMark, Built) \
  X("execute-buffer", executeBuffer, None, kNone, Built) \
  X("execute-file", executeFile, None, kNone, Built) \
  X("execute-kbd-macro", executeKbdMacro, None, kTransparent, Built) \
  X("execute-line", executeLine, None, kNone, Built) \
  X("execute-named-command", executeNamedCommand, None, kNone, Built) \
  X("execute-string", executeString, None, kNone, Built) \
  X("exit-jotter", exitJotter, None, kNone, Built) \
  X("expand-abbrev", expandAbbrev, Abb, kChangesText, Built) \
  X("file-op", fileOp, Ext, kChangesText, Built) \
  X("fill-paragraph", fillParagraph, Wor, kChangesText, Built) \
  X("filter-buffer", filterBuffer, Spa, kChangesText, Built) \
  X("find-buffer", findBuffer, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("find-file", findFile, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("find-registry", findRegistry, Reg, kEndsRegion | kEndsLooseRegion, Built) \
  X("find-tag", findTag, Tag, kEndsRegion | kEndsLooseRegion, Built) \
  X("forward-char", forwardChar, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("forward-delete-char", forwardDeleteChar, None, kChangesText, Built) \
  X("forward-kill-word", forwardKillWord, None, kChangesText, Built) \
  X("forward-line", forwardLine, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("forward-paragraph", forwardParagraph, Ext, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("forward-word", forwardWord, None, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("get-next-line", getNextLine, Nex, kEndsRegion | kEndsLooseRegion, Built) \
  X("global-abbrev-file", globalAbbrevFile, Abb, kNone, Built) \
  X("global-bind-key", globalBindKey, None, kNone, Built) \
  X("global-mode", globalMode, None, kNone, Built) \
  X("global-unbind-key", globalUnbindKey, None, kNone, Built) \
  X("goto-alpha-mark", gotoAlphaMark, None, kMovesDot | kEndsLooseRegion, Built) \
  X("goto-line", gotoLine, None, kMovesDot | kEndsLooseRegion, Built) \
  X("goto-matching-fence", gotoMatchingFence, Fen, kMovesDot | kEndsLooseRegion, Built) \
  X("goto-position", gotoPosition, Pos, kMovesDot | kEndsLooseRegion, Built) \
  X("help", help, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("help-command", helpCommand, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("help-item", helpItem, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("help-variable", helpVariable, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("hilight", hilight, Hil, kNone, Built) \
  X("hunt-backward", huntBackward, None, kNone, Built) \
  X("hunt-forward", huntForward, None, kNone, Built) \
  X("indent", indent, Hil, kNone, Built) \
  X("insert-file", insertFile, None, kSetsRegion | kMovesDot | kMovesMark | kInsertsRegion, Built) \
  X("insert-file-name", insertFileName, None, kChangesText, Built) \
  X("insert-macro", insertMacro, Ext, kChangesText, Built) \
  X("insert-newline", insertNewline, None, kChangesText, Built) \
  X("insert-space", insertSpace, None, kChangesText, Built) \
  X("insert-string", insertString, None, kChangesText, Built) \
  X("insert-tab", insertTab, None, kChangesText, Built) \
  X("ipipe-kill", ipipeKill, Spa, kEndsRegion | kEndsLooseRegion, Built) \
  X("ipipe-shell-command", ipipeShellCommand, Spa, kEndsRegion | kEndsLooseRegion, Built) \
  X("ipipe-write", ipipeWrite, Spa, kEndsRegion | kEndsLooseRegion, Built) \
  X("isearch-backward", isearchBackward, Ise, kNone, Built) \
  X("isearch-forward", isearchForward, Ise, kNone, Built) \
  X("kbd-macro-query", kbdMacroQuery, Ext, kNone, Built) \
  X("kill-line", killLine, None, kChangesText, Built) \
  X("kill-paragraph", killParagraph, Wor, kChangesText, Built) \
  X("kill-rectangle", killRectangle, Ext, kChangesText, Built) \
  X("kill-region", killRegion, None, kChangesText, Built) \
  X("list-buffers", listBuffers, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("list-commands", listCommands, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("list-registry", listRegistry, Reg, kEndsRegion | kEndsLooseRegion, Built) \
  X("list-variables", listVariables, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("lower-case-region", lowerCaseRegion, None, kChangesText, Built) \
  X("lower-case-word", lowerCaseWord, None, kChangesText, Built) \
  X("mark-registry", markRegistry, Reg, kEndsRegion | kEndsLooseRegion, Built) \
  X("ml-bind-key", mlBindKey, Ext, kNone, Built) \
  X("ml-unbind-key", mlUnbindKey, Ext, kNone, Built) \
  X("ml-write", mlWrite, None, kNone, Built) \
  X("name-kbd-macro", nameKbdMacro, Ext, kNone, Built) \
  X("named-buffer-mode", namedBufferMode, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("narrow-buffer", narrowBuffer, Nar, kChangesText, Built) \
  X("newline", newline, None, kChangesText, Built) \
  X("next-buffer", nextBuffer, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("next-frame", nextFrame, Fra, kNone, Built) \
  X("next-window", nextWindow, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("next-window-find-buffer", nextWindowFindBuffer, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("next-window-find-file", nextWindowFindFile, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("osd", osd, Osd, kNone, Built) \
  X("osd-bind-key", osdBindKey, Osd, kNone, Built) \
  X("osd-unbind-key", osdUnbindKey, Osd, kNone, Built) \
  X("pipe-shell-command", pipeShellCommand, Spa, kEndsRegion | kEndsLooseRegion, Built) \
  X("popup-window", popupWindow, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("prefix", prefix, None, kNone, Built) \
  X("previous-window", previousWindow, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("print-buffer", printBuffer, Pri, kEndsRegion | kEndsLooseRegion, Built) \
  X("print-color", printColor, Pri, kEndsRegion | kEndsLooseRegion, Built) \
  X("print-region", printRegion, Pri, kEndsRegion | kEndsLooseRegion, Built) \
  X("print-scheme", printScheme, Pri, kEndsRegion | kEndsLooseRegion, Built) \
  X("query-replace-string", queryReplaceString, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("quick-exit", quickExit, None, kNone, Built) \
  X("quote-char", quoteChar, None, kChangesText, Built) \
  X("rcs-file", rcsFile, Rcs, kEndsRegion | kEndsLooseRegion, Built) \
  X("read-file", readFile, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("read-registry", readRegistry, Reg, kEndsRegion | kEndsLooseRegion, Built) \
  X("recenter", recenter, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("replace-string", replaceString, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("resize-all-windows", resizeAllWindows, None, kNone, Built) \
  X("reyank", reyank, None, kSetsRegion | kMovesDot | kMovesMark | kInsertsRegion, Built) \
  X("save-buffer", saveBuffer, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("save-buffers-exit-jotter", saveBuffersExitJotter, Ext, kNone, Built) \
  X("save-dictionary", saveDictionary, Spe, kEndsRegion | kEndsLooseRegion, Built) \
  X("save-registry", saveRegistry, Reg, kEndsRegion | kEndsLooseRegion, Built) \
  X("save-some-buffers", saveSomeBuffers, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("screen-poke", screenPoke, Scr, kNone, Built) \
  X("screen-update", screenUpdate, None, kNone, Built) \
  X("scroll-down", scrollDown, None, kMovesDot | kEndsLooseRegion, Built) \
  X("scroll-left", scrollLeft, None, kMovesDot | kEndsLooseRegion, Built) \
  X("scroll-next-window-down", scrollNextWindowDown, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("scroll-next-window-up", scrollNextWindowUp, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("scroll-right", scrollRight, None, kMovesDot | kEndsLooseRegion, Built) \
  X("scroll-up", scrollUp, None, kMovesDot | kEndsLooseRegion, Built) \
  X("search-backward", searchBackward, None, kNone, Built) \
  X("search-buffer", searchBuffer, None, kNone, Built) \
  X("search-forward", searchForward, None, kNone, Built) \
  X("set-alpha-mark", setAlphaMark, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("set-char-mask", setCharMask, Ext, kNone, Built) \
  X("set-cursor-to-mouse", setCursorToMouse, Mou, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("set-encryption-key", setEncryptionKey, Cry, kEndsRegion | kEndsLooseRegion, Built) \
  X("set-mark", setMark, None, kSetsRegion | kMovesDot | kMovesMark, Built) \
  X("set-position", setPosition, Pos, kEndsRegion | kEndsLooseRegion, Built) \
  X("set-registry", setRegistry, Reg, kEndsRegion | kEndsLooseRegion, Built) \
  X("set-scroll-with-mouse", setScrollWithMouse, Mou, kMovesDot | kEndsLooseRegion | kAlways, Built) \
  X("set-variable", setVariable, None, kNone, Built) \
  X("shell", shell, Spa, kEndsRegion | kEndsLooseRegion, Built) \
  X("shell-command", shellCommand, Spa, kNone, Built) \
  X("show-cursor", showCursor, Ext, kEndsRegion | kEndsLooseRegion, Built) \
  X("show-region", showRegion, Ext, kNone, Built) \
  X("sort-lines", sortLines, None, kChangesText, Built) \
  X("spell", spell, Spe, kEndsRegion | kEndsLooseRegion, Built) \
  X("split-window-horizontally", splitWindowHorizontally, Hsp, kEndsRegion | kEndsLooseRegion, Built) \
  X("split-window-vertically", splitWindowVertically, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("start-kbd-macro", startKbdMacro, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("suspend-jotter", suspendJotter, Ext, kNone, Built) \
  X("tab", tab, None, kChangesText, Built) \
  X("translate-key", translateKey, None, kNone, Built) \
  X("transpose-chars", transposeChars, None, kChangesText, Built) \
  X("transpose-lines", transposeLines, None, kChangesText, Built) \
  X("undo", undo, Und, kChangesText, Built) \
  X("universal-argument", universalArgument, None, kNone, Built) \
  X("unset-variable", unsetVariable, Ext, kNone, Built) \
  X("upper-case-region", upperCaseRegion, None, kChangesText, Built) \
  X("upper-case-word", upperCaseWord, None, kChangesText, Built) \
  X("view-file", viewFile, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("void", voidCommand, None, kNone, Built) \
  X("wrap-word", wrapWord, Wor, kChangesText, Built) \
  X("write-buffer", writeBuffer, None, kEndsRegion | kEndsLooseRegion, Built) \
  X("yank", yank, None, kSetsRegion | kMovesDot | kMovesMark | kInsertsRegion, Built) \
  X("yank-rectangle", yankRectangle, Ext, kChangesText, Built) \
  /* end */
