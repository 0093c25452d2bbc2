// Deliberate exceptions written in a map: inside a location block, the
// comment line
//   <!-- zelvor-disable NAME|ID[, NAME|ID...] -->
// suppresses those rules' findings about that location. The standard rules
// pass over such a line like any unknown line inside a block, so the map
// stays what the game reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/keyed_hash.h"
#include "core/rule_table.h"

namespace zelvor {

// One name of a directive, with its place in the directive's line.
struct DirectiveName {
  std::string_view text;  // a view into the line
  std::size_t begin = 0;  // byte offsets in the line
  std::size_t end = 0;
};

// The names a directive line gives, in order; nothing when the line is no
// directive. A directive without names gives one empty name standing for
// the whole comment.
std::optional<std::vector<DirectiveName>> ReadDirective(std::string_view line);

// The directives of the file under test.
class Suppressions {
 public:
  struct Entry {
    std::string location;        // the number of the block the directive stands in
    std::optional<RuleId> rule;  // nothing: the name is no rule's id or name
    std::string name;            // as written
    std::size_t lineIndex = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool used = false;  // it has suppressed a finding
  };

  // Adds the names of line lineIndex when it is a directive; false when it
  // is not one.
  bool Add(std::string_view location, std::size_t lineIndex, std::string_view line);
  // Whether a directive of location names rule; the entries that do are
  // marked used. One lookup, whatever the number of directives: a map may
  // hold as many directives as findings.
  bool Suppress(RuleId rule, std::string_view location);
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear();

 private:
  // The entries that name one rule in one location.
  struct Group {
    std::vector<std::size_t> entries;  // indices into entries_
    bool used = false;                 // all of them are marked used
  };
  // The key of a rule and a location: the rule's number in fixed width, then
  // the location as written. Built in key_ to spare an allocation per lookup.
  const std::string& KeyOf(RuleId rule, std::string_view location);

  std::vector<Entry> entries_;
  // Keyed with a secret hash: the locations come from the map.
  std::unordered_map<std::string, Group, KeyedStringHash> groups_;
  std::string key_;
};

}  // namespace zelvor
