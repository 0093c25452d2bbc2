#include "lsp/transport.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zelvor::lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthName = "content-length";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A decimal number of at most 18 digits (no sign, no blanks inside).
std::optional<std::size_t> ParseLength(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

// The Content-Length of a header part (without its closing blank line), or
// why there is none.
struct HeaderParse {
  std::optional<std::size_t> length;
  std::string error;
};

HeaderParse ParseHeaders(std::string_view headers) {
  HeaderParse result;
  std::size_t at = 0;
  while (at <= headers.size()) {
    const std::size_t end = std::min(headers.find("\r\n", at), headers.size());
    const std::string_view line = headers.substr(at, end - at);
    at = end + 2;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      result.error = "header line without a colon";
      result.length.reset();
      return result;
    }
    if (EqualsIgnoringCase(TrimBlanks(line.substr(0, colon)), kLengthName)) {
      result.length = ParseLength(TrimBlanks(line.substr(colon + 1)));
      if (!result.length) {
        result.error = "Content-Length is not a number";
        return result;
      }
    }
  }
  if (!result.length) result.error = "no Content-Length header";
  return result;
}

}  // namespace

void MessageReader::Feed(std::string_view bytes) {
  if (skipping_ > 0) {
    const std::size_t dropped = std::min(skipping_, bytes.size());
    skipping_ -= dropped;
    bytes.remove_prefix(dropped);
  }
  buffer_.append(bytes);
}

void MessageReader::Compact() {
  if (start_ > 0 && (start_ == buffer_.size() || start_ >= (std::size_t{1} << 16))) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
}

void MessageReader::Resync(std::size_t headerEnd) {
  // Case as clients write it; a stray header part usually holds a real one.
  const std::size_t next = buffer_.find("Content-Length", start_ + 1);
  start_ = next != std::string::npos && next < headerEnd ? next : headerEnd + kHeaderEnd.size();
}

MessageReader::Result MessageReader::Next() {
  Result result;
  if (skipping_ > 0) return result;
  const std::size_t headerEnd = buffer_.find(kHeaderEnd, start_);
  if (headerEnd == std::string::npos) {
    if (Pending() > kMaxHeader) {
      result.kind = Result::Kind::kBadHeader;
      result.error = "header part too long";
      // Keep the last bytes: they may begin a real header.
      start_ = buffer_.size() - kHeaderEnd.size();
      Compact();
    }
    return result;
  }
  const HeaderParse header =
      ParseHeaders(std::string_view(buffer_).substr(start_, headerEnd - start_));
  if (!header.length || headerEnd - start_ > kMaxHeader) {
    result.kind = Result::Kind::kBadHeader;
    result.error = header.length ? "header part too long" : header.error;
    Resync(headerEnd);
    Compact();
    return result;
  }
  const std::size_t bodyStart = headerEnd + kHeaderEnd.size();
  const std::size_t length = *header.length;
  if (length > maxBody_) {
    result.kind = Result::Kind::kTooLarge;
    result.error = "message of " + std::to_string(length) + " bytes skipped";
    const std::size_t present = std::min(length, buffer_.size() - bodyStart);
    skipping_ = length - present;
    start_ = bodyStart + present;
    Compact();
    return result;
  }
  if (buffer_.size() - bodyStart < length) return result;
  result.kind = Result::Kind::kMessage;
  result.body = buffer_.substr(bodyStart, length);
  start_ = bodyStart + length;
  Compact();
  return result;
}

std::string FrameMessage(std::string_view body) {
  std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  framed.append(body);
  return framed;
}

}  // namespace zelvor::lsp
