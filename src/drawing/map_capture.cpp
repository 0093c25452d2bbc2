#include "drawing/map_capture.h"

#include <utility>

#include "core/checker.h"
#include "core/text.h"
#include "mapfile/line_ends.h"
#include "rules/one_way_judgement.h"

namespace zelvor::drawing {

MapModel CaptureMap(const Checker& checker, std::vector<MapFinding> findings) {
  MapModel map;
  map.fileName = checker.NameOfFileUnderTest();
  map.title = checker.MapTitle;
  map.spaceMap = Lowercase(map.fileName) == "space.loc";
  map.launch = checker.LandingPad;
  if (!map.spaceMap) {
    map.orbitMap = NthField(checker.Orbit, '.', 2);
    map.orbitNumber = NthField(checker.Orbit, '.', 3);
  }
  map.findings = std::move(findings);
  // A map without a carriage return is one line, the whole text.
  map.lineFeedsAlone =
      checker.Locations.size() == 1 && EndsLinesWithLineFeedsAlone(checker.Locations.front());
  // Room k is the k-th named location: RoomName's entry k.
  const RoomTable& names = checker.RoomName;
  for (MapFinding& f : map.findings) {
    if (!f.location) continue;
    if (const std::size_t k = names.Lookup(*f.location); k != RoomTable::kNone) f.room = k;
  }
  if (const std::size_t k = names.Lookup(map.launch); k != RoomTable::kNone) map.launchRoom = k;

  const RoomTable& exits = checker.RoomExits;
  ExitIndex index;
  map.rooms.resize(names.Count());
  for (std::size_t k = 0; k < names.Count(); ++k) {
    MapRoom& room = map.rooms[k];
    room.number = names.Key(k);
    room.name = names.ValueAt(k);
    if (const std::size_t d = checker.RoomDesc.Lookup(room.number); d != RoomTable::kNone) {
      room.description = checker.RoomDesc.ValueAt(d);
    }
    const std::size_t entry = exits.Lookup(room.number);
    // The link rule reads no exits from an empty exits text.
    if (entry == RoomTable::kNone || exits.ValueAt(entry).empty()) continue;
    const ExitTargets& targets = index.At(exits, entry);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
      const std::string_view target = targets[d];
      if (target.empty()) continue;
      MapExit exit;
      exit.direction = static_cast<Direction>(d);
      exit.target = target;
      // For a target that is not empty, Checker::LocationExists is this lookup.
      if (const std::size_t t = names.Lookup(target); t == RoomTable::kNone) {
        exit.kind = ExitKind::kDangling;
      } else {
        exit.targetRoom = t;
        if (IsOneWayExit(names, exits, index, room.number, exit.direction, target)) {
          exit.kind = ExitKind::kOneWay;
        }
      }
      room.exits.push_back(exit);
    }
  }
  return map;
}

}  // namespace zelvor::drawing
