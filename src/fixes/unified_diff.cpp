#include "fixes/unified_diff.h"

#include <algorithm>

#include "fixes/edited_text.h"

namespace zelvor {
namespace {

constexpr std::size_t kContext = 3;

// Line starts of text, lines cut after each line feed; a text that ends
// with a line feed has no line after it.
std::vector<std::size_t> LineStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  if (text.empty()) return starts;
  starts.push_back(0);
  for (std::size_t at = text.find('\n'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  return starts;
}

// A run of whole old lines [first, last) and the new text that replaces it.
struct Block {
  std::size_t first = 0;
  std::size_t last = 0;
  std::string replacement;
};

// Appends each line of text with prefix; "\ No newline..." after a last line
// without its line feed.
void AppendLines(std::string& out, char prefix, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(prefix);
    if (end == std::string_view::npos) {
      out.append(text).append("\n\\ No newline at end of file\n");
      return;
    }
    out.append(text.substr(0, end + 1));
    text.remove_prefix(end + 1);
  }
}

std::size_t CountLines(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
         (text.empty() || text.back() == '\n' ? 0 : 1);
}

std::string Range(std::size_t start, std::size_t count) {
  // A range of no lines is named by the line before it.
  std::string range = std::to_string(count == 0 ? start - 1 : start);
  if (count != 1) range.append(",").append(std::to_string(count));
  return range;
}

}  // namespace

std::string UnifiedDiff(std::string_view before, const std::vector<TextEdit>& changes,
                        std::string_view oldLabel, std::string_view newLabel) {
  if (changes.empty()) return {};
  const std::vector<std::size_t> starts = LineStarts(before);
  const std::size_t lines = starts.size();
  const auto lineOf = [&](std::size_t offset) {
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                    starts.begin()) -
           (starts.empty() ? 0 : 1);
  };
  const auto startOf = [&](std::size_t line) {
    return line < lines ? starts[line] : before.size();
  };

  // The changes grouped by the old lines they touch.
  std::vector<Block> blocks;
  std::vector<TextEdit> group;
  std::size_t groupFirst = 0;
  std::size_t groupLast = 0;
  const auto flush = [&] {
    if (group.empty()) return;
    const std::size_t begin = startOf(groupFirst);
    const std::size_t end = startOf(groupLast);
    std::vector<TextEdit> shifted = group;
    for (TextEdit& e : shifted) {
      e.begin -= begin;
      e.end -= begin;
    }
    blocks.push_back(
        {groupFirst, groupLast, ApplyEdits(before.substr(begin, end - begin), shifted)});
    group.clear();
  };
  for (const TextEdit& change : changes) {
    // At a line's start, new whole lines touch no old line.
    const bool lineInsert = change.begin == change.end &&
                            change.begin == startOf(lineOf(change.begin)) && !change.text.empty() &&
                            change.text.back() == '\n';
    const std::size_t first = before.empty() ? 0 : std::min(lineOf(change.begin), lines);
    std::size_t last = first;
    if (change.end > change.begin) {
      last = lineOf(change.end - 1) + 1;
    } else if (!lineInsert) {
      last = std::min(first + 1, std::max<std::size_t>(lines, 1));
      if (lines == 0) last = 0;
    }
    if (!group.empty() && first < groupLast) {
      groupLast = std::max(groupLast, last);
    } else {
      flush();
      groupFirst = first;
      groupLast = last;
    }
    group.push_back(change);
  }
  flush();

  std::string out;
  out.append("--- ").append(oldLabel).append("\n+++ ").append(newLabel).append("\n");
  long delta = 0;  // new line numbers less old ones, before the hunk
  for (std::size_t b = 0; b < blocks.size();) {
    // The blocks whose context meets, as one hunk.
    std::size_t e = b + 1;
    while (e < blocks.size() && blocks[e].first <= blocks[e - 1].last + 2 * kContext) ++e;
    const std::size_t from = blocks[b].first >= kContext ? blocks[b].first - kContext : 0;
    const std::size_t to = std::min(lines, blocks[e - 1].last + kContext);
    std::string body;
    std::size_t newCount = 0;
    std::size_t at = from;
    for (std::size_t k = b; k < e; ++k) {
      const std::string_view kept =
          before.substr(startOf(at), startOf(blocks[k].first) - startOf(at));
      AppendLines(body, ' ', kept);
      newCount += CountLines(kept);
      AppendLines(body, '-',
                  before.substr(startOf(blocks[k].first),
                                startOf(blocks[k].last) - startOf(blocks[k].first)));
      AppendLines(body, '+', blocks[k].replacement);
      newCount += CountLines(blocks[k].replacement);
      at = blocks[k].last;
    }
    const std::string_view trailing = before.substr(startOf(at), startOf(to) - startOf(at));
    AppendLines(body, ' ', trailing);
    newCount += CountLines(trailing);
    const std::size_t oldCount = to - from;
    const auto newStart = static_cast<std::size_t>(static_cast<long>(from + 1) + delta);
    out.append("@@ -")
        .append(Range(from + 1, oldCount))
        .append(" +")
        .append(Range(newStart, newCount));
    out.append(" @@\n").append(body);
    delta += static_cast<long>(newCount) - static_cast<long>(oldCount);
    b = e;
  }
  return out;
}

}  // namespace zelvor
