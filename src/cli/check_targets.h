// What the command line's paths ask to check: each folder is a world, each
// map file is checked in its folder's world and only its findings shown, and
// --recursive turns a folder into every folder below it that holds maps.
#pragma once

#include <string>
#include <vector>

namespace zelvor {

struct CheckTarget {
  // The folder as the user named it (a map's folder part: "" for a map named
  // without one, which is in the current folder).
  std::string folder;
  std::string absolute;  // absolute and normalised, ending with "/"
  // The map files (names in the folder) whose findings are shown, in the
  // order given; empty for the whole folder.
  std::vector<std::string> maps;
};

// The targets for paths in command-line order, relative paths taken from
// cwd. A path that is no regular file is taken as a folder (whose check then
// says what is wrong with it). Maps of one folder share a target, and a
// folder named whole takes in its maps. With recursive, a folder becomes each
// folder at or below it that holds a map file, in byte-wise name order,
// hidden folders and links to folders passed over; the folder itself when
// none does.
std::vector<CheckTarget> CheckTargets(const std::vector<std::string>& paths, bool recursive,
                                      const std::string& cwd);

// The target's name for messages: its folder, or "." for the current one.
std::string TargetName(const CheckTarget& target);

}  // namespace zelvor
