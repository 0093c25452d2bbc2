// The language server through its protocol: a child process driven over
// pipes the way an editor drives it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "../formats/worlds.h"
#include "lsp/protocol.h"
#include "lsp_client.h"
#include "lsp_worlds.h"
#include "support/process.h"
#include "support/temp_world.h"

namespace zelvor::test_support {
namespace {

// Forwards to lsp::WithLineEnds, which rewrites the text's line ends to end; the line-end test
// uses it to build an LF-only buffer from a mixed file.
std::string WithLineEndsForTest(const std::string& text, const std::string& end) {
  return lsp::WithLineEnds(text, end);
}

using lsp::LineIndex;
using lsp::PositionEncoding;

Json TextDocument(const std::string& path) { return {{"uri", FileUri(path)}}; }

// didOpen parameters; the version starts at 1, and the didChange notifications below go on with 2
// and 3.
Json OpenParams(const std::string& path, const std::string& text) {
  return {{"textDocument",
           {{"uri", FileUri(path)}, {"languageId", "kestrane"}, {"version", 1}, {"text", text}}}};
}

// TextDocumentPositionParams: line and character are 0-based, and character is counted in the
// position encoding agreed at initialize.
Json At(const std::string& path, int line, int character) {
  return {{"textDocument", TextDocument(path)},
          {"position", {{"line", line}, {"character", character}}}};
}

// The findings the editor was given for the world's files, as it shows them.
std::multiset<ShownFinding> EditorFindings(const LspClient& client, const TempWorld& world) {
  std::multiset<ShownFinding> shown;
  for (const auto& [uri, diagnostics] : client.diagnostics()) {
    // URIs outside this world's folder are skipped, so a publish for a map of some other folder
    // does not count.
    const std::string prefix = FileUri(world.path());
    if (uri.rfind(prefix, 0) != 0) continue;
    for (const Json& d : diagnostics) {
      // The line is made 1-based, and severity 1 becomes "error" and anything else "warning",
      // matching the tuple layout of CheckerFindings so the two multisets compare directly.
      shown.insert({uri.substr(prefix.size()), d["range"]["start"]["line"].get<int>() + 1,
                    d["severity"] == 1 ? "error" : "warning", d["message"].get<std::string>()});
    }
  }
  return shown;
}

// Applies a WorkspaceEdit's edits for one URI to text (UTF-16 positions).
std::string ApplyEdits(std::string text, const Json& edits) {
  // All ranges are turned into byte offsets against the unedited text before any edit is applied.
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> changes;
  const LineIndex lines(text);
  for (const Json& edit : edits) {
    const auto& range = edit["range"];
    changes.emplace_back(
        lines.ToOffset(*lsp::PositionFrom(range["start"]), PositionEncoding::kUtf16),
        lines.ToOffset(*lsp::PositionFrom(range["end"]), PositionEncoding::kUtf16),
        edit["newText"].get<std::string>());
  }
  // Reverse iterators sort by descending begin (then end), so edits are applied from the back of
  // the text forward and an edit never shifts the offsets of those still to come.
  std::sort(changes.rbegin(), changes.rend());
  for (const auto& [begin, end, newText] : changes) text.replace(begin, end - begin, newText);
  return text;
}

// Fixture: each test gets its own server process, started as the fixture is built, and its own
// temp world folder, which the test fills before it sends didOpen.
class LspServerTest : public ::testing::Test {
 protected:
  LspClient client{ZELVOR_LSP_BINARY};
  TempWorld world;

