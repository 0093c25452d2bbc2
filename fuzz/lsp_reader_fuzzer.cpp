// libFuzzer target: the language server's message reader on arbitrary bytes,
// fed in pieces whose sizes the input's first byte picks, with every body it
// gives back parsed as JSON the way the server parses it. What must hold:
// nothing crashes or hangs, a body is a piece of the input, and the reader
// never holds more than it was fed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lsp/transport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = std::size_t{data[0]} % 64 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  // A small body limit, so that the skipping of oversized bodies is reached.
  zelvor::lsp::MessageReader reader(4096);
  std::size_t fed = 0;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    const std::string_view chunk = input.substr(at, piece);
    reader.Feed(chunk);
    fed += chunk.size();
    for (;;) {
      const zelvor::lsp::MessageReader::Result result = reader.Next();
      using Kind = zelvor::lsp::MessageReader::Result::Kind;
      if (result.kind == Kind::kNeedMore) break;
      if (result.kind == Kind::kMessage) {
        if (result.body.size() > 4096 || input.find(result.body) == std::string_view::npos) {
          std::abort();
        }
        const nlohmann::json json = nlohmann::json::parse(result.body, nullptr, false);
        (void)json.is_discarded();
      }
      if (reader.Pending() > fed) std::abort();
    }
  }
  return 0;
}
