// The checker's fast paths give what their plain definitions give, on
// random texts made of the characters that matter to each.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/keyed_hash.h"
#include "core/room_table.h"
#include "core/text.h"
#include "core/text_decode.h"
#include "mapfile/line_helpers.h"
#include "rules/one_way_judgement.h"
#include "support/null_view.h"

namespace zelvor::test_support {
namespace {

// Gives a length drawn from 0 to maxLength, then a random alphabet character at each place. The
// alphabet must not be empty, because it is used as a modulus.
std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t maxLength) {
  std::string text(random() % (maxLength + 1), ' ');
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

// Field by field at apostrophes: the first field whose trimmed text is the
// key gives the field after it, untrimmed.
std::string_view ElementByFields(std::string_view text, std::string_view key) {
  // Example: "n='2' s='7'" splits into "n=", "2", " s=", "7" and "". Key "s=" matches the trimmed
  // third field and gives "7".
  const std::vector<std::string_view> fields = Split(text, '\'');
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A key in the last field has no field after it and gives an empty view.
    if (Trim(fields[i]) == key) return i + 1 < fields.size() ? fields[i + 1] : std::string_view();
  }
  return {};
}

TEST(FastPaths, GetTextFromElementMatchesTheFieldWalk) {
  std::mt19937 random(11);
  // The keys include partial keys, a bare "=", the empty key, keys with blanks, and a key that
  // holds a blank inside it.
  const std::string_view keys[] = {"n=",  "ne=", "e=",  "down=",         "n", "=", "",
                                   " n=", "n= ", "'n=", "<location num="};
  for (int i = 0; i < 200'000; ++i) {
    const std::string text = RandomText(random, " \t\r'nedow=<locatin um", 24);
    for (const std::string_view key : keys) {
      // Any difference stops the test and prints the text and the key.
      ASSERT_EQ(Checker::GetTextFromElement(text, key), ElementByFields(text, key))
          << "text [" << text << "] key [" << key << "]";
    }
  }
}

TEST(FastPaths, DirectionOfKeyIsTheKeysPlaceInTheList) {
  // Each key in kExitKeys maps to its own index, and any other text maps to kDirectionCount.
  for (std::size_t d = 0; d < kDirectionCount; ++d) EXPECT_EQ(DirectionOfKey(kExitKeys[d]), d);
  // Near keys: a letter more or less, no '=', another case, blanks kept.
  for (const std::string_view key :
       {"",      "=",    "n",      "ne", "nn=", "ns=", "sn=", "uu=", "ip=",   "ou=",
        "outt=", "dow=", "downn=", "N=", " n=", "n =", "n==", "x=",  "dawn=", "oot="}) {
    EXPECT_EQ(DirectionOfKey(key), kDirectionCount) << "[" << key << "]";
  }
}

TEST(FastPaths, ExitTargetsAreWhatTheKeySearchReads) {
  std::mt19937 random(13);
  // Letters, and whole keys and near keys, so that every key comes up often.
  const std::string_view pieces[] = {"n=",  "ne=", "e=",    "se=",  "s=",  "sw=",  "w=", "nw=",
                                     "up=", "in=", "down=", "out=", "out", "dow=", "'",  "'",
                                     " ",   "\t",  "1",     "=",    "nn=", "upp=", "in "};
  // Filled again on each pass, so every target that is left over from the text before has to be
  // overwritten for the check at 541 to pass.
  ExitTargets reused{};
  for (int i = 0; i < 200'000; ++i) {
    std::string exits;
    // Even passes use random characters. Odd passes join random pieces: up to 59 when i % 8 == 1,
    // otherwise up to 11.
    if (i % 2 == 0) {
      exits = RandomText(random, " \t'nsewupdoi=12", 30);
    } else {
      // Now and then past 64 bytes, which are searched a word at a time.
      for (int n = static_cast<int>(random() % (i % 8 == 1 ? 60 : 12)); n > 0; --n) {
        exits += pieces[random() % std::size(pieces)];
      }
    }
    // Read afresh, and over the targets of the text before.
    const ExitTargets targets = ReadExitTargets(exits);
    ReadExitTargets(exits, reused);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
      // Every direction's target must equal the field walk's answer for its key.
      ASSERT_EQ(targets[d], ElementByFields(exits, kExitKeys[d]))
          << "exits [" << exits << "] key [" << kExitKeys[d] << "]";
      ASSERT_EQ(reused[d], targets[d]) << "exits [" << exits << "] key [" << kExitKeys[d] << "]";
    }
  }
}