  // Waits until every map file of the world has diagnostics.
  void WaitForWorld(std::size_t files) {
    // Counts the URIs published under the world's folder; a URI whose last publish was an empty
    // list still counts, because its key stays in diagnostics().
    ASSERT_TRUE(client.WaitFor([&] {
      std::size_t seen = 0;
      for (const auto& [uri, d] : client.diagnostics()) {
        if (uri.rfind(FileUri(world.path()), 0) == 0) ++seen;
      }
      return seen >= files;
    }));
  }
  const Json& DiagnosticsOf(const std::string& name) {
    // A map never published gets the static empty array, so callers can iterate without a check.
    static const Json kNone = Json::array();
    const auto it = client.diagnostics().find(FileUri(world / name));
    // The reference is to the client's stored entry, so it shows whatever a later publish for that
    // URI put there.
    return it == client.diagnostics().end() ? kNone : it->second;
  }
  // Sends a request that answers at once: every notification the server
  // sent before it has arrived when this returns.
  void Settle() { client.Request("workspace/symbol", {{"query", "no such place"}}); }
  // The code actions offered at diagnostic of map, with it in the request's
  // context or without any.
  Json CodeActionsAt(const std::string& map, const Json& diagnostic, bool inContext = true) {
    // Only the result member is returned; the range sent is the diagnostic's own, and with
    // inContext false the server gets an empty diagnostics list.
    return client.Request(
        "textDocument/codeAction",
        {{"textDocument", TextDocument(map)},
         {"range", diagnostic["range"]},
         {"context",
          {{"diagnostics", inContext ? Json::array({diagnostic}) : Json::array()}}}})["result"];
  }
};

TEST_F(LspServerTest, ShowsExactlyWhatTheCheckerReportsForEveryLineEnd) {
  struct Case {
    const char* what;
    std::string end;
  };
  for (const Case& c : {Case{"CR", "\r"}, Case{"CRLF", "\r\n"}}) {
    SCOPED_TRACE(c.what);
    // Each line-end variant gets its own folder and its own server, so publishes from one round
    // cannot satisfy the other round's wait.
    TempWorld folder;
    folder.Write("mire.loc", JoinLines(kMire, c.end));
    folder.Write("short.loc", JoinLines(kShort, c.end));
    folder.Write("space.loc", JoinLines(kSpaceMap, c.end));
    folder.Write("pellmoor.loc", JoinLines(kPellmoor, c.end));
    // notes.txt is not a map; if it were published with any finding, the comparison with the
    // checker below would no longer match.
    folder.Write("notes.txt", "not a map");
    LspClient editor(ZELVOR_LSP_BINARY);
    editor.Initialize();
    // Only one file is open; every map of its folder gets its diagnostics.
    editor.Notify("textDocument/didOpen", OpenParams(folder / "mire.loc", JoinLines(kMire, c.end)));
    // At least 4 URIs: one for each .loc file of the folder, although only mire.loc is open.
    ASSERT_TRUE(editor.WaitFor([&] { return editor.diagnostics().size() >= 4; }));
    std::multiset<ShownFinding> shown;
    for (const auto& [uri, diagnostics] : editor.diagnostics()) {
      for (const Json& d : diagnostics) {
        EXPECT_EQ(d["source"], "zelvor");
        EXPECT_TRUE(d["code"].get<std::string>().rfind("ZV", 0) == 0);
        // Only the file name is kept, because CheckerFindings keeps only the name too.
        shown.insert({uri.substr(uri.rfind('/') + 1), d["range"]["start"]["line"].get<int>() + 1,
                      d["severity"] == 1 ? "error" : "warning", d["message"].get<std::string>()});
      }
    }
    const std::multiset<ShownFinding> reported =
        CheckerFindings(ZELVOR_CHECK_BINARY, folder.path());
    // Guards against both sides being empty, which would let the equality pass without checking
    // anything.
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(shown, reported);
  }
}

// A map whose lines end in LF alone is one line to the checker; beside the
// checker's findings, one diagnostic on its first line says why.
TEST_F(LspServerTest, NamesLineFeedOnlyMapsOnTheirFirstLine) {
  // The same world text with LF ends instead of the default CR.
  const std::string lf = JoinLines(kPellmoor, "\n");
  world.Write("pellmoor.loc", lf);
  world.Write("space.loc", JoinLines(kSpaceMap));
  client.Initialize();
  client.Notify("textDocument/didOpen", OpenParams(world / "pellmoor.loc", lf));
  WaitForWorld(2);
  Settle();
  std::size_t named = 0;
  for (const Json& d : DiagnosticsOf("pellmoor.loc")) {
    if (d.contains("code")) continue;  // the checker's findings
    ++named;
    EXPECT_EQ(d["severity"], 2);
    EXPECT_EQ(d["range"]["start"]["line"], 0);
    // The note's range ends at the first LF, i.e. the end of the first line "<?xml ?>", character
    // 8.
    EXPECT_EQ(d["range"]["end"]["character"], lf.find('\n'));
    EXPECT_EQ(d["message"].get<std::string>().rfind("This map's lines end in LF alone", 0), 0u)
        << d;
  }
  EXPECT_EQ(named, 1u);
  // space.loc uses the default CR ends, so each of its diagnostics must have a rule id and none
  // may be the LF note.
  for (const Json& d : DiagnosticsOf("space.loc")) EXPECT_TRUE(d.contains("code")) << d;
}

TEST_F(LspServerTest, RangesCountCharactersInTheNegotiatedEncoding) {
  // A Latin-1 file on disk: "é" is one character, two bytes once decoded.
  const std::string header = "<kestrane-map title='\xe9t\xe9' from='1' to='Sol.Sol Space.42'>";
  const std::string latin1 = JoinLines({"<?xml ?>", header, "</kestrane-map>"});
  // a.loc is never opened: its Latin-1 bytes reach the server from disk only.
  world.Write("a.loc", latin1);
  world.Write("space.loc", JoinLines(kSpaceMap));
  world.Write("b.loc", JoinLines(kPellmoor));
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "utf-8" : "utf-16");
    LspClient editor(ZELVOR_LSP_BINARY);
    const Json init = editor.Initialize(
        utf8 ? Json{{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}} : Json::object());
    EXPECT_EQ(init["result"]["capabilities"]["positionEncoding"], utf8 ? "utf-8" : "utf-16");
    // Opening b.loc makes the server load the folder, and a.loc is published along with it.
    editor.Notify("textDocument/didOpen", OpenParams(world / "b.loc", JoinLines(kPellmoor)));
    const std::string uri = FileUri(world / "a.loc");
    ASSERT_TRUE(editor.WaitFor([&] { return editor.diagnostics().count(uri) != 0; }));
    const Json& d = editor.diagnostics().at(uri);
    ASSERT_FALSE(d.empty());
    // "Launch location does not exist!" on from='1': after the title, whose
    // two accented letters are one unit each in UTF-16 and two bytes in UTF-8.
    const auto launch = std::find_if(d.begin(), d.end(), [](const Json& x) {
      return x["message"] == "Launch location does not exist!";
    });
    ASSERT_NE(launch, d.end());
    // header's Latin-1 bytes count each accented letter as one, matching UTF-16 units; in UTF-8
    // each of the two letters before from= takes one more byte, hence + 2.
    const std::size_t column = header.find("from=") + (utf8 ? 2 : 0);
    EXPECT_EQ((*launch)["range"]["start"]["line"], 1);
    EXPECT_EQ((*launch)["range"]["start"]["character"], column);
  }
}

TEST_F(LspServerTest, ChecksAgainWhatAChangeCanAffect) {
  world.Write("pellmoor.loc", JoinLines(kPellmoor));
  world.Write("space.loc", JoinLines(kSolSpace));
  client.Initialize();
  client.Notify("textDocument/didOpen", OpenParams(world / "pellmoor.loc", JoinLines(kPellmoor)));
  client.Notify("textDocument/didOpen", OpenParams(world / "space.loc", JoinLines(kSolSpace)));
  WaitForWorld(2);
  Settle();
  // Rereads the stored diagnostics on each call, so the same lambda serves as a plain check here
  // and as the WaitFor condition below.
  const auto hasOrbitFinding = [&] {
    const Json& d = DiagnosticsOf("pellmoor.loc");
    return std::any_of(d.begin(), d.end(), [](const Json& x) { return x["code"] == "ZV309"; });
  };
  EXPECT_FALSE(hasOrbitFinding());

  // The space map loses location 42: the other map's orbit finding appears.
  std::vector<std::string> space = kSolSpace;
  // Index 2 is "<location num='42'>"; renumbering it to 43 leaves pellmoor's to='Sol.Sol Space.42'
  // pointing at no location.
  space[2] = "<location num='43'>";
  // Full-text sync: one content change without a range replaces the whole document.
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", FileUri(world / "space.loc")}, {"version", 2}}},
                 {"contentChanges", {{{"text", JoinLines(space)}}}}});
  ASSERT_TRUE(client.WaitFor(hasOrbitFinding));

  // A change inside one map republishes that map alone.
  Settle();
  client.others().clear();
  std::vector<std::string> pellmoor = kPellmoor;
  // Index 10 holds location 2's exits; dropping n='3' removes the one-way exit from 2 north to 3,
  // the ZV501 finding checked below.
  pellmoor[10] = "<exits s='1'/>";  // the one-way exit is gone
  // Snapshot of the URI count and of space.loc's entry: an unchanged count shows no new URI was
  // published, and an equal entry shows space.loc's findings did not change.
  const std::size_t published = client.diagnostics().size();
  std::map<std::string, Json> before = client.diagnostics();
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", FileUri(world / "pellmoor.loc")}, {"version", 2}}},
                 {"contentChanges", {{{"text", JoinLines(pellmoor)}}}}});
  Settle();
  EXPECT_EQ(client.diagnostics().size(), published);
  EXPECT_EQ(client.diagnostics().at(FileUri(world / "space.loc")),
            before.at(FileUri(world / "space.loc")));
  const Json& now = DiagnosticsOf("pellmoor.loc");
  EXPECT_TRUE(
      std::none_of(now.begin(), now.end(), [](const Json& x) { return x["code"] == "ZV501"; }));
  // Every diagnostic published in the world belongs to one of the two maps.
  EXPECT_EQ(EditorFindings(client, world).size(), now.size() + DiagnosticsOf("space.loc").size());
}

