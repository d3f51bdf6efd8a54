// Splitting a command line into program and argument words.
#include "command_words.hh"

#include <utility>

namespace jo::thunk16 {
namespace {

// Splits a command line in one pass from left to right, gathering characters into the current word
// and storing it when a blank or the end of the line is reached. Quotes and backslashes add to the
// current word and do not end it, so a'b c'd gives the single word "ab cd".
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<std::vector<std::string>> splitCommandWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // A word exists once any part of it is seen, so "" yields an empty word.
    bool inWord = false;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (isBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word begins.
                word.clear();
                inWord = false;
            }
            ++i;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            word.append(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return std::nullopt;
                char d = line[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                // Inside double quotes, a backslash before any other character is kept along with
                // that character.
                if (d == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word.push_back(line[i + 1]);
                    i += 2;
                    continue;
                }
                word.push_back(d);
                ++i;
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            // A backslash that ends the line has nothing to take and is added as itself by the
            // last branch.
            word.push_back(line[i + 1]);
            i += 2;
        } else {
            word.push_back(c);
            ++i;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace jo::thunk16
