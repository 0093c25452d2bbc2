// An open document as the editor holds it, and the text the checker is
// given for it: the text as the editor will save it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/protocol.h"

namespace zelvor::lsp {

class Document {
 public:
  // savedLineEnd: the line end of the file on disk, when it has one.
  Document(std::string text, std::optional<std::string> savedLineEnd);
  // The line index refers to the text: neither is moved.
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& text() const { return text_; }
  const LineIndex& lines() const { return lines_; }

  void Assign(std::string text);
  // Replaces the range by newText, updating the line index around it;
  // false, and nothing changed, when a position falls inside a character.
  bool Replace(Position start, Position end, std::string_view newText, PositionEncoding encoding);

  // The line end the file is written with: the one on disk, else the
  // text's first, else none yet.
  std::optional<std::string> SavedLineEnd() const;
  // The line end the editor writes into its text (for edits we send).
  std::string_view EditorLineEnd() const;
  // The text as it will be saved. An editor that holds lines as LF
  // (Emacs, and editors set to LF) writes the file's own line ends on save:
  // a file of CR or CRLF line ends gets them back. Text sent with the
  // file's line ends, or with other CRs, is checked as sent.
  std::string SavedText() const;

 private:
  std::string text_;
  LineIndex lines_;
  std::optional<std::string> savedLineEnd_;
};

// The first line end of text (CR, CRLF or LF); nothing when it has none.
std::optional<std::string> FirstLineEndIn(std::string_view text);

}  // namespace zelvor::lsp
