/*
 * Checks file bytes and turns them into text. Utf8SequenceLength validates one sequence at one
 * position. IsValidUtf8 walks the whole buffer with it, passing runs of ASCII in word-sized
 * blocks. DecodeFileBytes uses that verdict to keep the bytes as UTF-8, or else to widen each byte
 * from Latin-1.
 */
#include "core/text_decode.h"

#include <cstdint>
#include <cstring>

namespace zelvor {

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // 0xC0 and 0xC1 are left out, since they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  // Only the first continuation byte gets the narrowed range: E0 9F xx fails as overlong and ED A0
  // xx as a surrogate.
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Map files are mostly ASCII: pass 32 such bytes at a time, then eight.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::uint64_t eight[4] = {};
    // A block passes when none of its bytes has the top bit set; memcpy reads it without an
    // unaligned load.
    while (i + 32 <= n && (std::memcpy(eight, s + i, 32),
                           ((eight[0] | eight[1] | eight[2] | eight[3]) & kHighBits) == 0)) {
      i += 32;
    }
    while (i + 8 <= n && (std::memcpy(eight, s + i, 8), (eight[0] & kHighBits) == 0)) i += 8;
    if (i >= n) break;
    const std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string DecodeFileBytes(std::string bytes) {
  if (IsValidUtf8(bytes)) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return bytes;
  }
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      text.push_back(ch);
    } else {
      // A byte of 0x80 or more becomes two bytes (0xE9 gives C3 A9), hence the extra eighth
      // reserved above.
      text.push_back(static_cast<char>(0xC0 | (c >> 6)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return text;
}

}  // namespace zelvor
