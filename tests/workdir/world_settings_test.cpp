// A world's zelvor.toml: what it turns on, and one message with file, line
// and column for everything it gets wrong.
#include "workdir/world_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "support/optional_rules.h"
#include "support/temp_world.h"

namespace zelvor {
namespace {

// Reserves the final size first; Repeat("a.", 3) gives "a.a.a.".
std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

TEST(WorldSettings, EnableAndDisableListsInThatOrder) {
  // "all" in enable is stored expanded to the full optional rule list. Then disable takes out one
  // rule by id and one by name, and the checks below show both gone while another optional rule
  // stays on.
  const WorldSettingsResult read = ParseWorldSettings(
      "# the world's checks\n[checks]\nenable = [\"all\"]\ndisable = [\"ZV604\", "
      "\"unknown-element\"]\n",
      "w/zelvor.toml");
  ASSERT_EQ(read.error, "");
  EXPECT_TRUE(read.settings.present);
  EXPECT_EQ(read.settings.enable, test_support::OptionalRules());
  const CheckSelection checks = SelectedChecks(read.settings);
  EXPECT_TRUE(checks.IsEnabled(RuleId::kUnknownExitKey));
  EXPECT_FALSE(checks.IsEnabled(RuleId::kUnreachableLocation));
  EXPECT_FALSE(checks.IsEnabled(RuleId::kUnknownElement));

  // Empty text, an empty [checks] table and an empty enable list all parse without error and
  // select nothing.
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
  // Places are 1-based line:column of the offending token. In "enable = \"all\"" the value's quote
  // is column 10, and in "disable = [\"ZV601\", 7]" the 7 is column 21. A misspelled key is placed
  // at its first character, or just after "[" for a table header.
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
      // Some library wording must follow the place.
      EXPECT_GT(read.error.size(), c.error.size());
    } else {
      EXPECT_EQ(read.error, c.error);
    }
    // Every message is a single line.
    EXPECT_EQ(read.error.find('\n'), std::string::npos);
  }
}

TEST(WorldSettings, ReadFromTheWorldFolder) {
  test_support::TempWorld world;
  // A folder without zelvor.toml is no error and leaves settings not present.
  const WorldSettingsResult none = ReadWorldSettings(world.path());
  EXPECT_EQ(none.error, "");
  EXPECT_FALSE(none.settings.present);
  world.Write("zelvor.toml", "[checks]\nenable = [\"ZV601\"]\n");
  std::string folder = world.path();
  folder.pop_back();  // without its "/"
  // Both spellings of the folder must reach the same file.
  const WorldSettingsResult read = ReadWorldSettings(folder);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.settings.enable, std::vector<RuleId>{RuleId::kUnknownExitKey});
  world.Write("zelvor.toml", "[checks\n");
  // Syntax errors carry the file's full path, built with TempWorld's / operator, before line and
  // column.
  EXPECT_TRUE(ReadWorldSettings(world.path()).error.starts_with(world / "zelvor.toml:1:"));
  world.Write("zelvor.toml", "");
  // A folder named zelvor.toml is refused at 1:1 instead of being read.
  world.MakeFolder("sub/zelvor.toml");
  EXPECT_EQ(ReadWorldSettings(world / "sub").error,
            world / "sub/zelvor.toml:1:1: cannot be read: not a regular file");
}

