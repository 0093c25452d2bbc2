// A room table: location number (as text) to one text value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyed_hash.h"
#include "core/location_numbers.h"

namespace zelvor {

// Keys are given back in the order they were first stored; storing again under
// a present key replaces the value and keeps the key's place. Keys are compared
// exactly, so "7" and "07" are two locations.
//
// A table files its keys in a set of location numbers (LocationNumbers): its
// own, or one it shares with other tables. Tables sharing a set find a number
// in all of them with one probe of the set (EntryOf its id), and the parser
// adds a location's number to the set once for all of them.
//
// The table is emptied and refilled once per map file, so Clear keeps the
// entries' strings (and their capacity) for the next file to assign into.
// Tables sharing a set are cleared together with it.
class RoomTable {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  RoomTable() = default;
  // A table hashing under a key of the caller's (tests and benchmarks, which
  // derive colliding numbers); by default each table draws its own.
  explicit RoomTable(const HashKey& key) : own_(key) {}
  // A table filing its keys in numbers, which outlives it.
  explicit RoomTable(LocationNumbers& numbers) : numbers_(&numbers) {}
  // A table owns many strings; copies are never wanted, moves are cheap.
  RoomTable(const RoomTable&) = delete;
  RoomTable& operator=(const RoomTable&) = delete;
  RoomTable(RoomTable&& other) noexcept;
  RoomTable& operator=(RoomTable&& other) noexcept;
  ~RoomTable() = default;

  // The hash this table files key under; the same in every table made with
  // the same key.
  std::uint64_t Hash(std::string_view key) const { return numbers_->Hash(key); }
  // Whether other's Hash is this table's.
  bool HashesLike(const RoomTable& other) const {
    return numbers_->Hasher() == other.numbers_->Hasher();
  }
  // The set this table files its keys in, and whether other files in it too.
  const LocationNumbers& Numbers() const { return *numbers_; }
  bool SharesNumbers(const RoomTable& other) const { return numbers_ == other.numbers_; }

  // Gives back the index of key (see Key).
  std::size_t Store(std::string_view key, std::string_view value) {
    return Store(key, Hash(key), value);
  }
  // The same, with hash = Hash(key) given.
  std::size_t Store(std::string_view key, std::uint64_t hash, std::string_view value) {
    return StoreCopy(numbers_->Add(key, hash), value);
  }
  // The same for the number with id `number` in Numbers(): value is copied,
  // or with StoreView kept as it is, a view that must stay valid until the
  // table is cleared (map text, for one file's test).
  std::size_t StoreCopy(std::uint32_t number, std::string_view value) {
    return StoreAt(number, value, true);
  }
  std::size_t StoreView(std::uint32_t number, std::string_view value) {
    return StoreAt(number, value, false);
  }

  bool HasKey(std::string_view key) const { return Lookup(key) != kNone; }
  // The index of key, or kNone when the table does not hold it: one lookup
  // where HasKey followed by Value or IndexOf would take two.
  std::size_t Lookup(std::string_view key) const { return Lookup(key, Hash(key)); }
  // The same, with hash = Hash(key) given.
  std::size_t Lookup(std::string_view key, std::uint64_t hash) const {
    return EntryOf(numbers_->Find(key, hash));
  }
  // The index of the number with id `number` in Numbers() (any id, also
  // LocationNumbers::kNone), or kNone.
  std::size_t EntryOf(std::uint32_t number) const {
    return number < entryOf_.size() ? std::size_t{entryOf_[number]} - 1 : kNone;
  }
  // The value under key; callers ask only after HasKey said yes.
  std::string_view Value(std::string_view key) const { return ValueAt(IndexOf(key)); }
  // The index of key; callers ask only after HasKey said yes (throws
  // std::out_of_range otherwise).
  std::size_t IndexOf(std::string_view key) const;
  // Number of keys.
  std::size_t Count() const { return size_; }
  // Key i, 0 <= i < Count().
  const std::string& Key(std::size_t i) const { return numbers_->Number(entries_[i].number); }
  // The value of key i.
  std::string_view ValueAt(std::size_t i) const {
    const Entry& entry = entries_[i];
    return entry.copied ? std::string_view(entry.copy) : entry.view;
  }
  // Hash(Key(i)), as kept since its store.
  std::uint64_t HashAt(std::size_t i) const { return numbers_->HashOf(entries_[i].number); }
  // The id of Key(i) in Numbers().
  std::uint32_t NumberAt(std::size_t i) const { return entries_[i].number; }
  void Clear();

 private:
  struct Entry {
    std::uint32_t number = 0;  // the key's id
    bool copied = false;       // the value is copy, else view
    std::string_view view;
    std::string copy;
  };

  std::size_t StoreAt(std::uint32_t number, std::string_view value, bool copied);

  // The table's own set, used when numbers_ points to it.
  LocationNumbers own_;
  LocationNumbers* numbers_ = &own_;
  // entries_[0, size_) are the live entries in first-store order; those past
  // size_ are left over from before a Clear and only keep their capacity.
  std::vector<Entry> entries_;
  std::size_t size_ = 0;
  // By number id: its entry index + 1, 0 = none.
  std::vector<std::uint32_t> entryOf_;
};

}  // namespace zelvor
