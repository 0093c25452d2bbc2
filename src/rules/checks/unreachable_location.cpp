// unreachable-location: a named location that no way of exits reaches from
// the launch location, along exits as the game reads them (each
// direction's first value).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "mapfile/line_helpers.h"
#include "rules/block_walk.h"
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

// The value of a location number written the one way a number is written
// ("0" or digits without a leading zero, at most nine); nothing for any
// other text. Two such texts are equal exactly when their values are.
std::optional<std::size_t> PlainNumber(std::string_view text) {
  if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1)) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

// RoomTable::Lookup for the many lookups of a walk over the exits: plain
// numbers (nearly every location) are found in an array by their value,
// other texts in the table.
class NumberLookup {
 public:
  explicit NumberLookup(const RoomTable& table) : table_(table), limit_(4 * table.Count() + 1024) {
    byNumber_.reserve(table.Count() + 1);
    for (std::size_t i = 0; i < table.Count(); ++i) {
      const std::optional<std::size_t> number = PlainNumber(table.Key(i));
      if (!number || *number >= limit_) continue;
      if (*number >= byNumber_.size()) byNumber_.resize(*number + 1, RoomTable::kNone);
      byNumber_[*number] = i;
    }
  }

  std::size_t Lookup(std::string_view key) const {
    const std::optional<std::size_t> number = PlainNumber(key);
    if (!number || *number >= limit_) return table_.Lookup(key);
    return *number < byNumber_.size() ? byNumber_[*number] : RoomTable::kNone;
  }

 private:
  const RoomTable& table_;
  std::size_t limit_;  // numbers from here on are looked up in the table
  std::vector<std::size_t> byNumber_;
};

class UnreachableLocationCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  void WholeFile(HeldFindings& held) override {
    if (file_.spacemap || file_.IsSpaceMapFile() || file_.LandingPad.empty()) return;
    const RoomTable& names = file_.RoomName;
    const std::size_t launch = names.Lookup(file_.LandingPad);
    if (launch == RoomTable::kNone) return;
    const NumberLookup lookup(names);
    // Each named location's exits entry.
    std::vector<std::size_t> exitsOf(names.Count(), RoomTable::kNone);
    for (std::size_t entry = 0; entry < file_.RoomExits.Count(); ++entry) {
      const std::size_t room = lookup.Lookup(file_.RoomExits.Key(entry));
      if (room != RoomTable::kNone) exitsOf[room] = entry;
    }
    std::vector<unsigned char> reached(names.Count(), 0);
    std::vector<std::size_t> toVisit = {launch};
    reached[launch] = 1;
    while (!toVisit.empty()) {
      const std::size_t room = toVisit.back();
      toVisit.pop_back();
      const std::size_t entry = exitsOf[room];
      if (entry == RoomTable::kNone) continue;
      for (const std::string_view target : file_.ExitTargetsOf(entry)) {
        if (target.empty()) continue;
        const std::size_t next = lookup.Lookup(target);
        if (next != RoomTable::kNone && !reached[next]) {
          reached[next] = 1;
          toVisit.push_back(next);
        }
      }
      file_.Yield();
    }
    if (std::find(reached.begin(), reached.end(), 0) == reached.end()) return;
    // Each unreached location stands at its first start line, in line order.
    std::string buffer;
    for (std::size_t i = 0; i < file_.Locations.size(); ++i) {
      if (ElementWord(file_.Locations[i]) != "location") continue;
      std::string number(StartNumberOf(file_.Locations[i], buffer));
      const std::size_t room = names.Lookup(number);
      if (room == RoomTable::kNone || reached[room]) continue;
      reached[room] = 1;  // reported once
      held.push_back({file_.StartLinePlace(RuleId::kUnreachableLocation, i),
                      "Location " + number + " cannot be reached from the launch location",
                      number});
    }
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeUnreachableLocationCheck(const Checker& file) {
  return std::make_unique<UnreachableLocationCheck>(file);
}

}  // namespace zelvor
