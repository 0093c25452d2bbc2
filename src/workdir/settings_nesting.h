// How deep a settings text nests, judged on its raw bytes before the TOML
// library reads it: the library descends once per level, so a header of
// 50,000 dotted keys or 50,000 opened brackets would exhaust its stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zelvor {

// A place in a text: line and byte column, from 1.
struct TextPoint {
  std::size_t line = 1;
  std::size_t column = 1;
  bool operator==(const TextPoint&) const = default;
};

// The first place where text nests deeper than limit levels; nothing when it
// never does. A level is each part of a table header or dotted key
// ([a.b.c], [[a.b]], a.b = 1) and each array or inline table opened; the
// parts of a key count on top of the header above it. Strings and comments
// are passed over. The count may exceed the TOML library's own (an empty
// inline table counts its key too), never fall short of it; malformed text is
// left to the library.
std::optional<TextPoint> FirstTooDeep(std::string_view text, std::size_t limit);

}  // namespace zelvor
