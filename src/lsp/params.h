// Checked reads of a message's parameters: every member is looked up, and
// its type tested, before it is used. A missing or mistyped member gives
// nothing, never an exception or a read past the data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lsp/protocol.h"

namespace zelvor::lsp {

// The member key of object; null when object is no object or lacks it.
const Json* Member(const Json& object, std::string_view key);
std::optional<std::string> StringMember(const Json& object, std::string_view key);
// A bool member: fallback when missing, nothing when of another type.
std::optional<bool> BoolMember(const Json& object, std::string_view key, bool fallback);

// params.textDocument.uri.
std::optional<std::string> DocumentUri(const Json& params);
// A position member ({line, character}, both non-negative integers).
std::optional<Position> PositionMember(const Json& object, std::string_view key);

struct Range {
  Position start;
  Position end;
};
// A range member with both ends valid.
std::optional<Range> RangeMember(const Json& object, std::string_view key);

}  // namespace zelvor::lsp
