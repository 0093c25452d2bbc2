// Small worlds for the language server's tests, and what zelvor-check says
// about a world, for comparison.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zelvor::test_support {

// Lines joined by a line end, with one after the last.
std::string JoinLines(const std::vector<std::string>& lines, const std::string& end = "\r");

// A finding as an editor line shows it: file name, 1-based line, severity
// word ("error", "warning") and message.
using ShownFinding = std::tuple<std::string, int, std::string, std::string>;

// zelvor-check --format=gcc on folder, read back; tolerant of a column
// after the line and of a rule id after the message.
std::multiset<ShownFinding> CheckerFindings(const std::string& checkBinary,
                                            const std::string& folder);

// The pellmoor world: a map orbiting "Sol Space" with a one-way exit
// (3 north to 1), a dangling exit and a location without exits.
extern const std::vector<std::string> kPellmoor;
extern const std::vector<std::string> kSolSpace;

}  // namespace zelvor::test_support
