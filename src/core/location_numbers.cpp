/*
 * Gives each distinct location number a small id. Add assigns the next id and keeps the number's
 * string and hash in entries_, then writes id + 1 into a slot array probed linearly from the slot
 * chosen by the hash's top bits. Find walks the same probe run and stops at the first empty slot.
 * Grow doubles the slots and re-inserts every live id from its kept hash. Clear empties the index
 * but leaves entries_ for the next file to reuse.
 */
#include "core/location_numbers.h"

#include <algorithm>
#include <utility>

#include "core/text.h"

namespace zelvor {

namespace {
constexpr std::size_t kFirstSlots = 16;
}  // namespace

LocationNumbers::LocationNumbers(LocationNumbers&& other) noexcept
    : entries_(std::move(other.entries_)),
      size_(std::exchange(other.size_, 0)),
      slots_(std::move(other.slots_)),
      shift_(std::exchange(other.shift_, 64)),
      hash_(other.hash_) {
  // A moved-from vector's state is unspecified; clearing it leaves the source an empty set whose
  // next Add makes fresh slots through Grow.
  other.entries_.clear();
  other.slots_.clear();
}

LocationNumbers& LocationNumbers::operator=(LocationNumbers&& other) noexcept {
  if (this != &other) {
    entries_ = std::move(other.entries_);
    size_ = std::exchange(other.size_, 0);
    slots_ = std::move(other.slots_);
    shift_ = std::exchange(other.shift_, 64);
    hash_ = other.hash_;
    other.entries_.clear();
    other.slots_.clear();
  }
  return *this;
}

std::uint32_t LocationNumbers::Find(std::string_view number, std::uint64_t hash) const {
  // This also covers a set with no slots yet, where slots_.size() - 1 would wrap around.
  if (size_ == 0) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = HomeSlot(hash);; s = (s + 1) & mask) {
    const std::uint32_t slot = slots_[s];
    if (slot == 0) return kNone;
    const Entry& entry = entries_[slot - 1];
    if (entry.hash == hash && SameText(entry.number, number)) return slot - 1;
  }
}

void LocationNumbers::Insert(std::uint32_t id) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = HomeSlot(entries_[id].hash);
  while (slots_[s] != 0) s = (s + 1) & mask;
  slots_[s] = id + 1;
}

void LocationNumbers::Grow() {
  const std::size_t capacity = slots_.empty() ? kFirstSlots : slots_.size() * 2;
  slots_.assign(capacity, 0);
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < capacity) ++bits;
  // The home slot is then the hash's top bits: 16 slots give 4 bits and a shift of 60.
  shift_ = 64 - bits;
  for (std::size_t i = 0; i < size_; ++i) Insert(static_cast<std::uint32_t>(i));
}

std::uint32_t LocationNumbers::Add(std::string_view number, std::uint64_t hash) {
  if (const std::uint32_t id = Find(number, hash); id != kNone) return id;
  // Keep at least half the slots empty so probe runs stay short.
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  if (size_ < entries_.size()) {
    entries_[size_].number.assign(number);
    entries_[size_].hash = hash;
  } else {
    entries_.push_back(Entry{std::string(number), hash});
  }
  const auto id = static_cast<std::uint32_t>(size_);
  ++size_;
  Insert(id);
  return id;
}

void LocationNumbers::Clear() {
  // For example, 100 numbers in 1024 slots give 800 < 1024, so only their own slots are emptied.
  if (size_ * 8 >= slots_.size()) {
    std::fill(slots_.begin(), slots_.end(), 0);
  } else {
    // A big index holding few numbers: empty just their slots. The walk goes
    // on past slots already emptied, since id i's slot lies somewhere in the
    // run that followed its home slot when it was inserted.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < size_; ++i) {
      std::size_t s = HomeSlot(entries_[i].hash);
      while (slots_[s] != i + 1) s = (s + 1) & mask;
      slots_[s] = 0;
    }
  }
  size_ = 0;
}

}  // namespace zelvor
