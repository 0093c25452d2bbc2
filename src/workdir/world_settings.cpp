#include "workdir/world_settings.h"

#include <sys/stat.h>
#include <toml++/toml.h>

#include <fstream>
#include <sstream>

namespace zelvor {
namespace {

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
    const std::vector<RuleId> named = OptionalChecksNamed(*text, problem);
    if (named.empty()) {
      error = Where(path, word.source()) + problem;
      return false;
    }
    rules.insert(rules.end(), named.begin(), named.end());
  }
  return true;
}

}  // namespace

WorldSettingsResult ParseWorldSettings(std::string_view text, std::string_view path) {
  WorldSettingsResult result;
  result.settings.present = true;
  toml::table table;
  try {
    table = toml::parse(text, path);
  } catch (const toml::parse_error& failure) {
    result.error = Where(path, failure.source()) + std::string(failure.description());
    return result;
  }
  for (const auto& [key, value] : table) {
    if (key.str() != "checks") {
      result.error = Where(path, key.source()) + "unknown setting '" + std::string(key.str()) +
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
        result.error = Where(path, name.source()) + "unknown setting '" + std::string(name.str()) +
                       "' in [checks] (use enable or disable)";
        return result;
      }
      if (!ReadCheckList(list, path, name.str(), *rules, result.error)) return result;
    }
  }
  return result;
}

WorldSettingsResult ReadWorldSettings(std::string_view folder) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  if (path.empty()) path = "./";
  path.append(kWorldSettingsName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};  // no settings: the defaults
  std::ifstream file(path, std::ios::binary);
  if (!S_ISREG(info.st_mode) || !file) {
    return {{true, {}, {}}, path + ":1:1: cannot be read"};
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseWorldSettings(text.str(), path);
}

CheckSelection SelectedChecks(const WorldSettings& settings) {
  CheckSelection checks;
  checks.Apply(true, settings.enable);
  checks.Apply(false, settings.disable);
  return checks;
}

}  // namespace zelvor
