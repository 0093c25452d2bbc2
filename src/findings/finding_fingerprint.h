// A finding's identity across runs, for the formats that track findings
// between commits (SARIF's partialFingerprints, GitLab's fingerprint): what
// the finding is, not where, so that it keeps its identity when lines above
// it move.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/checker_view.h"

namespace zelvor {

class FindingFingerprints {
 public:
  FindingFingerprints();

  // The findings that follow are of another file: the counts restart.
  void NextFile() { ++fileNumber_; }

  // "HHHHHHHHHHHHHHHH:N": a 64-bit hash of the rule id, the file's path, the
  // message (without leading blanks), the faulty text and the location
  // number, and which of the findings with that hash in the file it is.
  std::string Of(const FindingRecord& finding, std::string_view path);

 private:
  // How often a hash has come in the current file, in a fixed table so that
  // memory stays the same whatever the number of findings. Findings whose
  // hashes share a slot share a counter; they stay apart by the hash itself.
  struct Occurrences {
    std::uint32_t file = 0;
    std::uint32_t count = 0;
  };
  static constexpr std::size_t kOccurrenceSlots = 1 << 16;

  std::uint32_t fileNumber_ = 0;
  std::unique_ptr<std::array<Occurrences, kOccurrenceSlots>> occurrences_;
};

}  // namespace zelvor
