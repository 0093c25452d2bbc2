// A room table: location number (as text) to one text value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyed_hash.h"

namespace zelvor {

// Keys are given back in the order they were first stored; storing again under
// a present key replaces the value and keeps the key's place. Keys are compared
// exactly, so "7" and "07" are two locations.
//
// The table is emptied and refilled once per map file, so Clear keeps the
// entries' strings (and their capacity) for the next file to assign into, and
// empties only the index slots that were in use.
//
// Tables made with one key hash a number alike: a caller filing one number in
// several of them, or looking one up in several, hashes it once (Hash) and
// passes the hash along.
class RoomTable {
 public:
  RoomTable() = default;
  // A table hashing under a key of the caller's (tests and benchmarks, which
  // derive colliding numbers); by default each table draws its own.
  explicit RoomTable(const HashKey& key) : hash_(key) {}
  // A table owns many strings; copies are never wanted, moves are cheap.
  RoomTable(const RoomTable&) = delete;
  RoomTable& operator=(const RoomTable&) = delete;
  RoomTable(RoomTable&& other) noexcept;
  RoomTable& operator=(RoomTable&& other) noexcept;
  ~RoomTable() = default;

  // The hash this table files key under; the same in every table made with
  // the same key.
  std::uint64_t Hash(std::string_view key) const { return hash_(key); }
  // Whether other's Hash is this table's.
  bool HashesLike(const RoomTable& other) const { return hash_ == other.hash_; }

  // Gives back the index of key (see Key).
  std::size_t Store(std::string_view key, std::string_view value) {
    return Store(key, Hash(key), value);
  }
  // The same, with hash = Hash(key) given.
  std::size_t Store(std::string_view key, std::uint64_t hash, std::string_view value);
  bool HasKey(std::string_view key) const { return Find(key, Hash(key)) != 0; }
  // The index of key, or kNone when the table does not hold it: one lookup
  // where HasKey followed by Value or IndexOf would take two.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t Lookup(std::string_view key) const { return Lookup(key, Hash(key)); }
  // The same, with hash = Hash(key) given.
  std::size_t Lookup(std::string_view key, std::uint64_t hash) const {
    return std::size_t{Find(key, hash)} - 1;
  }
  // The value under key; callers ask only after HasKey said yes.
  const std::string& Value(std::string_view key) const { return entries_[IndexOf(key)].second; }
  // The index of key; callers ask only after HasKey said yes (throws
  // std::out_of_range otherwise).
  std::size_t IndexOf(std::string_view key) const;
  // Number of keys.
  std::size_t Count() const { return size_; }
  // Key i, 0 <= i < Count().
  const std::string& Key(std::size_t i) const { return entries_[i].first; }
  // The value of key i.
  const std::string& ValueAt(std::size_t i) const { return entries_[i].second; }
  // Hash(Key(i)), as kept since its store.
  std::uint64_t HashAt(std::size_t i) const { return entries_[i].hash; }
  void Clear();

 private:
  struct Entry {
    std::string first;       // the key
    std::string second;      // the value
    std::uint64_t hash = 0;  // of the key, kept so that growing and clearing hash nothing
  };

  std::size_t HomeSlot(std::uint64_t hash) const {
    return static_cast<std::size_t>(hash >> shift_);
  }
  // The slot content for key (entry index + 1), or 0 when key is absent.
  std::uint32_t Find(std::string_view key, std::uint64_t hash) const;
  // Puts entry index i (whose key is not in the index) into its slot.
  void Insert(std::uint32_t i);
  // Doubles the slot array (or makes the first one) and re-inserts the live keys.
  void Grow();

  // entries_[0, size_) are the live entries in first-store order; those past
  // size_ are left over from before a Clear and only keep their capacity.
  std::vector<Entry> entries_;
  std::size_t size_ = 0;
  // Open addressing with linear probing: entry index + 1, 0 = empty. The
  // capacity is a power of two, at least twice size_.
  std::vector<std::uint32_t> slots_;
  unsigned shift_ = 64;  // 64 - log2(slots_.size())
  // Keyed afresh for each table: location numbers come from maps, and a map
  // must not be able to pick numbers that share slots.
  KeyedHash hash_;
};

}  // namespace zelvor
