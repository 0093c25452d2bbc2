// Positions as editors count them, and file URIs.
#include "lsp/protocol.h"

#include <gtest/gtest.h>

namespace zelvor::lsp {
namespace {

// One row of the offset/position table: a byte offset into text, and the position it must map to
// when characters are counted in UTF-16 units and in UTF-8 bytes.
struct PositionCase {
  const char* what;
  std::string text;
  std::size_t offset;
  Position utf16;
  Position utf8;
};

TEST(LineIndexTest, OffsetsAndPositionsAgreeForEveryLineEndAndEncoding) {
  const std::vector<PositionCase> cases = {
      {"CR line ends", "ab\rcd\ref", 4, {1, 1}, {1, 1}},
      {"LF line ends", "ab\ncd\nef", 7, {2, 1}, {2, 1}},
      {"CRLF counts once", "ab\r\ncd\r\nef", 9, {2, 1}, {2, 1}},
      {"mixed ends", "a\rb\nc\r\nd", 7, {3, 0}, {3, 0}},
      {"two-byte character (Latin-1 decoded)", "\xc3\xa9t\xc3\xa9\rx", 5, {0, 3}, {0, 5}},
      {"astral character takes two UTF-16 units", "\xf0\x9f\x90\x8dz", 5, {0, 3}, {0, 5}},
      {"three-byte character", "\xe2\x82\xac!", 4, {0, 2}, {0, 4}},
      {"offset at the text's end", "ab\r", 3, {1, 0}, {1, 0}},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LineIndex lines(c.text);
    EXPECT_EQ(lines.ToPosition(c.offset, PositionEncoding::kUtf16), c.utf16);
    EXPECT_EQ(lines.ToPosition(c.offset, PositionEncoding::kUtf8), c.utf8);
    EXPECT_EQ(lines.ToOffset(c.utf16, PositionEncoding::kUtf16), c.offset);
    EXPECT_EQ(lines.ToOffset(c.utf8, PositionEncoding::kUtf8), c.offset);
  }
}

TEST(LineIndexTest, PositionsPastALineStayOnIt) {
  const LineIndex lines("abc\r\ndef");
  EXPECT_EQ(lines.LineCount(), 2u);
  EXPECT_EQ(lines.ToOffset({0, 99}, PositionEncoding::kUtf16), 3u);  // before the CRLF
  EXPECT_EQ(lines.ToOffset({7, 0}, PositionEncoding::kUtf16), 8u);   // past the last line
  // An offset inside a CRLF is the end of its line.
  EXPECT_EQ(lines.ToPosition(4, PositionEncoding::kUtf16), (Position{0, 3}));
  // Half of a surrogate pair rounds up to the whole character.
  const LineIndex astral("\xf0\x9f\x90\x8dz");
  EXPECT_EQ(astral.ToOffset({0, 1}, PositionEncoding::kUtf16), 4u);
}

TEST(FirstLineEndTest, TakesTheFirstEndAndDefaultsToCarriageReturn) {
  EXPECT_EQ(FirstLineEnd("a\rb\nc"), "\r");
  EXPECT_EQ(FirstLineEnd("a\r\nb"), "\r\n");
  EXPECT_EQ(FirstLineEnd("a\nb\r"), "\n");
  // A text with no line end at all falls back to CR.
  EXPECT_EQ(FirstLineEnd("one line"), "\r");
}

TEST(UriTest, PathsSurviveTheRoundTrip) {
  // The paths carry a blank, non-ASCII letters, '#', '%', '+' and ';', and each must come back
  // unchanged after UriFromPath and PathFromUri.
  for (const std::string path : {"/w/a.loc", "/w/with blank/Ä ä#%.loc", "/w/a+b;c.loc"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(PathFromUri(UriFromPath(path)), path);
  }
  EXPECT_EQ(UriFromPath("/a b/c.loc"), "file:///a%20b/c.loc");
  // An encoded slash decodes into a path separator, and the host localhost is taken as the local
  // machine.
  EXPECT_EQ(PathFromUri("file://localhost/x%2Fy"), "/x/y");
  EXPECT_EQ(PathFromUri("FILE:///a"), "/a");
  // A scheme other than file, any other host, and an encoded NUL byte all yield nullopt rather
  // than a path.
  EXPECT_EQ(PathFromUri("untitled:Untitled-1"), std::nullopt);
  EXPECT_EQ(PathFromUri("file://elsewhere/a"), std::nullopt);
  EXPECT_EQ(PathFromUri("file:///a%00b"), std::nullopt);
}

}  // namespace
}  // namespace zelvor::lsp
