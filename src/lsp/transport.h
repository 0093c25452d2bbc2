// The base protocol of the language server: messages framed by a
// Content-Length header, read from whatever bytes arrive and written whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvor::lsp {

// Cuts a byte stream into message bodies. Bytes are fed as they arrive; a
// message is given back once its body is complete. Broken framing never
// stops the reader: it reports the fault and looks for the next header.
// While it skips an oversized body it watches for a header line: a JSON
// body cannot hold "Content-Length: N" followed by a raw CR LF, so a frame
// whose length was a lie (2 GB claimed, a few bytes sent) does not swallow
// the messages after it.
class MessageReader {
 public:
  // Bodies longer than this are skipped unread.
  static constexpr std::size_t kDefaultMaxBody = std::size_t{64} << 20;
  // A header part longer than this is taken as garbage.
  static constexpr std::size_t kMaxHeader = 8192;

  explicit MessageReader(std::size_t maxBody = kDefaultMaxBody) : maxBody_(maxBody) {}

  void Feed(std::string_view bytes);

  struct Result {
    enum class Kind {
      kNeedMore,   // no complete message yet
      kMessage,    // body holds one message body
      kBadHeader,  // a header part without a usable Content-Length; error says why
      kTooLarge,   // a body over the limit, being skipped
      kResynced,   // a header found inside a skipped body: reading on from it
    };
    Kind kind = Kind::kNeedMore;
    std::string body;
    std::string error;
  };
  // The next message or fault; kNeedMore when the bytes fed so far hold none.
  Result Next();

  // Bytes fed and not yet given back or skipped.
  std::size_t Pending() const { return buffer_.size() - start_; }

 private:
  // Drops what has been consumed once it is worth moving the rest.
  void Compact();
  // After a bad header part ending at headerEnd: continue at the next
  // "Content-Length" inside it, or after it.
  void Resync(std::size_t headerEnd);

  std::size_t maxBody_;
  std::string buffer_;
  std::size_t start_ = 0;     // first unconsumed byte of buffer_
  std::size_t skipping_ = 0;  // bytes of an oversized body still to drop
  std::string skippedTail_;   // the last skipped bytes, for a header cut in two
  bool resynced_ = false;     // a header was found while skipping
};

// One message with its header, ready to write.
std::string FrameMessage(std::string_view body);

}  // namespace zelvor::lsp
