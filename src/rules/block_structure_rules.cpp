// Optional checks of how location blocks are written: locations without a
// name line, location numbers started twice, descriptions outside every
// block, elements still open at the end of the file, unknown elements and
// exits or events elements without "/>". They follow TestEndings' walk line
// by line (BlockWalkLine), which hands each exits line inside a block to the
// exit-key checks; FinishBlockWalk reports after the standard rules.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/checker.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"
#include "rules/block_walk.h"

namespace zelvor {
namespace {

constexpr std::array<RuleId, 8> kWalkRules = {
    RuleId::kLocationWithoutName, RuleId::kDuplicateLocation, RuleId::kDescriptionOutsideLocation,
    RuleId::kUnclosedElement,     RuleId::kUnknownElement,    RuleId::kUnclosedExitsElement,
    RuleId::kUnknownExitKey,      RuleId::kDuplicateExitKey};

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
  return stripped.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
}

// StartNumber of line's stripped text, read off the line itself when the
// number is closed by an apostrophe and holds no angle bracket (the line's
// apostrophes are the stripped line's: only blanks and brackets are cut).
// A view into line, or into buffer.
std::string_view StartNumberOf(std::string_view line, std::string& buffer) {
  const std::size_t open = line.find('\'');
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('\'', open + 1);
  if (close != std::string_view::npos) {
    const std::string_view number = line.substr(open + 1, close - open - 1);
    bool plain = true;
    for (const char c : number) plain = plain && c != '<' && c != '>';
    if (plain) return number;
  }
  return StartNumber(StrippedView(line, buffer));
}

std::string NoNameMessage(std::string_view number) {
  return "Location " + std::string(number) + " has no name line; the rules pass it over";
}

}  // namespace

void Checker::BeginBlockWalk() {
  blockWalk_.reset();
  if (std::none_of(kWalkRules.begin(), kWalkRules.end(),
                   [this](RuleId rule) { return checks_.IsEnabled(rule); })) {
    return;
  }
  blockWalk_ = std::make_unique<BlockWalk>();
  blockWalk_->exitKeys =
      checks_.IsEnabled(RuleId::kUnknownExitKey) || checks_.IsEnabled(RuleId::kDuplicateExitKey);
}

void Checker::BlockWalkLine(std::size_t i, std::string_view word) {
  BlockWalk& w = *blockWalk_;
  const std::string_view line = Locations[i];
  const auto endBlock = [&] {
    if (!w.blockNamed) {
      w.Hold(StartLinePlace(RuleId::kLocationWithoutName, w.blockStart), NoNameMessage(w.number),
             std::string(w.number));
    }
    w.inBlock = false;
  };

  // Lines of a name or description written over several lines are text,
  // whatever their first word. (A stripped line ends with a closing word
  // exactly when its range in the line does: brackets only become blanks.)
  bool continuation = false;
  if (w.nameOpen || w.descOpen) {
    const std::string_view stripped = StrippedRange(line);
    continuation = true;
    if (w.nameOpen && stripped.ends_with("/name")) w.nameOpen.reset();
    if (w.descOpen && stripped.ends_with("/desc")) w.descOpen.reset();
  }
  if (word == "location") {
    if (w.inBlock) endBlock();
    w.number = StartNumberOf(line, w.numberBuffer);
    w.inBlock = true;
    w.blockStart = i;
    w.blockNamed = false;
    ++w.startLines;
  } else if (word == "/location") {
    if (w.inBlock) endBlock();
  } else if (word == "name" || word == "desc") {
    const bool isName = word == "name";
    if (isName) {
      w.blockNamed = w.blockNamed || w.inBlock;
    } else if (!w.inBlock) {
      w.Hold(LinePlace(RuleId::kDescriptionOutsideLocation, i),
             "Description found outside a location; it is filed with the next location", {});
    }
    if (!StrippedRange(line).ends_with(isName ? "/name" : "/desc")) {
      (isName ? w.nameOpen : w.descOpen) = i;
      (isName ? w.nameLocation : w.descLocation) =
          w.inBlock ? std::optional<std::string>(w.number) : std::nullopt;
    }
  } else if (word == "exits" || word == "events") {
    if (w.inBlock && !Trim(line).ends_with("/>")) {
      w.Hold(LineEndPlace(RuleId::kUnclosedExitsElement, i),
             "Location " + std::string(w.number) + " has " +
                 (word == "exits" ? "an exits" : "an events") +
                 " element without its closing \"/>\"",
             std::string(w.number));
    }
    if (w.inBlock && w.exitKeys && word == "exits") {
      TestExitKeysOf(i, StrippedView(line, w.buffer), w.number, w.held);
    }
  } else if (w.inBlock && !continuation && !IsKnownWord(word) && Trim(line).starts_with('<')) {
    w.Hold(
        ElementWordPlace(RuleId::kUnknownElement, i),
        "Location " + std::string(w.number) + " has an unknown element '" + std::string(word) + "'",
        std::string(w.number));
  }
}

void Checker::FinishBlockWalk() {
  if (!blockWalk_) return;
  BlockWalk& w = *blockWalk_;
  if (w.inBlock) {
    w.Hold(StartLinePlace(RuleId::kUnclosedElement, w.blockStart),
           "Location " + std::string(w.number) + " is still open at the end of the file",
           std::string(w.number));
    if (!w.blockNamed) {
      w.Hold(StartLinePlace(RuleId::kLocationWithoutName, w.blockStart), NoNameMessage(w.number),
             std::string(w.number));
    }
  }
  const auto openAtEnd = [&](std::size_t line, const std::optional<std::string>& location,
                             const std::string& what) {
    w.Hold(LinePlace(RuleId::kUnclosedElement, line),
           (location ? what + " of location " + *location : what) +
               " is still open at the end of the file",
           location);
  };
  if (w.nameOpen) openAtEnd(*w.nameOpen, w.nameLocation, "Name");
  if (w.descOpen) openAtEnd(*w.descOpen, w.descLocation, "Description");

  // The parser files each start line's number in RoomFlags: fewer numbers
  // there than start lines means some number was started twice.
  if (checks_.IsEnabled(RuleId::kDuplicateLocation) && w.startLines != RoomFlags.Count()) {
    std::unordered_set<std::string> started;
    for (std::size_t i = 0; i < Locations.size(); ++i) {
      if (ElementWord(Locations[i]) != "location") continue;
      const std::string again(StartNumberOf(Locations[i], w.buffer));
      if (!started.insert(again).second) {
        w.Hold(StartLinePlace(RuleId::kDuplicateLocation, i),
               "Location " + again + " is started a second time; its tables take the last values",
               again);
      }
    }
  }

  std::stable_sort(w.held.begin(), w.held.end(), [](const HeldFinding& a, const HeldFinding& b) {
    return a.place.lineIndex < b.place.lineIndex;
  });
  const std::unique_ptr<BlockWalk> done = std::move(blockWalk_);
  for (HeldFinding& finding : done->held) {
    if (finding.location) finding.place.location = *finding.location;
    IssueWarning(finding.message, finding.place);
  }
}

}  // namespace zelvor
