// Every check of the checker, with its stable id and name. Ids and names are
// released to authors (in directives, settings, CI logs and editors): once a
// rule ships they never change, and a retired rule's id is never reused.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zelvor {

enum class Severity { kError, kWarning };

// One entry per distinct check, in the order of the rule table.
enum class RuleId : std::size_t {
  // Element structure.
  kLocEndOutsideLocation,
  kNameEndOutsideLocation,
  kDescEndOutsideLocation,
  kExitsElementOutsideLocation,
  kEventsElementOutsideLocation,
  kEventAttributeOutsideLocation,
  kExitAttributeOutsideLocation,
  kTextOutsideLocation,
  // Title.
  kSpaceMapTitle,
  kMissingTitle,
  kShortTitle,
  // Launch and orbit.
  kSpaceMapLaunchOrbit,
  kMissingLaunchOrbit,
  kLaunchNotNumber,
  kLaunchNotFound,
  kOrbitNameCharacters,
  kOrbitNameCase,
  kOrbitTitleForm,
  kOrbitMapNotFound,
  kOrbitLocationNotFound,
  // Exit links.
  kDanglingExit,
  // One-way exits.
  kOneWayExit,
  // Optional checks, off unless enabled.
  kUnknownExitKey,
  kLocationWithoutName,
  kDuplicateLocation,
  kUnreachableLocation,
  kDescriptionOutsideLocation,
  kUnclosedElement,
  kDuplicateExitKey,
  kInOutWithoutWayBack,
  kUnknownElement,
  kUnclosedExitsElement,
  kUnusedDirective,
  kCount
};

struct RuleInfo {
  RuleId rule;
  std::string_view id;    // "ZV" and three digits
  std::string_view name;  // lower-case words joined by "-"
  Severity severity;
  std::string_view summary;  // one sentence, for listings and SARIF
  bool standard = true;      // false: an optional check, off unless enabled
};

// The whole table, in RuleId order.
std::span<const RuleInfo> AllRules();
const RuleInfo& Rule(RuleId rule);
// A rule by its id or its name (letter case of the id ignored); nothing when
// neither matches.
std::optional<RuleId> FindRule(std::string_view idOrName);

}  // namespace zelvor