TEST_F(LspServerTest, FollowsExitsLaunchAndOrbitAcrossFiles) {
  world.Write("pellmoor.loc", JoinLines(kPellmoor));
  world.Write("space.loc", JoinLines(kSolSpace));
  client.Initialize();
  client.Notify("textDocument/didOpen", OpenParams(world / "pellmoor.loc", JoinLines(kPellmoor)));
  WaitForWorld(2);
  const std::string map = world / "pellmoor.loc";
  const std::string header = kPellmoor[1];
  struct Case {
    const char* what;
    int line;
    std::size_t character;
    std::string file;
    int targetLine;
  };
  const std::vector<Case> cases = {
      {"exit value", 5, kPellmoor[5].find("'2'") + 1, "pellmoor.loc", 7},
      {"exit key", 10, kPellmoor[10].find("n="), "pellmoor.loc", 12},
      {"launch value", 1, header.find("'1'") + 1, "pellmoor.loc", 2},
      {"orbit location number", 1, header.find(".42") + 2, "space.loc", 2},
      {"orbit map title", 1, header.find("Sol Space") + 2, "space.loc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json result = client.Request("textDocument/definition",
                                       At(map, c.line, static_cast<int>(c.character)))["result"];
    // A single Location object, not an array of them.
    ASSERT_TRUE(result.is_object()) << result;
    EXPECT_EQ(result["uri"], FileUri(world / c.file));
    EXPECT_EQ(result["range"]["start"]["line"], c.targetLine);
  }
  // Nothing to follow on a name line, nor to a location that does not exist.
  EXPECT_TRUE(client.Request("textDocument/definition", At(map, 3, 3))["result"].is_null());
  EXPECT_TRUE(client
                  .Request("textDocument/definition",
                           At(map, 5, static_cast<int>(kPellmoor[5].find("'9'") + 1)))["result"]
                  .is_null());

  const auto hover = [&](int line, std::size_t character) {
    return client
        .Request("textDocument/hover",
                 At(map, line, static_cast<int>(character)))["result"]["contents"]["value"]
        .get<std::string>();
  };
  const std::string onExit = hover(5, kPellmoor[5].find("'2'") + 1);
  EXPECT_NE(onExit.find("Location 2: North Gate"), std::string::npos) << onExit;
  EXPECT_NE(onExit.find("The gate stands open."), std::string::npos) << onExit;
  EXPECT_NE(onExit.find("pellmoor.loc"), std::string::npos) << onExit;
  const std::string onOrbit = hover(1, header.find(".42") + 2);
  EXPECT_NE(onOrbit.find("High Orbit"), std::string::npos) << onOrbit;
  EXPECT_NE(onOrbit.find("space.loc"), std::string::npos) << onOrbit;
  const std::string onStart = hover(7, 3);
  EXPECT_NE(onStart.find("south to 1 (Landing Pad), north to 3 (Watch Tower)"), std::string::npos)
      << onStart;
  // Only location 1 leads into 2, by its north exit.
  EXPECT_NE(onStart.find("1 (Landing Pad) by its north exit"), std::string::npos) << onStart;

  // References of location 1: the exit of 2 and the launch value; the
  // declaration when asked.
  Json params = At(map, 2, 5);
  params["context"] = {{"includeDeclaration", false}};
  const Json references = client.Request("textDocument/references", params)["result"];
  std::set<int> lines;
  for (const Json& r : references) lines.insert(r["range"]["start"]["line"].get<int>());
  EXPECT_EQ(lines, (std::set<int>{1, 10}));

  const Json symbols = client.Request("textDocument/documentSymbol",
                                      {{"textDocument", TextDocument(map)}})["result"];
  std::vector<std::string> names;
  for (const Json& s : symbols) names.push_back(s["name"]);
  // Names are the number and the <name> text, in the map's order.
  EXPECT_EQ(names, (std::vector<std::string>{"1 Landing Pad", "2 North Gate", "3 Watch Tower"}));
  // "orbit" matches "High Orbit" in space.loc, so the query ignores case and reaches a map that
  // was never opened.
  const Json found = client.Request("workspace/symbol", {{"query", "orbit"}})["result"];
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["name"], "42 High Orbit");
  EXPECT_EQ(found[0]["location"]["uri"], FileUri(world / "space.loc"));
}

