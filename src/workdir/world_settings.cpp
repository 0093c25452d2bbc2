#include "workdir/world_settings.h"

#include <toml++/toml.h>

#include "core/text.h"
#include "core/visible_text.h"
#include "workdir/file_access.h"
#include "workdir/settings_nesting.h"

namespace zelvor {
namespace {

// Words from the file are cut to this many code points in messages.
constexpr long long kLongestWordShown = 60;
// And the TOML library's descriptions, which may quote the file, to this.
constexpr long long kLongestDescriptionShown = 200;

// word, cut to limit code points with "..." when it is longer.
std::string CutWord(std::string_view word, long long limit = kLongestWordShown) {
  const std::string_view kept = Left(word, limit);
  std::string shown(kept);
  if (kept.size() < word.size()) shown.append("...");
  return shown;
}

// A message as shown on a terminal or by an editor: one line, nothing in it
// that could drive a terminal or reorder the text.
std::string Shown(std::string_view message) {
  return VisibleControls(message, Tabs::kEscaped, Separators::kEscaped, Bidi::kEscaped);
}

std::string Where(std::string_view path, const toml::source_region& region) {
  return std::string(path) + ":" + std::to_string(region.begin.line) + ":" +
         std::to_string(region.begin.column) + ": ";
}

// The checks an array of words names; false with error set when it is no
// array of strings or names something that is no optional check.
bool ReadCheckList(const toml::node& node, std::string_view path, std::string_view key,
                   std::vector<RuleId>& rules, std::string& error) {
  const toml::array* words = node.as_array();
  if (words == nullptr) {
    error = Where(path, node.source()) + "'" + std::string(key) +
            "' must be an array of check ids and names";
    return false;
  }
  for (const toml::node& word : *words) {
    const std::optional<std::string_view> text = word.value<std::string_view>();
    if (!text) {
      error = Where(path, word.source()) + "'" + std::string(key) +
              "' must hold strings: check ids and names, or \"all\"";
      return false;
    }
    std::string problem;
    // A word too long to show is no check's name either.
    const std::vector<RuleId> named = OptionalChecksNamed(CutWord(*text), problem);
    if (named.empty()) {
      error = Where(path, word.source()) + problem;
      return false;
    }
    rules.insert(rules.end(), named.begin(), named.end());
  }
  return true;
}

// ParseWorldSettings before its error is made fit to show.
WorldSettingsResult ParseSettingsText(std::string_view text, std::string_view path) {
  WorldSettingsResult result;
  result.settings.present = true;
  if (const std::optional<TextPoint> deep = FirstTooDeep(text, kDeepestSettings)) {
    result.error = path;
    result.error.append(":" + std::to_string(deep->line) + ":" + std::to_string(deep->column) +
                        ": nested more than " + std::to_string(kDeepestSettings) +
                        " levels deep (table headers, dotted keys, arrays and inline tables)");
    return result;
  }
  toml::table table;
  try {
    table = toml::parse(text, path);
  } catch (const toml::parse_error& failure) {
    result.error =
        Where(path, failure.source()) + CutWord(failure.description(), kLongestDescriptionShown);
    return result;
  }
  for (const auto& [key, value] : table) {
    if (key.str() != "checks") {
      result.error = Where(path, key.source()) + "unknown setting '" + CutWord(key.str()) +
                     "' (only [checks] is read)";
      return result;
    }
    const toml::table* checks = value.as_table();
    if (checks == nullptr) {
      result.error = Where(path, value.source()) + "'checks' must be a table: [checks]";
      return result;
    }
    for (const auto& [name, list] : *checks) {
      std::vector<RuleId>* rules = nullptr;
      if (name.str() == "enable") rules = &result.settings.enable;
      if (name.str() == "disable") rules = &result.settings.disable;
      if (rules == nullptr) {
        result.error = Where(path, name.source()) + "unknown setting '" + CutWord(name.str()) +
                       "' in [checks] (use enable or disable)";
        return result;
      }
      if (!ReadCheckList(list, path, name.str(), *rules, result.error)) return result;
    }
  }
  return result;
}

}  // namespace

WorldSettingsResult ParseWorldSettings(std::string_view text, std::string_view path) {
  WorldSettingsResult result = ParseSettingsText(text, path);
  if (!result.error.empty()) result.error = Shown(result.error);
  return result;
}

WorldSettingsResult ReadWorldSettings(std::string_view folder) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  if (path.empty()) path = "./";
  path.append(kWorldSettingsName);
  using Status = SmallFileRead::Status;
  const SmallFileRead read = ReadSmallRegularFile(path, kLargestSettings);
  std::string problem;
  switch (read.status) {
    case Status::kRead:
      return ParseWorldSettings(read.bytes, path);
    case Status::kMissing:
      return {};  // no settings: the defaults
    case Status::kNotRegular:
      problem = "cannot be read: not a regular file";
      break;
    case Status::kLinkToNothing:
      problem = "cannot be read: a link that leads nowhere (" + read.problem + ")";
      break;
    case Status::kTooLarge:
      problem = "larger than " + std::to_string(kLargestSettings) +
                " bytes, too large for a settings file";
      break;
    case Status::kFailed:
      problem = "cannot be read: " + read.problem;
      break;
  }
  return {{true, {}, {}}, Shown(path + ":1:1: " + problem)};
}

CheckSelection SelectedChecks(const WorldSettings& settings) {
  CheckSelection checks;
  checks.Apply(true, settings.enable);
  checks.Apply(false, settings.disable);
  return checks;
}

}  // namespace zelvor
