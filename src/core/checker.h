// The checker: all of its state and every operation on it.
//
// One Checker lives as long as the window (or the command-line run) that owns
// it. Its operations are defined by subsystem: the core (state, report
// channel, test run) in src/core, the parser and line helpers in src/mapfile,
// each rule set in src/rules, folder load and preferences in src/workdir.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"
#include "core/checker_view.h"
#include "core/exit_targets.h"
#include "core/room_table.h"
#include "core/suppressions.h"

namespace zelvor {

// Report colours.
inline constexpr Rgb kErrorRed = 0xFF0000;
inline constexpr Rgb kWarningBlue = 0x0000FF;
inline constexpr Rgb kReportPurple = 0x400040;

// Where the checker finds the user's folders; given to it, never looked up.
struct CheckerEnvironment {
  std::string preferencesFolder;  // absolute, ending with "/"
  std::string documentsFolder;    // where the folder chooser opens by default
};

class ExitIndex;
class OrbitIndex;
struct HeldFinding;
struct OptionalCheckRun;

// Where a finding stands and which rule found it: passed with every report
// call. The range is in bytes of one line of the file under test.
struct FindingPlace {
  RuleId rule = RuleId::kTextOutsideLocation;
  std::size_t lineIndex = 0;  // in Locations
  std::size_t begin = 0;      // byte offsets in Locations[lineIndex]
  std::size_t end = 0;
  std::optional<std::string_view> location;  // the location number it is about
};

// A map file given by its name and its bytes, as a folder load reads them.
struct MapFileText {
  std::string name;
  std::string bytes;
};

// The window's folder chooser, opened at a start folder: the chosen folder,
// or nothing when the user cancels.
using FolderChooser = std::function<std::optional<std::string>(const std::string& startFolder)>;

class Checker {
  // The location numbers of the file under test, which the room tables file
  // their keys in; made before them.
  LocationNumbers numbers_;

 public:
  // checks: the optional checks this checker makes besides the standard
  // rules (none by default).
  Checker(CheckerView& view, CheckerEnvironment environment, CheckSelection checks = {});
  ~Checker();
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // --- Commands ------------------------------------------------------------
  // Load: read the saved folder, let the user choose one (chooseFolder opens
  // at the saved folder, or the documents folder) and load it, save it.
  void LoadCommand(const FolderChooser& chooseFolder);
  // Test: parse and check every loaded file, then write the verdict.
  void TestCommand();
  // Clear Display: empty the report field only.
  void ClearDisplay();
  // How many threads the Load command may read files on and the Test
  // command may check them on, each file on one thread (1, the default: all
  // on the calling thread). The view still sees every call on the calling
  // thread and in load order, exactly as one thread gives them; a view that
  // reads the checker when a file is tested (ReadsTestedFile) has every file
  // tested on the calling thread.
  void SetThreads(unsigned threads) { threads_ = threads == 0 ? 1 : threads; }
  // The optional checks the next test runs make (run/world_run.h decides
  // them for every front end).
  void SetChecks(CheckSelection checks) { checks_ = checks; }
  // What the last test run found that counts for the exit status.
  FindingCounts Counted() const { return {countedErrors, countedWarnings}; }

  // --- Checker state (src/core/checker.cpp) ----------------------------------
  void ResetVars();

  // --- Report channel (src/core/report.cpp) --------------------------------
  void UpdateStatusEditField(std::string_view text, Rgb colour);
  void IssueError(std::string_view message, const FindingPlace& place);
  void IssueWarning(std::string_view message, const FindingPlace& place);
  void DisplayResults();

  // --- Test run (src/core/check_run.cpp) -------------------------------------
  void TestFile();
  // One loaded file's test, as the Test command runs it but alone and
  // without the verdict: for an editor whose change to that file's text
  // cannot change the other files' findings.
  void TestLoadedFile(std::size_t index);

  // The name of the file under test, also on a checker that tests files for
  // another on a thread of its own; empty when there is none.
  std::string_view NameOfFileUnderTest() const {
    return FileIndex() < files_->LocationFileName.size() ? FileNameAt(FileIndex())
                                                         : std::string_view();
  }

  // --- Map reading (src/mapfile) ---------------------------------------------
  void ParseLocationFile();
  static std::string StripAngleBrackets(std::string_view text);
  static std::string_view GetTextFromElement(std::string_view text, std::string_view key);

