// Paragraph filling as a pure layout, and line alignment.
#include "edit/fill_layout.hh"

#include <cstdlib>

#include "core/dot_motion.hh"

namespace jo {
namespace {

// Packs the words of a paragraph into lines and places those lines between the margins, working on
// strings alone. fillLines takes the words from wordsOf, breaks at the fill column and, if justify
// is set, passes lines on to alignLine, which widens gaps or moves the text according to the mode.
// Positions are display columns rather than bytes, and textColumns is given a starting column
// because a tab's width depends on where it begins.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

int firstNonBlank(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return static_cast<int>(i);
}

struct Word {
  std::string text;
  bool startsLine;  // the first word of a line of the paragraph
};

std::vector<Word> wordsOf(const std::vector<std::string>& lines, size_t fromFirst) {
  std::vector<Word> words;
  for (size_t li = 0; li < lines.size(); ++li) {
    std::string_view s = lines[li];
    size_t i = li == 0 ? fromFirst : 0;
    bool first = true;
    while (i < s.size()) {
      while (i < s.size() && isBlank(s[i])) ++i;
      size_t b = i;
      while (i < s.size() && !isBlank(s[i])) ++i;
      if (i > b) {
        // The paragraph's very first word is not marked, as there is no line end before it to
        // keep.
        words.push_back({std::string(s.substr(b, i - b)), first && li > 0});
        first = false;
      }
    }
  }
  return words;
}

// A word's weight when choosing where justification's spaces go.
int wordScore(std::string_view w, bool firstOfLine, const FillLayout& how) {
  if (w.empty()) return 0;
  auto wc = [&](char c) { return how.wordChar && how.wordChar(static_cast<unsigned char>(c)); };
  // Long words draw the extra spaces, and a non-word character at an edge costs half a letter. If
  // "." is not a word character, "end." scores 80 - 10 = 70.
  int s = 20 * static_cast<int>(w.size());
  if (!firstOfLine && !wc(w.front())) s -= 10;
  if (!wc(w.back())) s -= 10;
  return s;
}

// Spreads `missing` spaces over the gaps of text (from its first word on).
std::string justifyText(const std::string& text, int missing, const FillLayout& how) {
  std::vector<std::string> words;
  std::vector<int> gaps;  // spaces in the gap after each word but the last
  size_t i = 0;
  while (i < text.size()) {
    size_t b = i;
    while (i < text.size() && text[i] != ' ') ++i;
    words.emplace_back(text.substr(b, i - b));
    size_t g = i;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size()) gaps.push_back(static_cast<int>(i - g));
  }
  // A single word has no gap to widen, so the spaces go after it.
  if (gaps.empty()) return text + std::string(static_cast<size_t>(missing), ' ');
  std::vector<int> scores(words.size());
  for (size_t k = 0; k < words.size(); ++k) scores[k] = wordScore(words[k], k == 0, how);
  for (int left = static_cast<int>(gaps.size()); missing > 0 && left > 0; --left) {
    // The share is rounded up so that nothing is left over: 5 spaces over 3 gaps go out as 2, 2
    // and 1.
    int m = (missing + left - 1) / left;
    size_t best = 0;
    long bestScore = 0;
    for (size_t g = 0; g < gaps.size(); ++g) {
      // Each space beyond the first in a gap costs more than ordinary word scores can make up, so
      // gaps already widened are chosen last. On a tie the earlier gap wins.
      long s = long{scores[g]} + scores[g + 1] - 65536L * (gaps[g] - 1);
      if (g == 0 || s > bestScore) {
        best = g;
        bestScore = s;
      }
    }
    gaps[best] += m;
    missing -= m;
  }
  std::string out;
  for (size_t k = 0; k < words.size(); ++k) {
    out += words[k];
    if (k < gaps.size()) out.append(static_cast<size_t>(gaps[k]), ' ');
  }
  return out;
}

}  // namespace

int textColumns(std::string_view text, int col, int tabWidth) {
  int c = col;
  for (char ch : text) c += charWidth(static_cast<unsigned char>(ch), c, tabWidth);
  return c - col;
}

std::string indentTo(int col, int tabWidth, bool spacesOnly) {
  std::string s;
  if (!spacesOnly && tabWidth > 0) s.append(static_cast<size_t>(col / tabWidth), '\t');
  s.append(static_cast<size_t>(spacesOnly || tabWidth <= 0 ? col : col % tabWidth), ' ');
  return s;
}

