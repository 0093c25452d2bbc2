/*
 * Checks the warning for exits that have no matching way back. Each case builds a map from room
 * numbers and exits text with MapWithRooms, runs FindingsOf on it and compares the whole finding
 * list in order. A way back must use the opposite direction and lead to the very room it came
 * from. In and out exits need none, and a link to a missing room is left to the
 * non-existent-location error.
 */
#include <gtest/gtest.h>

#include "rules/rules_test_support.h"

namespace zelvor::test_support {
namespace {

// Builds the expected warning; for example OneWay("1", "north") gives W("Location 1 'north' link
// is one way only").
std::string OneWay(const std::string& room, const std::string& direction) {
  return W("Location " + room + " '" + direction + "' link is one way only");
}

TEST(OneWayRulesTest, WayBackMustLeadToTheVeryRoom) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> rooms;
    std::vector<std::string> findings;
  };
  // In the s=' 1' case the blank stays part of the number, so room 2's exit neither leads back to
  // room 1 nor names an existing room.
  const std::vector<Case> cases = {
      {{{"1", "n='2'"}, {"2", "s='1'"}}, {}},
      {{{"1", "n='2'"}, {"2", "s='3'"}, {"3", "n='2'"}}, {OneWay("1", "north")}},
      {{{"1", "n='2'"}, {"2", "e='1'"}}, {OneWay("1", "north"), OneWay("2", "east")}},
      {{{"1", "n='2'"}, {"2", "s=''"}}, {OneWay("1", "north")}},
      {{{"1", "n='2'"}, {"2", "-"}}, {OneWay("1", "north")}},
      {{{"1", "n='2'"}, {"2", "s=' 1'"}},
       {OneWay("1", "north"), E("Location 2 has a 'south' link to a non-existent location")}},
      {{{"1", "up='1'"}}, {OneWay("1", "up")}},
      {{{"1", "up='1' down='1'"}}, {}},
      {{{"1", "ne='2'"}, {"2", "sw='1'"}}, {}},
      {{{"1", "ne='2'"}, {"2", "se='1'"}}, {OneWay("1", "northeast"), OneWay("2", "southeast")}},
      {{{"1", "down='2'"}, {"2", "up='1'"}}, {}},
      {{{"1", "e='2'"}, {"2", "w='1'"}}, {}},
      {{{"1", "in='2' out='2'"}, {"2", "-"}}, {}},  // in and out need no way back
  };
  for (const Case& c : cases) {
    // The first room's exits text labels a failing case in the gtest output.
    EXPECT_EQ(FindingsOf(MapWithRooms("Oneway", c.rooms)), c.findings) << c.rooms[0].second;
  }
}

TEST(OneWayRulesTest, MissingTargetIsLeftToTheLinkRule) {
  EXPECT_EQ(
      FindingsOf(MapWithRooms("Oneway", {{"1", "n='9'"}})),
      std::vector<std::string>{E("Location 1 has a 'north' link to a non-existent location")});
}

TEST(OneWayRulesTest, TargetWithExitsButNoNameIsJudgedByItsWayBack) {
  // Location 2 has an exits line but no name line: it is no room for the
  // link rule, yet its way back is still read.
  std::vector<std::string> map = MapWithRooms("Oneway", {{"1", "n='2' s='3'"}});
  // Both rooms go in before the map's last line, after the rooms MapWithRooms built.
  map.insert(map.end() - 1, {"<location num='2'>", "<exits s='1'/>", "</location>",
                             "<location num='3'>", "<exits e='1'/>", "</location>"});
  EXPECT_EQ(FindingsOf(map),
            (std::vector<std::string>{E("Location 1 has a 'north' link to a non-existent location"),
                                      E("Location 1 has a 'south' link to a non-existent location"),
                                      OneWay("1", "south")}));
}

}  // namespace
}  // namespace zelvor::test_support
