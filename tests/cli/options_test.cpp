/*
 * Unit tests of ParseOptions, which turns an argument list into ParsedOptions: either filled
 * CheckOptions or an error string. Each test feeds an argument vector and compares fields, or the
 * exact error text. Together they cover colour modes, the "--" terminator, grouped short options
 * with attached or following values, unique long-option prefixes, suggestions for mistyped names,
 * the --jobs range, ordered --enable/--disable switches, and combinations that are refused.
 */
#include "cli/options.h"
#include "support/optional_rules.h"

#include <gtest/gtest.h>

namespace zelvor {
namespace {

TEST(OptionsTest, ColourFoldersAndOptionsInAnyOrder) {
  // Options and folders may be mixed. After "--", every word is a folder, even one starting with
  // '-', and "-" alone is a folder too.
  const ParsedOptions parsed = ParseOptions({"world", "--color=never", "--", "--odd", "-"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.colour, ColourMode::kNever);
  EXPECT_EQ(parsed.options.folders, (std::vector<std::string>{"world", "--odd", "-"}));
  // --color alone asks for colour and never takes the next word: it is a folder.
  const ParsedOptions bare = ParseOptions({"--color", "always", "w"});
  EXPECT_EQ(bare.options.colour, ColourMode::kAlways);
  EXPECT_EQ(bare.options.folders, (std::vector<std::string>{"always", "w"}));
  // The later option wins, so --no-color overrides the earlier --color=always.
  EXPECT_EQ(ParseOptions({"--color=always", "--no-color", "w"}).options.colour, ColourMode::kNever);
  EXPECT_EQ(ParseOptions({"w"}).options.colour, ColourMode::kAuto);
  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseOptions({"-V"}).options.version);
}

TEST(OptionsTest, UsageErrorsSayWhatIsWrong) {
  EXPECT_EQ(ParseOptions({}).error, "no folder given");
  EXPECT_EQ(ParseOptions({"--colour=never", "w"}).error,
            "unknown option '--colour=never'; did you mean '--color'?");
  EXPECT_EQ(ParseOptions({"--color=sometimes", "w"}).error,
            "invalid value 'sometimes' for '--color': use auto, always or never");
  EXPECT_EQ(ParseOptions({"w", "--jobs"}).error,
            "option '--jobs' needs a value: a number from 1 to 1024");
  // An empty argument (an unset variable in a script) is never the current folder.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{""}, {"w", ""}, {"--", ""}, {"--help", ""}}) {
    // The empty name is rejected even after "--" and even next to --help.
    EXPECT_EQ(ParseOptions(args).error, "empty folder name") << ::testing::PrintToString(args);
  }
}

// Short options, grouped or not, with their values attached or next; long
// options shortened to a unique prefix.
TEST(OptionsTest, ShortOptionsAndPrefixesAsGetoptLongTakesThem) {
  // Trace: -rw sets recursive and watch; -fgcc attaches "gcc"; -o takes the next word; -j2
  // attaches 2. --rec is a prefix of --recursive, and --form=junit is a prefix of --format that
  // replaces gcc.
  const ParsedOptions parsed =
      ParseOptions({"-rw", "-fgcc", "-o", "out.txt", "-j2", "a", "--rec", "--form=junit", "b"});
  ASSERT_EQ(parsed.error, "");
  const CheckOptions& o = parsed.options;
  EXPECT_TRUE(o.recursive);
  EXPECT_TRUE(o.watch);
  EXPECT_EQ(o.format, OutputFormat::kJunit);  // the last one wins
  EXPECT_EQ(o.outputFile, "out.txt");
  EXPECT_EQ(o.jobs, 2u);
  EXPECT_EQ(o.folders, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ParseOptions({"-f", "gitlab", "w"}).options.format, OutputFormat::kGitlab);
  // An '=' with nothing after it is an error rather than an empty file name.
  EXPECT_EQ(ParseOptions({"--output-file=", "w"}).error, "empty output file name");
}

// A mistyped option names the one it was probably meant to be.
TEST(OptionsTest, MistypedOptionsGetASuggestion) {
  for (const auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--formt=gcc", "w"}, "unknown option '--formt=gcc'; did you mean '--format'?"},
           {{"--recurse", "w"}, "unknown option '--recurse'; did you mean '--recursive'?"},
           {{"--nocolor", "w"}, "unknown option '--nocolor'; did you mean '--no-color'?"},
           {{"--ouput-file=x", "w"},
            "unknown option '--ouput-file=x'; did you mean '--output-file'?"},
           {{"-strict", "w"}, "unknown option '-strict'; did you mean '--strict'?"},
           {{"--frobnicate", "w"}, "unknown option '--frobnicate'"},
           {{"-x", "w"}, "unknown option '-x'"},
           {{"-rx", "w"}, "unknown option '-x'"},
           {{"--e=1", "w"}, "ambiguous option '--e': it may be '--enable' or '--explain'"},
           {{"--strict=yes", "w"}, "option '--strict' takes no value"},
           {{"w", "-f"},
            "option '--format' needs a value: report, gcc, json, github, gitlab, "
            "junit, sarif or html"},
       }) {
    EXPECT_EQ(ParseOptions(args).error, error) << ::testing::PrintToString(args);
  }
}

