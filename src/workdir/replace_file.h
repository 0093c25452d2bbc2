// Writing a file's new bytes so that no reader ever sees half of them and
// nothing is lost when writing fails: a temporary file in the same folder,
// given the original's mode, then renamed over it.
#pragma once

#include <string>
#include <string_view>

namespace zelvor {

struct ReplaceOutcome {
  enum Status { kReplaced, kChangedOnDisk, kFailed };
  Status status = kFailed;
  std::string problem;  // why, for kFailed
};

// Replaces the bytes of the file at path (links followed) with bytes, if it
// still holds expected; else leaves it as it is. A file that is read-only
// (no write permission bit, or not writable by this process), in a read-only
// folder, or with other hard links (which would keep the old bytes) fails.
ReplaceOutcome ReplaceFileBytes(const std::string& path, std::string_view expected,
                                std::string_view bytes);

// What a fix run writes with: the disk, or a stand-in in tests.
class FileReplacer {
 public:
  virtual ~FileReplacer() = default;
  virtual ReplaceOutcome Replace(const std::string& path, std::string_view expected,
                                 std::string_view bytes) = 0;
};

class DiskReplacer final : public FileReplacer {
 public:
  ReplaceOutcome Replace(const std::string& path, std::string_view expected,
                         std::string_view bytes) override {
    return ReplaceFileBytes(path, expected, bytes);
  }
};

}  // namespace zelvor
