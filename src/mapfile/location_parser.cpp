// ParseLocationFile: one map file into header values and room tables.
#include <cstdint>
#include <string>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
namespace {

// The words of a name or description line from word 2 up to the first
// closing word met from word 3 on (or up to the last word), with the single
// blanks between them. Word 2 is always taken. Words are the pieces between
// single blanks, so the words taken are one piece of the line. Read off the
// line's stripped range, whose angle brackets are blanks of the stripped line.
std::string_view ScanWords(std::string_view range, std::string_view closingWord) {
  std::size_t start = 0;  // the blank before word 2
  while (start < range.size() && !IsStrippedBlank(range[start])) ++start;
  if (start == range.size()) return {};  // word 2 is empty
  std::size_t takenTo = range.size();
  for (std::size_t at = range.find(closingWord, start + 2); at != std::string_view::npos;
       at = range.find(closingWord, at + 1)) {
    const std::size_t end = at + closingWord.size();
    if (IsStrippedBlank(range[at - 1]) && (end == range.size() || IsStrippedBlank(range[end]))) {
      takenTo = at - 1;  // the blank before the closing word
      break;
    }
  }
  return range.substr(start + 1, takenTo - start - 1);
}

// Unbracketed(ScanWords(range, closingWord), buffer), trimmed first when
// asked, for a range that ends with closingWord. Most lines hold no slash and
// no bracket from word 2 up to the bracket before their closing word: the
// words taken are then all those up to it, with no bracket to make a blank,
// which one search tells. The line's element word (RangeWord) ends at the
// blank before word 2.
std::string_view TakenWords(std::string_view range, std::string_view word,
                            std::string_view closingWord, bool trimmed, std::string& buffer) {
  const std::size_t start = word.size();  // the blank before word 2
  if (range.size() > closingWord.size()) {
    const std::size_t closingBlank = range.size() - closingWord.size() - 1;
    if (start < closingBlank && range[closingBlank] != '/' &&
        FindBracketOrSlash(range, start + 1) == closingBlank) {
      const std::string_view words = range.substr(start + 1, closingBlank - start - 1);
      return trimmed ? TrimRange(words) : words;
    }
  }
  const std::string_view words = ScanWords(range, closingWord);
  return Unbracketed(trimmed ? TrimRange(words) : words, buffer);
}

// AttributesOf the stripped line, read off its range: still to be unbracketed.
// The range of an exits or events line starts with its element word and a
// blank, one byte each, so its first head characters are head bytes.
std::string_view RangeAttributes(std::string_view range, std::size_t head) {
  const std::string_view body = DropLast(range, 1);
  return TrimRange(body.size() >= head ? body.substr(head) : std::string_view());
}

// NthField(range, '\'', 2) and NthField(range, '\'', 4) of a start line: its
// number and flags, in one walk.
struct StartLineFields {
  std::string_view number;
  std::string_view flags;
};
StartLineFields ReadStartLine(std::string_view range) {
  constexpr auto npos = std::string_view::npos;
  StartLineFields fields;
  std::size_t at = range.find('\'');
  for (int field = 2; field <= 4 && at != npos; ++field) {
    const std::size_t next = range.find('\'', at + 1);
    const std::string_view text = range.substr(at + 1, next == npos ? npos : next - at - 1);
    if (field == 2) fields.number = text;
    if (field == 4) fields.flags = text;
    at = next;
  }
  return fields;
}

}  // namespace

void Checker::SplitLocations() {
  Locations.clear();
  lineRanges_.clear();
  lineWords_.clear();
  CutLines(FileText(FileIndex()), Locations, lineRanges_, lineWords_);
  locationsOfFile_ = filenum;
}

