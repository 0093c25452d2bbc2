/*
 * Writes JUnit XML as the checker reports, one element at a time, with XmlText escaping every
 * piece of map or file text that goes into it. BeginRun and EndRun wrap the whole run in
 * testsuites; each folder becomes a testsuite, each file a testcase, and each reported finding a
 * failure inside the open testcase. caseOpen_ tracks whether a testcase still needs its closing
 * tag, which the next File or the folder's end writes, so the calls must come in run, folder,
 * file, finding order.
 */
#include "findings/junit_writer.h"

#include "core/text_decode.h"
#include "findings/output_text.h"

namespace zelvor {

std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, i);
      // A byte that starts no valid sequence is replaced and only that one byte is skipped, so the
      // scan picks up again at the next byte.
      if (length == 0) {
        out.append("\xEF\xBF\xBD");  // U+FFFD
        ++i;
        continue;
      }
      const std::string_view sequence = text.substr(i, length);
      const auto second = static_cast<unsigned char>(text[i + 1]);
      // C2 80 to C2 9F encode U+0080 to U+009F; U+0085, for instance, comes out as the literal
      // text \xC2\x85.
      if (c == 0xC2 && second <= 0x9F) {
        out.append("\\x").append(Hex2(c)).append("\\x").append(Hex2(second));  // C1 controls
      } else if (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF") {
        out.append("\xEF\xBF\xBD");  // U+FFFE and U+FFFF are no XML characters
      } else {
        out.append(sequence);
      }
      i += length;
      continue;
    }
    switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      case '\'':
        out.append("&apos;");
        break;
      default:
        // C0 controls, tab and line feed included, and DEL come out as text such as \x1B, so no
        // control byte reaches the XML.
        if (c < 0x20 || c == 0x7F) {
          out.append("\\x").append(Hex2(c));
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  return out;
}

void JunitWriter::BeginRun() {
  out_.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"zelvor-check\">\n");
}

void JunitWriter::BeginFolder(const FolderStart& folder) {
  folder_ = folder.folder;
  // An empty folder, the current one, is named ".".
  folderXml_ = XmlText(folder_.empty() ? std::string_view(".") : std::string_view(folder_));
  caseOpen_ = false;
  out_.Write("<testsuite name=\"" + folderXml_ + "\">\n");
}

void JunitWriter::File(const TestedFile& file) {
  path_ = FilePathIn(folder_, file.name);
  // The previous file's testcase is closed only now, since its failures arrive after its File
  // call.
  std::string text = caseOpen_ ? "</testcase>\n" : "";
  caseOpen_ = true;
  text.append("<testcase classname=\"").append(folderXml_).append("\" name=\"");
  text.append(XmlText(path_)).append("\">\n");
  out_.Write(text);
}

void JunitWriter::Finding(const FindingRecord& finding) {
  if (finding.suppressed) return;
  // Warnings become failures only when warningsFail_ is set; errors always do.
  if (finding.severity == Severity::kWarning && !warningsFail_) return;
  const std::string_view id = Rule(finding.rule).id;
  // Escaped once and used both in the message attribute and in the element text.
  const std::string message = XmlText(WithoutLeadingBlanks(finding.message));
  std::string text = "<failure type=\"";
  text.append(id).append("\" message=\"").append(message).append("\">");
  text.append(XmlText(path_)).append(":").append(std::to_string(finding.line));
  text.append(":").append(std::to_string(finding.column)).append(": ");
  text.append(SeverityWord(finding.severity)).append(": ").append(message);
  text.append(" [").append(id).append("]</failure>\n");
  out_.Write(text);
}

void JunitWriter::EndFolder(const FolderTotals&) {
  // A folder without files has no open testcase to close.
  out_.Write(caseOpen_ ? "</testcase>\n</testsuite>\n" : "</testsuite>\n");
  caseOpen_ = false;
}

void JunitWriter::EndRun() { out_.Write("</testsuites>\n"); }

}  // namespace zelvor
