// duplicate-location: a location number started a second time; the parser
// files both blocks under it, the later values replacing the earlier.
#include <string>
#include <unordered_set>

#include "core/keyed_hash.h"
#include "mapfile/line_helpers.h"
#include "rules/block_walk.h"
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class DuplicateLocationCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  void FileEnd(const BlockWalk& walk, HeldFindings& held) override {
    // The parser files each start line's number in RoomFlags: fewer numbers
    // there than start lines means some number was started twice.
    if (walk.startLines == file_.RoomFlags.Count()) return;
    // Keyed with a secret hash: the numbers come from the map.
    std::unordered_set<std::string, KeyedStringHash> started;
    std::string buffer;
    for (std::size_t i = 0; i < file_.Locations.size(); ++i) {
      if (ElementWord(file_.Locations[i]) != "location") continue;
      std::string again(StartNumberOf(file_.Locations[i], buffer));
      if (started.insert(again).second) continue;
      held.push_back(
          {file_.StartLinePlace(RuleId::kDuplicateLocation, i),
           "Location " + again + " is started a second time; its tables take the last values",
           again});
    }
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeDuplicateLocationCheck(const Checker& file) {
  return std::make_unique<DuplicateLocationCheck>(file);
}

}  // namespace zelvor