TEST_F(LspServerTest, CompletesExitValuesAndUnusedDirections) {
  world.Write("pellmoor.loc", JoinLines(kPellmoor));
  client.Initialize();
  const std::string map = world / "pellmoor.loc";
  client.Notify("textDocument/didOpen", OpenParams(map, JoinLines(kPellmoor)));
  // Only one map is in this world, so one published URI is enough.
  WaitForWorld(1);
  const auto labels = [&](int line, std::size_t character) {
    std::vector<std::string> out;
    const Json response =
        client.Request("textDocument/completion", At(map, line, static_cast<int>(character)));
    for (const Json& item : response["result"]) out.push_back(item["label"]);
    return out;
  };
  // Inside n='2' of location 1: the map's locations.
  EXPECT_EQ(labels(5, kPellmoor[5].find("'2'") + 1), (std::vector<std::string>{"1", "2", "3"}));
  // After the blank between the exits of location 2: all keys but s and n.
  EXPECT_EQ(
      labels(10, kPellmoor[10].find(" n=") + 1),
      (std::vector<std::string>{"ne", "e", "se", "sw", "w", "nw", "up", "down", "in", "out"}));
  // Not in an exits line.
  EXPECT_TRUE(labels(3, 4).empty());
}

TEST_F(LspServerTest, FixesOfAOneWayExitAreEditsThatClearTheWarning) {
  const std::string original = JoinLines(kPellmoor);
  world.Write("pellmoor.loc", original);
  client.Initialize();
  const std::string map = world / "pellmoor.loc";
  const std::string uri = FileUri(map);
  client.Notify("textDocument/didOpen", OpenParams(map, original));
  WaitForWorld(1);
  const Json& diagnostics = DiagnosticsOf("pellmoor.loc");
  const auto oneWay = std::find_if(diagnostics.begin(), diagnostics.end(),
                                   [](const Json& d) { return d["code"] == "ZV501"; });
  ASSERT_NE(oneWay, diagnostics.end());
  // The other end: location 3's start line, as it has no exits.
  EXPECT_EQ((*oneWay)["relatedInformation"][0]["location"]["range"]["start"]["line"], 12);
  const Json actions = CodeActionsAt(map, *oneWay);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0]["title"], "Add the way back: s='2' in location 3");
  EXPECT_EQ(actions[0]["isPreferred"], false);  // a one-way exit may be meant
  EXPECT_EQ(actions[1]["title"], "Mark as deliberate");

  // The edits are applied to the test's copy of the text; the server only proposes them.
  const std::string wayBack = ApplyEdits(original, actions[0]["edit"]["changes"][uri]);
  std::vector<std::string> expected = kPellmoor;
  // Index 15 is location 3's "</location>", so the way back goes in as that location's last line.
  expected.insert(expected.begin() + 15, "<exits s='2'/>");
  EXPECT_EQ(wayBack, JoinLines(expected));
  const std::string marked = ApplyEdits(original, actions[1]["edit"]["changes"][uri]);
  expected = kPellmoor;
  expected.insert(expected.begin() + 8, "<!-- zelvor-disable one-way-exit -->");
  EXPECT_EQ(marked, JoinLines(expected));
  // The file on disk is never written.
  EXPECT_EQ(ReadFile(map), original);

  client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                           {"contentChanges", {{{"text", wayBack}}}}});
  // The fixed text is sent as an edit would leave it; the next publish for the map must carry no
  // ZV501.
  ASSERT_TRUE(client.WaitFor([&] {
    const Json& d = DiagnosticsOf("pellmoor.loc");
    return std::none_of(d.begin(), d.end(), [](const Json& x) { return x["code"] == "ZV501"; });
  }));
  // A way back that leads elsewhere is an exit the game reads: no fix
  // changes it, so only the directive is offered.
  std::vector<std::string> elsewhere = kPellmoor;
  // Index 14 is location 3's <desc>, replaced by an exit south to 1; the exit from 2 north to 3 is
  // still one-way, and a way back would have to change this existing exit.
  elsewhere[14] = "<exits s='1'/>";
  const std::string text = JoinLines(elsewhere);
  client.Notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", 3}}},
                                           {"contentChanges", {{{"text", text}}}}});
  Settle();
  const Json& now = DiagnosticsOf("pellmoor.loc");
  const auto warning =
      std::find_if(now.begin(), now.end(), [](const Json& d) { return d["code"] == "ZV501"; });
  ASSERT_NE(warning, now.end());
  // Asked without the diagnostic in the context.
  const Json taken = CodeActionsAt(map, *warning, false);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["title"], "Mark as deliberate");
}

// With the world's optional key checks on: the safe fixes of the findings
// in range, preferred, and all of the map's safe fixes in one action.
TEST_F(LspServerTest, SafeFixesPerFindingAndForTheWholeMap) {
  std::vector<std::string> lines = kPellmoor;
  // Uppercase N is the unknown key, and e appears twice with different targets.
  lines[5] = "<exits N='2' e='9' e='3'/>";
  // n appears twice, with targets 3 and 1.
  lines[10] = "<exits s='1' n='3' n='1'/>";
  const std::string original = JoinLines(lines);
  world.Write("zelvor.toml", "[checks]\nenable = [\"unknown-exit-key\", \"duplicate-exit-key\"]\n");
  world.Write("pellmoor.loc", original);
  client.Initialize();
  const std::string map = world / "pellmoor.loc";
  const std::string uri = FileUri(map);
  client.Notify("textDocument/didOpen", OpenParams(map, original));
  WaitForWorld(1);
  const Json& diagnostics = DiagnosticsOf("pellmoor.loc");
  const auto unknownKey = std::find_if(diagnostics.begin(), diagnostics.end(),
                                       [](const Json& d) { return d["code"] == "ZV601"; });
  ASSERT_NE(unknownKey, diagnostics.end());
  const Json actions = CodeActionsAt(map, *unknownKey);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0]["title"], "Write the key as 'n='");
  EXPECT_EQ(actions[0]["isPreferred"], true);
  // The action names the diagnostic it resolves.
  EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "ZV601");
  std::vector<std::string> expected = lines;
  expected[5] = "<exits n='2' e='9' e='3'/>";
  EXPECT_EQ(ApplyEdits(original, actions[0]["edit"]["changes"][uri]), JoinLines(expected));
  EXPECT_EQ(actions[1]["title"], "Fix all safe fixes in this map");
  EXPECT_EQ(actions[1]["kind"], "source.fixAll.zelvor");
  // The fix-all edit lowercases N and drops the later of each duplicated key: e='3' on index 5 and
  // n='1' on index 10, keeping e='9' and n='3'.
  expected[5] = "<exits n='2' e='9'/>";
  expected[10] = "<exits s='1' n='3'/>";
  EXPECT_EQ(ApplyEdits(original, actions[1]["edit"]["changes"][uri]), JoinLines(expected));
}

