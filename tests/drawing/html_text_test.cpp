/*
 * Tests Escaped and Shortened from the HTML text helpers: Escaped turns markup characters into
 * entities, a carriage return into a newline, and other control characters or bytes that are not
 * valid UTF-8 into U+FFFD, while Shortened limits text to a count of characters with an ellipsis,
 * never splitting a multibyte character.
 */
#include "drawing/html_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvor::drawing {
namespace {

TEST(HtmlTextTest, EscapesMarkupControlsAndBytesThatAreNotUtf8) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text", "plain text"},
      {"<b>&amp;\"'", "&lt;b&gt;&amp;amp;&quot;&#39;"},
      {"a\rb\nc\td", "a\nb\nc\td"},
      {std::string("nul\0bell\x07"
                   "del\x7F",
                   13),
       "nul\xEF\xBF\xBD"
       "bell\xEF\xBF\xBD"
       "del\xEF\xBF\xBD"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\xBA", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\xBA"},
      {"c1 \xC2\x85", "c1 \xEF\xBF\xBD"},
      {"latin \xE9t\xE9", "latin \xEF\xBF\xBDt\xEF\xBF\xBD"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong \xC0\xBC", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  // The input is streamed after a failure so the failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << c.in;
}

TEST(HtmlTextTest, ShortensByCharactersNeverInsideOne) {
  EXPECT_EQ(Shortened("short", 10), "short");
  EXPECT_EQ(Shortened("exactly10!", 10), "exactly10!");
  // Eleven characters over a limit of ten: nine are kept and the ellipsis counts as the tenth.
  EXPECT_EQ(Shortened("eleven char", 10), "eleven ch\xE2\x80\xA6");
  // Nine two-byte characters kept whole, then the ellipsis.
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "\xC3\xA9";
  EXPECT_EQ(Shortened(eleven, 10), eleven.substr(0, 18) + "\xE2\x80\xA6");
}

}  // namespace
}  // namespace zelvor::drawing
