// An open document: edits by range with the line index kept in step
// locally, edits that would cut a character, and the text as it will be
// saved for every line end on disk and in the editor.
#include "lsp/document.h"

#include <gtest/gtest.h>

#include <random>

namespace zelvor::lsp {
namespace {

// The index of a text must not depend on how the text came to be.
void ExpectSameIndex(const LineIndex& spliced, const std::string& text) {
  const LineIndex fresh(text);
  ASSERT_EQ(spliced.LineCount(), fresh.LineCount()) << testing::PrintToString(text);
  for (std::size_t line = 0; line < fresh.LineCount(); ++line) {
    ASSERT_EQ(spliced.LineStart(line), fresh.LineStart(line)) << line;
    ASSERT_EQ(spliced.LineEnd(line), fresh.LineEnd(line)) << line;
  }
}

TEST(DocumentTest, RangeEditsKeepTheLineIndexAsARebuildWouldMakeIt) {
  // Line ends of every kind inserted and removed, joined and split (a CR
  // before an inserted LF becomes one CRLF), on both encodings.
  std::mt19937 random(19);
  const std::vector<std::string> pieces = {"\r",       "\n", "\r\n", "a",    "bc",
                                           "\xc3\xa9", "",   "x\ry", "\n\n", "\xf0\x9f\x90\x8d"};
  for (const PositionEncoding encoding : {PositionEncoding::kUtf16, PositionEncoding::kUtf8}) {
    Document document("ab\rcd\r\nef\ngh\r", std::nullopt);
    for (int step = 0; step < 3000; ++step) {
      const LineIndex& lines = document.lines();
      const auto pick = [&] {
        const std::size_t line = random() % (lines.LineCount() + 1);
        return Position{line, random() % 6};
      };
      Position start = pick();
      Position end = pick();
      if (end.line < start.line || (end.line == start.line && end.character < start.character)) {
        std::swap(start, end);
      }
      const std::string before = document.text();
      const std::string& piece = pieces[random() % pieces.size()];
      const std::optional<std::size_t> from = lines.ExactOffset(start, encoding);
      const std::optional<std::size_t> to = lines.ExactOffset(end, encoding);
      const bool applied = document.Replace(start, end, piece, encoding);
      ASSERT_EQ(applied, from.has_value() && to.has_value());
      if (!applied) {
        EXPECT_EQ(document.text(), before);
        continue;
      }
      std::string expected = before;
      expected.replace(*from, *to - *from, piece);
      ASSERT_EQ(document.text(), expected);
      ExpectSameIndex(document.lines(), document.text());
    }
  }
}

TEST(DocumentTest, AnEditThatCutsACharacterIsRefused) {
  struct Case {
    const char* what;
    PositionEncoding encoding;
    Position at;
    bool cuts;
  };
  // "é" is two bytes and one UTF-16 unit; the snake four bytes and two units.
  const std::string text = "\xc3\xa9\xf0\x9f\x90\x8dz";
  const std::vector<Case> cases = {
      {"UTF-8 inside é", PositionEncoding::kUtf8, {0, 1}, true},
      {"UTF-8 after é", PositionEncoding::kUtf8, {0, 2}, false},
      {"UTF-8 inside the snake", PositionEncoding::kUtf8, {0, 4}, true},
      {"UTF-16 between the halves of the snake", PositionEncoding::kUtf16, {0, 2}, true},
      {"UTF-16 after the snake", PositionEncoding::kUtf16, {0, 3}, false},
      {"past the line: its end", PositionEncoding::kUtf8, {0, 1000}, false},
      {"huge character", PositionEncoding::kUtf8, {0, std::size_t{1} << 62}, false},
      {"past the last line", PositionEncoding::kUtf16, {99, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document document(text, std::nullopt);
    EXPECT_EQ(document.Replace(c.at, c.at, "!", c.encoding), !c.cuts);
    if (c.cuts) {
      EXPECT_EQ(document.text(), text);
    }
  }
}

TEST(DocumentTest, ChecksTheTextAsTheEditorWillSaveIt) {
  struct Case {
    const char* what;
    std::optional<std::string> onDisk;  // the file's line end, when it has one
    std::string buffer;
    std::string saved;
  };
  const std::vector<Case> cases = {
      {"CR file, editor keeps CR (Neovim)", "\r", "a\rb\r", "a\rb\r"},
      {"CR file, editor holds LF (Emacs)", "\r", "a\nb\n", "a\rb\r"},
      {"CRLF file, editor holds LF", "\r\n", "a\nb\n", "a\r\nb\r\n"},
      {"CR file, editor writes CRLF (VS Code)", "\r", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"LF file stays one line", "\n", "a\nb\n", "a\nb\n"},
      {"mixed file sent as it is", "\r", "a\rb\r\nc\r", "a\rb\r\nc\r"},
      {"mixed file held as LF: the first end", "\r", "a\nb\nc\n", "a\rb\rc\r"},
      {"new file in CR", std::nullopt, "a\rb\r", "a\rb\r"},
      {"new file in LF: saved as LF", std::nullopt, "a\nb\n", "a\nb\n"},
      {"one line", "\r", "abc", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Document document(c.buffer, c.onDisk);
    EXPECT_EQ(document.SavedText(), c.saved);
    // Lines and characters are the same in both texts.
    const LineIndex editor(c.buffer);
    const LineIndex saved(document.SavedText());
    EXPECT_EQ(editor.LineCount(), saved.LineCount());
  }
}

TEST(NestingTest, CountsArraysAndObjectsOutsideStrings) {
  EXPECT_FALSE(NestsDeeperThan(R"({"a":[1,{"b":2}]})", 3));
  EXPECT_TRUE(NestsDeeperThan(R"({"a":[1,{"b":[2]}]})", 3));
  EXPECT_FALSE(NestsDeeperThan(R"({"a":"[[[[[\"[[[["})", 1));
  EXPECT_TRUE(NestsDeeperThan(std::string(150000, '['), 64));
  EXPECT_FALSE(NestsDeeperThan(std::string(150000, ']'), 64));
}

}  // namespace
}  // namespace zelvor::lsp
