// A world's own settings: the optional file zelvor.toml in its folder.
//   [checks]
//   enable = ["all"]                   # or ids and names of optional checks
//   disable = ["unreachable-location"]
// Read by zelvor-check and the language server; the window does not read it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"

namespace zelvor {

inline constexpr std::string_view kWorldSettingsName = "zelvor.toml";

// A settings file needs a few lines: a larger one is refused unread.
inline constexpr std::size_t kLargestSettings = std::size_t{64} << 10;
// Settings need two levels ([checks], its lists); deeper text is refused
// before the TOML library, which descends once per level, reads it.
inline constexpr std::size_t kDeepestSettings = 32;

struct WorldSettings {
  bool present = false;  // the folder has a zelvor.toml
  std::vector<RuleId> enable;
  std::vector<RuleId> disable;
  bool operator==(const WorldSettings&) const = default;
};

struct WorldSettingsResult {
  WorldSettings settings;
  // Empty when the settings could be read; otherwise one line naming the
  // file, line and column: "PATH:LINE:COLUMN: what is wrong". Words quoted
  // from the file are cut to a few dozen characters, and control, line
  // separator and bidirectional characters are escaped (\xNN, \u{XXXX}):
  // it can go to a terminal or an editor as it is.
  std::string error;
};

// The settings in text, the contents of the file at path (path only names
// it in errors).
WorldSettingsResult ParseWorldSettings(std::string_view text, std::string_view path);

// The settings of the world in folder (ending with "/" or not; relative to the
// current folder, or absolute): none when it has no zelvor.toml. Errors name
// the file as folder + "zelvor.toml" ("./zelvor.toml" for ""). Read like a
// map: links followed, never waiting on a FIFO; anything but a regular file,
// a link that leads nowhere or loops, and a file over kLargestSettings are
// errors.
WorldSettingsResult ReadWorldSettings(std::string_view folder);

// The optional checks a run makes: the settings' enable, then their disable,
// each applied over what came before.
CheckSelection SelectedChecks(const WorldSettings& settings);

}  // namespace zelvor
