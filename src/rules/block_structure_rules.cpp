// TestBlockStructure, optional checks of how location blocks are written:
// locations without a name line, location numbers started twice,
// descriptions outside every block, elements still open at the end of the
// file, unknown elements and exits or events elements without "/>". The
// same walk hands each exits line inside a block to the exit-key checks.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/checker.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
namespace {

constexpr std::array<RuleId, 8> kWalkRules = {
    RuleId::kLocationWithoutName,  RuleId::kDuplicateLocation,
    RuleId::kDescriptionOutsideLocation, RuleId::kUnclosedElement,
    RuleId::kUnknownElement,       RuleId::kUnclosedExitsElement,
    RuleId::kUnknownExitKey,       RuleId::kDuplicateExitKey};

// Element words the checker knows inside a block besides those it acts on:
// the closing tags, the root and declaration (a block left open at the end
// of the file), exits and events elements without attributes.
bool IsKnownWord(std::string_view word) {
  return word.empty() || word == "/name" || word == "/desc" || word == "?xml" ||
         word == "kestrane-map" || word == "/kestrane-map" || word == "exits/" ||
         word == "events/" || word.starts_with("!--");
}

// A start line's number as the parser files it: the stripped line's second
// field at apostrophes.
std::string_view StartNumber(std::string_view stripped) {
  const std::size_t open = stripped.find('\'');
  if (open == std::string_view::npos) return {};
  const std::size_t close = stripped.find('\'', open + 1);
  return stripped.substr(open + 1, close == std::string_view::npos ? stripped.npos
                                                                   : close - open - 1);
}

// A finding held back until the walk ends, so that findings come out in
// line order (a block's missing name is known only at its end).
struct HeldFinding {
  FindingPlace place;
  std::string message;
  std::optional<std::string> location;
};

}  // namespace

void Checker::TestBlockStructure() {
  if (std::none_of(kWalkRules.begin(), kWalkRules.end(),
                   [this](RuleId rule) { return checks_.IsEnabled(rule); })) {
    return;
  }
  const bool exitKeys = checks_.IsEnabled(RuleId::kUnknownExitKey) ||
                        checks_.IsEnabled(RuleId::kDuplicateExitKey);
  std::vector<HeldFinding> held;
  const auto hold = [&held](FindingPlace place, std::string message,
                            std::optional<std::string> location) {
    held.push_back({place, std::move(message), std::move(location)});
  };

  std::size_t startLines = 0;
  bool inBlock = false;
  std::size_t blockStart = 0;
  bool blockNamed = false;
  std::string number;  // of the current block
  std::optional<std::size_t> nameOpen;  // the line of a name still open
  std::optional<std::string> nameLocation;
  std::optional<std::size_t> descOpen;
  std::optional<std::string> descLocation;
  std::string buffer;

  const auto endBlock = [&] {
    if (!blockNamed) {
      hold(StartLinePlace(RuleId::kLocationWithoutName, blockStart),
           "Location " + number + " has no name line; the rules pass it over", number);
    }
    inBlock = false;
  };
  const auto blockLocation = [&]() -> std::optional<std::string> {
    if (inBlock) return number;
    return std::nullopt;
  };

  for (std::size_t i = 0; i < Locations.size(); ++i) {
    const std::string_view word = ElementWord(Locations[i]);
    // Lines of a name or description written over several lines are text,
    // whatever their first word. (A stripped line ends with a closing word
    // exactly when its range in the line does: brackets only become blanks.)
    bool continuation = false;
    if (nameOpen || descOpen) {
      const std::string_view stripped = StrippedRange(Locations[i]);
      continuation = true;
      if (nameOpen && stripped.ends_with("/name")) nameOpen.reset();
      if (descOpen && stripped.ends_with("/desc")) descOpen.reset();
    }
    if (word == "location") {
      if (inBlock) endBlock();
      number = StartNumber(StrippedView(Locations[i], buffer));
      inBlock = true;
      blockStart = i;
      blockNamed = false;
      ++startLines;
    } else if (word == "/location") {
      if (inBlock) endBlock();
    } else if (word == "name" || word == "desc") {
      const bool isName = word == "name";
      if (isName) {
        blockNamed = blockNamed || inBlock;
      } else if (!inBlock) {
        hold(LinePlace(RuleId::kDescriptionOutsideLocation, i),
             "Description found outside a location; it is filed with the next location", {});
      }
      if (!StrippedRange(Locations[i]).ends_with(isName ? "/name" : "/desc")) {
        (isName ? nameOpen : descOpen) = i;
        (isName ? nameLocation : descLocation) = blockLocation();
      }
    } else if (word == "exits" || word == "events") {
      if (inBlock && !Trim(Locations[i]).ends_with("/>")) {
        hold(LineEndPlace(RuleId::kUnclosedExitsElement, i),
             "Location " + number + " has " + (word == "exits" ? "an exits" : "an events") +
                 " element without its closing \"/>\"",
             number);
      }
      if (inBlock && exitKeys && word == "exits") {
        TestExitKeysOf(i, StrippedView(Locations[i], buffer), number);
      }
    } else if (inBlock && !continuation && !IsKnownWord(word) &&
               Trim(Locations[i]).starts_with('<')) {
      hold(ElementWordPlace(RuleId::kUnknownElement, i),
           "Location " + number + " has an unknown element '" + std::string(word) + "'", number);
    }
    Yield();
  }

  if (inBlock) {
    hold(StartLinePlace(RuleId::kUnclosedElement, blockStart),
         "Location " + number + " is still open at the end of the file", number);
    endBlock();
  }
  const auto openAtEnd = [&](std::size_t line, const std::optional<std::string>& location,
                             const std::string& what) {
    hold(LinePlace(RuleId::kUnclosedElement, line),
         (location ? what + " of location " + *location : what) +
             " is still open at the end of the file",
         location);
  };
  if (nameOpen) openAtEnd(*nameOpen, nameLocation, "Name");
  if (descOpen) openAtEnd(*descOpen, descLocation, "Description");

  // The parser files each start line's number in RoomFlags: fewer numbers
  // there than start lines means some number was started twice.
  if (checks_.IsEnabled(RuleId::kDuplicateLocation) && startLines != RoomFlags.Count()) {
    std::unordered_set<std::string> started;
    for (std::size_t i = 0; i < Locations.size(); ++i) {
      if (ElementWord(Locations[i]) != "location") continue;
      const std::string again(StartNumber(StrippedView(Locations[i], buffer)));
      if (!started.insert(again).second) {
        hold(StartLinePlace(RuleId::kDuplicateLocation, i),
             "Location " + again + " is started a second time; its tables take the last values",
             again);
      }
    }
  }

  std::stable_sort(held.begin(), held.end(), [](const HeldFinding& a, const HeldFinding& b) {
    return a.place.lineIndex < b.place.lineIndex;
  });
  for (HeldFinding& finding : held) {
    if (finding.location) finding.place.location = *finding.location;
    IssueWarning(finding.message, finding.place);
  }
}

}  // namespace zelvor
