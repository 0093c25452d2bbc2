// Reading one map line: its stripped line and element word.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace zelvor {

// A map line as the parser and the rules judge it: every angle bracket made a
// blank, then trimmed; its first blank-separated word says what the line is.
class StrippedLine {
 public:
  // Holds the stripped text itself.
  explicit StrippedLine(std::string_view line);
  // Writes the stripped text into buffer, which outlives this line: a loop
  // over many lines reuses one buffer instead of allocating for each.
  StrippedLine(std::string_view line, std::string& buffer);
  StrippedLine(const StrippedLine&) = delete;
  StrippedLine& operator=(const StrippedLine&) = delete;

  std::string_view Word() const { return NthField(text, ' ', 1); }

 private:
  std::string own_;

 public:
  std::string_view text;
};

// Where StrippedLine(line).text stands in line, its angle brackets not yet
// made blanks: the stripped text wherever no bracket stands inside it, and
// always its length and its ends other than brackets.
std::string_view StrippedRange(std::string_view line);

// StrippedLine(line).text without copying when no angle bracket stands
// inside it (the common case): a view into line then, else into buffer.
std::string_view StrippedView(std::string_view line, std::string& buffer);

// The element word of a line, StrippedLine(line).Word(), without copying the
// line: a view into it.
std::string_view ElementWord(std::string_view line);

// The lines of text at carriage returns, as Split(text, kCarriageReturn)
// cuts them, each with its StrippedRange and ElementWord: appended to lines,
// ranges and words, in one walk over the text.
void CutLines(std::string_view text, std::vector<std::string_view>& lines,
              std::vector<std::string_view>& ranges, std::vector<std::string_view>& words);

// Reading a line through its StrippedRange instead of its stripped copy: the
// two have the same bytes but where an angle bracket stands inside, which
// the copy makes a blank.
//
// Whether c is a blank of the stripped line: a blank or an angle bracket.
constexpr bool IsStrippedBlank(char c) { return c == ' ' || c == '<' || c == '>'; }
// The element word, read off the range: up to its first stripped blank.
std::string_view RangeWord(std::string_view range);
// Trim of the stripped line's bytes, on the range's: brackets go too.
std::string_view TrimRange(std::string_view piece);
// Whether '<' or '>' stands in text.
bool HasAngleBracket(std::string_view text);
// text.find_first_of("<>/", from), text.size() for none: where a line's
// words end, at a bracket or at a closing word's slash.
std::size_t FindBracketOrSlash(std::string_view text, std::size_t from);
// A piece of the range as the stripped line has it: the piece itself when no
// angle bracket stands in it, else its copy in buffer with each bracket made
// a blank.
std::string_view Unbracketed(std::string_view piece, std::string& buffer);

// An exits or events line's attributes: the stripped line less its last
// character and then less its first `head` characters (the element word and
// its blank), trimmed. A view into stripped.
inline constexpr std::size_t kExitsHead = 6;
inline constexpr std::size_t kEventsHead = 7;
inline std::string_view AttributesOf(std::string_view stripped, std::size_t head) {
  return Trim(DropFirst(DropLast(stripped, 1), head));
}

// Where GetTextFromElement(text, key) finds its value, as the whole
// key='value' attribute: from the key's first character to just past the
// value's closing apostrophe (the text's end when the value is not closed).
// Byte offsets in text; nothing when no field is the key.
struct TextRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};
std::optional<TextRange> AttributeRange(std::string_view text, std::string_view key);

// The bytes a StrippedLine drops at the start of line: its offset in line.
std::size_t StrippedOffset(std::string_view line);

}  // namespace zelvor
