// A text edited over several rounds, each round's edits given on the text as
// the last round left it, that still knows which of its bytes are the
// original's: so that the changes can be told as edits of the original
// (for a diff, or an editor's edits) however many rounds made them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fixes/fix.h"

namespace zelvor {

class EditedText {
 public:
  explicit EditedText(std::string original);

  const std::string& Original() const { return original_; }
  const std::string& Text() const { return text_; }
  // edits: on Text(), sorted by begin, none overlapping another (insertions
  // at one place keep their order).
  void Apply(const std::vector<TextEdit>& edits);
  // Text() as edits of Original(): sorted, apart from each other, each the
  // least it can be.
  std::vector<TextEdit> Changes() const;

 private:
  // A run of Text(): original bytes [begin, end), or inserted text.
  struct Piece {
    bool original = true;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string inserted;
    std::size_t Size() const { return original ? end - begin : inserted.size(); }
  };

  std::string original_;
  std::string text_;
  std::vector<Piece> pieces_;
};

// text with edits (sorted, none overlapping) made.
std::string ApplyEdits(std::string_view text, const std::vector<TextEdit>& edits);

}  // namespace zelvor
