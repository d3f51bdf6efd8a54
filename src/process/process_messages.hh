// What the process commands say.
#pragma once

namespace jo::msg {

// Formats for mlWrite, shared so that commands word the same outcome alike. Each %s takes a C
// string, in order: for kCannotRun the command, then the reason; for kChildEndedSaying
// describeEnd's text, then the child's words.
inline constexpr const char* kNoSuchBuffer = "[%s: no such buffer]";
inline constexpr const char* kCannotWriteFilter = "[Cannot write filter file]";
inline constexpr const char* kExecutionFailed = "[Execution failed]";
inline constexpr const char* kExecutionFailedWhy = "[Execution failed: %s]";
inline constexpr const char* kCannotRun = "[Cannot run %s: %s]";
inline constexpr const char* kChildEnded = "[%s]";
inline constexpr const char* kChildEndedSaying = "[%s: %s]";
inline constexpr const char* kAborted = "[Aborted]";
inline constexpr const char* kNoTempFile = "[Cannot make temporary file: %s]";

}  // namespace jo::msg
