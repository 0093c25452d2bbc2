// Text from maps and names made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace zelvor {

enum class Tabs { kKept, kEscaped };

// text with every control character written as \xNN, byte by byte, so that
// it can neither drive a terminal nor start a line of its own: C0 controls
// (line feeds included; tabs as asked), DEL, and C1 controls whether encoded
// as UTF-8 (U+0080 to U+009F) or as a lone byte. Everything else is kept.
std::string VisibleControls(std::string_view text, Tabs tabs = Tabs::kKept);

}  // namespace zelvor
