// The rule table, docs/rules.md (built into the program), the man page and
// --explain kept in step: every rule has its section with its id, name,
// severity and exact messages, and its faulty example gives the finding while
// the fixed one gives none.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/checker.h"
#include "findings/rule_docs.h"
#include "findings/writer_view.h"
#include "fixes/fix_engine.h"
#include "fixes/map_check.h"
#include "fixes/rule_fixes.h"
#include "support/process.h"
#include "support/programs.h"

namespace zelvor {
namespace {

struct Reported {
  RuleId rule;
  Severity severity;
  std::string message;
};

class FindingList final : public FindingWriter {
 public:
  void Finding(const FindingRecord& f) override {
    found.push_back({f.rule, f.severity, std::string(f.message)});
  }
  std::vector<Reported> found;
};

// The findings of a test run over files given as (name, text with "\n" line
// ends); lines are ended by carriage returns as maps have them. An optional
// rule's example is checked with that rule enabled.
std::vector<Reported> Check(const std::vector<std::pair<std::string, std::string>>& files,
                            std::optional<RuleId> enabled = std::nullopt) {
  std::vector<MapFileText> texts;
  for (const auto& [name, text] : files) {
    std::string map = text;
    for (char& c : map) {
      if (c == '\n') c = '\r';
    }
    texts.push_back({name, map + "\r"});
  }
  FindingList list;
  WriterView view(list, "w", "/w/");
  CheckSelection checks;
  if (enabled && !Rule(*enabled).standard) checks.Enable(*enabled);
  Checker checker(view, CheckerEnvironment{}, checks);
  checker.LoadTexts("/w/", texts);
  checker.TestCommand();
  return list.found;
}

// The fenced block that follows label ("Faulty:" or "Fixed:") in a section.
std::string Example(std::string_view section, std::string_view label) {
  const std::size_t at = section.find(std::string("\n") + std::string(label) + "\n");
  if (at == std::string_view::npos) return {};
  const std::size_t open = section.find("```", at);
  const std::size_t start = section.find('\n', open) + 1;
  const std::size_t close = section.find("\n```", start);
  return std::string(section.substr(start, close - start));
}

// text with every "NUMBER" replaced by number.
std::string WithNumber(std::string_view text, std::string_view number) {
  std::string out;
  for (std::size_t at = text.find("NUMBER"); at != std::string_view::npos;
       at = text.find("NUMBER")) {
    out.append(text.substr(0, at)).append(number);
    text.remove_prefix(at + 6);
  }
  return out.append(text);
}

// Whether message is documented, NUMBER standing for a run of digits and
// TEXT for any text of one line.
bool Matches(std::string_view message, std::string_view documented) {
  const std::size_t number = documented.find("NUMBER");
  const std::size_t text = documented.find("TEXT");
  const std::size_t at = std::min(number, text);
  if (at == std::string_view::npos) return message == documented;
  if (message.substr(0, at) != documented.substr(0, at)) return false;
  const bool digits = at == number;
  const std::string_view rest = documented.substr(at + (digits ? 6 : 4));
  message.remove_prefix(at);
  // Every split of the rest of the message after at least one character.
  for (std::size_t taken = 1; taken <= message.size(); ++taken) {
    const std::string_view part = message.substr(0, taken);
    if (digits && part.find_first_not_of("0123456789") != std::string_view::npos) break;
    if (!digits && part.find('\n') != std::string_view::npos) break;
    if (Matches(message.substr(taken), rest)) return true;
  }
  return false;
}

// An example map with the folder it is checked in: a space map (its title
// ends in "Space" or "space") alone, any other map beside a sound space map.
std::vector<std::pair<std::string, std::string>> World(const std::string& example) {
  const std::size_t title = example.find("title='");
  const std::size_t end = example.find('\'', title + 7);
  if (title != std::string::npos && end >= 5 + title + 7 && example.substr(end - 4, 4) == "pace") {
    return {{"space.loc", example}};
  }
  return {{"bogmire.loc", example},
          {"space.loc",
           "<?xml ?>\n<kestrane-map title='Tarn Space'>\n<location num='12'>\n"
           "<name>High Orbit</name>\n</location>\n</kestrane-map>"}};
}

TEST(RulesDocs, OneSectionPerRuleInTableOrder) {
  const std::vector<RuleSection> sections = ParseRuleSections(RulesMarkdown());
  ASSERT_EQ(sections.size(), AllRules().size());
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const RuleInfo& rule = AllRules()[i];
    const RuleSection& section = sections[i];
    SCOPED_TRACE(std::string(rule.id));
    EXPECT_EQ(section.id, rule.id);
    EXPECT_EQ(section.name, rule.name);
    EXPECT_EQ(section.severity, rule.severity == Severity::kError ? "error" : "warning");
    EXPECT_EQ(
        section.text.rfind("## " + std::string(rule.id) + " " + std::string(rule.name) + "\n", 0),
        0u);
    EXPECT_FALSE(section.description.empty());
    EXPECT_FALSE(Example(section.text, "Faulty:").empty());
    EXPECT_FALSE(Example(section.text, "Fixed:").empty());
    EXPECT_EQ(RuleDocumentation(rule.rule).text, section.text);
    // The fix paragraph says what the engine does.
    const std::optional<RuleFix> fix = FixOfRule(rule.rule);
    EXPECT_EQ(section.fix, !fix ? "" : fix->safety == FixSafety::kSafe ? "safe" : "unsafe");
  }
}

// A rule's fix, made on its faulty example, takes the finding away.
TEST(RulesDocs, TheFixMendsTheFaultyExample) {
  for (const RuleInfo& rule : AllRules()) {
    if (!FixOfRule(rule.rule)) continue;
    SCOPED_TRACE(std::string(rule.id));
    std::string map = Example(RuleDocumentation(rule.rule).text, "Faulty:") + "\n";
    for (char& c : map) {
      if (c == '\n') c = '\r';
    }
    CheckSelection checks;
    if (!rule.standard) checks.Enable(rule.rule);
    const FixedMap fixed = FixAll({"bogmire.loc", map, checks}, FixSafety::kUnsafe);
    EXPECT_FALSE(fixed.made.empty());
    for (const MapFinding& f : CheckMap("bogmire.loc", fixed.text, checks).findings) {
      EXPECT_NE(f.rule, rule.rule) << f.message;
    }
  }
}

// Each faulty example gives its rule's finding, with one of the section's
// messages (NUMBER standing for the location number); the fix gives nothing.
TEST(RulesDocs, ExamplesShowTheFaultAndTheFix) {
  for (const RuleInfo& rule : AllRules()) {
    const RuleSection section = RuleDocumentation(rule.rule);
    SCOPED_TRACE(std::string(rule.id));
    const std::vector<Reported> faulty = Check(World(Example(section.text, "Faulty:")), rule.rule);
    bool shown = false;
    for (const Reported& r : faulty) {
      if (r.rule != rule.rule) continue;
      shown = true;
      EXPECT_EQ(r.severity, rule.severity);
      bool documented = false;
      for (const std::string_view message : section.messages) {
        documented = documented || Matches(r.message, message);
      }
      EXPECT_TRUE(documented) << r.message;
    }
    EXPECT_TRUE(shown) << "the faulty example does not show " << rule.id;
    const std::vector<Reported> fixed = Check(World(Example(section.text, "Fixed:")), rule.rule);
    for (const Reported& r : fixed) ADD_FAILURE() << "the fix still gives: " << r.message;
  }
}

// The two rules with a message per direction: every direction's message, in
// the documented order, exactly.
TEST(RulesDocs, EveryDirectionMessage) {
  std::vector<std::string> dangling;
  for (const Reported& r :
       Check({{"space.loc",
               "<?xml ?>\n<kestrane-map title='Sol Space'>\n<location num='1'>\n<name>A</name>\n"
               "<exits n='9' ne='9' e='9' se='9' s='9' sw='9' w='9' nw='9' up='9' down='9' "
               "in='9' out='9'/>\n</location>"}})) {
    if (r.rule == RuleId::kDanglingExit) dangling.push_back(r.message);
  }
  std::vector<std::string> oneWay;
  for (const Reported& r :
       Check({{"space.loc",
               "<?xml ?>\n<kestrane-map title='Sol Space'>\n<location num='1'>\n<name>A</name>\n"
               "<exits n='2' ne='2' e='2' se='2' s='2' sw='2' w='2' nw='2' up='2' down='2' "
               "in='2' out='2'/>\n</location>\n<location num='2'>\n<name>B</name>\n"
               "</location>"}})) {
    if (r.rule == RuleId::kOneWayExit) oneWay.push_back(r.message);
  }
  for (const auto& [rule, reported] :
       {std::pair{RuleId::kDanglingExit, dangling}, std::pair{RuleId::kOneWayExit, oneWay}}) {
    std::vector<std::string> documented;
    for (const std::string_view message : RuleDocumentation(rule).messages) {
      documented.push_back(WithNumber(message, "1"));
    }
    EXPECT_EQ(reported, documented) << Rule(rule).id;
  }
  EXPECT_EQ(dangling.size(), 12u);
  EXPECT_EQ(oneWay.size(), 10u);
}

// Every other standard rule has exactly one message.
TEST(RulesDocs, OneMessageForEveryOtherRule) {
  for (const RuleInfo& rule : AllRules()) {
    if (rule.rule == RuleId::kDanglingExit || rule.rule == RuleId::kOneWayExit) continue;
    if (!rule.standard) continue;
    EXPECT_EQ(RuleDocumentation(rule.rule).messages.size(), 1u) << rule.id;
  }
}

TEST(RulesDocs, ExplainPrintsTheSection) {
  for (const RuleInfo& rule : AllRules()) {
    const std::string section(RuleDocumentation(rule.rule).text);
    std::string lower(rule.id);
    lower[0] = 'z';
    lower[1] = 'v';
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--explain", std::string(rule.id)},
          std::vector<std::string>{"--explain=" + lower},
          std::vector<std::string>{"--explain=" + std::string(rule.name)}}) {
      const test_support::ProcessResult r =
          test_support::Run(test_support::ZelvorCheckPath(), args);
      EXPECT_EQ(r.status, 0) << args.back();
      EXPECT_EQ(r.out, section) << args.back();
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST(RulesDocs, ExplainRefusesUnknownRules) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--explain=ZV999"},
       "zelvor-check: unknown rule 'ZV999': give a rule id such as ZV401 or a name such as "
       "dangling-exit\n"},
      {{"--explain", "Dangling-Exit"},
       "zelvor-check: unknown rule 'Dangling-Exit': give a rule id such as ZV401 or a name "
       "such as dangling-exit\n"},
      {{"--explain=\x1b[2J\n"},
       "zelvor-check: unknown rule '\\x1B[2J\\x0A': give a rule id such as ZV401 or a name "
       "such as dangling-exit\n"},
      {{"--explain"},
       "zelvor-check: option '--explain' needs a value: a rule id or name\n"
       "Try 'zelvor-check --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    const test_support::ProcessResult r =
        test_support::Run(test_support::ZelvorCheckPath(), c.args);
    EXPECT_EQ(r.status, 2) << c.args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// The man page's RULES table is made from the sections of the rules' page:
// every rule, in table order, with its severity.
TEST(RulesDocs, ManPageListsEveryRule) {
  std::ifstream file(ZELVOR_MAN_PAGE);
  ASSERT_TRUE(file) << ZELVOR_MAN_PAGE;
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string rows;
  for (const RuleInfo& rule : AllRules()) {
    rows += std::string(rule.id) + "\t" + std::string(rule.name) + "\t" +
            (rule.severity == Severity::kError ? "error" : "warning") + "\n";
  }
  EXPECT_NE(page.find("\nl l l.\n" + rows + ".TE\n"), std::string::npos) << rows;
}

}  // namespace
}  // namespace zelvor