TEST(FastPaths, ElementWordIsTheStrippedLinesFirstWord) {
  std::mt19937 random(14);
  for (int i = 0; i < 200'000; ++i) {
    const std::string line = RandomText(random, " \t\r\v<>ab/", 20);
    // NthField counts from 1, so field 1 is the stripped line's first word split at blanks.
    ASSERT_EQ(ElementWord(line), NthField(Trim(Checker::StripAngleBrackets(line)), ' ', 1))
        << "[" << line << "]";
  }
}

TEST(FastPaths, StrippedLineIsTheTrimmedLineWithoutAngleBrackets) {
  std::mt19937 random(12);
  for (int i = 0; i < 200'000; ++i) {
    const std::string line = RandomText(random, " \t\r\v<>ab/", 20);
    // StrippedLine's text must equal the trimmed copy of the line with its angle brackets removed.
    ASSERT_EQ(StrippedLine(line).text, std::string(Trim(Checker::StripAngleBrackets(line))))
        << "[" << line << "]";
  }
}

// The optional checks read stripped lines without copying them when they can.
TEST(FastPaths, StrippedViewAndRangeAreTheStrippedLine) {
  std::mt19937 random(15);
  std::string buffer;
  for (int i = 0; i < 200'000; ++i) {
    const std::string line = RandomText(random, " \t\r\v<>ab/'", 20);
    const std::string stripped(StrippedLine(line).text);
    // The buffer is shared by all passes, so text left in it from an earlier line must not show in
    // the result.
    ASSERT_EQ(StrippedView(line, buffer), stripped) << "[" << line << "]";
    // The range has the stripped line's length and its ends but brackets.
    const std::string_view range = StrippedRange(line);
    ASSERT_EQ(range.size(), stripped.size()) << "[" << line << "]";
    for (std::size_t k = 0; k < range.size(); ++k) {
      // Where the range holds a bracket, the stripped line holds a blank.
      const char c = range[k] == '<' || range[k] == '>' ? ' ' : range[k];
      ASSERT_EQ(c, stripped[k]) << "[" << line << "] at " << k;
    }
  }
}

TEST(FastPaths, CutLinesAreTheSplitLinesWithTheirRangesAndWords) {
  std::mt19937 random(20);
  std::vector<std::string_view> lines, ranges, words;
  for (int i = 0; i < 100'000; ++i) {
    // Carriage returns appear twice in the alphabet, so texts split into several lines and often
    // into empty ones.
    const std::string text = RandomText(random, "\r\r \t\v<>ab/", 40);
    // The three lists are cleared before each call, so that only this text's lines, ranges and
    // words are compared.
    lines.clear();
    ranges.clear();
    words.clear();
    CutLines(text, lines, ranges, words);
    const std::vector<std::string_view> split = Split(text, kCarriageReturn);
    ASSERT_EQ(lines, split) << "[" << text << "]";
    ASSERT_EQ(ranges.size(), split.size());
    ASSERT_EQ(words.size(), split.size());
    for (std::size_t k = 0; k < split.size(); ++k) {
      // The same bytes, at the same place in the text.
      ASSERT_EQ(ranges[k].data(), StrippedRange(split[k]).data()) << "[" << text << "] " << k;
      // Each range must also hold the same bytes as StrippedRange of the split line.
      ASSERT_EQ(ranges[k], StrippedRange(split[k])) << "[" << text << "] " << k;
      // Each word must equal ElementWord of the split line.
      ASSERT_EQ(words[k], ElementWord(split[k])) << "[" << text << "] " << k;
    }
  }
}

