// Location numbers chosen as an attacker would against a table whose hash
// they know: numbers whose hashes share their top bits, so that they fall in
// one run of slots whatever the table's size (from 2^bits slots up).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/keyed_hash.h"

namespace zelvor::test_support {

// The first count decimal numbers whose hash under key has the same top
// bits as that of "1". About count * 2^bits hashes are tried.
inline std::vector<std::string> CollidingNumbers(const HashKey& key, std::size_t count,
                                                 unsigned bits) {
  const KeyedHash hash(key);
  const std::uint64_t target = hash("1") >> (64 - bits);
  std::vector<std::string> numbers;
  for (std::uint64_t n = 1; numbers.size() < count; ++n) {
    std::string number = std::to_string(n);
    if (hash(number) >> (64 - bits) == target) numbers.push_back(std::move(number));
  }
  return numbers;
}

}  // namespace zelvor::test_support
