// The end of a job that went to a spool file: the file is kept and named,
// or given to the driver's print command and removed once that succeeded.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct PrintJob;
class SpoolOutput;

// The command line with "%f" replaced by the quoted spool file name.
std::string printCommandLine(std::string_view tmpl, std::string_view spoolName);
int finishSpool(Editor& ed, PrintJob& job, SpoolOutput& spool);

}  // namespace jo
