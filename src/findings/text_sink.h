// Where a writer's text goes: standard output in the program, a string in the
// tests. Writers hand over each piece as it is made and keep none of it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zelvor {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
};

// Appends to a string.
class StringSink final : public TextSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Writes to a stdio stream, which buffers; the owner flushes and checks it.
class FileSink final : public TextSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  void Write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), file_); }

 private:
  std::FILE* file_;
};

}  // namespace zelvor