// Whether text holds a byte that could drive a terminal or start a line.
bool HasControl(std::string_view text) {
  // Each byte is widened as unsigned char, so UTF-8 bytes from 0x80 up stay positive and don't
  // count; newline and tab do count.
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Settings files written to hurt: each is refused with one short line that
// names the place, quotes at most a cut, escaped word, and never waits.
TEST(WorldSettings, HostileFilesAreRefusedWithOneSafeLine) {
  // 20001 header segments joined by 20000 dots, far past the depth limit.
  const std::string deepHeader = "[" + Repeat("a.", 20000) + "a]\n";
  // Holds 60 characters, the length a quoted word is cut to before "...".
  const std::string sixtyFour = Repeat("x", 60);
  struct Case {
    std::string name;
    std::function<void(const test_support::TempWorld&)> make;
    std::string error;  // after the file's path; ends with "..." when only its start is known
  };
  // Each factory copies its argument into the returned maker, so the maker can run after the
  // factory's string is gone.
  const auto writes = [](std::string text) {
    return [text](const test_support::TempWorld& w) { w.Write("zelvor.toml", text); };
  };
  // An absolute target such as /dev/zero is linked as is, while a relative one is made inside the
  // world folder, so "zelvor.toml" links the file to itself.
  const auto links = [](std::string target) {
    return [target](const test_support::TempWorld& w) {
      ASSERT_EQ(::symlink((target.starts_with("/") ? target : w / target).c_str(),
                          (w / "zelvor.toml").c_str()),
                0);
    };
  };
  // Ends in an open comment, so padding with '#' keeps the file valid. The at-limit case totals
  // exactly kLargestSettings bytes and the huge case one more.
  const std::string padded = "[checks]\nenable = [\"all\"]\n#";
  for (const Case& c : std::vector<Case>{
           {"fifo", [](const auto& w) { w.MakeFifo("zelvor.toml"); },
            ":1:1: cannot be read: not a regular file"},
           {"folder", [](const auto& w) { w.MakeFolder("zelvor.toml"); },
            ":1:1: cannot be read: not a regular file"},
           {"link to a device", links("/dev/zero"), ":1:1: cannot be read: not a regular file"},
           {"dangling link", links("missing.toml"),
            ":1:1: cannot be read: a link that leads nowhere (No such file or directory)"},
           {"looping link", links("zelvor.toml"),
            ":1:1: cannot be read: a link that leads nowhere (Too many levels of symbolic links)"},
           {"link to settings",
            [](const auto& w) {
              w.Write("shared.toml", "[checks]\nenable = [\"all\"]\n");
              // The relative target resolves beside the link, so a regular file reached through a
              // link is read normally.
              ASSERT_EQ(::symlink("shared.toml", (w / "zelvor.toml").c_str()), 0);
            },
            ""},
           {"huge file", writes(padded + std::string(kLargestSettings - padded.size() + 1, '#')),
            ":1:1: larger than 65536 bytes, too large for a settings file"},
           {"file at the limit",
            writes(padded + std::string(kLargestSettings - padded.size(), '#')), ""},
           // The 32nd dot opens level 33.
           {"deep table header", writes(deepHeader),
            ":1:65: nested more than 32 levels deep (table headers, dotted keys, arrays and "
            "inline tables)"},
           {"deep array of tables", writes("[[" + Repeat("a.", 40) + "a]]\n"),
            ":1:64: nested more than 32..."},
           {"deep dotted key", writes("[checks]\n" + Repeat("a.", 20000) + "a = 1\n"),
            ":2:62: nested more than 32..."},
           {"deep arrays", writes("x = " + std::string(20000, '[') + "\n"),
            ":1:36: nested more than 32..."},
           {"deep inline tables", writes("x = " + Repeat("{a = ", 10000) + "\n"),
            ":1:80: nested more than 32..."},
           {"deep arrays over lines", writes("x = [\n" + Repeat("[ 1,\n", 10000)),
            ":32:1: nested more than 32..."},
           {"nesting in comments and strings is none",
            writes("[checks] # " + std::string(100, '[') + "\nenable = [\"" +
                   std::string(100, '[') + "\"]\n"),
            ":2:11: unknown check '" + std::string(60, '[') + "...'"},
           {"huge word", writes("[checks]\nenable = [\"" + std::string(60000, 'x') + "\"]\n"),
            ":2:11: unknown check '" + sixtyFour + "...'"},
           {"huge key", writes(std::string(60000, 'k') + " = 1\n"),
            ":1:1: unknown setting '" + std::string(60, 'k') + "...' (only [checks] is read)"},
           {"controls in a word",
            writes("[checks]\ndisable = [\"\\u001b]0;owned\\u0007\\u009b2J\"]\n"),
            ":2:12: unknown check '\\x1B]0;owned\\x07\\xC2\\x9B2J'"},
           {"controls in a key", writes("\"\\u001b[2J\\n\" = 1\n"),
            ":1:1: unknown setting '\\x1B[2J\\x0A' (only [checks] is read)"},
           {"bidi and line separators in a word",
            writes("[checks]\nenable = [\"a\\u202Eb\\u2066c\\u2028d\"]\n"),
            ":2:11: unknown check 'a\\u{202E}b\\u{2066}c\\xE2\\x80\\xA8d'"},
           {"controls in a syntax error", writes("[checks]\nenable = \x1b\x07\n"), ":2:10: ..."},
       }) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case keeps one case's file or link out of the next.
    const test_support::TempWorld world;
    c.make(world);
    const std::string path = world / "zelvor.toml";
    const WorldSettingsResult read = ReadWorldSettings(world.path());
    // Even a refused file counts as present.
    EXPECT_TRUE(read.settings.present);
    if (c.error.empty()) {
      EXPECT_EQ(read.error, "");
      // The accepted cases hold enable = ["all"], so they must expand like any readable file.
      EXPECT_EQ(read.settings.enable, test_support::OptionalRules());
      continue;
    }
    const std::size_t known = c.error.find("...");
    // Exact match when the whole message is known, including a cut word ending in "..."'.
    // Otherwise only the part before "..." is checked as a prefix.
    if (known == std::string::npos || c.error.ends_with("...'")) {
      EXPECT_EQ(read.error, path + c.error);
    } else {
      const std::size_t column = c.error.find(":...");
      if (column == std::string::npos) {
        EXPECT_TRUE(read.error.starts_with(path + c.error.substr(0, known))) << read.error;
      } else {
        EXPECT_TRUE(read.error.starts_with(path + c.error.substr(0, column))) << read.error;
        EXPECT_NE(read.error.find(c.error.substr(column + 4, known - column - 4)),
                  std::string::npos)
            << read.error;
      }
    }
    // Escaping must leave no raw control byte in the message.
    EXPECT_FALSE(HasControl(read.error)) << read.error;
    // Cutting words keeps the message under 300 bytes beyond the path, whatever the file holds.
    EXPECT_LT(read.error.size(), path.size() + 300);
  }
}

