// libFuzzer entry: arbitrary bytes as a world's zelvor.toml.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zelvor::fuzz::CheckSettingsInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
