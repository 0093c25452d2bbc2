/*
 * Small text helpers used by the writers: severity words, path joining, counts, hex digits and
 * escaping. JsonString walks the text once, copying valid UTF-8 sequences, replacing bytes that
 * start none with U+FFFD and escaping what JSON forbids or what would show as controls, so its
 * result can be placed between other JSON pieces as is.
 */
#include "findings/output_text.h"

#include "core/text_decode.h"
#include "core/visible_text.h"

namespace zelvor {

std::string_view SeverityWord(Severity severity) {
  // Any severity other than kError is called a warning.
  return severity == Severity::kError ? "error" : "warning";
}

std::string_view WithoutLeadingBlanks(std::string_view message) {
  const std::size_t start = message.find_first_not_of(' ');
  // A message of blanks only, or an empty one, gives an empty view.
  return start == std::string_view::npos ? std::string_view() : message.substr(start);
}

std::string FilePathIn(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // A folder already ending in "/" gets no second one: "maps/" and "a.loc" give "maps/a.loc".
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

std::string Hex2(unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // High nibble then low nibble: 0x1B gives "1B".
  return {kDigits[c >> 4], kDigits[c & 0xF]};
}

std::string EscapeControls(std::string_view text) { return VisibleControls(text, Tabs::kEscaped); }

std::string Counted(std::size_t count, std::string_view word) {
  std::string out = std::to_string(count);
  out.append(" ").append(word);
  // Only a count of exactly one stays singular: 0 gives "0 errors".
  if (count != 1) out.push_back('s');
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (const std::size_t length = Utf8SequenceLength(text, i); length != 0) {
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (c == 0xC2 && second <= 0x9F) {
          // U+0080 to U+009F: controls, shown as escapes like the others.
          out.append("\\u00").append(Hex2(second));
        } else {
          out.append(text.substr(i, length));
        }
        i += length;
      } else {
        out.append("\xEF\xBF\xBD");  // U+FFFD
        // Only the one byte is skipped, so a valid sequence right after it is still copied whole.
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (c < 0x20) {
          out.append("\\u00").append(Hex2(c));
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
  return out;
}

}  // namespace zelvor