// Text of any size is judged for depth before the TOML library reads it (it
// would overflow its stack on these), and nesting the library accepts is
// let through.
TEST(WorldSettings, DepthIsBoundedBeforeTheLibraryReadsIt) {
  // Matched anywhere in the message, since each text puts its place before it.
  const std::string tooDeep = ": nested more than 32 levels deep";
  // Each text is refused at any length. The last one mixes kinds: "[" then sixteen "{a = [" gives
  // 1 + 16 × 2 = 33 levels.
  for (const std::string& text :
       {"[" + Repeat("a.", 50000) + "a]\n", "[checks]\nenable = " + std::string(50000, '[') + "\n",
        "x = " + Repeat("{a = ", 50000) + "\n", "x = [" + Repeat("{a = [", 16) + "]}]\n"}) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_NE(ParseWorldSettings(text, "p.toml").error.find(tooDeep), std::string::npos);
  }
  // These texts sit at the limit ("[" with 31 "a." is 32 levels) or keep brackets only in
  // comments, literal or multi-line strings, or after an escaped quote. Only the depth refusal
  // must be absent, since their other keys may still be refused.
  for (const std::string& text :
       {"[" + Repeat("a.", 31) + "a]\n", "x = " + std::string(31, '[') + std::string(31, ']'),
        "[checks]\nenable = [\"all\"] # [[[[[[" + std::string(64, '{') + "\n",
        "x = '''" + std::string(64, '[') + "\n'''\ny = \"\"\"\\\"\"\"" + std::string(64, '{') +
            "\"\"\"\nz = 'a[[[[[[[[[['\nw = \"\\\"{{{{{{{{{{\"\n"}) {
    SCOPED_TRACE(text.substr(0, 40));
    const std::string error = ParseWorldSettings(text, "p.toml").error;
    EXPECT_EQ(error.find(tooDeep), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace zelvor
