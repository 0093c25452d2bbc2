/*
 * Splits an incoming byte stream into message bodies framed by a Content-Length header, and frames
 * outgoing bodies. MessageReader keeps fed bytes in buffer_, with start_ marking the first
 * unconsumed byte. Next finds one header part, reads it with ParseHeaders, then hands back a
 * complete body, reports a fault and resyncs, or starts skipping an oversized body. While
 * skipping, Feed drops bytes instead of buffering them and scans them with FindHeaderLine,
 * together with skippedTail_, so a header line cut between two feeds is still found. A hit sets
 * resynced_, which the next Next reports before reading on.
 */
#include "lsp/transport.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace zelvor::lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthName = "content-length";

// Compares bytes after tolower; the cast to unsigned char keeps bytes above 127 from reaching
// tolower as negative values, which is undefined.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Strips only spaces and tabs, so the value part " 42 " of a header line yields "42".
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A decimal number of at most 18 digits (no sign, no blanks inside).
std::optional<std::size_t> ParseLength(std::string_view text) {
  // Eighteen digits keep the value below 10^18, so the multiply cannot wrap a 64-bit size_t; "+5",
  // "5 0" and "" are refused.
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

// Splits on CR LF and needs a colon on every line; other headers are ignored and a later
// Content-Length replaces an earlier one. An empty header part still runs the loop once (0 <= 0)
// and fails as a line without a colon. Example: "Content-Type: x\r\nContent-Length: 12" gives 12.
HeaderParse ParseHeaders(std::string_view headers) {
  HeaderParse result;
  std::size_t at = 0;
  while (at <= headers.size()) {
    const std::size_t end = std::min(headers.find("\r\n", at), headers.size());
    const std::string_view line = headers.substr(at, end - at);
    // After the last line, end equals the size, so at passes it and the loop ends.
    at = end + 2;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      result.error = "header line without a colon";
      // A length from an earlier line is dropped, so a header part holding a bad line never yields
      // a length.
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

// Where a header line "Content-Length: N\r\n" starts in text; npos when
// none. partial is set to where one may start but is cut off by the end.
std::size_t FindHeaderLine(std::string_view text, std::size_t& partial) {
  // Matched case-sensitively, as clients write it, unlike the case-blind ParseHeaders.
  constexpr std::string_view kName = "Content-Length";
  partial = std::string_view::npos;
  for (std::size_t at = text.find(kName); at != std::string_view::npos;
       at = text.find(kName, at + 1)) {
    std::size_t i = at + kName.size();
    while (i < text.size() && text[i] == ' ') ++i;
    // A name followed by neither blanks nor a colon is plain text; a name at the very end falls
    // through and can become partial.
    if (i < text.size() && text[i] != ':') continue;
    ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t digits = i;
    while (i < text.size() && i - digits <= 18 && text[i] >= '0' && text[i] <= '9') ++i;
    // With two bytes left after the digits the candidate is decided now: at least one digit
    // followed by CR LF is a header line, anything else is not.
    if (i + 2 <= text.size()) {
      if (i > digits && text.substr(i, 2) == "\r\n") return at;
      continue;
    }
    // A header line is short; blanks without end are no header.
    if (text.size() - at > 64) continue;
    // A short cut-off candidate is handed back so the caller keeps its bytes and completes it with
    // later ones.
    partial = at;
    return std::string_view::npos;
  }
  // No candidate: keep the last 14 bytes, the name's length, since a name split across feeds
  // starts within them.
  const std::size_t keep = std::min(text.size(), kName.size());
  partial = text.size() - keep;
  return std::string_view::npos;
}

}  // namespace

// While skipping, at most skipping_ bytes of this feed are dropped, scanned with the kept tail.
// Example: skipping_ 100 and 30 bytes fed drops all 30 and leaves 70; 130 bytes fed drops 100 and
// buffers the last 30.
void MessageReader::Feed(std::string_view bytes) {
  if (skipping_ > 0) {
    const std::size_t dropped = std::min(skipping_, bytes.size());
    std::string window = skippedTail_;
    window.append(bytes.substr(0, dropped));
    std::size_t partial = std::string_view::npos;
    const std::size_t header = FindHeaderLine(window, partial);
    if (header != std::string_view::npos) {
      // The skipped "body" holds a new message: read on from its header.
      skipping_ = 0;
      skippedTail_.clear();
      resynced_ = true;
      // Next left start_ at the buffer's end before skipping and Compact emptied it, so the buffer
      // now begins exactly at the found header.
      buffer_.append(std::string_view(window).substr(header));
      buffer_.append(bytes.substr(dropped));
      return;
    }
    skippedTail_ = partial == std::string_view::npos ? std::string() : window.substr(partial);
    skipping_ -= dropped;
    bytes.remove_prefix(dropped);
    // Once the whole body is dropped the tail is no longer needed: the bytes after it are framed
    // normally.
    if (skipping_ == 0) skippedTail_.clear();
  }
  buffer_.append(bytes);
}

void MessageReader::Compact() {
  // Erases only when everything is consumed or 64 KiB are, so a buffer of many small messages is
  // not shifted after each one.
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
  // Bytes fed during a skip are not buffered, so there is nothing to read until Feed ends the
  // skip.
  if (skipping_ > 0) return result;
  // The resync is reported once, as its own result, before the message it found is read.
  if (resynced_) {
    resynced_ = false;
    result.kind = Result::Kind::kResynced;
    result.error = "a message began inside the skipped one; reading on from it";
    return result;
  }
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
  // A parsed length is still refused when the header part exceeds kMaxHeader, and the error then
  // says so instead of a parse error.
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
    // Body bytes already buffered; the remaining length - present arrive later and are dropped by
    // Feed.
    const std::size_t present = std::min(length, buffer_.size() - bodyStart);
    // What is already here is searched for a header as later bytes will be.
    std::size_t partial = std::string_view::npos;
    const std::string_view here = std::string_view(buffer_).substr(bodyStart, present);
    const std::size_t nextHeader = FindHeaderLine(here, partial);
    if (nextHeader != std::string_view::npos) {
      // The kTooLarge fault is returned now and the resync on the next call, after which reading
      // goes on from this header.
      start_ = bodyStart + nextHeader;
      resynced_ = true;
      Compact();
      return result;
    }
    // Example: a claimed 2 GB length with 10 body bytes here leaves skipping_ = length - 10 and
    // start_ at the buffer's end.
    skipping_ = length - present;
    skippedTail_ =
        partial == std::string_view::npos ? std::string() : std::string(here.substr(partial));
    start_ = bodyStart + present;
    Compact();
    return result;
  }
  // An incomplete body leaves start_ in place, so the header is parsed again after the next Feed.
  if (buffer_.size() - bodyStart < length) return result;
  result.kind = Result::Kind::kMessage;
  result.body = buffer_.substr(bodyStart, length);
  start_ = bodyStart + length;
  Compact();
  return result;
}

std::string FrameMessage(std::string_view body) {
  // The length counts bytes of the body, which is what size() gives, not characters.
  std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  framed.append(body);
  return framed;
}

}  // namespace zelvor::lsp
