/*
 * Hashes a finding's rule, path, message, faulty text and location into 64 bits, and appends how
 * often that hash's slot has been seen in the current file.
 */
#include "findings/finding_fingerprint.h"

#include "findings/output_text.h"

namespace zelvor {
namespace {

// 64-bit FNV-1a over the parts, each ended by a zero byte.
class Fnv1a {
 public:
  // The zero byte after each part keeps "ab" then "c" apart from "a" then "bc".
  void Add(std::string_view text) {
    for (const char ch : text) Mix(static_cast<unsigned char>(ch));
    Mix(0);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void Mix(unsigned char byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001B3ull;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string Hex16(std::uint64_t value) {
  std::string out;
  // Emits the most significant byte first, giving 16 hex digits.
  for (int shift = 56; shift >= 0; shift -= 8) {
    out.append(Hex2(static_cast<unsigned char>(value >> shift)));
  }
  return out;
}

}  // namespace

FindingFingerprints::FindingFingerprints()
    : occurrences_(std::make_unique<std::array<Occurrences, kOccurrenceSlots>>()) {}

std::string FindingFingerprints::Of(const FindingRecord& finding, std::string_view path) {
  const std::size_t start = finding.column - 1;
  const std::string_view faulty =
      start < finding.lineText.size()
          ? finding.lineText.substr(start, finding.endColumn - finding.column)
          : std::string_view();
  Fnv1a print;
  print.Add(Rule(finding.rule).id);
  print.Add(path);
  print.Add(WithoutLeadingBlanks(finding.message));
  print.Add(faulty);
  print.Add(finding.location.value_or(std::string_view()));
  Occurrences& seen = (*occurrences_)[print.Value() % kOccurrenceSlots];
  // A slot last used by an earlier file is reset before counting, so two findings with one hash in
  // a file get :1 and :2, and the next file starts again at :1.
  if (seen.file != fileNumber_) seen = {fileNumber_, 0};
  ++seen.count;
  return Hex16(print.Value()) + ":" + std::to_string(seen.count);
}

}  // namespace zelvor
