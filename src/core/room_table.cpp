/*
 * Stores one value per location number in first-store order, keyed through a LocationNumbers set.
 * StoreAt maps a number id to an entry slot through entryOf_, and Clear resets only the slots that
 * the live entries used. Moves retarget numbers_ when it pointed at the source's own set.
 */
#include "core/room_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zelvor {

// A numbers_ aimed at other.own_ must follow the moved set to own_, while a shared set stays
// shared.
RoomTable::RoomTable(RoomTable&& other) noexcept
    : own_(std::move(other.own_)),
      numbers_(other.numbers_ == &other.own_ ? &own_ : other.numbers_),
      entries_(std::move(other.entries_)),
      size_(std::exchange(other.size_, 0)),
      entryOf_(std::move(other.entryOf_)) {
  other.entries_.clear();
  other.entryOf_.clear();
}

RoomTable& RoomTable::operator=(RoomTable&& other) noexcept {
  if (this != &other) {
    own_ = std::move(other.own_);
    numbers_ = other.numbers_ == &other.own_ ? &own_ : other.numbers_;
    entries_ = std::move(other.entries_);
    size_ = std::exchange(other.size_, 0);
    entryOf_ = std::move(other.entryOf_);
    other.entries_.clear();
    other.entryOf_.clear();
  }
  return *this;
}

std::size_t RoomTable::IndexOf(std::string_view key) const {
  const std::size_t entry = Lookup(key);
  if (entry == kNone) throw std::out_of_range("RoomTable::IndexOf: key not stored");
  return entry;
}

std::size_t RoomTable::StoreAt(std::uint32_t number, std::string_view value, bool copied) {
  if (number >= entryOf_.size()) {
    entryOf_.resize(std::max(numbers_->Count(), std::size_t{number} + 1));
  }
  // entryOf_ holds index + 1, so a 0 wraps to kNone: entry 3 is kept as 4.
  std::size_t entry = std::size_t{entryOf_[number]} - 1;
  if (entry == kNone) {
    entry = size_;
    // Slots past size_ left by Clear are reused, which keeps their strings' capacity.
    if (size_ == entries_.size()) entries_.emplace_back();
    ++size_;
    entries_[entry].number = number;
    entryOf_[number] = static_cast<std::uint32_t>(entry + 1);
  }
  Entry& e = entries_[entry];
  e.copied = copied;
  if (copied) {
    e.copy.assign(value);
  } else {
    e.view = value;
  }
  return entry;
}

void RoomTable::Clear() {
  for (std::size_t i = 0; i < size_; ++i) entryOf_[entries_[i].number] = 0;
  size_ = 0;
  if (numbers_ == &own_) own_.Clear();
}

}  // namespace zelvor
