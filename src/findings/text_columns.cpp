#include "findings/text_columns.h"

namespace zelvor {

std::size_t Utf16Column(std::string_view line, std::size_t byteColumn) {
  const std::size_t bytes = byteColumn > line.size() + 1 ? line.size() : byteColumn - 1;
  std::size_t units = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80 || c >= 0xC0) ++units;  // a sequence's first byte
    if (c >= 0xF0) ++units;              // beyond the BMP: a surrogate pair
  }
  return units + 1;
}

}  // namespace zelvor
