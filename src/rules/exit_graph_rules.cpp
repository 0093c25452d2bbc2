// TestExitGraph, optional checks of where the exits lead as a whole:
// locations no way of exits reaches from the launch location, and in and out
// exits without a way back (the one-way rule walks neither).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
namespace {

struct InOutRow {
  Direction way;
  Direction back;
  std::string_view name;
};
constexpr std::array<InOutRow, 2> kInOutRows = {{{kIn, kOut, "in"}, {kOut, kIn, "out"}}};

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

}  // namespace

void Checker::TestExitGraph() {
  if (checks_.IsEnabled(RuleId::kUnreachableLocation) && !spacemap && !IsSpaceMapFile() &&
      !LandingPad.empty()) {
    // Every named location reached from the launch location, along exits as
    // the game reads them (each direction's first value).
    const std::size_t launch = RoomName.Lookup(LandingPad);
    if (launch != RoomTable::kNone) {
      const NumberLookup names(RoomName);
      // Each named location's exits entry.
      std::vector<std::size_t> exitsOf(RoomName.Count(), RoomTable::kNone);
      for (std::size_t entry = 0; entry < RoomExits.Count(); ++entry) {
        const std::size_t room = names.Lookup(RoomExits.Key(entry));
        if (room != RoomTable::kNone) exitsOf[room] = entry;
      }
      std::vector<unsigned char> reached(RoomName.Count(), 0);
      std::vector<std::size_t> toVisit = {launch};
      reached[launch] = 1;
      while (!toVisit.empty()) {
        const std::size_t room = toVisit.back();
        toVisit.pop_back();
        const std::size_t entry = exitsOf[room];
        if (entry == RoomTable::kNone) continue;
        for (const std::string_view target : exitIndex_->At(RoomExits, entry)) {
          if (target.empty()) continue;
          const std::size_t next = names.Lookup(target);
          if (next != RoomTable::kNone && !reached[next]) {
            reached[next] = 1;
            toVisit.push_back(next);
          }
        }
        Yield();
      }
      if (std::find(reached.begin(), reached.end(), 0) != reached.end()) {
        // Each unreached location stands at its first start line, in line order.
        std::string buffer;
        for (std::size_t i = 0; i < Locations.size(); ++i) {
          if (ElementWord(Locations[i]) != "location") continue;
          const StrippedLine line(Locations[i], buffer);
          const std::string number(NthField(line.text, '\'', 2));
          const std::size_t room = RoomName.Lookup(number);
          if (room == RoomTable::kNone || reached[room]) continue;
          reached[room] = 1;  // reported once
          FindingPlace place = StartLinePlace(RuleId::kUnreachableLocation, i);
          place.location = number;
          IssueWarning("Location " + number + " cannot be reached from the launch location", place);
        }
      }
    }
  }

  if (checks_.IsEnabled(RuleId::kInOutWithoutWayBack)) {
    // Locations with exits, in the order they were filed; few have an in or
    // out exit, so the location's name is looked up only for those.
    for (std::size_t entry = 0; entry < RoomExits.Count(); ++entry) {
      const ExitTargets& targets = exitIndex_->At(RoomExits, entry);
      if (targets[kIn].empty() && targets[kOut].empty()) continue;
      const std::string_view room = RoomExits.Key(entry);
      if (!RoomName.HasKey(room)) continue;  // no rule visits it
      for (const InOutRow& row : kInOutRows) {
        const std::string_view target = exitIndex_->At(RoomExits, entry)[row.way];
        if (target.empty()) continue;
        bool oneWay = false;
        if (const std::size_t back = RoomExits.Lookup(target); back != RoomTable::kNone) {
          oneWay = exitIndex_->At(RoomExits, back)[row.back] != room;
        } else {
          oneWay = RoomName.HasKey(target);
        }
        if (oneWay) {
          std::string message = "Location ";
          message.append(room).append(" '").append(row.name).append("' link is one way only");
          IssueWarning(message, ExitPlace(RuleId::kInOutWithoutWayBack, room, kExitKeys[row.way]));
        }
      }
      Yield();
    }
  }
}

}  // namespace zelvor
