/*
 * Measures and wraps room text in the box font by splitting UTF-8 into grapheme clusters, each
 * with a width in thousandths of an em, a break flag and a blank flag. DecodeAt reads one code
 * point, the classifiers decide whether it joins the cluster before it and how wide it is, and
 * ClustersOf builds the list that TextWidth, Clusters and FitText all start from. Widths are
 * summed in thousandths and turned into pixels once, rounding up.
 */
#include "drawing/text_fit.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text_decode.h"

namespace zelvor::drawing {
namespace {

// DejaVu Sans advance widths of U+0020 to U+007E, in thousandths of an em.
constexpr std::array<std::uint16_t, 95> kAsciiWidths = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};

constexpr char32_t kEllipsis = 0x2026;
constexpr int kEllipsisWidth = 1000;
constexpr char32_t kInvalid = 0xFFFD;
constexpr char32_t kZeroWidthJoiner = 0x200D;

struct CodePoint {
  char32_t value = kInvalid;
  std::size_t length = 1;
};

// Builds the value from the payload bits of each byte once Utf8SequenceLength has accepted the
// sequence; for example the bytes C3 A9 give ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 192 | 41 =
// 233. An invalid sequence yields the replacement value with length 1, so a scan always advances
// by at least one byte.
CodePoint DecodeAt(std::string_view text, std::size_t i) {
  const std::size_t length = Utf8SequenceLength(text, i);
  if (length == 0) return {kInvalid, 1};
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  char32_t value = 0;
  switch (length) {
    case 1:
      value = byte(0);
      break;
    case 2:
      value = ((byte(0) & 0x1FU) << 6U) | (byte(1) & 0x3FU);
      break;
    case 3:
      value = ((byte(0) & 0x0FU) << 12U) | ((byte(1) & 0x3FU) << 6U) | (byte(2) & 0x3FU);
      break;
    default:
      value = ((byte(0) & 0x07U) << 18U) | ((byte(1) & 0x3FU) << 12U) | ((byte(2) & 0x3FU) << 6U) |
              (byte(3) & 0x3FU);
      break;
  }
  return {value, length};
}

bool In(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

// Indic scripts place their vowel signs and viramas at the same offsets of
// each block of 128.
bool IsIndicSign(char32_t c) {
  if (!In(c, 0x0900, 0x0DFF)) return false;
  const char32_t offset = c & 0x7FU;
  return offset <= 0x03 || In(offset, 0x3A, 0x4F) || In(offset, 0x51, 0x57) ||
         In(offset, 0x62, 0x63);
}

// Characters that belong to the one before them: combining marks, signs,
// variation selectors, emoji modifiers and tags.
bool Extends(char32_t c) {
  return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x0591, 0x05BD) ||
         In(c, 0x05BF, 0x05C7) || In(c, 0x0610, 0x061A) || In(c, 0x064B, 0x065F) || c == 0x0670 ||
         In(c, 0x06D6, 0x06ED) || IsIndicSign(c) || c == 0x0E31 || In(c, 0x0E34, 0x0E3A) ||
         In(c, 0x0E47, 0x0E4E) || In(c, 0x1160, 0x11FF) || In(c, 0x1AB0, 0x1AFF) ||
         In(c, 0x1DC0, 0x1DFF) || In(c, 0x200C, 0x200D) || In(c, 0x20D0, 0x20FF) ||
         In(c, 0x3099, 0x309A) || In(c, 0xFE00, 0xFE0F) || In(c, 0xFE20, 0xFE2F) ||
         In(c, 0x1F3FB, 0x1F3FF) || In(c, 0xE0020, 0xE007F) || In(c, 0xE0100, 0xE01EF);
}

bool IsRegionalIndicator(char32_t c) { return In(c, 0x1F1E6, 0x1F1FF); }

bool IsWide(char32_t c) {
  return In(c, 0x1100, 0x115F) || In(c, 0x2E80, 0x303E) || In(c, 0x3041, 0x33FF) ||
         In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xA000, 0xA4CF) ||
         In(c, 0xAC00, 0xD7A3) || In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) ||
         In(c, 0xFF00, 0xFF60) || In(c, 0xFFE0, 0xFFE6) || In(c, 0x1F000, 0x1FAFF) ||
         In(c, 0x20000, 0x3FFFD);
}

// In thousandths of an em.
int CharacterWidth(char32_t c) {
  // ASCII is looked up at index c - 0x20; controls and characters that join the previous one take
  // no width, and characters in none of the ranges fall through to the final default.
  if (In(c, 0x20, 0x7E)) return kAsciiWidths[c - 0x20];
  if (c < 0x20 || Extends(c)) return 0;
  if (IsWide(c) || c == kInvalid || c == kEllipsis || c == 0xC6 || c == 0xE6) return 1000;
  if (In(c, 0xDF, 0xFF)) return 640;  // Latin-1 small letters
  if (In(c, 0xA0, 0x17F)) return 800;
  return 900;
}

struct Cluster {
  std::size_t begin = 0;
  std::size_t end = 0;
  int width = 0;  // thousandths of an em
  bool wide = false;
  bool breakAfter = false;  // a line may end after it
  bool blank = false;
};

