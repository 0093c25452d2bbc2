/*
 * Escapes text for HTML and shortens it for display. AppendEscaped copies runs of plain ASCII in
 * one go and handles every other sequence on its own. Escaped wraps it into a fresh string.
 * Shortened cuts text to a number of clusters as Clusters measures them.
 */
#include "drawing/html_text.h"

#include <array>
#include <vector>

#include "core/text_decode.h"
#include "drawing/text_fit.h"

namespace zelvor::drawing {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Which bytes are copied as they are: printable ASCII but the markup ones.
constexpr std::array<bool, 256> kPlain = [] {
  // Built at compile time: true for 0x20 to 0x7E except the five markup characters, false for
  // every other byte.
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = true;
  for (const char c : {'&', '<', '>', '"', '\''}) plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();

bool IsPlain(char c) { return kPlain[static_cast<unsigned char>(c)]; }

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // Runs of plain characters (most of any map's text) in one append.
    std::size_t plain = i;
    while (plain < text.size() && IsPlain(text[plain])) ++plain;
    if (plain > i) {
      out.append(text.substr(i, plain - i));
      i = plain;
      if (i == text.size()) break;
    }
    const char c = text[i];
    const std::size_t length = Utf8SequenceLength(text, i);
    // Each byte that starts no well-formed sequence becomes one replacement character; a lone 0xE9
    // followed by ASCII gives one.
    if (length == 0) {
      out.append(kReplacement);
      ++i;
      continue;
    }
    if (length == 2 && static_cast<unsigned char>(c) == 0xC2 &&
        static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out.append(kReplacement);  // a C1 control character
    } else if (length > 1) {
      out.append(text.substr(i, length));
    } else {
      switch (c) {
        case '&':
          out.append("&amp;");
          break;
        case '<':
          out.append("&lt;");
          break;
        case '>':
          out.append("&gt;");
          break;
        case '"':
          out.append("&quot;");
          break;
        case '\'':
          out.append("&#39;");
          break;
        case '\r':
          // Carriage return, the map format's line separator, becomes a line feed.
          out.push_back('\n');
          break;
        case '\t':
        case '\n':
          out.push_back(c);
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            out.append(kReplacement);
          } else {
            out.push_back(c);
          }
      }
    }
    i += length;
  }
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

std::string Shortened(std::string_view text, std::size_t maxCharacters) {
  const std::vector<std::size_t> clusters = Clusters(text);
  // A maxCharacters of 0 means no limit.
  if (clusters.size() <= maxCharacters || maxCharacters == 0) return std::string(text);
  std::size_t keep = 0;  // bytes of the first maxCharacters - 1 clusters
  // Keeps maxCharacters - 1 clusters and adds one ellipsis: "abcdef" with 4 gives "abc" plus the
  // ellipsis, four characters shown.
  for (std::size_t k = 0; k + 1 < maxCharacters; ++k) keep += clusters[k];
  return std::string(text.substr(0, keep)) + "\xE2\x80\xA6";
}

}  // namespace zelvor::drawing
