// Columns as other programs count them, from the byte columns of a finding.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelvor {

// The 1-based column, in UTF-16 code units, of the byte column byteColumn
// (1-based) of line, which is UTF-8 (as the checker decodes every map).
std::size_t Utf16Column(std::string_view line, std::size_t byteColumn);

}  // namespace zelvor
