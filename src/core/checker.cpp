#include "core/checker.h"

#include <utility>

#include "core/exit_targets.h"
#include "core/orbit_index.h"
#include "core/text.h"
#include "rules/block_walk.h"

namespace zelvor {

Checker::Checker(CheckerView& view, CheckerEnvironment environment, CheckSelection checks)
    : Checker(view, std::move(environment), checks, RandomHashKey()) {}

Checker::Checker(CheckerView& view, CheckerEnvironment environment, CheckSelection checks,
                 const HashKey& roomKey)
    : RoomFlags(roomKey),
      RoomName(roomKey),
      RoomDesc(roomKey),
      RoomExists(roomKey),
      RoomExits(roomKey),
      RoomEvents(roomKey),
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
  Locations.clear();
  locationsOfFile_ = -1;
  exitIndex_->Clear();
  exitsLineIndex_.clear();
  suppressions_.Clear();
  blockWalk_.reset();
}

void Checker::LoadCommand() {
  LoadWorkingDir();
  FolderLoad();
  if (loaded) SaveWorkingDir();
}

void Checker::ClearDisplay() { view_.ClearReport(); }

bool Checker::IsSpaceMapFile() const {
  return Lowercase(LocationFileName[FileIndex()]) == "space.loc";
}

void Checker::SplitLocations() {
  Locations = Split(LocationFile[FileIndex()], kCarriageReturn);
  locationsOfFile_ = filenum;
}

}  // namespace zelvor
