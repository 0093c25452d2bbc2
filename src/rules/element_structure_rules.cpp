// TestEndings: end tags without a start, exits, events and text outside a
// location.
#include <array>
#include <string>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/rule_table.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
namespace {

// Attribute keys that mark an event; a stray line outside a location is searched for each of them.
constexpr std::array<std::string_view, 4> kEventKeys = {
    "enter=", "no-exit=", "in-room=", "search="};

}  // namespace

// Flags, not counters, track the open elements: a second "location" before its end tag leaves
// inLocation true, so one "/location" closes both and a later one is reported. The name and desc
// flags are tracked apart from location.
void Checker::TestEndings() {
  // Splits again only when the lines held belong to another file, since Locations and lineWords_
  // are read by the same index below.
  if (locationsOfFile_ != filenum) SplitLocations();
  bool inLocation = false;
  bool nameOpen = false;
  bool descOpen = false;
  std::string lineBuffer;
  for (std::size_t i = 0; i < Locations.size(); ++i) {
    const std::string_view word = lineWords_[i];
    // The optional block walk sees every line, including those the standard checks below skip.
    if (optionalRun_) BlockWalkLine(i, word);  // optional checks, when any is enabled
    if (word == "location") {
      inLocation = true;
    } else if (word == "/location") {
      if (inLocation) {
        inLocation = false;
      } else {
        IssueError("Loc end found outside a location",
                   LinePlace(RuleId::kLocEndOutsideLocation, i));
      }
    } else if (word == "name") {
      nameOpen = true;
    } else if (word == "/name") {
      if (nameOpen) {
        nameOpen = false;
      } else {
        IssueError("Name end found outside a location",
                   LinePlace(RuleId::kNameEndOutsideLocation, i));
      }
    } else if (word == "desc") {
      descOpen = true;
    } else if (word == "/desc") {
      if (descOpen) {
        descOpen = false;
      } else {
        IssueError("Desc end found outside a location",
                   LinePlace(RuleId::kDescEndOutsideLocation, i));
      }
    } else if (word == "exits") {
      if (!inLocation) {
        IssueError("Exit found outside of a location",
                   LinePlace(RuleId::kExitsElementOutsideLocation, i));
      }
    } else if (word == "events") {
      if (!inLocation) {
        IssueError("Event found outside of a location",
                   LinePlace(RuleId::kEventsElementOutsideLocation, i));
      }
    } else if (word == "?xml" || word == "kestrane-map" || word == "/kestrane-map" ||
               word.empty()) {
      // the declaration, the root tags and blank lines
    } else if (!inLocation) {
      // A line outside a location that is no known element: each event or exit key found with a
      // non-empty value gives its own error, so a line holding "enter=" and "north=" gives two.
      // Only a line with none is reported as stray text.
      const StrippedLine line(Locations[i], lineBuffer);
      bool found = false;
      for (const std::string_view key : kEventKeys) {
        if (!GetTextFromElement(line.text, key).empty()) {
          IssueError("Event found outside a location",
                     StrayAttributePlace(RuleId::kEventAttributeOutsideLocation, i, key));
          found = true;
        }
      }
      for (const std::string_view key : kExitKeys) {
        if (!GetTextFromElement(line.text, key).empty()) {
          IssueError("Exit found outside a location",
                     StrayAttributePlace(RuleId::kExitAttributeOutsideLocation, i, key));
          found = true;
        }
      }
      if (!found) {
        IssueError("Text data found outside of a location",
                   LinePlace(RuleId::kTextOutsideLocation, i));
      }
    }
    // Yields once per line, whichever branch ran.
    Yield();
  }
}

}  // namespace zelvor
