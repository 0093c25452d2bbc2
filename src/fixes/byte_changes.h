// Changes of a map's decoded text told as changes of its bytes, in the
// encoding the bytes were read in (UTF-8, with or without a byte-order mark,
// or Latin-1), so that every byte outside them stays as it was.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "fixes/fix.h"

namespace zelvor {

// changes (of DecodeFileBytes(bytes), sorted) as changes of bytes; nothing
// when one cannot be written in the bytes' encoding.
std::optional<std::vector<TextEdit>> ChangesInBytes(std::string_view bytes,
                                                    const std::vector<TextEdit>& changes);

}  // namespace zelvor
