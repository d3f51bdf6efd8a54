// C-style indentation through the keys a user types: Return indents the new
// line by the rules (indent width 4, default parameters unless given).
#include <gtest/gtest.h>

#include <string>

#include "hilight_screen.hh"

namespace jo::test {
namespace {

TEST(CIndent, ReturnIndentsBothLines) {
  if constexpr (!kHasHil) GTEST_SKIP();
  // Return indents the dot's line by the rules, breaks it and indents the new one.
  struct {
    const char* params;  // extra "indent 1" lines
    const char* before;
    const char* after;
  } cases[] = {
      // A block opened at the end of a condition line indented 4: body at 8,
      // the closing "}" back at 4.
      {"", "int f() {\n    if (a) {{|}", "int f() {\n    if (a) {\n        {|}"},
      {"", "int f() {\n    if (a) {\n        x;\n}{|}", "int f() {\n    if (a) {\n        x;\n    }\n    {|}"},
      // A braceless condition: its statement in by s, the next one back.
      {"", "int f() {\n    if (a){|}", "int f() {\n    if (a)\n        {|}"},
      {"", "int f() {\n    if (a)\n        b;{|}", "int f() {\n    if (a)\n        b;\n    {|}"},
      {"", "int f() {\n    if (a)\n        b;\n  else{|}", "int f() {\n    if (a)\n        b;\n    else\n        {|}"},
      // An "else" lines up with its own "if": inner pairs are counted and
      // closed blocks passed over.
      {"", "int f() {\n    if (a)\n        if (b)\n            x;\n        else\n            y;\nelse{|}",
       "int f() {\n    if (a)\n        if (b)\n            x;\n        else\n            y;\n    else\n        {|}"},
      {"", "int f() {\n    if (a)\n        if (b)\n            x;\n            else{|}",
       "int f() {\n    if (a)\n        if (b)\n            x;\n        else\n            {|}"},
      {"", "int f() {\n    if (a) {\n        if (b) x;\n    }\n  else{|}",
       "int f() {\n    if (a) {\n        if (b) x;\n    }\n    else\n        {|}"},
      {"", "int f() {\n    if (a)\n        x;\n    else if (b)\n        y;\n        else{|}",
       "int f() {\n    if (a)\n        x;\n    else if (b)\n        y;\n    else\n        {|}"},
      // A switch: case lines at 4 and statements at 8; with w = 4, 8 and 12.
      {"", "int f() {\n    switch (x) {\ncase 1:{|}", "int f() {\n    switch (x) {\n    case 1:\n        {|}"},
      {"indent 1 \"w\" \"4\"", "int f() {\n    switch (x) {\ncase 1:{|}",
       "int f() {\n    switch (x) {\n        case 1:\n            {|}"},
      // An open call aligns under its first argument; with x = 4 at most 4 in.
      {"", "int f() {\n    foo(a,{|}", "int f() {\n    foo(a,\n        {|}"},
      {"indent 1 \"x\" \"4\"", "int f() {\n    longname(a,{|}", "int f() {\n    longname(a,\n        {|}"},
      // A label goes to column 0; "::" is no label.
      {"", "int f() {\n  out:{|}", "int f() {\nout:\n    {|}"},
      {"", "int f() {\n  a::b;{|}", "int f() {\n    a::b;\n    {|}"},
      // Inside a comment: "*" lines one right of "/*", other text three.
      {"", "  /* a\n* b{|}", "  /* a\n   * b\n     {|}"},
      // Strings and comments do not open blocks.
      {"", "int a = f(\"{\"); /* { */{|}", "int a = f(\"{\"); /* { */\n{|}"},
      // A statement over more lines: the lines after the first in by c;
      // after its end, and after a trailing comment, back at the block level.
      {"", "int f() {\n    x = a +{|}", "int f() {\n    x = a +\n          {|}"},
      {"", "int f() {\n    x = a +\n          b +{|}", "int f() {\n    x = a +\n          b +\n          {|}"},
      {"", "int f() {\n    x = a +\n          b;{|}", "int f() {\n    x = a +\n          b;\n    {|}"},
      {"", "int f() {\n    x; // a +{|}", "int f() {\n    x; // a +\n    {|}"},
      {"", "int f() {\n    s = \"a;\" +{|}", "int f() {\n    s = \"a;\" +\n          {|}"},
      {"", "enum e {\n    A,{|}", "enum e {\n    A,\n    {|}"},
      // b: a "{" under a head at b from it, its body e in; a block whose
      // "{" line is at most b in counts as outermost.
      {"indent 1 \"s\" \"2\"\nindent 1 \"b\" \"2\"\nindent 1 \"e\" \"2\"", "f() {\n  if (a)\n{{|}",
       "f() {\n  if (a)\n    {\n      {|}"},
      {"indent 1 \"b\" \"4\"", "f() {\n    {{|}", "f() {\n    {\n    {|}"},
      {"", "f() {\n    {{|}", "f() {\n    {\n        {|}"},
      // With a comment-continuation string an empty new line inside a
      // comment starts with it, ending where the indentation would.
      {"indent 1 \"u\" \" * \"", "/* a{|}", "/* a\n * {|}"},
      {"indent 1 \"u\" \" * \"", "/* a\n * b{|}", "/* a\n * b\n * {|}"},
      {"indent 1 \"u\" \" * \"", "int f() {\n    /* a{|}", "int f() {\n    /* a\n     * {|}"},
      {"indent 1 \"u\" \" * \"", "/* a */{|}", "/* a */\n{|}"},
      {"indent 1 \"u\" \" * \"", "/* a{|}b", "/* a\n   {|}b"},
      {"", "/* a{|}", "/* a\n   {|}"},
      // A preprocessor line starts in column 0.
      {"", "{\n    #if X{|}", "{\n#if X\n    {|}"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    ASSERT_EQ(s.macro(std::string("0 indent 1 0x0c\n") + c.params +
                      "\nset-variable $buffer-indent 1\n"
                      "set-variable $buffer-indent-width 4"),
              1);
    s.d.setText(c.before);
    s.d.press("return");
    EXPECT_EQ(s.d.markedText(), c.after) << c.before;
  }
}

}  // namespace
}  // namespace jo::test
