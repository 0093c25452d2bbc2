#include "lsp_worlds.h"

#include <regex>
#include <sstream>

#include "support/process.h"

namespace zelvor::testing {

std::string JoinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::multiset<ShownFinding> CheckerFindings(const std::string& checkBinary,
                                            const std::string& folder) {
  const ProcessResult result = Run(checkBinary, {"--format=gcc", folder});
  static const std::regex kLine(
      R"(^(.*):(\d+):(?:\d+:)? (error|warning): (.*?)(?: \[ZV\d+\])?$)");
  std::multiset<ShownFinding> findings;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, kLine)) continue;
    std::string path = match[1];
    findings.insert({path.substr(path.rfind('/') + 1), std::stoi(match[2]), match[3], match[4]});
  }
  return findings;
}

const std::vector<std::string> kPellmoor = {
    "<?xml ?>",                                                       // 0
    "<kestrane-map title='Pellmoor' from='1' to='Sol.Sol Space.42'>",  // 1
    "<location num='1'>",                                             // 2
    "<name>Landing Pad</name>",                                       // 3
    "<desc>A square of scorched stone.</desc>",                       // 4
    "<exits n='2' e='9'/>",                                           // 5
    "</location>",                                                    // 6
    "<location num='2'>",                                             // 7
    "<name>North Gate</name>",                                        // 8
    "<desc>The gate stands open.</desc>",                             // 9
    "<exits s='1' n='3'/>",                                           // 10
    "</location>",                                                    // 11
    "<location num='3'>",                                             // 12
    "<name>Watch Tower</name>",                                       // 13
    "<desc>Wind howls.</desc>",                                       // 14
    "</location>",                                                    // 15
    "</kestrane-map>",                                                // 16
};

const std::vector<std::string> kSolSpace = {
    "<?xml ?>",  "<kestrane-map title='Sol Space'>", "<location num='42'>",
    "<name>High Orbit</name>", "<desc>Stars on every side.</desc>", "</location>",
    "</kestrane-map>",
};

}  // namespace zelvor::testing
