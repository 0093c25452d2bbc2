#include "rules/exit_key_fields.h"

#include "core/exit_targets.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {

void ExitKeyFields(std::string_view line, std::string& buffer, std::vector<ExitKeyField>& fields) {
  fields.clear();
  const std::string_view stripped = StrippedView(line, buffer);
  // The exits text as the parser files it, and where it stands in the line.
  // "exits" and its blank are six bytes; the last character is one byte
  // unless it is not ASCII. A bare "exits" line has nothing past its word.
  const std::string_view exits =
      stripped.size() > kExitsHead && static_cast<unsigned char>(stripped.back()) < 0x80
          ? Trim(stripped.substr(kExitsHead, stripped.size() - kExitsHead - 1))
          : AttributesOf(stripped, kExitsHead);
  const std::size_t offset =
      StrippedOffset(line) + static_cast<std::size_t>(exits.data() - stripped.data());
  const auto apostrophe = [&exits](std::size_t from) {
    return from < exits.size() ? exits.find('\'', from) : std::string_view::npos;
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t open = apostrophe(start);
    if (open == std::string_view::npos) return;
    const std::string_view key = Trim(exits.substr(start, open - start));
    if (!key.empty()) {
      const auto begin = offset + static_cast<std::size_t>(key.data() - exits.data());
      fields.push_back({key, begin, begin + key.size(), DirectionOfKey(key)});
    }
    // Past the value: its closing apostrophe, or the text's end.
    const std::size_t close = apostrophe(open + 1);
    if (close == std::string_view::npos) return;
    start = close + 1;
  }
}

}  // namespace zelvor