// SipHash-1-3 as its authors define it, a byte at a time.
std::uint64_t SipHash13ByBytes(const HashKey& key, std::string_view bytes) {
  // b is always between 13 and 32 here, so neither shift reaches 64 bits.
  const auto rotl = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
  // The key's two halves are mixed with SipHash's fixed initial constants.
  std::uint64_t v0 = key.k0 ^ 0x736f6d6570736575ull, v1 = key.k1 ^ 0x646f72616e646f6dull;
  std::uint64_t v2 = key.k0 ^ 0x6c7967656e657261ull, v3 = key.k1 ^ 0x7465646279746573ull;
  // One SipRound over the four state words.
  const auto round = [&] {
    v0 += v1, v1 = rotl(v1, 13), v1 ^= v0, v0 = rotl(v0, 32);
    v2 += v3, v3 = rotl(v3, 16), v3 ^= v2;
    v0 += v3, v3 = rotl(v3, 21), v3 ^= v0;
    v2 += v1, v1 = rotl(v1, 17), v1 ^= v2, v2 = rotl(v2, 32);
  };
  // Pads with zeros up to the next multiple of 8 that is greater than the length. 3 bytes become
  // 8, and 8 bytes become 16, so there is always room for the length byte.
  std::vector<unsigned char> padded(bytes.begin(), bytes.end());
  padded.resize((bytes.size() / 8 + 1) * 8, 0);
  // The final byte holds the input length modulo 256.
  padded.back() = static_cast<unsigned char>(bytes.size() & 0xFF);
  for (std::size_t i = 0; i < padded.size(); i += 8) {
    std::uint64_t m = 0;
    // Each 8-byte block is read little-endian.
    for (std::size_t b = 0; b < 8; ++b) m |= std::uint64_t{padded[i + b]} << (8 * b);
    // One compression round per block: the "1" of SipHash-1-3.
    v3 ^= m;
    round();
    v0 ^= m;
  }
  // Finalization marks v2 and runs three rounds: the "3".
  v2 ^= 0xFF;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
}

TEST(FastPaths, KeyedHashIsSipHashForEveryLength) {
  std::mt19937 random(21);
  for (int i = 0; i < 20'000; ++i) {
    // random() gives 32 bits, and multiplying by 2^32 + 1 copies them into both halves of each
    // 64-bit key word.
    const HashKey key{random() * 0x100000001ull, random() * 0x100000001ull};
    // Digits, and bytes whose sign or zero a word load could get wrong.
    constexpr char kBytes[] = "0123456789\x00\xFF\x80";
    // The length is given explicitly, so the embedded NUL stays in the alphabet and only the
    // terminator is dropped.
    const std::string text = RandomText(random, std::string_view(kBytes, sizeof kBytes - 1), 40);
    ASSERT_EQ(SipHash13(key, text), SipHash13ByBytes(key, text)) << "[" << text << "]";
  }
}

// Random location numbers, some alike but for a blank or a leading zero.
constexpr std::string_view kNumbers[] = {"1", "2", "3", "01", "", " 1", "10"};

TEST(FastPaths, ExitLinksAreTheTablesLookups) {
  std::mt19937 random(16);
  const HashKey key = RandomHashKey();
  // One index for all, cleared between tables as the checker clears its own.
  ExitIndex index;
  for (int i = 0; i < 6'000; ++i) {
    // Tables sharing one set of numbers (as the checker's do), tables
    // sharing one key, and tables with keys of their own.
    LocationNumbers numbers(key);
    // Every third table shares the LocationNumbers, the next shares only the key, and the last has
    // keys of its own. The names table and the exits table always take the same kind.
    RoomTable names = i % 3 == 0 ? RoomTable(numbers) : i % 3 == 1 ? RoomTable(key) : RoomTable();
    RoomTable exits = i % 3 == 0 ? RoomTable(numbers) : i % 3 == 1 ? RoomTable(key) : RoomTable();
    for (const std::string_view number : kNumbers) {
      if (random() % 2 == 0) names.Store(number, "name");
      // Each number is stored in each table with probability one half, so either table may lack
      // it.
      if (random() % 2 == 0) exits.Store(number, RandomText(random, " 'nsewupdoi=120", 30));
    }
    index.Clear();
    for (std::size_t entry = 0; entry < exits.Count(); ++entry) {
      // The targets of one exits entry, as the index parses them.
      const ExitTargets& targets = index.At(exits, entry);
      // For each direction, links gives the entry of the target in the names and in the exits
      // table. For an empty target it gives kNone.
      const ExitLinks& links = index.Links(names, exits, entry);
      for (std::size_t d = 0; d < kDirectionCount; ++d) {
        const bool empty = targets[d].empty();
        ASSERT_EQ(links.named[d], empty ? RoomTable::kNone : names.Lookup(targets[d]))
            << "[" << exits.ValueAt(entry) << "] " << kExitKeys[d];
        ASSERT_EQ(links.exits[d], empty ? RoomTable::kNone : exits.Lookup(targets[d]))
            << "[" << exits.ValueAt(entry) << "] " << kExitKeys[d];
      }
    }
  }
}