TEST_F(LspServerTest, PicksUpFilesChangedOnDisk) {
  world.Write("pellmoor.loc", JoinLines(kPellmoor));
  world.Write("space.loc", JoinLines(kSolSpace));
  // Each round starts a fresh server and adds its own file name (a.loc, then b.loc), so the second
  // round cannot see the first round's file already published.
  for (const bool editorWatches : {false, true}) {
    SCOPED_TRACE(editorWatches ? "didChangeWatchedFiles" : "inotify");
    LspClient editor(ZELVOR_LSP_BINARY);
    editor.Initialize(
        editorWatches
            ? Json{{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}}
            : Json::object());
    editor.Notify("textDocument/didOpen", OpenParams(world / "pellmoor.loc", JoinLines(kPellmoor)));
    const std::string added = world / (editorWatches ? "b.loc" : "a.loc");
    // At least 2: pellmoor.loc and space.loc.
    ASSERT_TRUE(editor.WaitFor([&] { return editor.diagnostics().size() >= 2; }));
    if (editorWatches) {
      // The server asks for the changes instead of watching itself.
      editor.Request("workspace/symbol", {{"query", ""}});
      const bool asked = std::any_of(
          editor.others().begin(), editor.others().end(),
          [](const Json& m) { return m.value("method", "") == "client/registerCapability"; });
      EXPECT_TRUE(asked);
    }
    // Another program writes a new map into the folder.
    WriteFile(added, JoinLines({"<?xml ?>", "<kestrane-map title='ab'>", "</kestrane-map>"}));
    if (editorWatches) {
      editor.Notify("workspace/didChangeWatchedFiles",
                    {{"changes", {{{"uri", FileUri(added)}, {"type", 1}}}}});
    }
    ASSERT_TRUE(editor.WaitFor([&] { return editor.diagnostics().count(FileUri(added)) != 0; }));
    EXPECT_FALSE(editor.diagnostics().at(FileUri(added)).empty());
    // std::remove from <cstdio> deletes the file from disk.
    std::remove(added.c_str());
    if (editorWatches) {
      editor.Notify("workspace/didChangeWatchedFiles",
                    {{"changes", {{{"uri", FileUri(added)}, {"type", 3}}}}});
    }
    // Gone from disk: its diagnostics are withdrawn.
    ASSERT_TRUE(editor.WaitFor([&] { return editor.diagnostics().at(FileUri(added)).empty(); }));
  }
}

TEST_F(LspServerTest, BadInputIsAnsweredAndNeverStopsTheServer) {
  const Json early = client.Request("textDocument/hover", At(world / "a.loc", 0, 0));
  // -32002 is the LSP's ServerNotInitialized: a request before initialize is answered with an
  // error.
  EXPECT_EQ(early["error"]["code"], -32002);
  client.Initialize();
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  };
  // The codes are JSON-RPC's: -32700 parse error, -32600 invalid request, -32601 method not found;
  // 0 means the test checks no error reply for that case.
  const std::vector<Case> cases = {
      {"malformed JSON", lsp::FrameMessage("{\"jsonrpc\": \"2.0\", \"id\": 1,"), -32700},
      {"missing Content-Length", "Content-Type: x\r\n\r\n", -32700},
      {"Content-Length not a number", "Content-Length: many\r\n\r\n", -32700},
      {"not an object", lsp::FrameMessage("[1, 2]"), -32600},
      {"unknown method", lsp::FrameMessage(R"({"jsonrpc":"2.0","id":7,"method":"zelvor/unknown"})"),
       -32601},
      {"parameters of the wrong shape",
       lsp::FrameMessage(
           R"({"jsonrpc":"2.0","id":8,"method":"textDocument/didOpen","params":{"textDocument":3}})"),
       0},
      {"huge message",
       lsp::FrameMessage(R"({"jsonrpc":"2.0","id":9,"method":"x","params":")" +
                         std::string(65 << 20, 'a') + "\"}"),
       -32700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.others().clear();
    // Raw bytes skip the harness's framing, so malformed headers reach the server exactly as
    // written.
    client.SendRaw(c.bytes);
    // The server still answers, and answered the fault first.
    const Json answer = client.Request("workspace/symbol", {{"query", ""}});
    EXPECT_TRUE(answer.contains("result")) << answer;
    if (c.code != 0) {
      ASSERT_FALSE(client.others().empty());
      EXPECT_EQ(client.others().front()["error"]["code"], c.code) << client.others().front();
    }
  }
  // A file it does not know.
  EXPECT_TRUE(
      client.Request("textDocument/definition", At("/nowhere/x.loc", 0, 0))["result"].is_null());
  // An unknown file yields an empty symbol list, not an error.
  EXPECT_TRUE(client
                  .Request("textDocument/documentSymbol",
                           {{"textDocument", TextDocument("/nowhere/x.loc")}})["result"]
                  .empty());
  // exit without shutdown ends with status 1.
  client.Notify("exit", nullptr);
  // Status 1, as the protocol asks for exit without a prior shutdown.
  EXPECT_EQ(client.WaitForExit(), 1);
}

TEST_F(LspServerTest, EndsWithTheEditor) {
  client.Initialize();
  // shutdown answers with a null result; exit after it ends the server with status 0.
  EXPECT_TRUE(client.Request("shutdown", nullptr)["result"].is_null());
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.WaitForExit(), 0);

  // A client that dies: the end of input ends the server.
  LspClient dying(ZELVOR_LSP_BINARY);
  dying.Initialize();
  // The header promises 40 bytes, but only 10 follow before the input closes, so the server meets
  // end of input in the middle of a message.
  dying.SendRaw("Content-Length: 40\r\n\r\n{\"jsonrpc\"");
  dying.CloseInput();
  // Exit status 1, the same as for exit without shutdown.
  EXPECT_EQ(dying.WaitForExit(), 1);
}

}  // namespace
}  // namespace zelvor::test_support

namespace zelvor::test_support {
namespace {

// True when any diagnostic in the array has that rule id; an empty array gives false.
bool HasCode(const Json& diagnostics, const std::string& code) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [&](const Json& d) { return d["code"] == code; });
}

