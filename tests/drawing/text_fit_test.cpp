// Box text measured and fitted: widths of the page's font, lines broken where
// a reader expects, nothing cut inside a character; and the policy's hashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/csp_hash.h"
#include "drawing/text_fit.h"

namespace zelvor::drawing {
namespace {

constexpr std::string_view kAcute = "\xCC\x81";  // U+0301, a combining mark
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

std::vector<std::string> Lines(const FittedText& fitted) {
  std::vector<std::string> lines;
  for (const FittedLine& line : fitted.lines) lines.push_back(line.text);
  return lines;
}

TEST(TextFitTest, WidthsFollowTheFont) {
  // DejaVu Sans: W is more than twice as wide as i; a CJK character is an em.
  EXPECT_GT(TextWidth("WWWW", 10), 2 * TextWidth("iiii", 10));
  EXPECT_EQ(TextWidth("\xE6\x9D\xB1\xE4\xBA\xAC", 10), 20);  // 東京
  // A combining mark adds nothing to its letter.
  EXPECT_EQ(TextWidth(std::string("e").append(kAcute), 11), TextWidth("e", 11));
  EXPECT_EQ(TextWidth("", 11), 0);
}

TEST(TextFitTest, ClustersKeepMarksJoinersAndFlagsWithTheirCharacter) {
  const std::string accented = std::string("e").append(kAcute).append("x");
  EXPECT_EQ(Clusters(accented), (std::vector<std::size_t>{3, 1}));
  // Man, zero width joiner, woman: one cluster.
  EXPECT_EQ(Clusters("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"),
            (std::vector<std::size_t>{11}));
  // Two flags of two regional indicators each.
  EXPECT_EQ(Clusters("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"),
            (std::vector<std::size_t>{8, 8}));
  // A byte that is not UTF-8 stands alone.
  EXPECT_EQ(Clusters("a\xFF"), (std::vector<std::size_t>{1, 1}));
}

TEST(TextFitTest, FitsLinesBreakingAtBlanksThenInsideWords) {
  struct Case {
    std::string text;
    int maxWidth;
    std::vector<std::string> lines;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"Ok", 100, {"Ok"}, false},
      {"", 100, {}, false},
      {"   ", 100, {}, false},
      // 11 px DejaVu: "Dripping Hall" is 73 px, "Dripping" 46.
      {"Dripping Hall", 60, {"Dripping", "Hall"}, false},
      {"Dripping Hall Of Echoes", 60, {"Dripping", "Hall Of E\xE2\x80\xA6"}, true},
      // A word longer than a line is broken inside it.
      {"WWWWWWWWWWWWWWWWWWWW", 60, {"WWWWW", "WWWW\xE2\x80\xA6"}, true},
      // Wide characters break anywhere.
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\x8D\x83\xE4\xBB\xA3",
       25,
       {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE9\x83\xBD\xE2\x80\xA6"},
       true},
      {"Rope-Bridge", 40, {"Rope-", "Bridge"}, false},
  };
  for (const Case& c : cases) {
    const FittedText fitted = FitText(c.text, 11, c.maxWidth, 2);
    EXPECT_EQ(Lines(fitted), c.lines) << c.text;
    EXPECT_EQ(fitted.cut, c.cut) << c.text;
    for (const FittedLine& line : fitted.lines) {
      EXPECT_LE(line.width, c.maxWidth) << c.text;
      EXPECT_EQ(line.width, TextWidth(line.text, 11)) << c.text;
    }
  }
}

TEST(TextFitTest, NeverCutsAnAccentOffItsLetter) {
  std::string name;
  for (int i = 0; i < 30; ++i) name.append("e").append(kAcute);
  for (const int width : {20, 33, 47, 61}) {
    const FittedText fitted = FitText(name, 11, width, 2);
    ASSERT_TRUE(fitted.cut);
    for (const FittedLine& line : fitted.lines) {
      std::string_view text = line.text;
      if (text.ends_with(kEllipsis)) text.remove_suffix(kEllipsis.size());
      ASSERT_FALSE(text.empty());
      EXPECT_TRUE(text.ends_with(kAcute)) << width;
      EXPECT_EQ(text.size() % 3, 0U) << width;
    }
  }
}

TEST(TextFitTest, HashSourcesAreSha256InBase64) {
  EXPECT_EQ(CspHashSource(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(CspHashSource("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  // Two blocks of padding: 56 bytes and more.
  EXPECT_EQ(CspHashSource(std::string(56, 'a')),
            "'sha256-s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o='");
}

}  // namespace
}  // namespace zelvor::drawing