// Walks the text one code point at a time, either extending the last cluster or opening a new one.
// A character after a zero-width joiner, or the second of a regional-indicator pair, is merged and
// the cluster keeps the larger of the two widths. Pairing clears openFlag, so four regional
// indicators in a row give two clusters.
std::vector<Cluster> ClustersOf(std::string_view text) {
  std::vector<Cluster> clusters;
  bool joinNext = false;
  bool openFlag = false;  // a regional indicator waiting for its pair
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint cp = DecodeAt(text, i);
    const bool pairsFlag = openFlag && IsRegionalIndicator(cp.value);
    if (!clusters.empty() && (joinNext || Extends(cp.value) || pairsFlag)) {
      Cluster& last = clusters.back();
      last.end = i + cp.length;
      if (joinNext || pairsFlag) last.width = std::max(last.width, CharacterWidth(cp.value));
      joinNext = cp.value == kZeroWidthJoiner;
      openFlag = false;
    } else {
      Cluster cluster{i, i + cp.length, CharacterWidth(cp.value), IsWide(cp.value)};
      cluster.blank = cp.value == ' ' || cp.value == '\t';
      cluster.breakAfter = cluster.blank || cp.value == '-' || cp.value == '/';
      clusters.push_back(cluster);
      joinNext = false;
      openFlag = IsRegionalIndicator(cp.value);
    }
    i += cp.length;
  }
  // Wide characters may be parted from their neighbours.
  for (std::size_t k = 0; k + 1 < clusters.size(); ++k) {
    if (clusters[k].wide || clusters[k + 1].wide) clusters[k].breakAfter = true;
  }
  return clusters;
}

// Rounds up: 1500 thousandths at 12 pixels is 18000, giving 18; 1501 gives 18012 and so 19.
int Pixels(long long thousandths, int fontPixels) {
  return static_cast<int>((thousandths * fontPixels + 999) / 1000);
}

}  // namespace

int TextWidth(std::string_view text, int fontPixels) {
  long long total = 0;
  for (const Cluster& c : ClustersOf(text)) total += c.width;
  return Pixels(total, fontPixels);
}

std::vector<std::size_t> Clusters(std::string_view text) {
  std::vector<std::size_t> lengths;
  for (const Cluster& c : ClustersOf(text)) lengths.push_back(c.end - c.begin);
  return lengths;
}

// Fills each line greedily cluster by cluster within limit, then moves its end back to the last
// break opportunity. Leading blanks of a line are skipped here and trailing ones trimmed in
// addLine. With maxLines 0 the result has no lines.
FittedText FitText(std::string_view text, int fontPixels, int maxWidth, std::size_t maxLines) {
  const std::vector<Cluster> clusters = ClustersOf(text);
  // The line width in thousandths, truncated: 100 pixels at a 12-pixel font give 100000 / 12 =
  // 8333.
  const long long limit = static_cast<long long>(maxWidth) * 1000 / fontPixels;
  FittedText fitted;
  std::size_t at = 0;
  const auto addLine = [&](std::size_t from, std::size_t to, bool ellipsis) {
    while (to > from && clusters[to - 1].blank) --to;
    long long width = ellipsis ? kEllipsisWidth : 0;
    for (std::size_t k = from; k < to; ++k) width += clusters[k].width;
    FittedLine line;
    if (to > from)
      line.text = std::string(
          text.substr(clusters[from].begin, clusters[to - 1].end - clusters[from].begin));
    if (ellipsis) line.text.append("\xE2\x80\xA6");
    line.width = Pixels(width, fontPixels);
    fitted.lines.push_back(std::move(line));
  };
  while (at < clusters.size() && fitted.lines.size() < maxLines) {
    while (at < clusters.size() && clusters[at].blank) ++at;
    if (at == clusters.size()) break;
    // On the last permitted line, overflowing text is not wrapped but cut with an ellipsis.
    const bool lastLine = fitted.lines.size() + 1 == maxLines;
    long long width = 0;
    std::size_t end = at;
    std::size_t lastBreak = at;  // a line may end before this cluster
    while (end < clusters.size() && width + clusters[end].width <= limit) {
      width += clusters[end].width;
      if (clusters[end].breakAfter) lastBreak = end + 1;
      ++end;
    }
    if (end == clusters.size()) {
      addLine(at, end, false);
      at = end;
      break;
    }
    if (lastLine) {
      // The rest does not fit: as much as leaves room for the ellipsis.
      long long kept = 0;
      std::size_t stop = at;
      // The ellipsis width is reserved in every test, so the kept part plus the ellipsis stays
      // within limit; if not even one cluster fits beside it, the line is the ellipsis alone.
      while (stop < end && kept + clusters[stop].width + kEllipsisWidth <= limit) {
        kept += clusters[stop].width;
        ++stop;
      }
      addLine(at, stop, true);
      fitted.cut = true;
      at = clusters.size();
      break;
    }
    // No cluster fits, so one is taken anyway and the loop always advances.
    if (end == at) {
      end = at + 1;  // one cluster wider than a line: alone
    } else if (!clusters[end].blank && lastBreak > at) {
      end = lastBreak;
    }
    addLine(at, end, false);
    at = end;
  }
  return fitted;
}

}  // namespace zelvor::drawing
