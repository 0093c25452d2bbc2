// The hash source of a Content-Security-Policy for an inline script or
// style: the page allows its own by their hashes and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace zelvor::drawing {

// 'sha256-...' of text's bytes (base64), as a policy names an inline element.
std::string CspHashSource(std::string_view text);

}  // namespace zelvor::drawing
