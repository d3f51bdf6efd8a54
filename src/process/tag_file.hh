// Tag files: sorted lines of name, file and search text, read with a
// scanf-style template and searched by halving the file.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct TagLine {
  std::string name, file, search;
};

// Reads line by template: conversions %s (a word), %[set] and %[^set], each
// with an optional width; a blank matches any run of blanks; %% and other
// characters match themselves. Anything else (such as %d or %n) is refused.
// False when the template is refused or the line does not fit.
bool readTagLine(std::string_view tmpl, std::string_view line, TagLine& out, bool* badTemplate = nullptr);

// The regular expression a tag's search text stands for: a "/" or "?"
// pattern with its delimiters dropped, its special characters quoted, a
// leading "^" and a final "$" kept as anchors.
std::string tagSearchRegex(std::string_view search, bool* backward);

// The line that starts at offset at, without its line end.
std::string_view tagFileLine(std::string_view text, size_t at);

// The offset of the line holding tag in the sorted text (the first of
// equal lines when first is set), or npos.
size_t findTagLine(std::string_view text, std::string_view tmpl, std::string_view tag, bool first);

}  // namespace jo
