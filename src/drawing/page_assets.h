// The page's own style sheet and script, inline; the page's
// Content-Security-Policy allows these two by their hashes and nothing else.
#pragma once

#include <string_view>

namespace zelvor::drawing {

// Light and dark themes, the drawings' colours, the print sheet (each level
// of each map on its own page, scaled to fit).
std::string_view PageStyle();

// The viewer: draws each map when it comes near the screen (its drawing
// waits as inert text until then), pan and zoom with fit to the screen,
// search by number or name, every map drawn before printing. Without it the
// page shows every map at once.
std::string_view PageScript();

}  // namespace zelvor::drawing