// The link and one-way findings of each file, and the ones the plain
// judgements (LocationExists, IsOneWayExit, each target looked up by its
// text) give on the same tables, as (rule, location, direction) in order.
class ExitFindingsView final : public NullView {
 public:
  using Row = std::tuple<RuleId, std::string, std::string>;

  void Finding(const FindingRecord& f) override {
    // Findings under every other rule are ignored.
    if (f.rule != RuleId::kDanglingExit && f.rule != RuleId::kOneWayExit) return;
    // "Location N has a 'north' link ..." or "Location N 'north' link ...":
    // a number holds no apostrophe.
    found.emplace_back(f.rule, std::string(f.location.value_or("?")),
                       std::string(NthField(f.message, '\'', 2)));
  }

  // Builds the expected rows from the same tables the checker filled, one room at a time, in
  // RoomName's key order.
  void FileTested(const Checker& checker) override {
    // Indexed by the direction number d.
    constexpr std::string_view kNames[] = {"north", "northeast", "east", "southeast",
                                           "south", "southwest", "west", "northwest",
                                           "up",    "down",      "in",   "out"};
    const RoomTable& names = checker.RoomName;
    const RoomTable& exits = checker.RoomExits;
    ExitIndex index;
    for (std::size_t k = 0; k < names.Count(); ++k) {
      const std::string room = names.Key(k);
      // A named room without an exits entry has no links to judge.
      const std::size_t entry = exits.Lookup(room);
      if (entry == RoomTable::kNone) continue;
      const ExitTargets& targets = index.At(exits, entry);
      // An empty exits value is not judged for dangling links, though its entry exists.
      for (std::size_t d = 0; d < kDirectionCount && !exits.ValueAt(entry).empty(); ++d) {
        if (!checker.LocationExists(targets[d])) {
          expected.emplace_back(RuleId::kDanglingExit, room, kNames[d]);
        }
      }
      // One-way judgement covers only the directions before kIn and only those whose target is not
      // empty.
      for (std::size_t d = 0; d < kIn; ++d) {
        if (targets[d].empty()) continue;
        if (IsOneWayExit(names, exits, index, room, static_cast<Direction>(d), targets[d])) {
          expected.emplace_back(RuleId::kOneWayExit, room, kNames[d]);
        }
      }
    }
  }

  // Rows from the findings the checker reported.
  std::vector<Row> found;
  // Rows from the plain judgements, in the order the checker is expected to report them.
  std::vector<Row> expected;
};

