/*
 * Tests the checker's line helpers, which strip angle brackets, take an element's first word and
 * read attribute values. StripAngleBrackets turns each '<' and '>' into a blank, so every byte
 * keeps its position. StrippedLine holds that stripped text, and its Word gives the first word.
 * ElementWord is checked against StrippedLine(line).Word() over many inputs. GetTextFromElement
 * returns the value of the first field whose key matches.
 */
#include "mapfile/line_helpers.h"

#include <gtest/gtest.h>

#include "core/checker.h"

namespace zelvor {
namespace {

TEST(LineHelpersTest, StripAngleBracketsKeepsPositions) {
  EXPECT_EQ(Checker::StripAngleBrackets(""), "");
  // The output is always as long as the input: "<name>" (6 bytes) gives " name " (6 bytes).
  EXPECT_EQ(Checker::StripAngleBrackets("<name>"), " name ");
  EXPECT_EQ(Checker::StripAngleBrackets("<<>>"), "    ");
  EXPECT_EQ(Checker::StripAngleBrackets("a<b>c"), "a b c");
}

// Word skips leading blanks and line breaks and stops at a space, but a tab stays inside the word,
// as "exits\tn='1'/" shows. An all-blank line gives an empty word.
TEST(LineHelpersTest, StrippedLineAndElementWord) {
  const StrippedLine name("<name>Deck</name>");
  EXPECT_EQ(name.text, "name Deck /name");
  EXPECT_EQ(name.Word(), "name");
  EXPECT_EQ(StrippedLine("\n</location>\r").Word(), "/location");
  EXPECT_EQ(StrippedLine("   ").Word(), "");
  EXPECT_EQ(StrippedLine("<?xml?>").Word(), "?xml?");
  EXPECT_EQ(StrippedLine("<exits\tn='1'/>").Word(), "exits\tn='1'/");
}

TEST(LineHelpersTest, ElementWordMatchesTheStrippedLinesFirstWord) {
  // These lines include an empty one, bare brackets, nested brackets and a vertical tab, so that
  // the two functions stay in step on odd lines too.
  for (const std::string line :
       {"<name>Deck</name>", "\n</location>\r", "   ", "", "<?xml?>", "<exits\tn='1'/>", "exits\t",
        "< <>>a", "a<b", "\t<desc> x", "plain words", "<<x\t>", ">\v<kestrane-map"}) {
    EXPECT_EQ(ElementWord(line), StrippedLine(line).Word()) << "[" << line << "]";
  }
}

// The key is matched as it stands, "=" included. The value starts after any blanks that follow the
// key and runs to the next apostrophe, or to the end of the text. In "x='n=' n='4'" the first "n="
// lies inside x's value, so what follows it, "' n='4'", gives " n=".
TEST(LineHelpersTest, GetTextFromElementFindsTheFirstMatchingKeyField) {
  struct Case {
    std::string text;
    std::string key;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"n='2' s='7'", "s=", "7"},
      {"n='2' s='7'", "e=", ""},
      {"n='2' n='5'", "n=", "2"},
      {"n='2' e='3'", " e=", ""},     // a key is never trimmed
      {"n=", "n=", ""},               // the key is the last field
      {"x='n=' n='4'", "n=", " n="},  // a value that looks like a key
      {"from = '1'", "from=", ""},    // blank before "="
      {"from= '1'", "from=", "1"},    // blank after "="
      {"n=' 2 '", "n=", " 2 "},       // the value keeps its blanks
      {"n='2", "n=", "2"},            // no closing apostrophe
      {"n=''", "n=", ""},
      {"<kestrane-map title='Pellmoor' from='1' to='Sol.Sol Space.42'>", "from=", "1"},
      {"<kestrane-map title='Pellmoor' from='1' to='Sol.Sol Space.42'>", "to=", "Sol.Sol Space.42"},
      {"<kestrane-map title='Pellmoor' from='1'>", "title=", ""},
      {"", "n=", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Checker::GetTextFromElement(c.text, c.key), c.value)
        << "text [" << c.text << "] key [" << c.key << "]";
  }
}

}  // namespace
}  // namespace zelvor
