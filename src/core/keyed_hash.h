// A hash of text under a secret random key (SipHash-1-3), for tables keyed by
// text from maps: numbers chosen to collide under one key do not collide
// under another, so a map cannot make the tables quadratic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelvor {

struct HashKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  friend bool operator==(const HashKey&, const HashKey&) = default;
};

// A key from the system's random source; every call gives a new one.
HashKey RandomHashKey();

// SipHash-1-3 of bytes under key.
std::uint64_t SipHash13(const HashKey& key, std::string_view bytes);

// The hash function object of one table: a random key of its own unless one
// is given (tests and benchmarks give one to derive collisions).
class KeyedHash {
 public:
  KeyedHash() : key_(RandomHashKey()) {}
  explicit KeyedHash(const HashKey& key) : key_(key) {}
  std::uint64_t operator()(std::string_view bytes) const { return SipHash13(key_, bytes); }
  // Whether two hashes give the same value for every text.
  friend bool operator==(const KeyedHash&, const KeyedHash&) = default;

 private:
  HashKey key_;
};

// KeyedHash for the standard unordered containers.
struct KeyedStringHash {
  KeyedHash hash;
  std::size_t operator()(std::string_view bytes) const {
    return static_cast<std::size_t>(hash(bytes));
  }
};

}  // namespace zelvor
