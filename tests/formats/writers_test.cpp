// The machine formats written from hand-made findings: escaping and layout;
// SARIF fingerprints from checker runs; and the command line's options and
// colour choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "core/checker.h"
#include "findings/gcc_writer.h"
#include "findings/github_writer.h"
#include "findings/json_writer.h"
#include "findings/output_text.h"
#include "findings/sarif_writer.h"
#include "findings/writer_view.h"
#include "support/process.h"

namespace zelvor {
namespace {

// A run whose names, texts and messages hold what the formats must escape,
// told to writer the way WriterView tells it.
void AwkwardRun(FindingWriter& writer) {
  // The calls follow the order the writers take: run, folder, each file before its findings, then
  // the folder's counts and the run's end.
  writer.BeginRun();
  writer.BeginFolder({"maps \"old\"\\", "/home/me/maps \"old\"\\/"});
  writer.File({0, "caf\xC3\xA9:a,b%.loc", "Tab\there \xF0\x9F\x98\x80"});
  // Severity stays at its default, which every expected output prints as error.
  FindingRecord title;
  title.rule = RuleId::kMissingTitle;
  // The leading blank is kept in JSON and is gone from the GitHub message, as the expected texts
  // show.
  title.message = " Map has no title";
  title.fileName = "caf\xC3\xA9:a,b%.loc";
  title.line = 1;
  title.column = 1;
  title.endColumn = 9;
  title.lineText = "just txt";
  writer.Finding(title);
  FindingRecord oneWay;
  oneWay.rule = RuleId::kOneWayExit;
  oneWay.severity = Severity::kWarning;
  oneWay.message = "Location 1\n2\x01\x7F 'north' link is one way only";
  oneWay.fileName = title.fileName;
  oneWay.line = 12;
  // n='2' after "<exits ", an emoji (4 bytes, 2 UTF-16 units), é (2 bytes, 1 unit), a blank.
  oneWay.column = 15;
  // Columns count bytes from 1, with the end just past the token, so n='2' fills bytes 15 to 19.
  // GitHub's output gives UTF-16 columns, 15 - 2 - 1 = 12 and 20 - 3 = 17, while JSON and gcc keep
  // 15 and 20.
  oneWay.endColumn = 20;
  oneWay.lineText = "<exits \xF0\x9F\x98\x80\xC3\xA9 n='2'/>";
  // Only this finding has a location; the flattened JSON prints null for the title's.
  oneWay.location = "1\n2\x01\x7F";
  writer.Finding(oneWay);
  // This file has no findings, so gcc and GitHub print nothing for it; JSON lists it with each
  // invalid byte written as U+FFFD.
  writer.File({1, "bad\xFF\xC3.loc", ""});  // not UTF-8: a file name as the folder lists it
  writer.EndFolder({1, 1});
  writer.EndRun();
}

TEST(Writers, JsonIsStrictJsonWithEveryStringIntact) {
  StringSink out;
  JsonWriter writer(out);
  AwkwardRun(writer);
  const std::string& json = out.Text();
  // Exactly one newline, at the end, so the message's newline must have been escaped.
  EXPECT_EQ(json.find('\n'), json.size() - 1) << "one document, one line";
  // A separate Python program parses the JSON, so the output is judged by a parser other than this
  // code's; a nonzero status fails the test with its error output.
  const test_support::ProcessResult parsed =
      test_support::Run(ZELVOR_PYTHON3, {ZELVOR_JSON_FLATTEN}, {}, json);
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  // Paths put a slash between folder and file name, since the folder name ends in a backslash, not
  // a slash.
  EXPECT_EQ(parsed.out,
            "folder \"maps \\\"old\\\"\\\\\" \"/home/me/maps \\\"old\\\"\\\\/\" errors\n"
            "file \"caf\\u00e9:a,b%.loc\" \"maps \\\"old\\\"\\\\/caf\\u00e9:a,b%.loc\" "
            "\"Tab\\there \\ud83d\\ude00\"\n"
            "finding error 1 null \" Map has no title\" ZV202 missing-title 1:1-1:9\n"
            "finding warning 12 \"1\\n2\\u0001\\u007f\" "
            "\"Location 1\\n2\\u0001\\u007f 'north' link is one way only\" ZV501 one-way-exit "
            "12:15-12:20\n"
            "file \"bad\\ufffd\\ufffd.loc\" \"maps \\\"old\\\"\\\\/bad\\ufffd\\ufffd.loc\" \"\"\n");
}

// With no BeginRun and no files, the writer still emits one line holding an empty files list, zero
// counts and a clean verdict.
TEST(Writers, JsonOfAFolderWithoutFiles) {
  StringSink out;
  JsonWriter writer(out);
  writer.BeginFolder({"", "/w/"});
  writer.EndFolder({});
  EXPECT_EQ(out.Text(),
            "{\"folder\":\"\",\"working_directory\":\"/w/\",\"files\":[],\"errors\":0,"
            "\"warnings\":0,\"verdict\":\"clean\"}\n");
}

TEST(Writers, GccKeepsEveryFindingOnItsOwnLine) {
  StringSink out;
  // Empty colours give no escape sequences.
  GccWriter writer(out, {});
  AwkwardRun(writer);
  // Each control byte in a message becomes \xNN, so no finding spills onto a second line; the
  // summary names the folder as given.
  EXPECT_EQ(out.Text(),
            "maps \"old\"\\/caf\xC3\xA9:a,b%.loc:1:1: error: Map has no title [ZV202]\n"
            "maps \"old\"\\/caf\xC3\xA9:a,b%.loc:12:15: warning: "
            "Location 1\\x0A2\\x01\\x7F 'north' link is one way only [ZV501]\n"
            "maps \"old\"\\: 1 error, 1 warning\n");
}

TEST(Writers, GccColoursPositionAndSeverity) {
  StringSink out;
  // The five strings mark position, error, warning, summary and reset, in the order the expected
  // output shows them.
  GccWriter writer(out, {"<b>", "<red>", "<blue>", "<purple>", "<0>"});
  writer.BeginFolder({"w", "/w/"});
  writer.File({0, "a.loc", "Aaa"});
  // A default record prints as an error under ZV108, so only message, line and column are set.
  FindingRecord finding;
  finding.message = "E";
  finding.line = 3;
  finding.column = 2;
  writer.Finding(finding);
  finding.severity = Severity::kWarning;
  finding.rule = RuleId::kOneWayExit;
  finding.message = "W";
  writer.Finding(finding);
  writer.EndFolder({1, 1});
  EXPECT_EQ(out.Text(),
            "<b>w/a.loc:3:2:<0> <red>error:<0> E [ZV108]\n"
            "<b>w/a.loc:3:2:<0> <blue>warning:<0> W [ZV501]\n"
            "<purple>w: 1 error, 1 warning<0>\n");
}

TEST(Writers, GithubEscapesEveryControlCharacter) {
  StringSink out;
  GithubWriter writer(out);
  AwkwardRun(writer);
  // In the file property the colon, comma and percent become %3A, %2C and %25. The message needs
  // only its newline as %0A, and there is no summary line.
  EXPECT_EQ(out.Text(),
            "::error file=maps \"old\"\\/caf\xC3\xA9%3Aa%2Cb%25.loc,line=1,col=1,endColumn=9,"
            "title=ZV202::Map has no title\n"
            "::warning file=maps \"old\"\\/caf\xC3\xA9%3Aa%2Cb%25.loc,line=12,col=12,endColumn=17,"
            "title=ZV501::Location 1%0A2\\x01\\x7F 'north' link is one way only\n");
  // With true, as for property values, colon and comma are escaped too; CR always becomes %0D and
  // percent %25, while ESC and tab become \xNN.
  EXPECT_EQ(GithubEscape("a\rb\x1b[2J\tc%d:e,f", true), "a%0Db\\x1B[2J\\x09c%25d%3Ae%2Cf");
  EXPECT_EQ(GithubEscape("a\rb\x1b[2J\tc%d:e,f", false), "a%0Db\\x1B[2J\\x09c%25d:e,f");
  // C1 controls, as UTF-8 or as a lone byte.
  EXPECT_EQ(GithubEscape("a\xC2\x9B"
                         "b\x9B",
                         false),
            "a\\xC2\\x9Bb\\x9B");
}

TEST(Writers, FilePathsAndUris) {
  // A slash goes between folder and name unless the folder is empty or already ends in one.
  EXPECT_EQ(FilePathIn("maps", "a.loc"), "maps/a.loc");
  EXPECT_EQ(FilePathIn("maps/", "a.loc"), "maps/a.loc");
  EXPECT_EQ(FilePathIn("/", "a.loc"), "/a.loc");
  EXPECT_EQ(FilePathIn("", "a.loc"), "a.loc");
  // Blank, the UTF-8 bytes of é, percent, comma, # and ? are percent-encoded; the slash stays.
  EXPECT_EQ(UriPath("my maps/caf\xC3\xA9 100%,#?.loc"),
            "my%20maps/caf%C3%A9%20100%25%2C%23%3F.loc");
  // A newline and a byte that is not UTF-8 are encoded byte by byte, in upper-case hex.
  EXPECT_EQ(UriPath("a\nb\xFF"), "a%0Ab%FF");
}

// The SARIF results of a checker run over files, one line per result:
// ruleId, startLine and fingerprint.
std::vector<std::string> SarifResults(const std::vector<MapFileText>& files) {
  StringSink out;
  SarifWriter writer(out, "/w");
  writer.BeginRun();
  {
    // EndFolder is called inside this block, and EndRun only after view and checker are gone.
    WriterView view(writer, "maps", "/w/maps/");
    Checker checker(view, CheckerEnvironment{});
    // TestCommand runs the checks on the loaded texts, and Counted gives the counts that the
    // view's EndFolder takes.
    checker.LoadTexts("/w/maps/", files);
    checker.TestCommand();
    view.EndFolder(checker.Counted());
  }
  writer.EndRun();
  // The value that follows key, up to the first of ends.
  const std::string& text = out.Text();
  // at moves to just past key, and the value runs up to the first of ends after it, so the next
  // call searches on from there.
  const auto value = [&text](std::size_t& at, std::string_view key, std::string_view ends) {
    at = text.find(key, at) + key.size();
    const std::size_t end = text.find_first_of(ends, at);
    return text.substr(at, end - at);
  };
  std::vector<std::string> results;
  std::size_t at = text.find("\"results\":[");
  // Each pass reads one result's ruleId, startLine and fingerprint, expecting them in that order,
  // e.g. "ZV108 3 <fingerprint>"; the loop stops when no ruleId follows.
  while (text.find("\"ruleId\":", at) != std::string::npos) {
    std::string result = value(at, "\"ruleId\":\"", "\"");
    result.append(" ").append(value(at, "\"startLine\":", ","));
    result.append(" ").append(value(at, "\"zelvorFinding/v1\":\"", "\""));
    results.push_back(result);
  }
  return results;
}

// A finding keeps its fingerprint when lines above it move; findings alike in
// all but their line still get fingerprints of their own.
TEST(Writers, SarifFingerprintsFollowTheFindingNotTheLine) {
  const std::string map =
      "<?xml ?>\r<kestrane-map title='Sol Space'>\rstray\r<location num='1'>\r<name>A</name>\r"
      "<exits n='2'/>\r</location>\rstray\r";
  const std::vector<std::string> before = SarifResults({{"space.loc", map}});
  const std::vector<std::string> moved =
      SarifResults({{"space.loc", map.substr(0, 42) + "\r\r" + map.substr(42)}});
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(moved.size(), 3u) << ::testing::PrintToString(moved);
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The fingerprint is what follows the last blank, kept together with that blank.
    const std::string fingerprint = before[i].substr(before[i].rfind(' '));
    EXPECT_EQ(moved[i].substr(moved[i].rfind(' ')), fingerprint) << before[i] << " / " << moved[i];
    // startLine differs, so the whole result strings must differ.
    EXPECT_NE(before[i], moved[i]) << "the line moved";
  }
  // The two stray lines: same rule, text and message, told apart.
  EXPECT_EQ(before[0].substr(0, 6), "ZV108 ");
  EXPECT_EQ(before[1].substr(0, 6), "ZV108 ");
  EXPECT_NE(before[0].substr(before[0].rfind(' ')), before[1].substr(before[1].rfind(' ')));
}

TEST(Options, FormatStrictWatchAndExplain) {
  struct Case {
    std::vector<std::string> args;
    OutputFormat format;
    bool strict;
    bool watch;
    std::string error;
  };
  // The last --format wins, -- turns whatever follows into a folder, and --explain needs a value.
  const std::vector<Case> cases = {
      {{"w"}, OutputFormat::kReport, false, false, ""},
      {{"--format=gcc", "w"}, OutputFormat::kGcc, false, false, ""},
      {{"--format", "json", "w"}, OutputFormat::kJson, false, false, ""},
      {{"w", "--format=github", "--strict", "--watch"}, OutputFormat::kGithub, true, true, ""},
      {{"--format=sarif", "a", "b"}, OutputFormat::kSarif, false, false, ""},
      {{"--format=report", "--format=gcc", "w"}, OutputFormat::kGcc, false, false, ""},
      {{"--format=xml", "w"},
       OutputFormat::kReport,
       false,
       false,
       "invalid value 'xml' for '--format': use report, gcc, json, github, gitlab, junit, sarif or "
       "html"},
      {{"w", "--format"},
       OutputFormat::kReport,
       false,
       false,
       "option '--format' needs a value: report, gcc, json, github, gitlab, junit, sarif or html"},
      {{"--formats=gcc", "w"},
       OutputFormat::kReport,
       false,
       false,
       "unknown option '--formats=gcc'; did you mean '--format'?"},
      {{"--", "--watch"}, OutputFormat::kReport, false, false, ""},
      {{"--explain"},
       OutputFormat::kReport,
       false,
       false,
       "option '--explain' needs a value: a rule id or name"},
      {{"--format=html", "--strict", "w"}, OutputFormat::kHtml, true, false, ""},
      {{"--watch", "--format=html", "w"},
       OutputFormat::kHtml,
       false,
       true,
       "--watch cannot write html"},
      {{"--explain", "ZV101"}, OutputFormat::kReport, false, false, ""},
      {{"--explain=zv101"}, OutputFormat::kReport, false, false, ""},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseOptions(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(parsed.error, c.error);
    // After an error the other fields are not checked.
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.format, c.format);
    EXPECT_EQ(parsed.options.strict, c.strict);
    EXPECT_EQ(parsed.options.watch, c.watch);
  }
  EXPECT_EQ(ParseOptions({"--", "--watch"}).options.folders, std::vector<std::string>{"--watch"});
  // The rule id is kept as typed, lower case included.
  EXPECT_EQ(ParseOptions({"--explain=zv101"}).options.explain, "zv101");
}

TEST(Options, ColourChoice) {
  struct Case {
    ColourMode mode;
    bool terminal;
    const char* noColour;
    const char* forceColour;
    const char* term;
    bool colour;
  };
  // Always and never settle it. Under auto, a non-empty force value other than 0 or false turns
  // colour on, even off a terminal, with TERM dumb or with no-colour set; an empty value counts as
  // unset. Otherwise no-colour or a dumb TERM turns colour off, and a terminal turns it on.
  const std::vector<Case> cases = {
      {ColourMode::kAuto, true, nullptr, nullptr, "xterm", true},
      {ColourMode::kAuto, true, nullptr, nullptr, nullptr, true},
      {ColourMode::kAuto, false, nullptr, nullptr, "xterm", false},
      {ColourMode::kAuto, true, "1", nullptr, "xterm", false},
      {ColourMode::kAuto, true, "", nullptr, "xterm", true},  // set but empty: not set
      {ColourMode::kAuto, true, nullptr, nullptr, "dumb", false},
      {ColourMode::kAuto, false, nullptr, "1", "xterm", true},
      {ColourMode::kAuto, false, nullptr, "", "xterm", false},
      {ColourMode::kAuto, false, "1", "1", "xterm", true},  // forcing is the more specific wish
      {ColourMode::kAuto, false, nullptr, "1", "dumb", true},
      // FORCE_COLOR=0 and =false ask for no colour, even on a terminal.
      {ColourMode::kAuto, true, nullptr, "0", "xterm", false},
      {ColourMode::kAuto, true, nullptr, "false", "xterm", false},
      {ColourMode::kAuto, false, nullptr, "3", "xterm", true},
      {ColourMode::kAlways, false, "1", nullptr, "dumb", true},  // the flag wins
      {ColourMode::kNever, true, nullptr, "1", "xterm", false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(UseColour(c.mode, c.terminal, c.noColour, c.forceColour, c.term), c.colour)
        << "case " << i;
  }
}

}  // namespace
}  // namespace zelvor
