/*
 * Builds fixture text and reads back what the checker says, so the server tests can compare both
 * sides. JoinLines turns a list of lines into file text. CheckerFindings runs the zelvor-check
 * binary with --format=gcc and parses each output line into a ShownFinding of file name, line,
 * severity and message, dropping any column and rule id. kPellmoor and kSolSpace are two map files
 * whose lines the server tests index by number, so inserting a line into either shifts every index
 * used after it.
 */
#include "lsp_worlds.h"

#include <cstdlib>
#include <sstream>

#include "support/process.h"

namespace zelvor::test_support {

std::string JoinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  // The end is appended after each line, the last included: {"a", "b"} with "\r" gives "a\rb\r",
  // and an empty list gives an empty string.
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::multiset<ShownFinding> CheckerFindings(const std::string& checkBinary,
                                            const std::string& folder) {
  const ProcessResult result = Run(checkBinary, {"--format=gcc", folder});
  std::multiset<ShownFinding> findings;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    // PATH:LINE[:COLUMN]: SEVERITY: MESSAGE[ [ID]]; the test folders' paths
    // hold no colon.
    std::string severity;
    std::size_t at = std::string::npos;
    // "error" is tried before "warning" and the first match wins; the pattern keeps the ": " on
    // both sides, so the word alone inside a path or message does not match.
    for (const std::string word : {"error", "warning"}) {
      at = line.find(": " + word + ": ");
      if (at != std::string::npos) {
        severity = word;
        break;
      }
    }
    const std::size_t colon = line.find(':');
    // A line without a severity, or whose first colon is not before the severity, is skipped, so
    // summary lines and other stray output add no finding.
    if (at == std::string::npos || colon >= at) continue;
    const std::string path = line.substr(0, colon);
    // atoi reads digits after the first colon and stops at the next colon, so both "a.loc:12:
    // error: ..." and "a.loc:12:7: error: ..." yield 12.
    const int number = std::atoi(line.c_str() + colon + 1);
    // The 4 covers the ": " before and after the severity word: with at on ": error: ", the
    // message starts 4 + 5 characters later.
    std::string message = line.substr(at + severity.size() + 4);
    const std::size_t id = message.rfind(" [ZV");
    // Only a trailing " [ZV...]" is cut, searched from the right, so brackets earlier in the
    // message stay.
    if (id != std::string::npos && message.back() == ']') message.erase(id);
    // Only the file name after the last slash is kept; with no slash, rfind gives npos, and npos +
    // 1 wraps to 0, keeping the whole path.
    findings.insert({path.substr(path.rfind('/') + 1), number, severity, message});
  }
  return findings;
}

const std::vector<std::string> kPellmoor = {
    "<?xml ?>",                                                        // 0
    "<kestrane-map title='Pellmoor' from='1' to='Sol.Sol Space.42'>",  // 1
    "<location num='1'>",                                              // 2
    "<name>Landing Pad</name>",                                        // 3
    "<desc>A square of scorched stone.</desc>",                        // 4
    "<exits n='2' e='9'/>",                                            // 5
    "</location>",                                                     // 6
    "<location num='2'>",                                              // 7
    "<name>North Gate</name>",                                         // 8
    "<desc>The gate stands open.</desc>",                              // 9
    "<exits s='1' n='3'/>",                                            // 10
    "</location>",                                                     // 11
    "<location num='3'>",                                              // 12
    "<name>Watch Tower</name>",                                        // 13
    "<desc>Wind howls.</desc>",                                        // 14
    "</location>",                                                     // 15
    "</kestrane-map>",                                                 // 16
};

// The orbit target of kPellmoor: title 'Sol Space' on index 1 and location 42 on index 2, the
// lines the definition and hover tests expect.
const std::vector<std::string> kSolSpace = {
    "<?xml ?>",
    "<kestrane-map title='Sol Space'>",
    "<location num='42'>",
    "<name>High Orbit</name>",
    "<desc>Stars on every side.</desc>",
    "</location>",
    "</kestrane-map>",
};

}  // namespace zelvor::test_support