char detectAlignment(std::string_view line, int w) {
  int i = firstNonBlank(line);
  int len = static_cast<int>(line.size());
  int text = len - i;
  if (len < w) {
    // Adds up how far the text's start and end are from their centred places. With w 78, text of
    // 20 after 29 blanks gives 0. An odd length cannot give 0 because of the halving, hence the
    // allowance of 1 for short text.
    int off = std::abs(w / 2 - i - text / 2) + std::abs(w / 2 + text / 2 - len);
    if (off == 0 || (off <= 1 && text < w / 2)) return 'c';
  }
  if (len >= w && i > w / 2) return 'r';
  if (i == 0 && len <= w / 2) return 'n';
  return 0;
}

std::string alignLine(std::string line, const FillLayout& how, int textStart, int leftCol) {
  while (!line.empty() && isBlank(line.back())) line.pop_back();
  if (line.empty() || (how.mode != 'b' && how.mode != 'c' && how.mode != 'r')) return line;
  int ts = textStart >= 0 ? textStart : firstNonBlank(line);
  int left =
      leftCol >= 0 ? leftCol : textColumns(std::string_view(line).substr(0, static_cast<size_t>(ts)), 0, how.tabWidth);
  std::string text;
  // Tabs turn into spaces of the same width first, since a tab would change size once the text
  // moves and justifyText splits at spaces alone.
  for (size_t k = static_cast<size_t>(ts); k < line.size(); ++k) {
    if (line[k] == '\t')
      text.append(static_cast<size_t>(charWidth('\t', left + textColumns(text, left, how.tabWidth), how.tabWidth)),
                  ' ');
    else
      text += line[k];
  }
  int h = left + textColumns(text, left, how.tabWidth);
  int newLeft = left;
  const int w = how.fillCol;
  if (how.mode == 'b') {
    if (h < w) text = justifyText(text, w - h, how);
  } else if (h <= w) {
    // h includes left. With left 4, 20 columns of text and w 78, h is 24, so centring gives column
    // 29 and right alignment 58.
    newLeft = how.mode == 'c' ? (left + w - h) / 2 : left + w - h;
  } else {
    // Text past the fill column is pulled left by the excess, but no further than column 0.
    newLeft = left - (h - w) < 0 ? 0 : left - (h - w);
  }
  std::string head = line.substr(0, static_cast<size_t>(ts));
  // When the left column stays the same the original head is kept, and with it a bullet or tabs.
  if (newLeft != left) head = indentTo(newLeft, how.tabWidth, how.spacesOnly);
  return head + text;
}

std::vector<std::string> fillLines(const std::vector<std::string>& lines, const FillLayout& how) {
  if (lines.empty()) return lines;
  const std::string& first = lines.front();
  // A bullet and the white space after it stay as they are; the lines after
  // it start under the text.
  int firstWord = how.bulletOffset >= 0 ? how.bulletOffset : firstNonBlank(first);
  std::string prefix = first.substr(0, static_cast<size_t>(firstWord));
  int startCol = textColumns(prefix, 0, how.tabWidth);
  std::string continuation = indentTo(startCol, how.tabWidth, how.spacesOnly);

  std::vector<std::string> out;
  std::string cur = prefix;
  int col = textColumns(prefix, 0, how.tabWidth);
  bool empty = true;
  char last = 0;
  for (const Word& wd : wordsOf(lines, static_cast<size_t>(firstWord))) {
    int len = textColumns(wd.text, col, how.tabWidth);
    int sep = how.eos.find(last) != std::string::npos && last ? how.eosLen : 1;
    // A word too long for the fill column still gets a line, because no break is made while the
    // line is empty. With fillCol 10, col 6 and one space, a word of 3 fits and one of 4 breaks.
    bool brk = !empty && ((how.keepBreaks && wd.startsLine) || (how.breakLines && col + sep + len > how.fillCol));
    if (brk) {
      out.push_back(cur);
      cur = continuation;
      col = startCol;
      empty = true;
    }
    if (!empty) {
      cur.append(static_cast<size_t>(sep), ' ');
      col += sep;
    }
    cur += wd.text;
    col += textColumns(wd.text, col, how.tabWidth);
    last = wd.text.back();
    empty = false;
  }
  out.push_back(cur);
  if (!how.justify) return out;
  for (size_t k = 0; k < out.size(); ++k) {
    // The last line of a paragraph justified on both sides keeps its natural spacing.
    if (how.mode == 'b' && k + 1 == out.size()) break;
    bool bulleted = k == 0 && how.bulletOffset >= 0;
    // For a bulleted first line the text start is passed in, so the bullet and its blanks take no
    // part in the spreading.
    out[k] = alignLine(out[k], how, bulleted ? how.bulletOffset : -1, bulleted ? startCol : (k == 0 ? -1 : startCol));
  }
  return out;
}

}  // namespace jo
