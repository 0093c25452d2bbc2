#include "mapfile/line_helpers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/checker.h"
#include "core/text.h"

namespace zelvor {
namespace {

// A non-empty key with no apostrophe and no trimmed character at either end.
bool IsPlainKey(std::string_view key) {
  return !key.empty() && key.find('\'') == std::string_view::npos && !IsTrimmed(key.front()) &&
         !IsTrimmed(key.back());
}

// The first field of text (its pieces at apostrophes) whose trimmed text is
// key: where it starts, and where the apostrophe after it stands (npos when
// it is the last field).
struct KeyField {
  std::size_t start = 0;
  std::size_t end = 0;
};
std::optional<KeyField> FindKeyField(std::string_view text, std::string_view key) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\'', start);
    const std::string_view field =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (Trim(field) == key) return KeyField{start, end};
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

// GetTextFromElement field by field, for any key.
std::string_view GetTextFromElementByFields(std::string_view text, std::string_view key) {
  const std::optional<KeyField> field = FindKeyField(text, key);
  if (!field || field->end == std::string_view::npos) return {};
  return NthField(text.substr(field->end + 1), '\'', 1);
}

// Whether a character is dropped at the ends of a stripped line.
// A character class for every byte value, read with one load per character on
// the hot path of every line.
constexpr std::array<bool, 256> ByteClass(bool (*member)(char)) {
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = member(static_cast<char>(b));
  return table;
}
constexpr std::array<bool, 256> kStrippedAtEnds =
    ByteClass([](char c) { return IsTrimmed(c) || c == '<' || c == '>'; });
constexpr std::array<bool, 256> kEndsWord =
    ByteClass([](char c) { return c == ' ' || c == '<' || c == '>'; });
constexpr bool IsStrippedAtEnds(char c) { return kStrippedAtEnds[static_cast<unsigned char>(c)]; }

// Trim(StripAngleBrackets(line)) written into buffer, with one copy: angle
// brackets become blanks, which trimming drops, so the trimmed range is found
// on the line itself and only that range is copied.
std::string_view StripInto(std::string_view line, std::string& buffer) {
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && IsStrippedAtEnds(line[begin])) ++begin;
  while (end > begin && IsStrippedAtEnds(line[end - 1])) --end;
  buffer.assign(line.substr(begin, end - begin));
  // Without branches, so that the compiler can work on many bytes at once.
  char* const data = buffer.data();
  const std::size_t size = buffer.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    data[i] = (c == '<' || c == '>') ? ' ' : c;
  }
  return buffer;
}

// Sixteen bytes as one vector, compared lane by lane (GCC and Clang make
// each compare one instruction on every target).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// The first i >= from where byteHit(text[i]), text.size() for none: sixteen
// bytes at a time through vectorHit, which gives each lane all ones or zero;
// the first hit's lane is the first set byte of the two little-endian halves.
template <typename VectorHit, typename ByteHit>
inline std::size_t FindFirst(std::string_view text, std::size_t from, VectorHit vectorHit,
                             ByteHit byteHit) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 16 <= text.size(); i += 16) {
      Bytes16 bytes;
      std::memcpy(&bytes, text.data() + i, 16);
      const auto hits = vectorHit(bytes);
#if defined(__SSE2__)
      // One bit per lane in one instruction.
      const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(std::bit_cast<__m128i>(hits)));
      if (lanes != 0) return i + static_cast<std::size_t>(std::countr_zero(lanes));
#else
      std::uint64_t halves[2];
      std::memcpy(halves, &hits, 16);
      if (halves[0] != 0) return i + static_cast<std::size_t>(std::countr_zero(halves[0]) / 8);
      if (halves[1] != 0) return i + 8 + static_cast<std::size_t>(std::countr_zero(halves[1]) / 8);
#endif
    }
#if defined(__SSE2__)
    // Fewer than sixteen bytes left: the text's last sixteen, its lanes
    // before i passed over.
    if (i < text.size() && text.size() >= 16) {
      const std::size_t last = text.size() - 16;
      Bytes16 bytes;
      std::memcpy(&bytes, text.data() + last, 16);
      const auto hits = vectorHit(bytes);
      const auto lanes =
          static_cast<unsigned>(_mm_movemask_epi8(std::bit_cast<__m128i>(hits))) >> (i - last);
      return lanes != 0 ? i + static_cast<std::size_t>(std::countr_zero(lanes)) : text.size();
    }
#endif
  }
  for (; i < text.size(); ++i) {
    if (byteHit(text[i])) return i;
  }
  return text.size();
}

// Where a line's carriage return, and its element word's end, stand.
std::size_t FindCarriageReturn(std::string_view text, std::size_t from) {
  return FindFirst(
      text, from, [](Bytes16 bytes) { return bytes == kCarriageReturn; },
      [](char c) { return c == kCarriageReturn; });
}
std::size_t FindWordEnd(std::string_view text, std::size_t from) {
  // '<' and '>' differ in bit 1 only.
  return FindFirst(
      text, from, [](Bytes16 bytes) { return ((bytes | 0x02) == '>') | (bytes == ' '); },
      [](char c) { return kEndsWord[static_cast<unsigned char>(c)]; });
}

}  // namespace

