// Room texts fitted into their boxes. The page draws them in its own font
// (DejaVu Sans first, then narrower ones), so widths are measured with that
// font's advance widths; where a character's width is not known a wide one
// is assumed, so that text measured to fit does fit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor::drawing {

// The width of text in the box font at fontPixels, in pixels (rounded up).
// Bytes that are not UTF-8 count as one wide character each.
int TextWidth(std::string_view text, int fontPixels);

// The byte lengths of text's grapheme clusters: a character with the marks,
// joiners and selectors that belong to it. Text is only ever cut between
// two of them, so no accent is parted from its letter.
std::vector<std::size_t> Clusters(std::string_view text);

struct FittedLine {
  std::string text;
  int width = 0;  // measured, in pixels
};

struct FittedText {
  std::vector<FittedLine> lines;
  bool cut = false;  // the last line ends with an ellipsis: the text was longer
};

// text on at most maxLines lines of at most maxWidth pixels: broken after
// blanks and hyphens, between wide (CJK) characters, and inside a word too
// long for a line; the last line ends with an ellipsis when the rest does
// not fit. A line that alone is wider than maxWidth (a single cluster) is
// kept whole.
FittedText FitText(std::string_view text, int fontPixels, int maxWidth, std::size_t maxLines);

}  // namespace zelvor::drawing
