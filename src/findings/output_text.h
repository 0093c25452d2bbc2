// Text pieces the machine formats share: severity words, paths, escapes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/rule_table.h"

namespace zelvor {

std::string_view SeverityWord(Severity severity);  // "error" or "warning"

// A message as the machine formats show it: without its leading blanks.
std::string_view WithoutLeadingBlanks(std::string_view message);

// A file's path as the user named its folder: "maps" and "a.loc" give
// "maps/a.loc"; an empty folder (the current one) gives the name alone.
std::string FilePathIn(std::string_view folder, std::string_view name);

// text with every control character (tabs and line feeds included) written
// as \xNN, so that it stays on one line and cannot drive a terminal.
std::string EscapeControls(std::string_view text);

// "1 error", "2 errors".
std::string Counted(std::size_t count, std::string_view word);

// text as the contents of a JSON string, quotes included. The result is valid
// UTF-8: bytes that are not (a file name as the folder lists it) are written
// as U+FFFD.
std::string JsonString(std::string_view text);

// Two upper-case hex digits.
std::string Hex2(unsigned char c);

}  // namespace zelvor
