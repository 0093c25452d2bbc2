// Which optional checks a run makes: a value the checker is given, built
// from the world's zelvor.toml and the command line. The standard rules
// always run and are not part of it.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"

namespace zelvor {

class CheckSelection {
 public:
  // Nothing enabled: the checker does what it always did.
  CheckSelection() = default;

  void Enable(RuleId rule) { enabled_.set(Index(rule)); }
  void Disable(RuleId rule) { enabled_.reset(Index(rule)); }
  bool IsEnabled(RuleId rule) const { return enabled_.test(Index(rule)); }
  bool None() const { return enabled_.none(); }
  // Also enables what other enables.
  void Include(const CheckSelection& other) { enabled_ |= other.enabled_; }
  // Enables or disables each of rules.
  void Apply(bool enable, const std::vector<RuleId>& rules);

  bool operator==(const CheckSelection&) const = default;

 private:
  static std::size_t Index(RuleId rule) { return static_cast<std::size_t>(rule); }
  std::bitset<static_cast<std::size_t>(RuleId::kCount)> enabled_;
};

// One --enable or --disable of the command line, with the optional checks it
// names; a run applies them in order over the world's zelvor.toml.
struct CheckSwitch {
  bool enable = true;
  std::vector<RuleId> rules;
  bool operator==(const CheckSwitch&) const = default;
};

// The optional checks one word names: "all" names every one, otherwise an
// id (any letter case) or a name. Empty, with error set, when the word names
// no rule or a standard rule (those always run).
std::vector<RuleId> OptionalChecksNamed(std::string_view word, std::string& error);

// The optional checks a comma-separated list names ("all,ZV601"); blanks
// around the words are allowed, empty words are not.
std::vector<RuleId> OptionalChecksListed(std::string_view list, std::string& error);

}  // namespace zelvor
