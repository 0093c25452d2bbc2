// Text from map files made safe for an HTML page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvor::drawing {

// Appends text as HTML character data that is also safe in a quoted
// attribute value: & < > " ' as references, carriage returns as line feeds,
// other control characters (but tab and line feed) and bytes that are not
// UTF-8 as U+FFFD.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);

// text cut to at most maxCharacters characters (grapheme clusters: an
// accent stays with its letter), an ellipsis ending it when cut; bytes that
// are not UTF-8 count as one character each.
std::string Shortened(std::string_view text, std::size_t maxCharacters);

}  // namespace zelvor::drawing