// What the world says of itself: a directive hides what it marks as
// deliberate, zelvor.toml turns optional checks on, and a map the load cannot
// read is named in a message instead of passing as clean.
TEST_F(LspServerTest, FollowsTheWorldsDirectivesSettingsAndUnreadableMaps) {
  std::vector<std::string> marked = kPellmoor;
  // The same directive the fix action inserts, at index 8 inside location 2.
  marked.insert(marked.begin() + 8, "<!-- zelvor-disable one-way-exit -->");
  world.Write("pellmoor.loc", JoinLines(marked));
  world.Write("space.loc", JoinLines(kSolSpace));
  world.Write("zelvor.toml", "[checks]\nenable = [\"unknown-exit-key\"]\n");
  world.Write("tarn.loc", JoinLines({"<?xml ?>",
                                     "<kestrane-map title='Tarn' from='1' "
                                     "to='Sol.Sol Space.42'>",
                                     "<location num='1'>", "<name>Shore</name>",
                                     "<exits nrth='1'/>", "</location>", "</kestrane-map>"}));
  // Claims 2 GiB: never read, whoever runs the test.
  world.Write("huge.loc", "");
  // truncate grows the empty file to 2 << 30 bytes, 2 GiB, without writing the data, so only its
  // size is large.
  ASSERT_EQ(::truncate((world / "huge.loc").c_str(), off_t{2} << 30), 0);
  client.Initialize();
  client.Notify("textDocument/didOpen", OpenParams(world / "pellmoor.loc", JoinLines(marked)));
  // Three: pellmoor, space and tarn; huge.loc is not counted, being reported by window/showMessage
  // instead.
  WaitForWorld(3);
  Settle();
  EXPECT_FALSE(HasCode(DiagnosticsOf("pellmoor.loc"), "ZV501"));
  // Another of pellmoor's findings still appears, so the directive hides only the check it names.
  EXPECT_TRUE(HasCode(DiagnosticsOf("pellmoor.loc"), "ZV401"));
  // tarn's nrth key is reported only because zelvor.toml enables unknown-exit-key.
  EXPECT_TRUE(HasCode(DiagnosticsOf("tarn.loc"), "ZV601"));
  const auto unreadable =
      std::find_if(client.others().begin(), client.others().end(), [](const Json& m) {
        return m.value("method", "") == "window/showMessage" &&
               m["params"]["message"].get<std::string>().find("huge.loc") != std::string::npos;
      });
  ASSERT_NE(unreadable, client.others().end());
  // Message type 2 is Warning in the LSP's MessageType values.
  EXPECT_EQ((*unreadable)["params"]["type"], 2);
}

// A zelvor.toml that is a FIFO is refused, not waited on: the server says so
// and checks the world with the standard rules.
TEST_F(LspServerTest, RefusesASettingsFifoWithoutWaiting) {
  world.Write("pellmoor.loc", JoinLines(kPellmoor));
  world.Write("space.loc", JoinLines(kSolSpace));
  world.MakeFifo("zelvor.toml");
  client.Initialize();
  client.Notify("textDocument/didOpen", OpenParams(world / "pellmoor.loc", JoinLines(kPellmoor)));
  // Opening a FIFO for reading blocks until some process opens it for writing; no writer ever does
  // here, so this wait completes only if the server does not open the FIFO.
  WaitForWorld(2);
  Settle();
  const auto refused =
      std::find_if(client.others().begin(), client.others().end(),
                   [](const Json& m) { return m.value("method", "") == "window/showMessage"; });
  ASSERT_NE(refused, client.others().end());
  EXPECT_EQ((*refused)["params"]["message"],
            "zelvor: " + world / "zelvor.toml:1:1: cannot be read: not a regular file");
}

}  // namespace
}  // namespace zelvor::test_support