void Checker::ParseLocationFile() {
  MapTitle.clear();
  LandingPad.clear();
  Orbit.clear();
  spacemap = false;
  exitIndex_->Clear();  // the exits are filed anew
  suppressions_.Clear();
  SplitLocations();

  // A file of fewer than two lines has no header line: its header values stay
  // empty and nothing is filed.
  if (Locations.size() < 2) return;
  const std::string_view header = Locations[1];

  spacemap = Lowercase(NthField(FileNameAt(FileIndex()), '.', 1)) == "space";
  MapTitle = NthField(header, '\'', 2);
  // Launch and orbit are read for the space map too, so that a space map
  // naming them can be reported.
  LandingPad = GetTextFromElement(header, "from=");
  Orbit = GetTextFromElement(header, "to=");

  bool inBlock = false;  // between a start line and its end line
  std::string current;   // the current location number
  // Its id in numbers_, where every room table files it: hashed and probed
  // once per start line. Made when first filed.
  std::uint32_t currentId = LocationNumbers::kNone;
  const auto currentNumber = [&] {
    if (currentId == LocationNumbers::kNone) {
      currentId = numbers_.Add(current, numbers_.Hash(current));
    }
    return currentId;
  };
  // The block's descriptions, carriage returns between them. Most blocks have
  // one, read off the file's text: it is filed as that view, and copied into
  // descriptions only when a second one comes.
  std::string descriptions;
  std::string_view onlyDescription;
  bool descriptionIsView = false;  // the block's one description is onlyDescription
  std::size_t descriptionCount = 0;
  // Each line is read through its stripped range, without a copy; the few
  // pieces with an angle bracket inside are unbracketed into this buffer.
  std::string buffer;
  // Values read off the file's text are filed as views into it, which stays
  // as it is until the tables are cleared; those unbracketed into the
  // buffer are filed as copies.
  const auto file = [&](RoomTable& table, std::string_view value) {
    return value.data() == buffer.data() ? table.StoreCopy(currentNumber(), value)
                                         : table.StoreView(currentNumber(), value);
  };
  for (std::size_t i = 1; i < Locations.size(); ++i) {
    const std::string_view range = lineRanges_[i];
    const std::string_view word = lineWords_[i];
    if (word == "location") {
      inBlock = true;
      const StartLineFields fields = ReadStartLine(range);
      current = Unbracketed(fields.number, buffer);
      currentId = LocationNumbers::kNone;
      file(RoomFlags, Unbracketed(fields.flags, buffer));
    } else if (word == "name") {
      // "/name" holds no bracket: the range ends with it where the stripped line does.
      if (range.ends_with("/name")) {
        file(RoomName, TakenWords(range, word, "/name", true, buffer));
      } else {
        file(RoomName, "xxx");
      }
    } else if (word == "desc") {
      const std::string_view description =
          range.ends_with("/desc") ? TakenWords(range, word, "/desc", false, buffer) : "xxx";
      if (descriptionCount == 0) {
        // One unbracketed into the buffer does not outlive the next line.
        descriptionIsView = description.data() != buffer.data();
        if (descriptionIsView) {
          onlyDescription = description;
        } else {
          descriptions.assign(description);
        }
      } else {
        if (descriptionIsView) descriptions.assign(onlyDescription);
        descriptionIsView = false;
        descriptions.push_back(kCarriageReturn);
        descriptions.append(description);
      }
      ++descriptionCount;
    } else if (word == "exits") {
      const std::size_t entry =
          file(RoomExits, Unbracketed(RangeAttributes(range, kExitsHead), buffer));
      if (entry >= exitsLineIndex_.size()) exitsLineIndex_.resize(entry + 1);
      exitsLineIndex_[entry] = i;
    } else if (word == "events") {
      file(RoomEvents, Unbracketed(RangeAttributes(range, kEventsHead), buffer));
    } else if (word == "/location") {
      inBlock = false;
      if (descriptionIsView) {
        RoomDesc.StoreView(currentNumber(), onlyDescription);
      } else {
        RoomDesc.StoreCopy(currentNumber(), descriptions);
      }
      descriptions.clear();
      descriptionIsView = false;
      descriptionCount = 0;
    } else if (inBlock && word.starts_with("!--")) {
      // A comment: a zelvor-disable directive when it says so.
      suppressions_.Add(current, i, Locations[i]);
    }
    Yield();
  }
}

}  // namespace zelvor