void CutLines(std::string_view text, std::vector<std::string_view>& lines,
              std::vector<std::string_view>& ranges, std::vector<std::string_view>& words) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = FindCarriageReturn(text, start);
    lines.push_back(text.substr(start, end - start));
    // StrippedRange and RangeWord of the line, on its bytes. The word's end
    // is searched for past the line too, and cut back to the range's.
    std::size_t begin = start;
    std::size_t last = end;
    while (begin < last && IsStrippedAtEnds(data[begin])) ++begin;
    while (last > begin && IsStrippedAtEnds(data[last - 1])) --last;
    const std::size_t wordEnd = std::min(FindWordEnd(text, begin), last);
    ranges.push_back(text.substr(begin, last - begin));
    words.push_back(text.substr(begin, wordEnd - begin));
    if (end == size) return;
    start = end + 1;
  }
}

std::string_view ElementWord(std::string_view line) { return RangeWord(StrippedRange(line)); }

std::string_view RangeWord(std::string_view range) {
  // The stripped line's first word ends at its first blank, which is a
  // blank or an angle bracket of the line.
  std::size_t end = 0;
  while (end < range.size() && !kEndsWord[static_cast<unsigned char>(range[end])]) ++end;
  return range.substr(0, end);
}

std::string_view TrimRange(std::string_view piece) {
  std::size_t begin = 0;
  std::size_t end = piece.size();
  while (begin < end && IsStrippedAtEnds(piece[begin])) ++begin;
  while (end > begin && IsStrippedAtEnds(piece[end - 1])) --end;
  return piece.substr(begin, end - begin);
}

bool HasAngleBracket(std::string_view text) {
  // '<' and '>' differ in bit 1 only, so a byte is one of them exactly when,
  // with that bit set, it is '>'.
  return FindFirst(
             text, 0, [](Bytes16 bytes) { return (bytes | 0x02) == '>'; },
             [](char c) { return c == '<' || c == '>'; }) != text.size();
}

std::size_t FindBracketOrSlash(std::string_view text, std::size_t from) {
  return FindFirst(
      text, from, [](Bytes16 bytes) { return ((bytes | 0x02) == '>') | (bytes == '/'); },
      [](char c) { return c == '<' || c == '>' || c == '/'; });
}

std::string_view Unbracketed(std::string_view piece, std::string& buffer) {
  if (!HasAngleBracket(piece)) return piece;
  buffer.assign(piece);
  for (char& c : buffer) {
    if (c == '<' || c == '>') c = ' ';
  }
  return buffer;
}

std::string Checker::StripAngleBrackets(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '<' || c == '>') c = ' ';
  }
  return out;
}

std::string_view Checker::GetTextFromElement(std::string_view text, std::string_view key) {
  // The fields are the text's pieces at apostrophes; the first field whose
  // trimmed text is the key gives the field after it, untrimmed.
  if (!IsPlainKey(key)) return GetTextFromElementByFields(text, key);
  // A key without apostrophes and without trimmed characters at its ends is
  // such a field exactly where it occurs with nothing but trimmed characters
  // between it and the apostrophes (or text ends) around it. Searching for
  // the key spares trimming every field of the text.
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(key, from);
    if (at == std::string_view::npos) return {};
    std::size_t fieldStart = at;
    while (fieldStart > 0 && IsTrimmed(text[fieldStart - 1])) --fieldStart;
    std::size_t fieldEnd = at + key.size();
    while (fieldEnd < text.size() && IsTrimmed(text[fieldEnd])) ++fieldEnd;
    const bool wholeField = (fieldStart == 0 || text[fieldStart - 1] == '\'') &&
                            (fieldEnd == text.size() || text[fieldEnd] == '\'');
    if (wholeField) {
      if (fieldEnd == text.size()) return {};
      return NthField(text.substr(fieldEnd + 1), '\'', 1);
    }
    from = at + 1;
  }
}

StrippedLine::StrippedLine(std::string_view line) : text(StripInto(line, own_)) {}

StrippedLine::StrippedLine(std::string_view line, std::string& buffer)
    : text(StripInto(line, buffer)) {}

std::string_view StrippedRange(std::string_view line) { return TrimRange(line); }

std::string_view StrippedView(std::string_view line, std::string& buffer) {
  const std::string_view range = StrippedRange(line);
  if (!HasAngleBracket(range)) return range;
  return StripInto(line, buffer);
}

std::optional<TextRange> AttributeRange(std::string_view text, std::string_view key) {
  const std::optional<KeyField> field = FindKeyField(text, key);
  if (!field) return std::nullopt;
  std::size_t keyStart = field->start;
  while (IsTrimmed(text[keyStart])) ++keyStart;
  if (field->end == std::string_view::npos) return TextRange{keyStart, keyStart + key.size()};
  const std::size_t close = text.find('\'', field->end + 1);
  return TextRange{keyStart, close == std::string_view::npos ? text.size() : close + 1};
}

std::size_t StrippedOffset(std::string_view line) {
  std::size_t offset = 0;
  while (offset < line.size() && IsStrippedAtEnds(line[offset])) ++offset;
  return offset;
}

}  // namespace zelvor
