// Fitting the page into the paper: either size is worked out from the
// other when it is left 0, and a page that does not fit is refused.
#pragma once

namespace jo {

struct Editor;
struct PrintSettings;

// 1, or the abort result after "Invalid paper size ...".
int checkPaper(Editor& ed, PrintSettings& s);

}  // namespace jo
