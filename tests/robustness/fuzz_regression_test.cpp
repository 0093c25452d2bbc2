// Replays the fuzz seeds and every input the fuzzer once found a fault with
// (fuzz/regressions, fuzz/settings-regressions), through the same drivers as
// the fuzz targets.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz_world.h"
#include "settings_input.h"
#include "support.h"

namespace zelvor::test_support {
namespace {

TEST(FuzzRegressions, EveryKeptInputChecksToTheVerdict) {
  std::size_t replayed = 0;
  for (const char* folder : {"/fuzz/seeds", "/fuzz/regressions"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZELVOR_SOURCE_DIR) + folder)) {
      if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
      SCOPED_TRACE(entry.path().string());
      // CheckInput aborts on a broken promise; reaching the end is the test.
      const std::string report = fuzz::CheckInput(ReadFile(entry.path()));
      EXPECT_FALSE(report.empty());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u);
}

TEST(FuzzRegressions, EveryKeptSettingsInputReadsSafely) {
  std::size_t replayed = 0;
  for (const char* folder : {"/fuzz/settings-seeds", "/fuzz/settings-regressions"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZELVOR_SOURCE_DIR) + folder)) {
      if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
      SCOPED_TRACE(entry.path().string());
      // CheckSettingsInput aborts on a broken promise.
      fuzz::CheckSettingsInput(ReadFile(entry.path()));
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u);
}

}  // namespace
}  // namespace zelvor::test_support
