/*
 * Keeps an open document's text with a LineIndex in step, applies edits given in editor positions,
 * and picks the line end the text is saved with. The line end given at opening wins; otherwise the
 * text's first line end is used.
 */
#include "lsp/document.h"

namespace zelvor::lsp {

// A text with no line end gives nothing, so SavedLineEnd stays empty for it.
std::optional<std::string> FirstLineEndIn(std::string_view text) {
  if (text.find_first_of("\r\n") == std::string_view::npos) return std::nullopt;
  return std::string(FirstLineEnd(text));
}

Document::Document(std::string text, std::optional<std::string> savedLineEnd)
    : text_(std::move(text)), lines_(text_), savedLineEnd_(std::move(savedLineEnd)) {}

void Document::Assign(std::string text) {
  text_ = std::move(text);
  lines_ = LineIndex(text_);
}

bool Document::Replace(Position start, Position end, std::string_view newText,
                       PositionEncoding encoding) {
  const std::optional<std::size_t> begin = lines_.ExactOffset(start, encoding);
  const std::optional<std::size_t> stop = lines_.ExactOffset(end, encoding);
  if (!begin || !stop) return false;
  // Positions given in reverse are swapped. A position that does not map exactly to an offset
  // leaves the text unchanged.
  const std::size_t from = std::min(*begin, *stop);
  const std::size_t to = std::max(*begin, *stop);
  text_.replace(from, to - from, newText);
  lines_.Splice(text_, from, to, newText.size());
  return true;
}

std::optional<std::string> Document::SavedLineEnd() const {
  return savedLineEnd_ ? savedLineEnd_ : FirstLineEndIn(text_);
}

std::string_view Document::EditorLineEnd() const { return FirstLineEnd(text_); }

std::string Document::SavedText() const {
  const std::optional<std::string> saved = SavedLineEnd();
  const bool editorUsesLineFeeds = FirstLineEndIn(text_) == std::optional<std::string>("\n");
  // LF-only editor text is saved with the recorded carriage-return ending; any other text is saved
  // as it is.
  if (saved && saved->front() == '\r' && editorUsesLineFeeds) return WithLineEnds(text_, *saved);
  return text_;
}

}  // namespace zelvor::lsp
