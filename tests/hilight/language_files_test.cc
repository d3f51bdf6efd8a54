// The shipped language files: each sample file opens without an error and
// shows its keywords, strings, comments, numbers and preprocessor lines in
// their schemes (dark background).
#include "hilight_fixture.hh"

namespace jo::test {
namespace {

// One fresh editor per sample goes through three checks, from coarse to fine: the message after
// opening, whether a hilight table was selected, and the drawn cells with their colours. All three
// are EXPECT checks, so a sample that fails one still reports the others and the loop goes on to
// the next. Two samples carry state from line to line: the comment in a.c and the docstring in
// a.py both open on one row and close on the next.
TEST(LanguageFiles, SamplesShowTheirColours) {
  // The skip returns from the test when it runs. The rest of the body is not inside the if
  // constexpr, so it still has to compile in a build where kHasHil is false.
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    // The name the sample is opened under. The cases differ by suffix, apart from Makefile, which
    // has none, and CMakeLists.txt, whose suffix says nothing about its language. The name is also
    // what a failed check prints, so it should stay unique in the table.
    const char* leaf;
    // The file's contents, four lines with a newline after the last. The count matters twice: the
    // message check expects 4 lines, and the four drawn rows then show the whole file. A fifth
    // line would break the message check. The css sample therefore ends with its @media block
    // still open, and its last row has to be coloured in that state.
    const char* text;
    const char* rows;
  } cases[] = {
      {"a.c", "#include <stdio.h>\n/* two\n   lines */ int x = 0x1F;\nif (s == \"a\\\"b\") return;\n",
       R"grid(|#include <stdio.h>                           =|
|/* two                                       ^|
|   lines */ int x = 0x1F;                     |
|if (s == "a\"b") return;                     v|
|AAAAAAAAAAAAAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCB|
|CCCCCCCCCCCDEEEDDDDDFFFFDDDDDDDDDDDDDDDDDDDDDG|
|HHDDDDDDDIIIIIIDDHHHHHHDDDDDDDDDDDDDDDDDDDDDDB|
A = 3/0
B = 15/0
C = 6/0
D = 7/0
E = 14/0
F = 13/0
G = 0/15
H = 11/0
I = 10/0
)grid"},
      {"a.cc", "template <class T> // note\nclass A { bool b = nullptr; };\nauto s = R\"(raw)\";\n#define X 1\n",
       R"grid(|template <class T> // note                   =|
|class A { bool b = nullptr; };               ^|
|auto s = R"(raw)";                            |
|#define X 1                                  v|
|AAAAAAAABBAAAAABBBBCCCCCCCBBBBBBBBBBBBBBBBBBBB|
|AAAAADDDDDEEEEDDDDDFFFFFFFDDDDDDDDDDDDDDDDDDDB|
|AAAADDDDDGGGGGGGGDDDDDDDDDDDDDDDDDDDDDDDDDDDDH|
|IIIIIIIIIIIDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 11/0
B = 15/0
C = 6/0
D = 7/0
E = 14/0
F = 1/0
G = 10/0
H = 0/15
I = 3/0
)grid"},
      {"a.py", "def f(x):\n    \"\"\"doc\n    string\"\"\"\n    return x + 1  # c\n",
       R"grid(|def f(x):                                    =|
|    """doc                                   ^|
|    string"""                                 |
|    return x + 1  # c                        v|
|AAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCCCDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
|DDDDDDDDDDDDDCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCE|
|CCCCAAAAAACCCCCFCCGGGCCCCCCCCCCCCCCCCCCCCCCCCB|
A = 11/0
B = 15/0
C = 7/0
D = 10/0
E = 0/15
F = 13/0
G = 6/0
)grid"},
      {"a.sh", "#!/bin/sh\nif [ \"$x\" = y ]; then\n  echo ${HOME} # c\nfi\n",
       R"grid(|#!/bin/sh                                    =|
|if [ "$x" = y ]; then                        ^|
|  echo ${HOME} # c                            |
|fi                                           v|
|AAAAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCDDDEEEEDDDDDDDDCCCCDDDDDDDDDDDDDDDDDDDDDDDDB|
|DDDDDDDFFFFFFFDAAADDDDDDDDDDDDDDDDDDDDDDDDDDDG|
|CCDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 6/0
B = 15/0
C = 11/0
D = 7/0
E = 10/0
F = 1/0
G = 0/15
)grid"},
      {"Makefile", "# build\nCC := gcc\nall: main.o\n\t$(CC) -o $@ $<\n",
       R"grid(|# build                                      =|
|CC := gcc                                    ^|
|all: main.o                                   |
|        $(CC) -o $@ $<                       v|
|AAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCB|
|BBBBCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCD|
|CCCCCCCCEEEEECCCCEECEECCCCCCCCCCCCCCCCCCCCCCCB|
A = 6/0
B = 15/0
C = 7/0
D = 0/15
E = 1/0
)grid"},
      {"CMakeLists.txt", "# top\nset(X \"a ${Y}\")\nif(ON)\nendif()\n",
       R"grid(|# top                                        =|
|set(X "a ${Y}")                              ^|
|if(ON)                                        |
|endif()                                      v|
|AAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCCDDDEEEEEEEEDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
|CCDFFDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDG|
|CCCCCDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 6/0
B = 15/0
C = 11/0
D = 7/0
E = 10/0
F = 14/0
G = 0/15
)grid"},
      {"a.md", "# Title\nSome **bold** and `code`.\n- item\n> quote\n",
       R"grid(|# Title                                      =|
|Some **bold** and `code`.                    ^|
|- item                                        |
|> quote                                      v|
|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|
|BBBBBCCCCCCCCBBBBBDDDDDDBBBBBBBBBBBBBBBBBBBBBA|
|CBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBE|
|FFFFFFFBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA|
A = 15/0
B = 7/0
C = 11/0
D = 10/0
E = 0/15
F = 6/0
)grid"},
      {"a.json", "{\n  \"key\": \"value\",\n  \"n\": -1.5e3, \"t\": true\n}\n",
       R"grid(|{                                            =|
|  "key": "value",                            ^|
|  "n": -1.5e3, "t": true                      |
|}                                            v|
|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|
|BBCCCCCBBDDDDDDDBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA|
|BBCCCBBEEEEEEBBCCCBBFFFFBBBBBBBBBBBBBBBBBBBBBG|
|BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA|
A = 15/0
B = 7/0
C = 14/0
D = 10/0
E = 13/0
F = 1/0
G = 0/15
)grid"},
      {"a.yaml", "# c\nname: \"x\" # c\n- item: yes\n---\n",
       R"grid(|# c                                          =|
|name: "x" # c                                ^|
|- item: yes                                   |
|---                                          v|
|AAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCCCDDEEEDAAADDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
|DDCCCCDDFFFDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDG|
|BBBDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 6/0
B = 15/0
C = 14/0
D = 7/0
E = 10/0
F = 1/0
G = 0/15
)grid"},
      {"a.diff", "diff --git a/x b/x\n@@ -1 +1 @@\n-old\n+new\n",
       R"grid(|diff --git a/x b/x                           =|
|@@ -1 +1 @@                                  ^|
|-old                                          |
|+new                                         v|
|AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|
|BBBBBBBBBBBCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCA|
|DDDDCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCE|
|FFFFCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCA|
A = 15/0
B = 3/0
C = 7/0
D = 1/0
E = 0/15
F = 10/0
)grid"},
      {"a.rs", "// c\nfn main() { let s = \"x\"; }\n#[derive(Debug)]\nlet c = 'a';\n",
       R"grid(|// c                                         =|
|fn main() { let s = "x"; }                   ^|
|#[derive(Debug)]                              |
|let c = 'a';                                 v|
|AAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCDDDDDDDDDDCCCDDDDDEEEDDDDDDDDDDDDDDDDDDDDDDB|
|FFFFFFFFFFFFFFFFDDDDDDDDDDDDDDDDDDDDDDDDDDDDDG|
|CCCDDDDDEEEDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 6/0
B = 15/0
C = 11/0
D = 7/0
E = 10/0
F = 3/0
G = 0/15
)grid"},
      {"a.go", "package main\n// c\nfunc f() int { return 0 }\nvar s = `raw`\n",
       R"grid(|package main                                 =|
|// c                                         ^|
|func f() int { return 0 }                     |
|var s = `raw`                                v|
|AAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCCCDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
|AAAADDDDDEEEDDDAAAAAADFDDDDDDDDDDDDDDDDDDDDDDG|
|AAADDDDDHHHHHDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 11/0
B = 15/0
C = 6/0
D = 7/0
E = 14/0
F = 13/0
G = 0/15
H = 10/0
)grid"},
      {"a.ts", "const s = `t ${x}`; // c\nlet n = null;\nfunction f(a: number) {}\n/* c */\n",
       R"grid(|const s = `t ${x}`; // c                     =|
|let n = null;                                ^|
|function f(a: number) {}                      |
|/* c */                                      v|
|AAAAABBBBBCCCCCCCCBBDDDDBBBBBBBBBBBBBBBBBBBBBB|
|AAAEEEEEFFFFEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEB|
|AAAAAAAAEEEEEEGGGGGGEEEEEEEEEEEEEEEEEEEEEEEEEH|
|DDDDDDDEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEB|
A = 11/0
B = 15/0
C = 10/0
D = 6/0
E = 7/0
F = 1/0
G = 14/0
H = 0/15
)grid"},
      {"a.html", "<!-- c -->\n<p class=\"x\">a &amp; b</p>\n<br/>\n<!DOCTYPE html>\n",
       R"grid(|<!-- c -->                                   =|
|<p class="x">a &amp; b</p>                   ^|
|<br/>                                         |
|<!DOCTYPE html>                              v|
|AAAAAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCDDDDDDDEEECDDFFFFFDDCCCCDDDDDDDDDDDDDDDDDDDB|
|CCCCCDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDG|
|HHHHHHHHHHHHHHHDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 6/0
B = 15/0
C = 11/0
D = 7/0
E = 10/0
F = 1/0
G = 0/15
H = 3/0
)grid"},
      {"a.css", "/* c */\na:hover { color: #fff; }\n@media print {\n  p { margin: 0 !important; }\n",
       R"grid(|/* c */                                      =|
|a:hover { color: #fff; }                     ^|
|@media print {                                |
|  p { margin: 0 !important; }                v|
|AAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CDDDDDDDDDCCCCCDDEEEEDDDDDDDDDDDDDDDDDDDDDDDDB|
|FFFFFFDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDG|
|DDDDDDCCCCCCDDEDHHHHHHHHHHDDDDDDDDDDDDDDDDDDDB|
A = 6/0
B = 15/0
C = 14/0
D = 7/0
E = 13/0
F = 3/0
G = 0/15
H = 1/0
)grid"},
      {"a.jmf", "; c\nset-variable %x \"a\\\"b\"\n!if &seq %x \"y\"\n*label\n",
       R"grid(|; c                                          =|
|set-variable %x "a\"b"                       ^|
|!if &seq %x "y"                               |
|*label                                       v|
|AAABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB|
|CCCCCCCCCCCCDEEDFFFFFFDDDDDDDDDDDDDDDDDDDDDDDB|
|CCCDBBBBDEEDFFFDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDG|
|HHHHHHDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDB|
A = 6/0
B = 15/0
C = 11/0
D = 7/0
E = 14/0
F = 10/0
G = 0/15
H = 1/0
)grid"},
  };
  // The expected grids also record effects that are easy to take for mistakes. Plain text is 15/0
  // in the first row and 7/0 in the rows below. A comment left open at a line's end colours the
  // blanks after it too, as in row two of a.c, while a closed one stops at its last character.
  for (const auto& c : cases) {
    // The 46 columns are the width of the expected rows, so another width would invalidate every
    // grid. The last column belongs to the comparison as well: it holds "=", "^", a blank and "v"
    // from top to bottom, with colours that need not match the text beside them. A new editor for
    // each sample keeps tables and messages of the previous one out of the result.
    HilightEditor h(7, 46);
    h.open(c.leaf, c.text);
    // The read count must still be the message standing after the open. An error reported later,
    // while the language's own file is being run, would have taken its place and shows up here
    // with its text.
    EXPECT_EQ(h.d.message(), "[Read 4 lines]") << c.leaf;
    // Table number 0 stands for no hilighting. This check tells a sample that got no table at all
    // from one whose table colours the wrong cells, which the grid alone would not make obvious.
    EXPECT_NE(h.ed().curBuffer()->hilight, 0) << c.leaf;
    // The comparison is of one whole string, including the newline after the last legend line, so
    // a changed colour can alter letters far beyond its own cell: a new pair early in the rows
    // shifts every letter first used after it. Row 0 and the rows below the fourth text row are
    // left out. Tabs appear as drawn, so the one in Makefile takes eight blank cells.
    EXPECT_EQ(h.rows(1, 4), c.rows) << c.leaf;
  }
}

}  // namespace
}  // namespace jo::test
