// TestExitGraph, optional checks of where the exits lead as a whole:
// locations no way of exits reaches from the launch location, and in and out
// exits without a way back (the one-way rule walks neither).
#include <algorithm>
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

}  // namespace

void Checker::TestExitGraph() {
  if (checks_.IsEnabled(RuleId::kUnreachableLocation) && !spacemap && !IsSpaceMapFile() &&
      !LandingPad.empty()) {
    // Every named location reached from the launch location, along exits as
    // the game reads them (each direction's first value).
    const std::size_t launch = RoomName.Lookup(LandingPad);
    if (launch != RoomTable::kNone) {
      std::vector<bool> reached(RoomName.Count(), false);
      std::vector<std::size_t> toVisit = {launch};
      reached[launch] = true;
      while (!toVisit.empty()) {
        const std::size_t room = toVisit.back();
        toVisit.pop_back();
        const std::size_t entry = RoomExits.Lookup(RoomName.Key(room));
        if (entry == RoomTable::kNone) continue;
        for (const std::string_view target : exitIndex_->At(RoomExits, entry)) {
          if (target.empty()) continue;
          const std::size_t next = RoomName.Lookup(target);
          if (next != RoomTable::kNone && !reached[next]) {
            reached[next] = true;
            toVisit.push_back(next);
          }
        }
        Yield();
      }
      if (std::find(reached.begin(), reached.end(), false) != reached.end()) {
        // Each unreached location stands at its first start line, in line order.
        std::string buffer;
        for (std::size_t i = 0; i < Locations.size(); ++i) {
          if (ElementWord(Locations[i]) != "location") continue;
          const StrippedLine line(Locations[i], buffer);
          const std::string number(NthField(line.text, '\'', 2));
          const std::size_t room = RoomName.Lookup(number);
          if (room == RoomTable::kNone || reached[room]) continue;
          reached[room] = true;  // reported once
          FindingPlace place = StartLinePlace(RuleId::kUnreachableLocation, i);
          place.location = number;
          IssueWarning("Location " + number + " cannot be reached from the launch location",
                       place);
        }
      }
    }
  }

  if (checks_.IsEnabled(RuleId::kInOutWithoutWayBack)) {
    for (std::size_t k = 0; k < RoomName.Count(); ++k) {
      const std::string_view room = RoomName.Key(k);
      const std::size_t entry = RoomExits.Lookup(room);
      if (entry == RoomTable::kNone) continue;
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
          IssueWarning(message,
                       ExitPlace(RuleId::kInOutWithoutWayBack, room, kExitKeys[row.way]));
        }
      }
      Yield();
    }
  }
}

}  // namespace zelvor
