/*
 * Rewrites text so its control characters show as escapes. VisibleControls walks the bytes and
 * escapes ASCII controls and C1 controls, whether in UTF-8 or as lone bytes; on request it also
 * escapes tabs, line separators and bidirectional controls. SplitReportEntry and
 * VisibleReportEntry apply it to a report entry's text and leave the entry's closing line ends
 * untouched.
 */
#include "core/visible_text.h"

#include <cstdio>

#include "core/text_decode.h"

namespace zelvor {
namespace {

void AppendEscaped(std::string& out, unsigned char c) {
  char buffer[5];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
  // Exactly four characters, \xNN; the fifth byte of the buffer holds the terminator snprintf
  // writes.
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

// U+2028, U+2029, U+FDD0 or U+FDD1 as UTF-8.
bool IsSeparator(std::string_view sequence) {
  return sequence == "\xE2\x80\xA8" || sequence == "\xE2\x80\xA9" || sequence == "\xEF\xB7\x90" ||
         sequence == "\xEF\xB7\x91";
}

// The code point of a valid UTF-8 sequence of two or three bytes when it is
// a bidirectional control; 0 otherwise.
char32_t BidiControl(std::string_view sequence) {
  if (sequence == "\xD8\x9C") return 0x061C;
  if (sequence.size() != 3 || sequence[0] != '\xE2') return 0;
  const auto second = static_cast<unsigned char>(sequence[1]);
  const auto third = static_cast<unsigned char>(sequence[2]);
  // Lead E2 covers U+2000 to U+2FFF, so the low six bits of the next two bytes give the rest: E2
  // 80 8E gives 0x200E.
  const char32_t code = 0x2000 + ((second & 0x3Fu) << 6) + (third & 0x3Fu);
  const bool bidi = code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
                    (code >= 0x2066 && code <= 0x2069);
  return bidi ? code : 0;
}

void AppendCodePoint(std::string& out, char32_t code) {
  char buffer[12];
  const int n = std::snprintf(buffer, sizeof buffer, "\\u{%04X}", static_cast<unsigned>(code));
  out.append(buffer, static_cast<std::size_t>(n));
}

void AppendAllEscaped(std::string& out, std::string_view bytes) {
  for (const char byte : bytes) AppendEscaped(out, static_cast<unsigned char>(byte));
}

}  // namespace

std::string VisibleControls(std::string_view text, Tabs tabs, Separators separators, Bidi bidi) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // Line feeds are escaped with the other C0 controls, so map text cannot break a line; tabs
      // pass unless asked for.
      if ((c < 0x20 && (c != '\t' || tabs == Tabs::kEscaped)) || c == 0x7F) {
        AppendEscaped(out, c);
      } else {
        out.push_back(text[i]);
      }
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(c);
    // The length check keeps text[i + 1] below in range; an invalid or truncated sequence falls
    // through to the lone-byte case.
    if (length != 0 && i + length <= text.size() && IsValidUtf8(text.substr(i, length))) {
      const std::string_view sequence = text.substr(i, length);
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if ((c == 0xC2 && second < 0xA0) ||  // U+0080 to U+009F
          (separators == Separators::kEscaped && IsSeparator(sequence))) {
        AppendAllEscaped(out, sequence);
      } else if (const char32_t code = bidi == Bidi::kEscaped ? BidiControl(sequence) : 0;
                 code != 0) {
        AppendCodePoint(out, code);
      } else {
        out.append(sequence);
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

ReportEntryParts SplitReportEntry(std::string_view entry, ReportEntry kind) {
  std::size_t body = entry.size();
  if (kind == ReportEntry::kBanner) {
    // Only the banner's last line feed belongs to the checker: "...title\n\n" keeps one \n in its
    // text, where it is shown escaped, and one as its line end.
    if (body != 0 && entry[body - 1] == '\n') --body;
  } else {
    while (body != 0 && entry[body - 1] == '\n') --body;
  }
  // For other entries every trailing line feed is a line end, so "abc\n\n" splits into "abc" and
  // "\n\n".
  return {entry.substr(0, body), entry.substr(body)};
}

std::string VisibleReportEntry(std::string_view entry, ReportEntry kind, Separators separators,
                               Bidi bidi) {
  const ReportEntryParts parts = SplitReportEntry(entry, kind);
  // Tabs stay as they are in report text; the line ends are appended unescaped, so the report
  // still breaks its lines.
  std::string shown = VisibleControls(parts.text, Tabs::kKept, separators, bidi);
  shown.append(parts.lineEnds);
  return shown;
}

}  // namespace zelvor
