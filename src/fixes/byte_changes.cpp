#include "fixes/byte_changes.h"

#include "core/text_decode.h"

namespace zelvor {
namespace {

constexpr bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// UTF-8 text as Latin-1 bytes; nothing for a character past U+00FF.
std::optional<std::string> Latin1Of(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + 1]))) {
      bytes.push_back(
          static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<TextEdit>> ChangesInBytes(std::string_view bytes,
                                                    const std::vector<TextEdit>& changes) {
  std::vector<TextEdit> inBytes;
  if (IsValidUtf8(bytes)) {
    const std::size_t mark = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (const TextEdit& change : changes) {
      inBytes.push_back({change.begin + mark, change.end + mark, change.text});
    }
    return inBytes;
  }
  // Latin-1: one byte per character; the decoded text has two bytes for
  // each byte from 0x80 on.
  const std::string text = DecodeFileBytes(std::string(bytes));
  std::size_t at = 0;      // in text
  std::size_t byteAt = 0;  // in bytes, at the same character
  const auto advance = [&](std::size_t to) {
    while (at < to) {
      at += static_cast<unsigned char>(text[at]) < 0x80 ? std::size_t{1} : std::size_t{2};
      ++byteAt;
    }
    return at == to;  // false: to splits a character
  };
  for (const TextEdit& change : changes) {
    if (change.end > text.size() || !advance(change.begin)) return std::nullopt;
    const std::size_t begin = byteAt;
    if (!advance(change.end)) return std::nullopt;
    std::optional<std::string> written = Latin1Of(change.text);
    if (!written) return std::nullopt;
    inBytes.push_back({begin, byteAt, std::move(*written)});
  }
  return inBytes;
}

}  // namespace zelvor