namespace zelvor::test_support {
namespace {

// A finding with its column: file name, 1-based line and column, severity
// word and message.
using PlacedFinding = std::tuple<std::string, int, int, std::string, std::string>;

std::multiset<PlacedFinding> CheckerPlaces(const std::string& folder) {
  const ProcessResult result = Run(ZELVOR_CHECK_BINARY, {"--format=gcc", folder});
  std::multiset<PlacedFinding> found;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    // PATH:LINE:COLUMN: SEVERITY: MESSAGE [ID]; the test folders hold no colon.
    const std::size_t name = line.rfind('/', line.find(':')) + 1;
    int number = 0;
    int column = 0;
    char severity[16] = {};
    // sscanf starts at the first colon and must fill the line, the column and a lowercase severity
    // of at most 15 letters; a line with no column does not give 3 and is skipped.
    if (std::sscanf(line.c_str() + line.find(':'), ":%d:%d: %15[a-z]:", &number, &column,
                    severity) != 3) {
      continue;
    }
    // The message starts after the ": " that follows the severity word.
    std::string message = line.substr(line.find(": ", line.find(severity)) + 2);
    message.erase(message.rfind(" [ZV"));
    found.insert({line.substr(name, line.find(':') - name), number, column, severity, message});
  }
  return found;
}

std::multiset<PlacedFinding> EditorPlaces(const LspClient& client, const std::string& folder) {
  std::multiset<PlacedFinding> shown;
  for (const auto& [uri, diagnostics] : client.diagnostics()) {
    if (uri.rfind(FileUri(folder), 0) != 0) continue;
    for (const Json& d : diagnostics) {
      // The note on a map with LF-only line ends is no finding (it has no
      // rule id); NamesLineFeedOnlyMapsOnTheirFirstLine checks it.
      if (!d.contains("code")) continue;
      shown.insert({uri.substr(uri.rfind('/') + 1), d["range"]["start"]["line"].get<int>() + 1,
                    d["range"]["start"]["character"].get<int>() + 1,
                    d["severity"] == 1 ? "error" : "warning", d["message"].get<std::string>()});
    }
  }
  return shown;
}

// Whatever line ends the file on disk and the editor's text have, the editor
// shows what zelvor-check says of the file the editor will save, at the same
// lines and columns. Emacs holds a CR file's lines as LF and saves CRs;
// Neovim sends the file's bytes; VS Code sends and saves CR LF.
TEST_F(LspServerTest, ShowsWhatTheCheckerSaysOfTheSavedFileForEveryLineEnd) {
  const auto text = [](const std::string& end) { return JoinLines(kPellmoor, end); };
  std::vector<std::string> mixedLines = kPellmoor;
  mixedLines[6] += "\r\n" + mixedLines[7];
  mixedLines.erase(mixedLines.begin() + 7);
  const std::string mixed = JoinLines(mixedLines);
  struct Case {
    const char* what;
    std::optional<std::string> disk;  // the file's bytes; none: a new file
    std::string buffer;               // what the editor sends
    std::string saved;                // what the editor writes
  };
  // disk, buffer and saved differ only in their line ends; the expected findings come from the
  // checker run on the saved bytes in a second folder.
  const std::vector<Case> cases = {
      {"CR on disk, CR in the editor", text("\r"), text("\r"), text("\r")},
      {"CRLF on disk, CRLF in the editor", text("\r\n"), text("\r\n"), text("\r\n")},
      {"CR on disk, LF in the editor", text("\r"), text("\n"), text("\r")},
      {"CRLF on disk, LF in the editor", text("\r\n"), text("\n"), text("\r\n")},
      {"CR on disk, CRLF in the editor", text("\r"), text("\r\n"), text("\r\n")},
      {"LF on disk and in the editor", text("\n"), text("\n"), text("\n")},
      {"mixed on disk, sent as it is", mixed, mixed, mixed},
      {"mixed on disk, LF in the editor", mixed, WithLineEndsForTest(mixed, "\n"), text("\r")},
      {"new file, CR in the editor", std::nullopt, text("\r"), text("\r")},
      {"new file, LF in the editor", std::nullopt, text("\n"), text("\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorld folder;
    TempWorld saved;
    // space.loc is in both folders, so the orbit resolves the same way for the server and the
    // checker.
    for (const TempWorld* w : {&folder, &saved}) w->Write("space.loc", JoinLines(kSolSpace));
    if (c.disk) folder.Write("pellmoor.loc", *c.disk);
    // The server checks folder and the checker checks saved; findings are compared by file name,
    // so both use pellmoor.loc.
    saved.Write("pellmoor.loc", c.saved);
    LspClient editor(ZELVOR_LSP_BINARY);
    editor.Initialize();
    editor.Notify("textDocument/didOpen", OpenParams(folder / "pellmoor.loc", c.buffer));
    // At least 2: pellmoor.loc and space.loc.
    ASSERT_TRUE(editor.WaitFor([&] { return editor.diagnostics().size() >= 2; }));
    // The answer follows any publish the server sent before it, so the diagnostics are final when
    // they are compared.
    editor.Request("workspace/symbol", {{"query", "-"}});
    const std::multiset<PlacedFinding> expected = CheckerPlaces(saved.path());
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(EditorPlaces(editor, folder.path()), expected);
  }
}

// Parameters of every wrong shape: a request is answered with an error, a
// notification is passed over; nothing is read that is not there (the
// sanitizer build runs this table too).
TEST_F(LspServerTest, MalformedParametersAreRefusedAndNeverRead) {
  world.Write("space.loc", JoinLines(kSolSpace));
  std::vector<std::string> lines = kPellmoor;
  // The name holds a two-byte character and the Markdown and HTML characters '*' and '<', used by
  // the split-edit and hover checks below.
  lines[3] = "<name>Caf\xc3\xa9 *Pad* <b></name>";
  const std::string map = world / "pellmoor.loc";
  const std::string uri = FileUri(map);
  world.Write("pellmoor.loc", JoinLines(lines));
  // Only utf-8 is offered, so every position below counts bytes.
  const Json init = client.Initialize({{"general", {{"positionEncodings", {"utf-8"}}}}});
  EXPECT_EQ(init["result"]["capabilities"]["positionEncoding"], "utf-8");
  client.Notify("textDocument/didOpen", OpenParams(map, JoinLines(lines)));
  WaitForWorld(2);
  const Json doc = TextDocument(map);
  std::string deep;
  // 150,000 unclosed brackets: a nesting depth the server must refuse with -32600 rather than
  // parse.
  for (int i = 0; i < 150000; ++i) deep += "[";
  struct Request {
    const char* what;
    std::string body;  // a request with id 77
    int code;          // 0: a result
  };
  const auto request = [](const std::string& method, const Json& params) {
    return Json{{"jsonrpc", "2.0"}, {"id", 77}, {"method", method}, {"params", params}}.dump();
  };
  const Json at = {{"line", 5}, {"character", 8}};
  const std::vector<Request> requests = {
      {"hover without a position", request("textDocument/hover", {{"textDocument", doc}}), -32602},
      {"negative line",
       request("textDocument/hover",
               {{"textDocument", doc}, {"position", {{"line", -1}, {"character", 0}}}}),
       -32602},
      {"character not an integer",
       request("textDocument/hover",
               {{"textDocument", doc}, {"position", {{"line", 1}, {"character", 1.5}}}}),
       -32602},
      {"position a string",
       request("textDocument/definition", {{"textDocument", doc}, {"position", "5:8"}}), -32602},
      {"huge line and character: the text's end",
       request(
           "textDocument/hover",
           {{"textDocument", doc},
            {"position", {{"line", 9007199254740993ULL}, {"character", 18446744073709551615ULL}}}}),
       0},
      {"code action without a range",
       request("textDocument/codeAction", {{"textDocument", doc}, {"context", Json::object()}}),
       -32602},
      {"range without an end",
       request("textDocument/codeAction", {{"textDocument", doc}, {"range", {{"start", at}}}}),
       -32602},
      {"range without a start",
       request("textDocument/codeAction", {{"textDocument", doc}, {"range", {{"end", at}}}}),
       -32602},
      {"range end a number",
       request("textDocument/codeAction",
               {{"textDocument", doc}, {"range", {{"start", at}, {"end", 3}}}}),
       -32602},
      {"textDocument a number", request("textDocument/documentSymbol", {{"textDocument", 3}}),
       -32602},
      {"uri a number",
       request("textDocument/definition", {{"textDocument", {{"uri", 3}}}, {"position", at}}),
       -32602},
      {"includeDeclaration a string",
       request(
           "textDocument/references",
           {{"textDocument", doc}, {"position", at}, {"context", {{"includeDeclaration", "yes"}}}}),
       -32602},
      {"query a number", request("workspace/symbol", {{"query", 5}}), -32602},
      {"params a string", request("textDocument/hover", "x"), -32602},
      {"params nested 150,000 deep",
       R"({"jsonrpc":"2.0","id":77,"method":"textDocument/hover","params":)" + deep + "}", -32600},
      {"a second initialize",
       request("initialize",
               {{"capabilities", {{"general", {{"positionEncodings", {"utf-16"}}}}}}}),
       -32600},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.what);
    client.others().clear();
    client.SendRaw(lsp::FrameMessage(r.body));
    // The answer follows the reply to the malformed request, so that reply is in others() by now.
    const Json answer = client.Request("workspace/symbol", {{"query", "-"}});
    EXPECT_TRUE(answer.contains("result")) << answer;
    const auto reply =
        std::find_if(client.others().begin(), client.others().end(), [](const Json& m) {
          // The reply carries id 77, or is an error with a null id when the server could not read
          // the id at all, as for the deep nesting.
          return m.value("id", Json()) == 77 || (m.contains("error") && m["id"].is_null());
        });
    ASSERT_NE(reply, client.others().end());
    if (r.code == 0) {
      EXPECT_TRUE(reply->contains("result")) << *reply;
    } else {
      EXPECT_EQ((*reply)["error"]["code"], r.code) << *reply;
    }
  }

  // Notifications of the wrong shape change nothing.
  const auto notification = [](const std::string& method, const Json& params) {
    return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump();
  };
  const Json versioned = {{"uri", uri}, {"version", 9}};
  const auto changing = [&](const Json& change) {
    return notification("textDocument/didChange",
                        {{"textDocument", versioned}, {"contentChanges", Json::array({change})}});
  };
  const Json negative = {{"line", -3}, {"character", 0}};
  const Json noStart = {{"end", at}};
  const Json badEnd = {{"start", at}, {"end", negative}};
  // None of these may change the document; the symbol check below shows its text still holds the
  // original name.
  const std::vector<std::string> notifications = {
      changing({{"range", noStart}, {"text", "x"}}),
      changing({{"range", badEnd}, {"text", "x"}}),
      changing({{"text", 5}}),
      changing(5),
      notification("textDocument/didChange", {{"textDocument", versioned}, {"contentChanges", 5}}),
      notification("textDocument/didOpen", {{"textDocument", {{"uri", FileUri(world / "b.loc")}}}}),
      notification("textDocument/didClose", {{"textDocument", nullptr}}),
      notification("workspace/didChangeWatchedFiles", {{"changes", {1, "x", {{"uri", 2}}}}}),
      notification("textDocument/didChange", Json::array({1, 2})),
      R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":)" + deep + "}",
  };
  for (const std::string& body : notifications) client.SendRaw(lsp::FrameMessage(body));
  // An edit inside the two bytes of "é" (UTF-8 positions): refused, said so.
  client.others().clear();
  // In UTF-8 "<name>Caf" takes 9 bytes, so character 9 is the first byte of the two-byte character
  // and character 10 falls between its two bytes.
  const Json inside = {{"line", 3}, {"character", 10}};
  const Json split = {{"start", inside}, {"end", inside}};
  client.SendRaw(lsp::FrameMessage(changing({{"range", split}, {"text", "!"}})));
  const Json symbols =
      client.Request("textDocument/documentSymbol", {{"textDocument", doc}})["result"];
  ASSERT_FALSE(symbols.empty());
  // The unchanged name shows the split edit was refused, not applied.
  EXPECT_EQ(symbols[0]["name"], "1 Caf\xc3\xa9 *Pad* <b>");
  // Map text in a hover is shown as written, not as Markdown or HTML.
  const Json hover = client.Request(
      "textDocument/hover", {{"textDocument", doc}, {"position", {{"line", 2}, {"character", 3}}}});
  // '*' and '<' come back escaped with backslashes, so the editor shows the name's characters as
  // they are.
  EXPECT_NE(
      hover["result"]["contents"]["value"].get<std::string>().find("Caf\xc3\xa9 \\*Pad\\* \\<b\\>"),
      std::string::npos)
      << hover;
  // The refusal is told to the user through window/showMessage.
  EXPECT_TRUE(std::any_of(client.others().begin(), client.others().end(), [](const Json& m) {
    return m.value("method", "") == "window/showMessage" &&
           m["params"]["message"].get<std::string>().find("cuts a character") != std::string::npos;
  }));

  // A frame that claims 2 GB: refused, and the stream read on.
  client.others().clear();
  // 2147483648 is 2^31, one past the largest signed 32-bit value; the next request must still be
  // answered, and the refusal lands in others().
  client.SendRaw("Content-Length: 2147483648\r\n\r\n{\"jsonrpc\":");
  EXPECT_TRUE(client.Request("workspace/symbol", {{"query", "-"}}).contains("result"));
  EXPECT_FALSE(client.others().empty());
}

// A world lives while one of its maps is open: a folder removed and made
// again is read again, and closing the last map lets the world go.
TEST_F(LspServerTest, FollowsAWorldFolderFromOpenToClose) {
  world.Write("pellmoor.loc", JoinLines(kPellmoor));
  world.Write("space.loc", JoinLines(kSolSpace));
  const std::string map = world / "pellmoor.loc";
  client.Initialize();
  client.Notify("textDocument/didOpen", OpenParams(map, JoinLines(kPellmoor)));
  WaitForWorld(2);

  // The folder is removed under the open map, then made again with space.loc and a new tarn.loc
  // that the server must find and publish.
  std::filesystem::remove_all(world.path());
  world.Write("space.loc", JoinLines(kSolSpace));
  world.Write("tarn.loc", JoinLines({"<?xml ?>", "<kestrane-map title='ab'>", "</kestrane-map>"}));
  ASSERT_TRUE(client.WaitFor([&] { return !DiagnosticsOf("tarn.loc").empty(); }));

  client.Notify("textDocument/didClose", {{"textDocument", TextDocument(map)}});
  // With no map open, a query for everything finds nothing, and the last publish for each map is
  // an empty list.
  EXPECT_TRUE(client.Request("workspace/symbol", {{"query", ""}})["result"].empty());
  for (const std::string name : {"pellmoor.loc", "space.loc", "tarn.loc"}) {
    EXPECT_TRUE(DiagnosticsOf(name).empty()) << name;
  }
}

}  // namespace
}  // namespace zelvor::test_support
