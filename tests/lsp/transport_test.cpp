// Framing: messages cut anywhere, and every kind of broken header.
#include "lsp/transport.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvor::lsp {
namespace {

using Kind = MessageReader::Result::Kind;

// Everything the reader gives back for the input fed in pieces of `piece`
// bytes: message bodies as they are, faults as "!kind".
std::vector<std::string> ReadAll(const std::string& input, std::size_t piece,
                                 std::size_t maxBody = MessageReader::kDefaultMaxBody) {
  MessageReader reader(maxBody);
  std::vector<std::string> out;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    reader.Feed(std::string_view(input).substr(at, piece));
    for (MessageReader::Result r = reader.Next(); r.kind != Kind::kNeedMore; r = reader.Next()) {
      if (r.kind == Kind::kMessage) out.push_back(r.body);
      if (r.kind == Kind::kBadHeader) out.push_back("!bad");
      if (r.kind == Kind::kTooLarge) out.push_back("!large");
      if (r.kind == Kind::kResynced) out.push_back("!resynced");
    }
  }
  return out;
}

TEST(MessageReaderTest, GivesWholeBodiesHoweverTheBytesArrive) {
  const std::string input = FrameMessage("{\"a\":1}") + FrameMessage("") +
                            "content-length:  3 \r\nContent-Type: x\r\n\r\n[1]" +
                            FrameMessage("{\"é\":2}");
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, input.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(ReadAll(input, piece),
              (std::vector<std::string>{"{\"a\":1}", "", "[1]", "{\"é\":2}"}));
  }
}

TEST(MessageReaderTest, RecoversFromBrokenHeadersAtTheNextMessage) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> expected;
  };
  const std::string next = FrameMessage("{}");
  const std::vector<Case> cases = {
      {"no Content-Length", "Content-Type: x\r\n\r\n" + next, {"!bad", "{}"}},
      {"length not a number", "Content-Length: ten\r\n\r\n" + next, {"!bad", "{}"}},
      {"negative length", "Content-Length: -4\r\n\r\n" + next, {"!bad", "{}"}},
      {"line without colon", "garbage\r\n\r\n" + next, {"!bad", "{}"}},
      {"garbage before a header", "xyz" + next, {"!bad", "{}"}},
      {"empty header part", "\r\n\r\n" + next, {"!bad", "{}"}},
      {"endless header", std::string(20000, 'h') + next, {"!bad", "{}"}},
      // A length that lies: the next header inside the "body" is read.
      {"length past the limit",
       "Content-Length: 99999999999\r\n\r\n" + next,
       {"!large", "!resynced", "{}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(c.input, c.input.size()), c.expected);
  }
}

TEST(MessageReaderTest, SkipsAnOversizedBodyAndReadsOn) {
  const std::string input = FrameMessage(std::string(5000, 'x')) + FrameMessage("{}");
  for (const std::size_t piece : {std::size_t{100}, input.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(ReadAll(input, piece, 1000), (std::vector<std::string>{"!large", "{}"}));
  }
}

// A frame claiming 2 GB followed by real messages, fed in pieces that cut
// the next header anywhere: the messages after it still arrive. A body that
// merely quotes a header (no raw CR LF in JSON) is skipped whole.
TEST(MessageReaderTest, AFrameThatLiesAboutItsLengthDoesNotSwallowTheRest) {
  const std::string lie = "Content-Length: 2147483648\r\n\r\n{\"jsonrpc\":\"2.0\",";
  const std::string input = lie + FrameMessage("{\"a\":1}") + FrameMessage("{}");
  for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{17}, input.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(ReadAll(input, piece, 1000),
              (std::vector<std::string>{"!large", "!resynced", "{\"a\":1}", "{}"}));
  }
  const std::string quoting =
      FrameMessage("[\"Content-Length: 12\\r\\n\", \"" + std::string(2000, 'x') + "\"]") +
      FrameMessage("{}");
  for (const std::size_t piece : {std::size_t{3}, quoting.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(ReadAll(quoting, piece, 1000), (std::vector<std::string>{"!large", "{}"}));
  }
}

}  // namespace
}  // namespace zelvor::lsp
