/*
 * Builds JSON-RPC message objects, converts between byte offsets and protocol positions, and maps
 * line ends and file URIs. LineIndex keeps a sorted vector of line-start offsets over a view of
 * the text. ToPosition binary-searches that vector and, for UTF-16, walks the line counting units
 * per UTF-8 lead byte; ToOffset and ExactOffset walk the other way. Splice rescans only the bytes
 * around an edit and shifts the later starts, so after each edit the caller must pass the new text
 * together with the old byte range.
 */
#include "lsp/protocol.h"

#include <algorithm>
#include <cctype>

namespace zelvor::lsp {
namespace {

// Bytes of the UTF-8 sequence led by byte c (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
  // Lead bytes F0–F7 start four-byte sequences, E0–EF three and C0–DF two. F8–FF and continuation
  // bytes 80–BF count as one, so every walk below advances at least one byte.
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// UTF-16 units of the character led by byte c.
std::size_t Utf16Units(unsigned char c) { return SequenceLength(c) == 4 ? 2 : 1; }

// Gives -1 for a byte that is not a hex digit, which makes PathFromUri copy the '%' literally.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Json ResultMessage(const Json& id, Json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json ErrorMessage(const Json& id, ErrorCode code, std::string_view message) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", static_cast<int>(code)}, {"message", std::string(message)}}}};
}

Json NotificationMessage(std::string_view method, Json params) {
  return {{"jsonrpc", "2.0"}, {"method", std::string(method)}, {"params", std::move(params)}};
}

Json RequestMessage(const Json& id, std::string_view method, Json params) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"method", std::string(method)},
          {"params", std::move(params)}};
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // A CRLF pair is one line end: the LF is skipped so the next line starts after both bytes.
      // For example, "a\r\nb" gives starts {0, 3}. A text ending in a line end gets a last, empty
      // line starting at text.size().
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      starts_.push_back(i + 1);
    } else if (text[i] == '\n') {
      starts_.push_back(i + 1);
    }
  }
}

std::size_t LineIndex::LineStart(std::size_t line) const {
  // A line past the last one starts at the text's end.
  return line < starts_.size() ? starts_[line] : text_.size();
}

std::size_t LineIndex::LineEnd(std::size_t line) const {
  // The last line, and any line past it, ends at the text's end.
  if (line + 1 >= starts_.size()) return text_.size();
  std::size_t end = starts_[line + 1];
  if (end > 0 && text_[end - 1] == '\n') --end;
  if (end > starts_[line] && text_[end - 1] == '\r') --end;
  return end;
}

Position LineIndex::ToPosition(std::size_t offset, PositionEncoding encoding) const {
  offset = std::min(offset, text_.size());
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const auto line = static_cast<std::size_t>(after - starts_.begin()) - 1;
  // An offset inside a line end counts as the line's end.
  const std::size_t stop = std::min(offset, LineEnd(line));
  // In UTF-8 the character is simply the byte count from the line's start. For example, offsets 1
  // and 2 in "a\r\nb" both give {0, 1}.
  if (encoding == PositionEncoding::kUtf8) return {line, stop - starts_[line]};
  std::size_t units = 0;
  // Each character adds one or two units: "é😀x" puts x at 1 + 2 = 3. A stop inside a sequence
  // counts that whole character.
  for (std::size_t i = starts_[line]; i < stop;) {
    const auto c = static_cast<unsigned char>(text_[i]);
    units += Utf16Units(c);
    i += SequenceLength(c);
  }
  return {line, units};
}

std::size_t LineIndex::ToOffset(Position position, PositionEncoding encoding) const {
  // A line past the last one maps to the text's end.
  if (position.line >= starts_.size()) return text_.size();
  const std::size_t start = starts_[position.line];
  const std::size_t end = LineEnd(position.line);
  if (encoding == PositionEncoding::kUtf8) {
    // A character beyond the line's text clamps to the line end, so the offset never lands in the
    // line end or the next line.
    return position.character >= end - start ? end : start + position.character;
  }
  std::size_t units = 0;
  std::size_t i = start;
  // A character that pushes units past the target is taken whole, so the offset lands after a
  // surrogate pair. The min with end keeps a truncated sequence from running past the line.
  while (i < end && units < position.character) {
    const auto c = static_cast<unsigned char>(text_[i]);
    units += Utf16Units(c);
    i = std::min(i + SequenceLength(c), end);
  }
  return i;
}