TEST(FastPaths, LinkAndOneWayFindingsAreThePlainJudgements) {
  std::mt19937 random(17);
  // Only some of the exit keys, so that the same keys meet often.
  const std::string_view keys[] = {"n=", "s=", "e=", "w=", "up=", "down=", "in=", "ne=", "sw="};
  for (int i = 0; i < 3'000; ++i) {
    std::string map = "<?xml ?>\r<kestrane-map title='T'>\r";
    // Up to 7 rooms, with numbers drawn from kNumbers, so numbers repeat and some rooms share a
    // key.
    for (int room = static_cast<int>(random() % 8); room > 0; --room) {
      map.append("<location num='").append(kNumbers[random() % std::size(kNumbers)]);
      map.append("'>\r");
      // One room in four has no name, and one in five has no exits line.
      if (random() % 4 != 0) map.append("<name>Room</name>\r");
      if (random() % 5 != 0) {
        map.append("<exits");
        for (int exit = static_cast<int>(random() % 5); exit > 0; --exit) {
          // Each exit is written as key'number', with numbers from the same list.
          map.append(" ").append(keys[random() % std::size(keys)]).append("'");
          map.append(kNumbers[random() % std::size(kNumbers)]).append("'");
        }
        map.append("/>\r");
      }
      map.append("</location>\r");
    }
    map.append("</kestrane-map>\r");
    ExitFindingsView view;
    Checker checker(view, CheckerEnvironment{});
    // The map is loaded as the single file a.loc under the folder "/w/".
    checker.LoadTexts("/w/", {{"a.loc", map}});
    // The checker's findings and its FileTested call fill both lists.
    checker.TestCommand();
    ASSERT_EQ(view.found, view.expected) << map;

    // The rules called with copies of the numbers as well as with the keys
    // themselves, some twice.
    view.found.clear();
    view.expected.clear();
    // Parsed again, so the tables are filled before the rules are called one room at a time.
    checker.filenum = 0;
    checker.ParseLocationFile();
    const RoomTable& names = checker.RoomName;
    for (std::size_t k = 0; k < names.Count(); ++k) {
      const std::string copy = names.Key(k);
      // Half the time the rules get a view of a copy, half the time the table's own key, so
      // neither way of passing the number may change the findings.
      const std::string_view room = random() % 2 == 0 ? std::string_view(copy) : names.Key(k);
      checker.TestLinks(room);
      checker.TestMovements(room);
    }
    // Called directly here, since no full test run is made in this half.
    view.FileTested(checker);
    ASSERT_EQ(view.found, view.expected) << map;
    // Cleared, so that the next map starts from empty tables.
    checker.ResetVars();
  }
}

TEST(FastPaths, AngleBracketSearchMatchesTheByteWalk) {
  std::mt19937 random(19);
  // Bytes one bit away from a bracket, and bytes past 0x7F.
  for (int i = 0; i < 200'000; ++i) {
    std::string text = RandomText(random, "=?:;|~ a\x1C\x1E\x7C\x7E\xBC\xBE\xFF\x01", 40);
    // Mostly texts without a bracket, else one or two anywhere.
    for (int n = static_cast<int>(random() % 6); n > 3 && !text.empty(); --n) {
      text[random() % text.size()] = random() % 2 == 0 ? '<' : '>';
    }
    // The plain answer, found by a byte search.
    const bool plain = text.find_first_of("<>") != std::string::npos;
    ASSERT_EQ(HasAngleBracket(text), plain) << "[" << text << "]";
    std::string buffer;
    // Unbracketed, which may use the buffer, must equal StripAngleBrackets.
    ASSERT_EQ(Unbracketed(text, buffer), Checker::StripAngleBrackets(text)) << "[" << text << "]";
    // Slashes too, searched for from any start.
    if (random() % 2 == 0 && !text.empty()) text[random() % text.size()] = '/';
    // from may equal the size, which leaves nothing to search.
    const std::size_t from = random() % (text.size() + 1);
    const std::size_t first = text.find_first_of("<>/", from);
    // No match is reported as the text's size, not as npos.
    ASSERT_EQ(FindBracketOrSlash(text, from), first == std::string::npos ? text.size() : first)
        << "[" << text << "] from " << from;
  }
}

// The words of a name or description line from word 2 up to the first
// closing word met from word 3 on (or to the last word), each followed by a
// blank: word by word.
std::string WordsByWords(std::string_view stripped, std::string_view closingWord) {
  const std::vector<std::string_view> words = Split(stripped, ' ');
  std::string collected;
  // The bound is at least 2, so a line with one word still takes an empty word 2. "name" alone
  // gives " ".
  for (std::size_t i = 1; i < std::max<std::size_t>(words.size(), 2); ++i) {
    const std::string_view word = i < words.size() ? words[i] : std::string_view();
    // The closing word is checked only from word 3 (index 2) on, so word 2 is always taken.
    if (i >= 2 && word == closingWord) break;
    collected.append(word).push_back(' ');
  }
  return collected;
}

