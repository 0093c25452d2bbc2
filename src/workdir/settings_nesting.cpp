#include "workdir/settings_nesting.h"

#include <vector>

namespace zelvor {
namespace {

// Walks the text once, keeping the depth of where it stands.
class NestingScan {
 public:
  NestingScan(std::string_view text, std::size_t limit) : text_(text), limit_(limit) {}

  std::optional<TextPoint> Run() {
    while (at_ < text_.size() && !tooDeep_) Step();
    if (!tooDeep_) return std::nullopt;
    return place_;
  }

 private:
  // Where the walk stands in a line: the grammar decides what a dot or a
  // bracket means.
  enum class Mode { kLineStart, kHeader, kKey, kValue };
  // An array or inline table not closed yet.
  struct Open {
    char closer;
    std::size_t depth;     // the depth where it opened
    std::size_t keyStart;  // the enclosing inline table's, restored on close
  };

  void Step() {
    const char c = text_[at_];
    if (c == '\n') {
      NewLine(at_ + 1);
      if (open_.empty()) mode_ = Mode::kLineStart;
      ++at_;
      return;
    }
    if (c == '#') {
      while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      return;
    }
    if (mode_ == Mode::kLineStart) {
      if (c == ' ' || c == '\t' || c == '\r') {
        ++at_;
        return;
      }
      if (c == '[') {
        Header();
        return;
      }
      StartKey(tableDepth_);
      // The same character again, now as the key's first.
      return;
    }
    if (c == '"' || c == '\'') {
      SkipString(c);
      return;
    }
    switch (mode_) {
      case Mode::kHeader:
        if (c == '.') Deeper(depth_ + 1);
        if (c == ']') {
          tableDepth_ = depth_;
          mode_ = Mode::kValue;  // only a comment may follow; the library says so otherwise
        }
        break;
      case Mode::kKey:
        if (c == '.') Deeper(depth_ + 1);
        if (c == '=') mode_ = Mode::kValue;
        if (c == '}' || c == ']') Close();
        break;
      case Mode::kValue:
        if (c == '[' || c == '{') {
          open_.push_back({c == '[' ? ']' : '}', depth_, keyStart_});
          Deeper(depth_ + 1);
          if (c == '{') StartKey(depth_);
        } else if (c == ']' || c == '}') {
          Close();
        } else if (c == ',' && !open_.empty()) {
          if (open_.back().closer == '}') {
            StartKey(keyStart_);
          } else {
            depth_ = open_.back().depth + 1;
          }
        }
        break;
      case Mode::kLineStart:
        break;
    }
    ++at_;
  }

  void NewLine(std::size_t lineStart) {
    ++line_;
    lineStart_ = lineStart;
  }

  // A table header: "[" or "[[" at the start of a line.
  void Header() {
    std::size_t depth = 1;
    ++at_;
    if (at_ < text_.size() && text_[at_] == '[') {
      ++depth;
      ++at_;
    }
    mode_ = Mode::kHeader;
    Deeper(depth);
  }

  // A key starts below keyStart: its first part is one level deeper.
  void StartKey(std::size_t keyStart) {
    keyStart_ = keyStart;
    mode_ = Mode::kKey;
    Deeper(keyStart + 1);
  }

  void Close() {
    if (open_.empty()) return;  // unbalanced: the library's to report
    depth_ = open_.back().depth;
    keyStart_ = open_.back().keyStart;
    open_.pop_back();
    mode_ = Mode::kValue;
  }

  void Deeper(std::size_t depth) {
    depth_ = depth;
    if (depth_ > limit_ && !tooDeep_) {
      tooDeep_ = true;
      place_ = {line_, at_ - lineStart_ + 1};
    }
  }

  // A string starting at at_ with quote: basic ("...", escapes) or literal
  // ('...'), each also as a multi-line string of three quotes. An
  // unterminated one ends at its line's end (or the text's, multi-line).
  void SkipString(char quote) {
    const std::string_view triple = quote == '"' ? R"(""")" : "'''";
    const bool spansLines = text_.substr(at_, 3) == triple;
    const std::string_view close = spansLines ? triple : triple.substr(0, 1);
    at_ += close.size();
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\' && quote == '"') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') NewLine(at_ + 2);
        at_ += 2;
        continue;
      }
      if (c == '\n') {
        if (!spansLines) return;  // Step counts the line end
        NewLine(at_ + 1);
      }
      if (text_.substr(at_, close.size()) == close) {
        at_ += close.size();
        return;
      }
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t limit_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  Mode mode_ = Mode::kLineStart;
  std::size_t tableDepth_ = 0;  // of the last table header
  std::size_t keyStart_ = 0;    // the depth the current key's first part goes below
  std::size_t depth_ = 0;
  std::vector<Open> open_;
  bool tooDeep_ = false;
  TextPoint place_;
};

}  // namespace

std::optional<TextPoint> FirstTooDeep(std::string_view text, std::size_t limit) {
  return NestingScan(text, limit).Run();
}

}  // namespace zelvor
