// The keys of an exits line as the game reads its fields, for the checks of
// exit keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor {

struct ExitKeyField {
  std::string_view key;   // trimmed, "=" included ("n=", "nrth=")
  std::size_t begin = 0;  // byte offsets of key in the line
  std::size_t end = 0;
  std::size_t direction = 0;  // DirectionOfKey(key): kDirectionCount for no direction
};

// The keys of exits line `line`, in order. Fields at apostrophes alternate
// between keys and values: the keys are the first field and every second
// one after it. Text after the last value (a stray "/", words of a line that
// only begins like an exits element) is no key. buffer holds the line's
// stripped text when it has to be made.
std::vector<ExitKeyField> ExitKeyFields(std::string_view line, std::string& buffer);

}  // namespace zelvor
