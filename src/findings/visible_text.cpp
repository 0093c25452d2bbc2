#include "findings/visible_text.h"

#include <cstdio>

#include "core/text_decode.h"

namespace zelvor {
namespace {

void AppendEscaped(std::string& out, unsigned char c) {
  char buffer[5];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
  out.append(buffer, 4);
}

// Bytes a UTF-8 sequence starting with lead would take; 0 for a byte that
// starts none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string VisibleControls(std::string_view text, Tabs tabs) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 0x20 && (c != '\t' || tabs == Tabs::kEscaped)) || c == 0x7F) {
        AppendEscaped(out, c);
      } else {
        out.push_back(text[i]);
      }
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(c);
    if (length != 0 && i + length <= text.size() && IsValidUtf8(text.substr(i, length))) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (c == 0xC2 && second < 0xA0) {  // U+0080 to U+009F
        AppendEscaped(out, c);
        AppendEscaped(out, second);
      } else {
        out.append(text.substr(i, length));
      }
      i += length;
      continue;
    }
    // A byte outside any UTF-8 sequence: a Latin-1 terminal would take
    // 0x80 to 0x9F as controls.
    if (c < 0xA0) {
      AppendEscaped(out, c);
    } else {
      out.push_back(text[i]);
    }
    ++i;
  }
  return out;
}

}  // namespace zelvor
