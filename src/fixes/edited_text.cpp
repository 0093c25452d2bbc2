/*
 * Keeps Text() as a list of pieces (runs of original bytes or inserted strings) whose joined
 * contents always equal text_. Apply walks the old pieces alongside each round's sorted edits to
 * build the new list, then rebuilds text_ with ApplyEdits. Changes reads the pieces back as edits
 * of the original, so rounds of edits fold into one set.
 */
#include "fixes/edited_text.h"

namespace zelvor {

EditedText::EditedText(std::string original) : original_(std::move(original)), text_(original_) {
  // An empty original gets no piece, so Changes on it sees only inserted pieces.
  if (!original_.empty()) pieces_.push_back({true, 0, original_.size(), {}});
}

std::string ApplyEdits(std::string_view text, const std::vector<TextEdit>& edits) {
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t at = 0;
  for (const TextEdit& edit : edits) {
    // Needs edits sorted and not overlapping, or edit.begin - at underflows; "abcd" with {1,2,"X"}
    // and {3,3,"Y"} gives "a"+"X"+"c"+"Y"+"d" = "aXcYd".
    out.append(text.substr(at, edit.begin - at));
    out.append(edit.text);
    at = edit.end;
  }
  out.append(text.substr(at));
  return out;
}

void EditedText::Apply(const std::vector<TextEdit>& edits) {
  std::vector<Piece> pieces;
  pieces.reserve(pieces_.size() + 2 * edits.size());
  // Keeps [from, to) of Text() out of the current pieces, walked in order.
  std::size_t piece = 0;
  std::size_t pieceStart = 0;  // where pieces_[piece] begins in Text()
  const auto keep = [&](std::size_t from, std::size_t to) {
    while (piece < pieces_.size() && from < to) {
      const Piece& p = pieces_[piece];
      const std::size_t pieceEnd = pieceStart + p.Size();
      if (pieceEnd <= from) {
        pieceStart = pieceEnd;
        ++piece;
        continue;
      }
      // a and b are the overlap's bounds inside the piece; a piece of original [10,20) starting at
      // 5 in Text(), kept for [8,12), yields original [13,17).
      const std::size_t a = std::max(from, pieceStart) - pieceStart;
      const std::size_t b = std::min(to, pieceEnd) - pieceStart;
      if (p.original) {
        pieces.push_back({true, p.begin + a, p.begin + b, {}});
      } else {
        pieces.push_back({false, 0, 0, p.inserted.substr(a, b - a)});
      }
      from = pieceStart + b;
      // A piece only partly kept stays current, so the next keep or skip can resume inside it.
      if (b == p.Size()) {
        pieceStart = pieceEnd;
        ++piece;
      }
    }
  };
  std::size_t at = 0;
  for (const TextEdit& edit : edits) {
    keep(at, edit.begin);
    if (!edit.text.empty()) pieces.push_back({false, 0, 0, edit.text});
    at = edit.end;
    // Skip the replaced bytes: move the walk past them.
    while (piece < pieces_.size() && pieceStart + pieces_[piece].Size() <= at) {
      pieceStart += pieces_[piece].Size();
      ++piece;
    }
  }
  keep(at, text_.size());
  pieces_ = std::move(pieces);
  text_ = ApplyEdits(text_, edits);
}

std::vector<TextEdit> EditedText::Changes() const {
  std::vector<TextEdit> changes;
  std::size_t next = 0;  // the original byte the text would go on with unchanged
  TextEdit pending{0, 0, {}};
  bool open = false;
  // Emits one edit replacing original [next, originalAt) with the gathered inserted text;
  // consecutive inserted pieces have already been joined into pending.
  const auto close = [&](std::size_t originalAt) {
    if (open || originalAt != next) {
      pending.begin = next;
      pending.end = originalAt;
      if (pending.begin != pending.end || !pending.text.empty()) changes.push_back(pending);
    }
    pending = TextEdit{0, 0, {}};
    open = false;
  };
  for (const Piece& p : pieces_) {
    if (!p.original) {
      pending.text.append(p.inserted);
      open = true;
      continue;
    }
    // A jump in original offsets means bytes were deleted: original "abcd" with pieces [0,1), "X",
    // [2,4) closes at 2 and gives {1,2,"X"}.
    if (open || p.begin != next) close(p.begin);
    next = p.end;
  }
  // Catches a deletion at the original's end or an insertion after its last kept byte.
  if (open || next != original_.size()) close(original_.size());
  return changes;
}

}  // namespace zelvor
