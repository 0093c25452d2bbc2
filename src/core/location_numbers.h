// The distinct location numbers of one map file, each given a small id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyed_hash.h"

namespace zelvor {

// Numbers get ids 0, 1, 2... in the order they are first added; numbers are
// compared exactly, so "7" and "07" are two numbers. The room tables of one
// checker file their values by these ids, so that the parser hashes and
// probes a location's number once for all of them, and a rule looking up an
// exit target finds its entry in every table with one probe.
//
// The set is emptied and refilled once per map file: Clear keeps the
// numbers' strings (and their capacity) for the next file to assign into,
// and empties only the index slots that were in use.
class LocationNumbers {
 public:
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

  LocationNumbers() = default;
  // Hashing under a key of the caller's (tests and benchmarks, which derive
  // colliding numbers); by default each set draws its own.
  explicit LocationNumbers(const HashKey& key) : hash_(key) {}
  LocationNumbers(const LocationNumbers&) = delete;
  LocationNumbers& operator=(const LocationNumbers&) = delete;
  LocationNumbers(LocationNumbers&& other) noexcept;
  LocationNumbers& operator=(LocationNumbers&& other) noexcept;
  ~LocationNumbers() = default;

  std::uint64_t Hash(std::string_view number) const { return hash_(number); }
  const KeyedHash& Hasher() const { return hash_; }

  // The id of number, which is added when new; hash = Hash(number).
  std::uint32_t Add(std::string_view number, std::uint64_t hash);
  // The id of number, or kNone; hash = Hash(number).
  std::uint32_t Find(std::string_view number, std::uint64_t hash) const;
  std::uint32_t Find(std::string_view number) const { return Find(number, Hash(number)); }

  // Number of ids given.
  std::size_t Count() const { return size_; }
  // The number of id, 0 <= id < Count().
  const std::string& Number(std::uint32_t id) const { return entries_[id].number; }
  // Hash(Number(id)), as kept since it was added.
  std::uint64_t HashOf(std::uint32_t id) const { return entries_[id].hash; }
  void Clear();

 private:
  struct Entry {
    std::string number;
    std::uint64_t hash = 0;  // kept so that growing and clearing hash nothing
  };

  std::size_t HomeSlot(std::uint64_t hash) const {
    return static_cast<std::size_t>(hash >> shift_);
  }
  // Puts id (whose number is not in the index) into its slot.
  void Insert(std::uint32_t id);
  // Doubles the slot array (or makes the first one) and re-inserts the ids.
  void Grow();

  // entries_[0, size_) are the live numbers by id; those past size_ are left
  // over from before a Clear and only keep their capacity.
  std::vector<Entry> entries_;
  std::size_t size_ = 0;
  // Open addressing with linear probing: id + 1, 0 = empty. The capacity is
  // a power of two, at least twice size_.
  std::vector<std::uint32_t> slots_;
  unsigned shift_ = 64;  // 64 - log2(slots_.size())
  // Keyed afresh for each set: numbers come from maps, and a map must not be
  // able to pick numbers that share slots.
  KeyedHash hash_;
};

}  // namespace zelvor
