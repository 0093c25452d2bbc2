#include "core/keyed_hash.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>

namespace zelvor {
namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t x, int bits) {
  return (x << bits) | (x >> (64 - bits));
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1;
    v1 = RotateLeft(v1, 13);
    v1 ^= v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17);
    v1 ^= v2;
    v2 = RotateLeft(v2, 32);
  }
  void Absorb(std::uint64_t m) {
    v3 ^= m;
    Round();
    v0 ^= m;
  }
};

std::uint64_t LittleEndian64(const char* bytes) {
  std::uint64_t m = 0;
  for (int i = 7; i >= 0; --i) m = (m << 8) | static_cast<unsigned char>(bytes[i]);
  return m;
}

std::uint64_t LittleEndian32(const char* bytes) {
  std::uint64_t m = 0;
  for (int i = 3; i >= 0; --i) m = (m << 8) | static_cast<unsigned char>(bytes[i]);
  return m;
}

// The n < 8 bytes at bytes as a little-endian word, with loads that may
// overlap instead of a loop over the bytes: location numbers are short, so
// most of a hash's input is this tail. Overlapping loads read the same byte
// into the same place, so OR-ing them changes nothing.
std::uint64_t LastWord(const char* bytes, std::size_t n) {
  if (n >= 4) return LittleEndian32(bytes) | LittleEndian32(bytes + n - 4) << (8 * (n - 4));
  if (n == 0) return 0;
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  };
  return byte(0) | byte(n / 2) | byte(n - 1);
}

}  // namespace

HashKey RandomHashKey() {
  HashKey key;
  std::uint64_t words[2] = {0, 0};
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(words);
  while (got < sizeof words) {
    const ssize_t n = ::getrandom(bytes + got, sizeof words - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof words) {
    // No random source (a very old kernel): the clock and an address, still
    // different from run to run.
    words[0] ^=
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    words[1] ^= reinterpret_cast<std::uintptr_t>(&key) * 0x9E3779B97F4A7C15ull;
  }
  key.k0 = words[0];
  key.k1 = words[1];
  return key;
}

std::uint64_t SipHash13(const HashKey& key, std::string_view bytes) {
  SipState s{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull,
             key.k0 ^ 0x6c7967656e657261ull, key.k1 ^ 0x7465646279746573ull};
  const std::size_t whole = bytes.size() & ~std::size_t{7};
  for (std::size_t i = 0; i < whole; i += 8) s.Absorb(LittleEndian64(bytes.data() + i));
  s.Absorb(LastWord(bytes.data() + whole, bytes.size() - whole) |
           static_cast<std::uint64_t>(bytes.size() & 0xFF) << 56);
  s.v2 ^= 0xFF;
  s.Round();
  s.Round();
  s.Round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace zelvor
