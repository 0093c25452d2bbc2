// What the checker needs from whoever shows it: the report field, the tested
// files and their findings, and (for the window) the list of location files.
// The folder chooser is the window's own: it asks it before a folder load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/rule_table.h"

namespace zelvor {

class Checker;

// A 24-bit RGB colour, 0xRRGGBB.
using Rgb = std::uint32_t;

// A file the test run is about to check, in test order.
struct TestedFile {
  std::size_t index = 0;   // its index in the loaded files
  std::string_view name;   // its file name
  std::string_view title;  // the map title as parsed; empty when it has none
};

// One finding, with its rule and the text it is about. Views that show
// places (the machine formats, the editor) read these; the report field gets
// the same finding as a line of words either way.
struct FindingRecord {
  RuleId rule = RuleId::kTextOutsideLocation;
  Severity severity = Severity::kError;
  std::string_view message;  // exactly as the rule passed it, leading blanks included
  std::size_t fileIndex = 0;
  std::string_view fileName;
  // 1-based, counted as the checker splits the file (at carriage returns), so
  // line N is Locations[N - 1]. Every finding has a line.
  std::size_t line = 1;
  // The faulty text: 1-based byte columns in lineText, endColumn just past
  // its last byte (equal to column for an empty range). The line ends where
  // line does (a map line holds no carriage return), so the range ends on it.
  std::size_t column = 1;
  std::size_t endColumn = 1;
  // The line as an editor shows it: Locations[line - 1] less a line feed
  // that begins it (the rest of a CRLF line end).
  std::string_view lineText;
  // The same range as byte offsets in the file's whole text.
  std::size_t begin = 0;
  std::size_t end = 0;
  // The location number the finding is about, exactly as the map writes it.
  std::optional<std::string_view> location;
  // A zelvor-disable directive of its location names its rule: it does not
  // count for the exit status, and views that filter findings leave it out.
  bool suppressed = false;
};

// The findings of a test run that count for the exit status: those no
// directive suppressed.
struct FindingCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  bool operator==(const FindingCounts&) const = default;
};

// What a TestedFileReader made of a tested file, for its view.
class FileReading {
 public:
  virtual ~FileReading() = default;
  // About how many bytes it holds, so that a run can bound what it holds.
  virtual std::size_t Bytes() const = 0;
};

// The part of a view that reads the checker after each file (a drawn map),
// split off so that it can run on the thread that tests the file. It gets
// the same calls as its view for the files of that thread, in their order.
class TestedFileReader {
 public:
  virtual ~TestedFileReader() = default;
  virtual void TestingFile(const TestedFile&) {}
  virtual void Finding(const FindingRecord&) {}
  // After the file's last finding, while checker still holds the file.
  virtual std::unique_ptr<FileReading> FileTested(const Checker& checker) = 0;
};

// What the checker tells whoever shows a run: the report's lines, each tested
// file and finding, and the files the load passed over. Every method does
// nothing by default, so that a view overrides only what it shows.
class CheckerView {
 public:
  virtual ~CheckerView() = default;

  // The report field.
  virtual void AppendReport(std::string_view /*text*/, Rgb /*colour*/) {}
  virtual void ClearReport() {}

  // The location-file list: only the window shows it.
  virtual void ClearFileList() {}
  virtual void AddFileRow(std::string_view /*text*/) {}

  // Called now and then during long loops so that a window can keep
  // painting; a run never depends on what it does.
  virtual void Yield() {}

  // A location file of the folder that is a regular file but could not be
  // read (reason: why, e.g. "Permission denied"); the load passes it over.
  // The window's report stays silent about it; the command line says so.
  virtual void UnreadableFile(std::string_view /*name*/, std::string_view /*reason*/) {}

  // Positions, for views that show them: called before the banner of each
  // file and after each finding's report line. The views are valid during the
  // call only.
  virtual void TestingFile(const TestedFile&) {}
  virtual void Finding(const FindingRecord&) {}
  // After the last finding of a file, while its parsed header values and room
  // tables are still there: for views that show the map itself.
  virtual void FileTested(const Checker&) {}
  // Whether FileTested reads the checker: such a view has every file tested
  // on the thread that runs the Test command, unless it gives readers.
  virtual bool ReadsTestedFile() const { return false; }

  // A reader that does the view's reading of the checker on the thread that
  // tested the file, for one thread's files; nothing when the view has none.
  virtual std::unique_ptr<TestedFileReader> NewTestedFileReader() { return nullptr; }
  // In place of FileTested, on the calling thread and in load order: what a
  // reader made of the file.
  virtual void FileRead(std::unique_ptr<FileReading> /*reading*/) {}
};

}  // namespace zelvor