TEST(FastPaths, NamesAndDescriptionsAreTheWordsUpToTheClosingWord) {
  std::mt19937 random(14);
  NullView view;
  Checker checker(view, CheckerEnvironment{});
  checker.LocationFileName = {"a.loc"};
  const std::string_view words[] = {" ",       " ", "a",    "bc",   "/name", "/desc", "</name>",
                                    "</desc>", "/", "name", "desc", "<",     ">",     "\t"};
  const auto rest = [&] {
    std::string text;
    for (int n = static_cast<int>(random() % 10); n > 0; --n)
      text += words[random() % std::size(words)];
    return text;
  };
  for (int i = 0; i < 50'000; ++i) {
    // Lines begin with "<name" and then random pieces, so the first word may be "name", "namea",
    // "name/name" and the like.
    const std::string nameLine = "<name" + rest();
    // None to three description lines, joined at carriage returns.
    std::vector<std::string> descLines(random() % 4);
    // One line in eight begins "<dess" and must not count as a description.
    for (std::string& line : descLines) line = (random() % 8 == 0 ? "<dess" : "<desc") + rest();
    std::string file = "<?xml ?>\r<kestrane-map title='T'>\r<location num='1'>\r" + nameLine + "\r";
    for (const std::string& line : descLines) file += line + "\r";
    checker.LocationFile = {file + "</location>\r"};
    checker.filenum = 0;
    checker.ParseLocationFile();

    const StrippedLine name(nameLine);
    if (name.Word() == "name") {
      // A name line must end with "/name", or it gives "xxx". Names are trimmed.
      const std::string expected = name.text.ends_with("/name")
                                       ? std::string(Trim(WordsByWords(name.text, "/name")))
                                       : "xxx";
      ASSERT_EQ(checker.RoomName.Value("1"), expected) << "[" << nameLine << "]";
    } else {
      // A line whose first word is not exactly "name" files no name for the room.
      ASSERT_FALSE(checker.RoomName.HasKey("1")) << "[" << nameLine << "]";
    }
    std::string expectedDesc;
    bool firstDesc = true;
    for (const std::string& line : descLines) {
      const StrippedLine desc(line);
      if (desc.Word() != "desc") continue;
      // Only lines whose first word is "desc" count, and carriage returns join them.
      if (!firstDesc) expectedDesc.push_back('\r');
      firstDesc = false;
      if (desc.text.ends_with("/desc")) {
        std::string taken = WordsByWords(desc.text, "/desc");
        // Drops the blank that follows the last word taken. Descriptions are not trimmed
        // otherwise.
        taken.pop_back();
        expectedDesc += taken;
      } else {
        expectedDesc += "xxx";
      }
    }
    ASSERT_EQ(checker.RoomDesc.Value("1"), expectedDesc) << "[" << file << "]";
    // Cleared, so each file starts from empty tables.
    checker.ResetVars();
  }
}

