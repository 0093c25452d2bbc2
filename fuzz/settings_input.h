// One fuzz input as the text of a world's zelvor.toml, read in memory.
#pragma once

#include <string_view>

namespace zelvor::fuzz {

// Reads input as settings and checks what every reading must give: no
// crash or hang, whatever the nesting; an error of one line without a
// control, line separator or bidirectional character and of bounded length;
// settings that name only optional checks. Aborts on a broken promise so
// that the fuzzer keeps the input.
void CheckSettingsInput(std::string_view input);

}  // namespace zelvor::fuzz
