// What the walk of the optional checks and several checks read off a
// location start line.
#pragma once

#include <string>
#include <string_view>

namespace zelvor {

// A start line's number as the parser files it: the second field at
// apostrophes of the line's stripped text. A view into line when the number
// is closed by an apostrophe and holds no angle bracket (the line's
// apostrophes are the stripped line's: only blanks and brackets are cut),
// else into buffer.
std::string_view StartNumberOf(std::string_view line, std::string& buffer);

}  // namespace zelvor
