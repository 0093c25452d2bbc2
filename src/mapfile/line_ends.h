// Map lines end with a carriage return. A map saved with line feeds alone (a
// checkout under git's "* text=auto", an editor's Unix line ends) is one long
// line to the game and to the checker, and its findings ("Map has no title")
// do not say why; the front ends name the cause beside them.
#pragma once

#include <string_view>

namespace zelvor {

// True when text ends its lines with line feeds alone: it has no carriage
// return and a line feed that more text follows.
bool EndsLinesWithLineFeedsAlone(std::string_view text);

// What to do about it, for messages about the map: one sentence without a
// full stop, starting "its lines".
inline constexpr std::string_view kLineFeedAdvice =
    "its lines end in LF alone, so the game and the checker read it as one line; "
    "save it with CR line ends (keep git from converting them with '*.loc -text' "
    "in .gitattributes)";

}  // namespace zelvor
