/*
 * Builds the checker and empties its per-file state between files. The room tables are filed under
 * one set of location numbers hashed with a random key unless one is given. ResetVars empties
 * every table, line cache and index that parsing and testing one file fill. ExitsEntryOf finds a
 * room's exits entry cheaply when called with RoomName's keys in order.
 */
#include "core/checker.h"

#include <utility>

#include "core/exit_targets.h"
#include "core/file_check.h"
#include "core/orbit_index.h"
#include "core/text.h"

namespace zelvor {

Checker::Checker(CheckerView& view, CheckerEnvironment environment, CheckSelection checks)
    : Checker(view, std::move(environment), checks, RandomHashKey()) {}

Checker::Checker(CheckerView& view, CheckerEnvironment environment, CheckSelection checks,
                 const HashKey& roomKey)
    : numbers_(roomKey),
      RoomFlags(numbers_),
      RoomName(numbers_),
      RoomDesc(numbers_),
      RoomExists(numbers_),
      RoomExits(numbers_),
      RoomEvents(numbers_),
      path(std::move(environment.preferencesFolder)),
      view_(view),
      documentsFolder_(std::move(environment.documentsFolder)),
      checks_(checks),
      exitIndex_(std::make_unique<ExitIndex>()) {}

Checker::~Checker() = default;

void Checker::ResetVars() {
  RoomFlags.Clear();
  RoomName.Clear();
  RoomExists.Clear();
  RoomDesc.Clear();
  RoomExits.Clear();
  RoomEvents.Clear();
  numbers_.Clear();
  Locations.clear();
  lineRanges_.clear();
  lineWords_.clear();
  // -1 makes TestEndings cut the next file's lines again instead of reusing this file's.
  locationsOfFile_ = -1;
  nameCursor_ = 0;
  exitIndex_->Clear();
  exitsLineIndex_.clear();
  suppressions_.Clear();
  optionalRun_.reset();
}

void Checker::ClearDisplay() { view_.ClearReport(); }

const ExitTargets& Checker::ExitTargetsOf(std::size_t entry) const {
  return exitIndex_->At(RoomExits, entry);
}

// The whole name is compared in lower case, so "Space.LOC" also counts.
bool Checker::IsSpaceMapFile() const { return Lowercase(FileNameAt(FileIndex())) == "space.loc"; }

std::size_t Checker::ExitsEntryOf(std::string_view room) {
  // Only when both tables share the numbers is a RoomName number id valid in RoomExits.
  if (RoomName.SharesNumbers(RoomExits)) {
    // The test run passes key k to TestLinks and TestMovements, then key k + 1.
    for (std::size_t k = nameCursor_; k < RoomName.Count() && k <= nameCursor_ + 1; ++k) {
      const std::string& key = RoomName.Key(k);
      if (key.data() == room.data() && key.size() == room.size()) {
        nameCursor_ = k;
        return RoomExits.EntryOf(RoomName.NumberAt(k));
      }
    }
  }
  // A copy of a key, or a key out of order, is looked up by hashing.
  return RoomExits.Lookup(room);
}

}  // namespace zelvor
