#include "settings_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/rule_table.h"
#include "workdir/world_settings.h"

namespace zelvor::fuzz {
namespace {

constexpr std::string_view kPath = "w/zelvor.toml";
// The path, the place, a message of the checker's and at most a cut word
// (60 code points, each escaped to at most 10 bytes) or a cut description
// of the TOML library's (200 code points).
constexpr std::size_t kLongestError = kPath.size() + 40 + 120 + 200 * 10;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "settings_input: broken promise: %s\n", what);
    std::abort();
  }
}

// Whether text holds what could drive a terminal or reorder a line: a C0 or
// C1 control (as UTF-8 or a lone byte), DEL, U+2028, U+2029 or a
// bidirectional control.
bool HoldsControls(std::string_view text) {
  static constexpr std::string_view kUnsafe[] = {
      "\xE2\x80\xA8", "\xE2\x80\xA9", "\xD8\x9C",     "\xE2\x80\x8E", "\xE2\x80\x8F",
      "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
      "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return true;
    }
  }
  for (const std::string_view unsafe : kUnsafe) {
    if (text.find(unsafe) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

void CheckSettingsInput(std::string_view input) {
  const WorldSettingsResult read = ParseWorldSettings(input, kPath);
  Require(read.settings.present, "text read as settings is present");
  if (!read.error.empty()) {
    Require(read.error.starts_with(std::string(kPath) + ":"), "an error names the file");
    Require(!HoldsControls(read.error), "an error holds no control character");
    Require(read.error.size() <= kLongestError, "an error is cut short");
    return;
  }
  for (const auto* list : {&read.settings.enable, &read.settings.disable}) {
    for (const RuleId rule : *list) Require(!Rule(rule).standard, "only optional checks named");
  }
}

}  // namespace zelvor::fuzz