std::optional<std::size_t> LineIndex::ExactOffset(Position position,
                                                  PositionEncoding encoding) const {
  const std::size_t offset = ToOffset(position, encoding);
  // The text's end is never inside a character.
  if (position.line >= starts_.size()) return offset;
  const std::size_t start = starts_[position.line];
  const std::size_t end = LineEnd(position.line);
  if (encoding == PositionEncoding::kUtf8) {
    // A continuation byte is no place to cut.
    if (offset < end && (static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80) {
      return std::nullopt;
    }
    return offset;
  }
  std::size_t units = 0;
  // Units are recounted up to the offset ToOffset chose. For the line "😀x" at character 1,
  // ToOffset returns 4 with 2 units, and 2 > 1 gives nothing. A character past the line's end
  // clamps to end with fewer units and is accepted.
  for (std::size_t i = start; i < offset;) {
    const auto c = static_cast<unsigned char>(text_[i]);
    units += Utf16Units(c);
    i += SequenceLength(c);
  }
  // Overshot: the position was between the two units of one character.
  if (units > position.character) return std::nullopt;
  return offset;
}

void LineIndex::Splice(std::string_view text, std::size_t begin, std::size_t end,
                       std::size_t inserted) {
  text_ = text;
  // The replaced bytes now occupy [begin, newEnd) of the new text.
  const std::size_t newEnd = begin + inserted;
  // Starts before begin depend on bytes before it; starts past the change's
  // end and the byte after it depend on unchanged bytes: they move only.
  std::vector<std::size_t> fresh;
  // Start 0 is erased below (lower_bound of 0 includes it), and the scan never produces it, so it
  // is put back here.
  if (begin == 0) fresh.push_back(0);
  // The scan covers begin-1 through newEnd. A CR just before begin may have gained or lost a
  // following LF, and newEnd is the first unchanged byte. For empty text, last is 0 and the loop
  // does not run.
  const std::size_t last = std::min(newEnd, text.empty() ? 0 : text.size() - 1);
  for (std::size_t i = begin == 0 ? 0 : begin - 1; i <= last && i < text.size(); ++i) {
    // A line feed ends a line; so does a carriage return not followed by one.
    const bool lineEnd =
        text[i] == '\n' || (text[i] == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'));
    const std::size_t start = i + 1;
    // Only starts in [begin, newEnd+1] are fresh. Those before begin are kept, and those after
    // come from the shifted old ones. For "ab\ncd" with [1,2) replaced by "\n", the scan gives
    // fresh {2, 3}.
    if (lineEnd && start >= begin && start <= newEnd + 1) fresh.push_back(start);
  }
  const auto from = std::lower_bound(starts_.begin(), starts_.end(), begin);
  // The old starts replaced are those in [begin, end+1], the same span fresh covers once shifted.
  // In the example, the erased span is {3}, and starts become {0, 2, 3}.
  const auto to = std::upper_bound(from, starts_.end(), end + 1);
  // firstMoved indexes the first start after the fresh ones, and it holds in both branches below.
  const auto firstMoved = static_cast<std::size_t>(from - starts_.begin()) + fresh.size();
  // Typing within a line keeps the number of starts: overwritten in place.
  if (static_cast<std::size_t>(to - from) == fresh.size()) {
    std::copy(fresh.begin(), fresh.end(), from);
  } else {
    const auto at = starts_.erase(from, to);
    starts_.insert(at, fresh.begin(), fresh.end());
  }
  // The shift is newEnd - end. Each of these starts exceeds end+1, so the unsigned subtraction
  // done first never wraps.
  for (std::size_t k = firstMoved; k < starts_.size(); ++k) starts_[k] = starts_[k] - end + newEnd;
}

Json PositionJson(Position position) {
  return {{"line", position.line}, {"character", position.character}};
}

// An end below begin is raised to begin, so the range never runs backwards.
Json RangeJson(const LineIndex& lines, std::size_t begin, std::size_t end,
               PositionEncoding encoding) {
  return {{"start", PositionJson(lines.ToPosition(begin, encoding))},
          {"end", PositionJson(lines.ToPosition(std::max(begin, end), encoding))}};
}

std::optional<Position> PositionFrom(const Json& json) {
  // is_number_unsigned holds only for non-negative integers, so negative and fractional values
  // give nothing.
  if (!json.is_object()) return std::nullopt;
  const auto line = json.find("line");
  const auto character = json.find("character");
  if (line == json.end() || character == json.end() || !line->is_number_unsigned() ||
      !character->is_number_unsigned()) {
    return std::nullopt;
  }
  return Position{line->get<std::size_t>(), character->get<std::size_t>()};
}

bool NestsDeeperThan(std::string_view json, std::size_t limit) {
  // Only brackets outside strings count, and closers at depth 0 are ignored. The text is not
  // otherwise checked as JSON. With limit 2, "[[[" returns true at the third '['.
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') {
        // The byte after a backslash is skipped, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string out;
  // The extra space is only a capacity guess of one line per 16 bytes when line ends may grow.
  out.reserve(text.size() + (lineEnd.size() > 1 ? text.size() / 16 : 0));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CRLF pair is written once. For example, "a\r\nb\rc" with "\n" gives "a\nb\nc".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.append(lineEnd);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string_view FirstLineEnd(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  // With no line end, or a CR first, this gives CRLF when an LF follows and CR otherwise. For
  // example, "a\r\nb" gives "\r\n", "abc" gives "\r" and "a\nb" gives "\n".
  if (at == std::string_view::npos || text[at] == '\r') {
    return at != std::string_view::npos && at + 1 < text.size() && text[at + 1] == '\n'
               ? std::string_view("\r\n")
               : std::string_view("\r");
  }
  return "\n";
}

std::optional<std::string> PathFromUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() ||
      !std::equal(kScheme.begin(), kScheme.end(), uri.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
      })) {
    return std::nullopt;
  }
  uri.remove_prefix(kScheme.size());
  // file://host/path: only the local host is ours.
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  uri.remove_prefix(slash);
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    // Escapes are decoded before the '?' and '#' test, so an encoded "%3F" stays in the path. A
    // '%' not followed by two hex digits is copied as it stands.
    if (uri[i] == '%' && i + 2 < uri.size()) {
      const int high = HexValue(uri[i + 1]);
      const int low = HexValue(uri[i + 2]);
      if (high >= 0 && low >= 0) {
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    if (uri[i] == '?' || uri[i] == '#') break;
    path.push_back(uri[i]);
  }
  // A path holding a decoded NUL byte (from "%00") gives nothing.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

std::string UriFromPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~';
    if (plain) {
      uri.push_back(ch);
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri;
}

}  // namespace zelvor::lsp