TEST(OptionsTest, JobsTakeAWholeNumberFromOneTo1024) {
  // 0 stands for --jobs not given.
  EXPECT_EQ(ParseOptions({"w"}).options.jobs, 0u);
  EXPECT_EQ(ParseOptions({"--jobs=1", "w"}).options.jobs, 1u);
  EXPECT_EQ(ParseOptions({"--jobs", "1024", "w"}).options.jobs, 1024u);
  // Zero and 1025 are out of range, -2 is negative, 2x has trailing text, one value is empty and
  // one is too large; all of them get the same message.
  for (const char* bad : {"0", "1025", "-2", "2x", "", "99999999999"}) {
    EXPECT_EQ(ParseOptions({std::string("--jobs=") + bad, "w"}).error,
              std::string("invalid value '") + bad + "' for '--jobs': use a number from 1 to 1024");
  }
}

TEST(OptionsTest, EnableAndDisableNameOptionalChecksInOrder) {
  const ParsedOptions parsed =
      ParseOptions({"--enable=all", "w", "--disable", "ZV604, unknown-element", "--enable=zv601"});
  ASSERT_EQ(parsed.error, "");
  const std::vector<CheckSwitch>& switches = parsed.options.checkSwitches;
  ASSERT_EQ(switches.size(), 3u);
  EXPECT_TRUE(switches[0].enable);
  EXPECT_EQ(switches[0].rules, test_support::OptionalRules());
  EXPECT_EQ(switches[1],
            (CheckSwitch{false, {RuleId::kUnreachableLocation, RuleId::kUnknownElement}}));
  EXPECT_EQ(switches[2], (CheckSwitch{true, {RuleId::kUnknownExitKey}}));
  EXPECT_TRUE(ParseOptions({"w"}).options.checkSwitches.empty());
}

TEST(OptionsTest, EnableAndDisableRejectWhatNamesNoOptionalCheck) {
  for (const auto& [args, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--enable=nope", "w"}, "invalid value for '--enable': unknown check 'nope'"},
           {{"--disable=ZV601,,ZV602", "w"},
            "invalid value for '--disable': empty check name in 'ZV601,,ZV602'"},
           {{"--enable=one-way-exit", "w"},
            "invalid value for '--enable': 'one-way-exit' is a standard rule, which always runs"},
           {{"--enable=Unknown-Exit-Key", "w"},
            "invalid value for '--enable': unknown check 'Unknown-Exit-Key'"},
           {{"w", "--disable"},
            "option '--disable' needs a value: all or check ids and names, comma-separated"},
       }) {
    EXPECT_EQ(ParseOptions(args).error, error);
  }
}

TEST(OptionsTest, FixesAndTheirDiff) {
  const CheckOptions fix = ParseOptions({"--fix", "w"}).options;
  EXPECT_TRUE(fix.fix);
  EXPECT_FALSE(fix.unsafeFixes || fix.diff);
  const CheckOptions unsafe = ParseOptions({"--unsafe-fixes", "--diff", "w"}).options;
  EXPECT_TRUE(unsafe.unsafeFixes && unsafe.diff);
  EXPECT_EQ(ParseOptions({"--fix", "--watch", "w"}).error,
            "--watch cannot be used with --fix, --unsafe-fixes or --diff");
  EXPECT_EQ(ParseOptions({"--diff", "--format=gcc", "w"}).error,
            "--diff prints a diff and cannot be used with --format");
  // --format=report is the one format in these tests that --diff accepts.
  EXPECT_EQ(ParseOptions({"--diff", "--format=report", "w"}).error, "");
}

}  // namespace
}  // namespace zelvor
