// The keys of an exits line as the game reads its fields, for the checks of
// exit keys: read by the walk once per exits line inside a block.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/exit_targets.h"

namespace zelvor {

// The keys of exits line `line`, in order, into fields (emptied first). Fields at apostrophes
// alternate between keys and values: the keys are the first field and every second one after it.
// Text after the last value (a stray "/", words of a line that only begins like an exits element)
// is no key. buffer holds the line's stripped text when it has to be made.
void ExitKeyFields(std::string_view line, std::string& buffer, std::vector<ExitKeyField>& fields);

}  // namespace zelvor