  // --- Rules (src/rules) -------------------------------------------------------
  void TestEndings();
  void TestTitle();
  void TestLaunchOrbit();
  void TestLinks(std::string_view room);
  void TestMovements(std::string_view room);
  bool LocationExists(std::string_view number) const;
  static bool IsUpper(std::string_view text);
  static bool IsAscii(std::string_view text);

  // --- Places of findings (src/mapfile/finding_places.cpp) ---------------------
  // Each takes the rule whose finding stands there.
  // Line i less the blanks at its ends (all of it when that leaves nothing).
  FindingPlace LinePlace(RuleId rule, std::size_t i) const;
  // The header line; line 1 whole for a file without one.
  FindingPlace HeaderPlace(RuleId rule) const;
  // The title's value in the header line; the header line when it is empty.
  FindingPlace TitlePlace(RuleId rule) const;
  // The key='value' attribute that GetTextFromElement reads for key from
  // line i's stripped text (the header line: from the line itself); the
  // line's place when there is none.
  FindingPlace StrayAttributePlace(RuleId rule, std::size_t i, std::string_view key) const;
  FindingPlace HeaderAttributePlace(RuleId rule, std::string_view key) const;
  // The attribute of exit key `key` in the exits line filed for room.
  FindingPlace ExitPlace(RuleId rule, std::string_view room, std::string_view key) const;
  // The number of the location start line i (between its first two
  // apostrophes); the line's place when the number is empty.
  FindingPlace StartLinePlace(RuleId rule, std::size_t i) const;
  // The element word of line i.
  FindingPlace ElementWordPlace(RuleId rule, std::size_t i) const;
  // The last character of line i less its trailing blanks (where an
  // element's "/>" belongs).
  FindingPlace LineEndPlace(RuleId rule, std::size_t i) const;
  // begin..end of line i, as found by a rule that cut the line itself.
  static FindingPlace RangePlace(RuleId rule, std::size_t i, std::size_t begin, std::size_t end);

  // --- For the optional checks (core/file_check.h) --------------------------
  // What they read of the file under test besides the public fields: the
  // targets of RoomExits entry `entry` (read once, then
  // kept), the file's directives, the run's checks.
  const ExitTargets& ExitTargetsOf(std::size_t entry) const;
  const Suppressions& Directives() const { return suppressions_; }
  const CheckSelection& Checks() const { return checks_; }
  // Whether the file under test is the space map by its whole name.
  bool IsSpaceMapFile() const;
  // Cooperative yield: passes to the view only every so many calls, so a
  // yield per line or room costs next to nothing.
  void Yield() const {
    if (++yieldCount_ >= kYieldEvery) {
      yieldCount_ = 0;
      view_.Yield();
    }
  }

  // --- Working folder (src/workdir) ---------------------------------------------
  // The chooser opened at the working folder (the documents folder when
  // there is none), then FolderLoad of the chosen folder; a cancel clears
  // loaded and keeps the rest.
  void ChooseAndLoadFolder(const FolderChooser& chooseFolder);
  // Loads the map files of folder (absolute, or relative to the current
  // folder), the one the user chose.
  void FolderLoad(std::string_view folder);
  // What FolderLoad does once the chosen folder has been read: the folder
  // (absolute) and its map files' names and bytes in load order, as if they
  // were on disk. The seam for texts that are not on disk (tests, fuzzing,
  // an editor's open buffers).
  void LoadTexts(std::string_view folder, std::vector<MapFileText> files);
  void LoadWorkingDir();
  void SaveWorkingDir();
  void DisplayWorkingDir();

  // --- Fields -------------------------------------------------------------------
  // The file under test: header values from the parser.
  std::string MapTitle;
  std::string LandingPad;
  std::string Orbit;
  bool spacemap = false;

  // The room tables share one set of location numbers (numbers_), so that
  // the parser hashes and files a location number once for all of them.
  RoomTable RoomFlags;
  RoomTable RoomName;  // its keys are the locations of the file under test
  RoomTable RoomDesc;
  RoomTable RoomExists;  // nothing stores into it
  RoomTable RoomExits;
  RoomTable RoomEvents;

  // The loaded folder.
  std::string foldername;                     // absolute, normalised, ending with "/"
  std::vector<std::string> LocationFile;      // each loaded file's whole text
  std::vector<std::string> LocationFileName;  // its name, same index
  int filenum = 0;
  // Lines of the file under test: views into LocationFile[filenum].
  std::vector<std::string_view> Locations;

