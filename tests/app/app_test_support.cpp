/*
 * Builds the fixtures and comparers the window tests share: MapFolder writes map files into a
 * temporary folder, ReadReport and SplitRecorded reduce a report to one ReportLine per line, and
 * Describe prints such lists for failure messages. ReferenceReport runs a checker with a recording
 * ReferenceView and no window, so SplitRecorded of its parts can be compared with ReadReport of
 * the window's field. Both readers follow one rule: a line's first coloured character sets its
 * colour, and any later character in another colour makes it kMixedColours.
 */
#include "app_test_support.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "core/text.h"

namespace zelvor::test_support {

MapFolder::MapFolder() { dir_.setAutoRemove(true); }

void MapFolder::Write(const QString& name, const QString& lines) const {
  QFile file(dir_.filePath(name));
  // qFatal ends the test run, so no test goes on with a map that was never written.
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(file.fileName()));
  QString text = lines;
  // Each line feed becomes a carriage return before the UTF-8 encoding, so "a\nb" is stored as
  // "a\rb".
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  file.write(text.toUtf8());
}

QList<ReportLine> ReadReport(const QPlainTextEdit& field) {
  QList<ReportLine> lines;
  for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
    // A block with no text has no fragments, so it keeps kNoColour.
    ReportLine line{block.text(), kNoColour};
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || fragment.length() == 0) continue;
      // rgb() carries an alpha byte; the mask keeps only the 24 colour bits, so opaque red
      // 0xFFFF0000 compares as 0xFF0000, the form of the tests' colour constants.
      const long colour =
          static_cast<long>(fragment.charFormat().foreground().color().rgb() & 0xFFFFFFu);
      if (line.colour == kNoColour) {
        line.colour = colour;
      } else if (line.colour != colour) {
        line.colour = kMixedColours;
      }
    }
    lines.append(line);
  }
  return lines;
}

QList<ReportLine> SplitRecorded(const std::vector<std::pair<std::string, Rgb>>& appended) {
  // Starts with one empty line so text before the first "\n" has a line to join; "ab\n" in red
  // gives {"ab", red} then {"", kNoColour}, matching the empty last block a document has after a
  // final line feed.
  QList<ReportLine> lines{{QString(), kNoColour}};
  for (const auto& [text, colour] : appended) {
    const QString part = QString::fromStdString(text);
    // Works character by character, so a part that spans a line feed colours both lines, and two
    // parts in different colours on one line make it mixed.
    for (const QChar c : part) {
      if (c == QLatin1Char('\n')) {
        lines.append({QString(), kNoColour});
        continue;
      }
      ReportLine& line = lines.back();
      line.text.append(c);
      const long value = static_cast<long>(colour);
      if (line.colour == kNoColour) {
        line.colour = value;
      } else if (line.colour != value) {
        line.colour = kMixedColours;
      }
    }
  }
  return lines;
}

QString Describe(const QList<ReportLine>& lines) {
  QString out;
  for (const ReportLine& line : lines) {
    // The colour is printed in base 16: 0xFF0000 appears as "ff0000", kNoColour as "-1".
    out += QStringLiteral("[%1] %2\n").arg(line.colour, 0, 16).arg(line.text);
  }
  return out;
}

void ReferenceView::AppendReport(std::string_view text, Rgb colour) {
  // Parts are kept in the order written, each with its own colour; ClearReport empties the list.
  appended.emplace_back(std::string(text), colour);
}

std::vector<std::pair<std::string, Rgb>> ReferenceReport(const std::string& folder) {
  ReferenceView view(folder);
  Checker checker(view, CheckerEnvironment{});
  // Same order as the window's Load then Test: FolderLoad on the view's folder, then TestCommand.
  checker.FolderLoad(view.folder());
  checker.TestCommand();
  return view.appended;
}

}  // namespace zelvor::test_support
