#include "core/rule_table.h"

#include <array>
#include <cctype>

namespace zelvor {
namespace {

constexpr std::size_t kRuleCount = static_cast<std::size_t>(RuleId::kCount);

constexpr std::array<RuleInfo, kRuleCount> kRules = {{
    {RuleId::kLocEndOutsideLocation, "ZV101", "loc-end-outside-location", Severity::kError,
     "A location end line closes no open location."},
    {RuleId::kNameEndOutsideLocation, "ZV102", "name-end-outside-location", Severity::kError,
     "A name end line closes no open name."},
    {RuleId::kDescEndOutsideLocation, "ZV103", "desc-end-outside-location", Severity::kError,
     "A description end line closes no open description."},
    {RuleId::kExitsElementOutsideLocation, "ZV104", "exits-element-outside-location",
     Severity::kError, "An exits element stands outside every location."},
    {RuleId::kEventsElementOutsideLocation, "ZV105", "events-element-outside-location",
     Severity::kError, "An events element stands outside every location."},
    {RuleId::kEventAttributeOutsideLocation, "ZV106", "event-attribute-outside-location",
     Severity::kError, "An event attribute stands on a stray line outside every location."},
    {RuleId::kExitAttributeOutsideLocation, "ZV107", "exit-attribute-outside-location",
     Severity::kError, "An exit attribute stands on a stray line outside every location."},
    {RuleId::kTextOutsideLocation, "ZV108", "text-outside-location", Severity::kError,
     "A line of text stands outside every location."},
    {RuleId::kSpaceMapTitle, "ZV201", "space-map-title", Severity::kError,
     "The space map's title does not end in \" Space\"."},
    {RuleId::kMissingTitle, "ZV202", "missing-title", Severity::kError,
     "The map's header line gives no title."},
    {RuleId::kShortTitle, "ZV203", "short-title", Severity::kError,
     "The map's title is shorter than three characters."},
    {RuleId::kSpaceMapLaunchOrbit, "ZV301", "space-map-launch-orbit", Severity::kError,
     "The space map names a launch location or an orbit."},
    {RuleId::kMissingLaunchOrbit, "ZV302", "missing-launch-orbit", Severity::kError,
     "A map other than the space map lacks its launch location or its orbit."},
    {RuleId::kLaunchNotNumber, "ZV303", "launch-not-number", Severity::kError,
     "The launch location is not a positive number."},
    {RuleId::kLaunchNotFound, "ZV304", "launch-not-found", Severity::kError,
     "The launch location is no named location of the map."},
    {RuleId::kOrbitNameCharacters, "ZV305", "orbit-name-characters", Severity::kError,
     "The orbit reference holds characters other than letters, digits and blanks."},
    {RuleId::kOrbitNameCase, "ZV306", "orbit-name-case", Severity::kError,
     "The orbit's system name or map title does not start with an upper-case letter."},
    {RuleId::kOrbitTitleForm, "ZV307", "orbit-title-form", Severity::kError,
     "The orbit's map title is not the system name followed by \" Space\"."},
    {RuleId::kOrbitMapNotFound, "ZV308", "orbit-map-not-found", Severity::kError,
     "No loaded map has the title the orbit reference names."},
    {RuleId::kOrbitLocationNotFound, "ZV309", "orbit-location-not-found", Severity::kError,
     "The orbit map has no location with the number the orbit reference names."},
    {RuleId::kDanglingExit, "ZV401", "dangling-exit", Severity::kError,
     "An exit leads to a location the map does not name."},
    {RuleId::kOneWayExit, "ZV501", "one-way-exit", Severity::kWarning,
     "A compass, up or down exit has no exit leading back the opposite way."},
    {RuleId::kUnknownExitKey, "ZV601", "unknown-exit-key", Severity::kWarning,
     "An exits element holds a key that is no direction; the game ignores it.", false},
    {RuleId::kLocationWithoutName, "ZV602", "location-without-name", Severity::kWarning,
     "A location block has no name line, so no rule sees the location.", false},
    {RuleId::kDuplicateLocation, "ZV603", "duplicate-location", Severity::kWarning,
     "A location number is started a second time; the two blocks merge.", false},
    {RuleId::kUnreachableLocation, "ZV604", "unreachable-location", Severity::kWarning,
     "No way of exits leads from the launch location to this location.", false},
    {RuleId::kDescriptionOutsideLocation, "ZV605", "description-outside-location",
     Severity::kWarning, "A description line stands outside every location block.", false},
    {RuleId::kUnclosedElement, "ZV606", "unclosed-element", Severity::kWarning,
     "A location, name or description is still open at the end of the file.", false},
    {RuleId::kDuplicateExitKey, "ZV607", "duplicate-exit-key", Severity::kWarning,
     "An exits element names one direction twice; the second is never read.", false},
    {RuleId::kInOutWithoutWayBack, "ZV608", "in-out-without-way-back", Severity::kWarning,
     "An in or out exit has no exit leading back the opposite way.", false},
    {RuleId::kUnknownElement, "ZV609", "unknown-element", Severity::kWarning,
     "An element inside a location is none the game knows.", false},
    {RuleId::kUnclosedExitsElement, "ZV610", "unclosed-exits-element", Severity::kWarning,
     "An exits or events element does not end with \"/>\".", false},
    {RuleId::kUnusedDirective, "ZV611", "unused-directive", Severity::kWarning,
     "A zelvor-disable directive names no rule or suppresses nothing.", false},
}};

constexpr bool InTableOrder() {
  for (std::size_t i = 0; i < kRuleCount; ++i) {
    if (static_cast<std::size_t>(kRules[i].rule) != i) return false;
  }
  return true;
}
static_assert(InTableOrder(), "the rule table is indexed by RuleId");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const RuleInfo> AllRules() { return kRules; }

const RuleInfo& Rule(RuleId rule) { return kRules[static_cast<std::size_t>(rule)]; }

std::optional<RuleId> FindRule(std::string_view idOrName) {
  for (const RuleInfo& info : kRules) {
    if (SameIgnoringCase(info.id, idOrName) || info.name == idOrName) return info.rule;
  }
  return std::nullopt;
}

}  // namespace zelvor
