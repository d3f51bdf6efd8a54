// Composing print output: a source line into print lines of the column
// width, and the records of the start, of a page and of the end.
#pragma once

namespace jo {

struct Line;
struct PrintJob;

// The source line's pieces are appended to the waiting print lines.
void composeLine(PrintJob& job, const Line* lp);

enum class PageKind { Start, Page, End };
// Composes and delivers the records of kind.
void composePage(PrintJob& job, PageKind kind);

}  // namespace jo
