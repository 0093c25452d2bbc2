// The protocol's vocabulary: JSON-RPC error codes and message shapes,
// positions (lines at CR, LF or CRLF; characters in the negotiated
// encoding) and file URIs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvor::lsp {

using Json = nlohmann::json;

// JSON-RPC and protocol error codes.
enum class ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,
};

Json ResultMessage(const Json& id, Json result);
Json ErrorMessage(const Json& id, ErrorCode code, std::string_view message);
Json NotificationMessage(std::string_view method, Json params);
Json RequestMessage(const Json& id, std::string_view method, Json params);

// How a position's character counts: UTF-16 code units (the protocol's
// default) or bytes of UTF-8.
enum class PositionEncoding { kUtf16, kUtf8 };

struct Position {
  std::size_t line = 0;
  std::size_t character = 0;
  bool operator==(const Position&) const = default;
};

// The lines of a text as an editor shows them: a line ends at CR, LF or
// CRLF. Converts between byte offsets in the text (UTF-8) and positions.
// The text must outlive the index.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  std::size_t LineCount() const { return starts_.size(); }
  // The line's first byte, and the byte just past its text (before its end).
  std::size_t LineStart(std::size_t line) const;
  std::size_t LineEnd(std::size_t line) const;

  Position ToPosition(std::size_t offset, PositionEncoding encoding) const;
  // Past the end of a line: the line's end; past the last line: the text's end.
  std::size_t ToOffset(Position position, PositionEncoding encoding) const;
  // As ToOffset, but nothing when the position falls inside a character (a
  // UTF-8 sequence, or between the halves of a UTF-16 surrogate pair): an
  // edit there would cut the character in two.
  std::optional<std::size_t> ExactOffset(Position position, PositionEncoding encoding) const;

  // After the bytes [begin, end) of the text were replaced by inserted bytes
  // (text is the new whole text): updates the line starts around the change
  // and moves the later ones, without reading the rest of the text.
  void Splice(std::string_view text, std::size_t begin, std::size_t end, std::size_t inserted);

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

Json PositionJson(Position position);
Json RangeJson(const LineIndex& lines, std::size_t begin, std::size_t end,
               PositionEncoding encoding);
// A position object of a request, if it is one.
std::optional<Position> PositionFrom(const Json& json);

// Whether JSON text nests arrays and objects deeper than limit (read
// without recursion, strings skipped): deeper values are refused before a
// recursive parse or copy could exhaust the stack.
bool NestsDeeperThan(std::string_view json, std::size_t limit);

// The text with every line end (CR, LF or CRLF, as an editor counts them)
// written as lineEnd: what an editor that holds lines by themselves writes
// to a file of that line end. Lines and characters stay where they were.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd);

// The line end a text uses first ("\r" when it has none: maps end lines
// with a carriage return).
std::string_view FirstLineEnd(std::string_view text);

// file: URIs and absolute paths. Other schemes have no path.
std::optional<std::string> PathFromUri(std::string_view uri);
std::string UriFromPath(std::string_view path);

}  // namespace zelvor::lsp
