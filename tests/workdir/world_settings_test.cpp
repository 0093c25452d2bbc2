// A world's zelvor.toml: what it turns on, and one message with file, line
// and column for everything it gets wrong.
#include "workdir/world_settings.h"

#include <gtest/gtest.h>

#include "support/temp_world.h"

namespace zelvor {
namespace {

TEST(WorldSettings, EnableAndDisableListsInThatOrder) {
  const WorldSettingsResult read = ParseWorldSettings(
      "# the world's checks\n[checks]\nenable = [\"all\"]\ndisable = [\"ZV604\", "
      "\"unknown-element\"]\n",
      "w/zelvor.toml");
  ASSERT_EQ(read.error, "");
  EXPECT_TRUE(read.settings.present);
  EXPECT_EQ(read.settings.enable.size(), 11u);
  const CheckSelection checks = SelectedChecks(read.settings);
  EXPECT_TRUE(checks.IsEnabled(RuleId::kUnknownExitKey));
  EXPECT_FALSE(checks.IsEnabled(RuleId::kUnreachableLocation));
  EXPECT_FALSE(checks.IsEnabled(RuleId::kUnknownElement));

  for (const std::string text : {"", "[checks]\n", "[checks]\nenable = []\n"}) {
    const WorldSettingsResult empty = ParseWorldSettings(text, "zelvor.toml");
    EXPECT_EQ(empty.error, "") << text;
    EXPECT_TRUE(SelectedChecks(empty.settings).None()) << text;
  }
}

TEST(WorldSettings, ErrorsNameFileLineAndColumn) {
  struct Case {
    std::string text;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {"[checks]\nenable = [\"all\"\n", "p.toml:2:17: "},
           {"[checks]\nenable = \"all\"\n",
            "p.toml:2:10: 'enable' must be an array of check ids and names"},
           {"[checks]\ndisable = [\"ZV601\", 7]\n",
            "p.toml:2:21: 'disable' must hold strings: check ids and names, or \"all\""},
           {"[checks]\nenable = [\"nope\"]\n", "p.toml:2:11: unknown check 'nope'"},
           {"[checks]\nenable = [\"dangling-exit\"]\n",
            "p.toml:2:11: 'dangling-exit' is a standard rule, which always runs"},
           {"[checks]\nenabled = [\"all\"]\n",
            "p.toml:2:1: unknown setting 'enabled' in [checks] (use enable or disable)"},
           {"\n[check]\nenable = [\"all\"]\n",
            "p.toml:2:2: unknown setting 'check' (only [checks] is read)"},
           {"checks = 1\n", "p.toml:1:10: 'checks' must be a table: [checks]"},
       }) {
    SCOPED_TRACE(c.text);
    const WorldSettingsResult read = ParseWorldSettings(c.text, "p.toml");
    // A syntax error's words are the library's; the place is ours.
    if (c.error.ends_with(": ")) {
      EXPECT_TRUE(read.error.starts_with(c.error)) << read.error;
      EXPECT_GT(read.error.size(), c.error.size());
    } else {
      EXPECT_EQ(read.error, c.error);
    }
    EXPECT_EQ(read.error.find('\n'), std::string::npos);
  }
}

TEST(WorldSettings, ReadFromTheWorldFolder) {
  test_support::TempWorld world;
  const WorldSettingsResult none = ReadWorldSettings(world.path());
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.settings.present);
  world.Write("zelvor.toml", "[checks]\nenable = [\"ZV601\"]\n");
  std::string folder = world.path();
  folder.pop_back();  // without its "/"
  const WorldSettingsResult read = ReadWorldSettings(folder);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.settings.enable, std::vector<RuleId>{RuleId::kUnknownExitKey});
  world.Write("zelvor.toml", "[checks\n");
  EXPECT_TRUE(ReadWorldSettings(world.path()).error.starts_with(world / "zelvor.toml:1:"));
  world.Write("zelvor.toml", "");
  world.MakeFolder("sub/zelvor.toml");
  EXPECT_EQ(ReadWorldSettings(world / "sub").error, world / "sub/zelvor.toml:1:1: cannot be read");
}

}  // namespace
}  // namespace zelvor