  std::string path;  // the user's preferences folder, ending with "/"
  bool errors = false;
  bool warnings = false;
  bool loaded = false;
  // Findings of the last test run that count for an exit status: those no
  // directive suppressed. errors and warnings (the report's flags) stay set
  // by every standard finding, suppressed or not.
  std::size_t countedErrors = 0;
  std::size_t countedWarnings = 0;

  // Parts of the orbit reference of the last non-space map tested.
  std::string OrbitNum;
  std::string SpaceMapName;
  std::string SystemName;

 private:
  // The public constructor, with the room tables' hash key drawn.
  Checker(CheckerView& view, CheckerEnvironment environment, CheckSelection checks,
          const HashKey& roomKey);

  static constexpr std::uint32_t kYieldEvery = 1024;

  std::size_t FileIndex() const { return static_cast<std::size_t>(filenum); }
  // The loaded file i's text and name: this checker's own, or those of the
  // checker a worker tests files for.
  const std::string& FileText(std::size_t i) const { return files_->LocationFile[i]; }
  const std::string& FileNameAt(std::size_t i) const { return files_->LocationFileName[i]; }
  // Parse and check loaded file i, as the Test command does for each file.
  void TestFileAt(std::size_t index);
  // The Test command's files on `threads` worker checkers, whose view calls
  // are passed on to view_ in load order (src/core/check_run_threads.cpp);
  // readers: one per worker for a view that reads the checker, else none.
  void TestFilesOnThreads(std::size_t threads,
                          std::vector<std::unique_ptr<TestedFileReader>> readers);
  // Lines of the file under test, as the parser and TestEndings cut them,
  // and their element words.
  void SplitLocations();
  // Which file's lines Locations holds (-1: none), so that TestEndings does
  // not cut the file the parser has just cut again.
  int locationsOfFile_ = -1;
  // The stripped range (StrippedRange) and element word (ElementWord) of
  // each line of Locations, read once for the parser and TestEndings.
  std::vector<std::string_view> lineRanges_;
  std::vector<std::string_view> lineWords_;

  // RoomExits.Lookup(room), for the rules the test run calls with each key
  // of RoomName in turn: when room is that very key (its bytes, not a copy),
  // its number's id spares hashing it again.
  std::size_t ExitsEntryOf(std::string_view room);
  std::size_t nameCursor_ = 0;  // the RoomName key last met there

  // The optional checks (core/file_check.h) of the file under test: made
  // before TestEndings when any is enabled, fed each line of its walk, their
  // findings reported after the standard rules (src/rules/block_walk.cpp).
  void BeginOptionalChecks();
  void BlockWalkLine(std::size_t i, std::string_view word);
  void FinishOptionalChecks();
  void ReportHeld(std::vector<HeldFinding>& held);
  // Whether a directive suppresses the finding at place (and marks it used).
  bool Suppressed(const FindingPlace& place);
  void ReportFinding(Severity severity, std::string_view message, const FindingPlace& place,
                     bool suppressed);
  // FolderLoad and LoadTexts: empty everything a load replaces; then add
  // one map file.
  void BeginLoad();
  void AddLoadedFile(std::string name, std::string bytes);
  void AddDecodedFile(std::string name, std::string text);

  CheckerView& view_;
  // Whose loaded files this checker tests: itself, or for a worker checker
  // the checker that runs the Test command.
  const Checker* files_ = this;
  unsigned threads_ = 1;
  std::string documentsFolder_;
  CheckSelection checks_;
  // The zelvor-disable directives of the file under test, read by the parser.
  Suppressions suppressions_;
  // The optional checks of the file under test and their walk, while it is
  // tested with any optional rule enabled.
  std::unique_ptr<OptionalCheckRun> optionalRun_;
  mutable std::uint32_t yieldCount_ = 0;
  // The loaded files' titles and, for orbited titles, location numbers: read
  // at most once per test run for the orbit search (the loaded texts do not
  // change during a run). Worker checkers share their runner's.
  std::shared_ptr<OrbitIndex> orbitIndex_;
  // The exit targets of the file under test, each exits text read once.
  std::unique_ptr<ExitIndex> exitIndex_;
  // For each entry of RoomExits (same index), the index in Locations of the
  // exits line that filed its value; emptied with the room tables.
  std::vector<std::size_t> exitsLineIndex_;
};

}  // namespace zelvor
