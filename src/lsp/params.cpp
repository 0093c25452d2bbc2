/*
 * Reads typed members from JSON parameters without throwing. Member finds a key only when the
 * value is an object, and each typed reader builds on it, giving nothing when the member is
 * missing or of the wrong type. DocumentUri, PositionMember and RangeMember chain these lookups,
 * passing each found sub-object to the next step.
 */
#include "lsp/params.h"

namespace zelvor::lsp {

const Json* Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> StringMember(const Json& object, std::string_view key) {
  const Json* value = Member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<bool> BoolMember(const Json& object, std::string_view key, bool fallback) {
  const Json* value = Member(object, key);
  // JSON null counts as missing. For example, {"x": null} gives fallback, while {"x": 1} gives
  // nothing.
  if (value == nullptr || value->is_null()) return fallback;
  if (!value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::string> DocumentUri(const Json& params) {
  const Json* document = Member(params, "textDocument");
  return document == nullptr ? std::nullopt : StringMember(*document, "uri");
}

std::optional<Position> PositionMember(const Json& object, std::string_view key) {
  const Json* value = Member(object, key);
  return value == nullptr ? std::nullopt : PositionFrom(*value);
}

std::optional<Range> RangeMember(const Json& object, std::string_view key) {
  const Json* range = Member(object, key);
  if (range == nullptr) return std::nullopt;
  const std::optional<Position> start = PositionMember(*range, "start");
  const std::optional<Position> end = PositionMember(*range, "end");
  // Both ends must parse, or the whole range is nothing. An end before its start is not refused
  // here.
  if (!start || !end) return std::nullopt;
  return Range{*start, *end};
}

}  // namespace zelvor::lsp
