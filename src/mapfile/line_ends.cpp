/*
 * Decides whether map text ends its lines with bare line feeds and holds no carriage return.
 */
#include "mapfile/line_ends.h"

namespace zelvor {

bool EndsLinesWithLineFeedsAlone(std::string_view text) {
  if (text.find('\r') != std::string_view::npos) return false;
  const std::size_t feed = text.find('\n');
  // Feeds with only feeds after them do not count: "a\n\n" gives false, while "a\nb" gives true.
  return feed != std::string_view::npos &&
         text.find_first_not_of('\n', feed) != std::string_view::npos;
}

}  // namespace zelvor
