// in-out-without-way-back: an in or out exit without the opposite exit
// leading back (the one-way rule walks neither).
#include <array>
#include <optional>
#include <string>

#include "rules/one_way_judgement.h"
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

struct InOutRow {
  Direction way;
  std::string_view name;
};
constexpr std::array<InOutRow, 2> kInOutRows = {{{kIn, "in"}, {kOut, "out"}}};

class InOutWithoutWayBackCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  void WholeFile(HeldFindings& held) override {
    // Locations with exits, in the order they were filed; few have an in or
    // out exit, so the location's name is looked up only for those.
    const RoomTable& exits = file_.RoomExits;
    for (std::size_t entry = 0; entry < exits.Count(); ++entry) {
      const ExitTargets& targets = file_.ExitTargetsOf(entry);
      if (targets[kIn].empty() && targets[kOut].empty()) continue;
      const std::string_view room = exits.Key(entry);
      if (!file_.RoomName.HasKey(room)) continue;  // no rule visits it
      for (const InOutRow& row : kInOutRows) {
        // Read again: reading the way back's targets may move these.
        const std::string_view target = file_.ExitTargetsOf(entry)[row.way];
        if (target.empty()) continue;
        const std::size_t back = exits.Lookup(target);
        const std::optional<std::string_view> wayBack =
            back == RoomTable::kNone
                ? std::nullopt
                : std::optional(file_.ExitTargetsOf(back)[OppositeDirection(row.way)]);
        if (!LeadsNowhereBack(room, wayBack,
                              back == RoomTable::kNone && file_.RoomName.HasKey(target))) {
          continue;
        }
        std::string message = "Location ";
        message.append(room).append(" '").append(row.name).append("' link is one way only");
        held.push_back(
            {file_.ExitPlace(RuleId::kInOutWithoutWayBack, room, kExitKeys[row.way]), message, {}});
      }
      file_.Yield();
    }
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeInOutWithoutWayBackCheck(const Checker& file) {
  return std::make_unique<InOutWithoutWayBackCheck>(file);
}

}  // namespace zelvor
