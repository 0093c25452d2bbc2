// unknown-element: an element inside a location that the game does not
// know.
#include <string>

#include "core/text.h"
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

// Element words known inside a block besides those the walk tells apart:
// the closing tags, the root and declaration (a block left open at the end
// of the file), exits and events elements without attributes, comments.
bool IsKnownWord(std::string_view word) {
  return word.empty() || word == "/name" || word == "/desc" || word == "?xml" ||
         word == "kestrane-map" || word == "/kestrane-map" || word == "exits/" ||
         word == "events/" || word.starts_with("!--");
}

class UnknownElementCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  WalkEvents Wants() const override { return LinesOf(LineKind::kOther); }
  void Line(const BlockWalk& walk, std::size_t i, LineKind, std::string_view word,
            HeldFindings& held) override {
    // Lines of a name or description written over several lines are text.
    if (!walk.inBlock || walk.continuation || IsKnownWord(word) ||
        !Trim(file_.Locations[i]).starts_with('<')) {
      return;
    }
    const std::string number(walk.number);
    held.push_back({file_.ElementWordPlace(RuleId::kUnknownElement, i),
                    "Location " + number + " has an unknown element '" + std::string(word) + "'",
                    number});
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeUnknownElementCheck(const Checker& file) {
  return std::make_unique<UnknownElementCheck>(file);
}

}  // namespace zelvor
