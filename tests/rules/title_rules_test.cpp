/*
 * Checks the title rules, each file checked alone in its folder with no space map, keeping only
 * the findings whose text mentions a title. A file named space.loc in any letter case needs a
 * title ending in " Space"; any other file needs a title of three or more characters.
 */
#include <gtest/gtest.h>

#include "rules/rules_test_support.h"

namespace zelvor::test_support {
namespace {

// The title findings of one file, alone in the folder.
std::vector<std::string> TitleFindings(const std::string& name, const std::string& title) {
  // Other findings of such a bare file, such as a missing space map, are dropped by the filter
  // below, so only title findings are compared.
  std::vector<std::string> found;
  for (const std::string& line :
       Findings(CheckFiles({{name, {"", "<kestrane-map title='" + title + "'>"}}}))) {
    if (line.find("title") != std::string::npos) found.push_back(line);
  }
  return found;
}

// Only titles ending in the exact " Space" pass, so an empty first word is fine, but "Sol space"
// and "Space" fail.
TEST(TitleRulesTest, SpaceMapTitleEndsInBlankSpace) {
  const std::string kSpaceTitle = E(" Space.loc map needs title in the form 'Xxxxx Space'");
  const std::vector<std::pair<std::string, bool>> titles = {
      {"Sol Space", true}, {" Space", true}, {"Space", false},     {"Sol Spaces", false},
      {"", false},         {"ab", false},    {"Sol space", false},
  };
  for (const auto& [title, passes] : titles) {
    for (const std::string name : {"space.loc", "SPACE.loc", "Space.Loc"}) {
      EXPECT_EQ(TitleFindings(name, title),
                passes ? std::vector<std::string>{} : std::vector<std::string>{kSpaceTitle})
          << name << " [" << title << "]";
    }
  }
}

TEST(TitleRulesTest, OtherMapsNeedThreeCharacters) {
  const std::string kNone = E(" Map has no title");
  const std::string kShort = E(" Map title must have 3 or more characters");
  EXPECT_EQ(TitleFindings("a.loc", ""), std::vector<std::string>{kNone});
  EXPECT_EQ(TitleFindings("a.loc", "ab"), std::vector<std::string>{kShort});
  EXPECT_EQ(TitleFindings("a.loc", "abc"), std::vector<std::string>{});
  // Four bytes still count as too short, so the length is not counted in bytes.
  EXPECT_EQ(TitleFindings("a.loc", "\xC3\xA9\xC3\xA9"), std::vector<std::string>{kShort});
  EXPECT_EQ(TitleFindings("a.loc", "Sol Space"), std::vector<std::string>{});
  // Only the whole name "space.loc" makes the space map for this rule.
  EXPECT_EQ(TitleFindings("space.loc.bak", ""), std::vector<std::string>{kNone});
  EXPECT_EQ(TitleFindings("myspace.loc", "ab"), std::vector<std::string>{kShort});
}

}  // namespace
}  // namespace zelvor::test_support