// The parser reads start, exits and events lines off the line itself; the
// plain definitions read the line's stripped copy.
TEST(FastPaths, FiledNumbersAndAttributesAreTheStrippedLinesFields) {
  std::mt19937 random(18);
  NullView view;
  Checker checker(view, CheckerEnvironment{});
  checker.LocationFileName = {"a.loc"};
  // The pieces include a two-byte UTF-8 character among the brackets, blanks and apostrophes.
  const std::string_view pieces[] = {" ", "<", ">", "'", "\t", "1", "n=", "num=", "/", "\xC3\xA9"};
  const auto rest = [&] {
    std::string text;
    for (int n = static_cast<int>(random() % 12); n > 0; --n) {
      text += pieces[random() % std::size(pieces)];
    }
    return text;
  };
  for (int i = 0; i < 50'000; ++i) {
    const std::string startLine = "<location" + rest();
    const std::string exitsLine = "<exits" + rest();
    const std::string eventsLine = "<events" + rest();
    checker.LocationFile = {"<?xml ?>\r<kestrane-map title='T'>\r" + startLine + "\r" + exitsLine +
                            "\r" + eventsLine + "\r</location>\r"};
    checker.filenum = 0;
    checker.ParseLocationFile();

    const StrippedLine start(startLine);
    const StrippedLine exits(exitsLine);
    const StrippedLine events(eventsLine);
    const bool started = start.Word() == "location";
    // The number is field 2 at apostrophes of the stripped start line. Without a start line, items
    // are filed under the empty key.
    const std::string number(started ? NthField(start.text, '\'', 2) : "");
    if (started) {
      // The flags are field 4, which is empty when the start line has fewer fields.
      ASSERT_EQ(checker.RoomFlags.Value(number), NthField(start.text, '\'', 4))
          << "[" << startLine << "]";
    } else {
      // Without a start line, no flags entry is filed at all.
      ASSERT_EQ(checker.RoomFlags.Count(), 0u) << "[" << startLine << "]";
    }
    if (exits.Word() == "exits") {
      // The exits value is AttributesOf the stripped exits line, with kExitsHead as its head.
      ASSERT_EQ(checker.RoomExits.Value(number), AttributesOf(exits.text, kExitsHead))
          << "[" << startLine << "] [" << exitsLine << "]";
    } else {
      ASSERT_EQ(checker.RoomExits.Count(), 0u) << "[" << exitsLine << "]";
    }
    if (events.Word() == "events") {
      // Events are read the same way, with kEventsHead.
      ASSERT_EQ(checker.RoomEvents.Value(number), AttributesOf(events.text, kEventsHead))
          << "[" << startLine << "] [" << eventsLine << "]";
    } else {
      ASSERT_EQ(checker.RoomEvents.Count(), 0u) << "[" << eventsLine << "]";
    }
    checker.ResetVars();
  }
}

// UTF-8 checked one code point at a time.
bool ValidUtf8ByCodePoints(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The length comes from the lead byte's high bits. A continuation byte or a byte from 0xF8 up
    // gives 0 and fails.
    const std::size_t length = c < 0x80           ? 1
                               : (c >> 5) == 0x6  ? 2
                               : (c >> 4) == 0xE  ? 3
                               : (c >> 3) == 0x1E ? 4
                                                  : 0;
    // A sequence cut short by the end of the text fails.
    if (length == 0 || i + length > bytes.size()) return false;
    // 0x7F >> length keeps the lead byte's payload bits: 5 bits for length 2, 4 for length 3, 3
    // for length 4.
    char32_t code = length == 1 ? c : static_cast<char32_t>(c & (0x7F >> length));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      // Each continuation byte must have the form 10xxxxxx.
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | static_cast<char32_t>(next & 0x3F);
    }
    // Smallest code point for each length. A longer form of a smaller code point, such as two
    // bytes for a value under 0x80, fails.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Surrogate values and values above 0x10FFFF fail too.
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

TEST(FastPaths, Utf8CheckMatchesTheCodePointWalk) {
  std::mt19937 random(13);
  // The pieces mix multi-byte sequences, stray and cut-short bytes, and plain ASCII runs of
  // several lengths. Joined at random, they cross each other's boundaries.
  const std::string pieces[] = {"plain ascii text",
                                "a",
                                "\xC3\xA9",
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x99\x82",
                                "\xC0\xAF",
                                "\xED\xA0\x80",
                                "\xF4\x90\x80\x80",
                                "\xE2\x82",
                                "\x80",
                                "\xFF",
                                "\xEF\xBB\xBF",
                                std::string(9, 'x'),
                                std::string(33, 'y')};
  for (int i = 0; i < 100'000; ++i) {
    std::string text;
    for (int n = static_cast<int>(random() % 6); n > 0; --n) {
      text += pieces[random() % std::size(pieces)];
    }
    // IsValidUtf8 must agree with the code point walk on every joined text.
    ASSERT_EQ(IsValidUtf8(text), ValidUtf8ByCodePoints(text)) << "[" << text << "]";
  }
}

}  // namespace
}  // namespace zelvor::test_support
