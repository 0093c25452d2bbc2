// The commands: Load, Test and Clear Display through the window, the
// preferences file, the folder chooser, and what the window does while a
// command runs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/folder_dialog.h"
#include "app/main_win.h"
#include "app_test_support.h"

using zelvor::CheckerEnvironment;
using zelvor::MainWin;
using zelvor::test_support::MapFolder;
using zelvor::test_support::ReadReport;
using zelvor::test_support::ReportLine;

namespace {

// 24-bit RGB values, the form ReadReport gives for a line's colour.
constexpr long kRed = 0xFF0000;
constexpr long kBlue = 0x0000FF;
constexpr long kPurple = 0x400040;

// Adjacent string literals join, so this is the macro's folder followed by "/examples"; tests use
// its faulty-world and clean-world folders.
const char kExamples[] = ZELVOR_SOURCE_DIR "/examples";

// A chooser that answers from a list and remembers where it was opened.
struct ScriptedChooser {
  // Answers are used front first, one per call; a nullopt answer stands for a cancelled dialog.
  std::vector<std::optional<std::string>> answers;
  // The start folder passed on each call, in order, so tests can check where the chooser opened.
  std::vector<std::string> starts;
  MainWin::FolderChooser Function() {
    // The function captures this, so the ScriptedChooser must still exist whenever the window
    // calls it.
    return [this](const std::string& start) -> std::optional<std::string> {
      starts.push_back(start);
      // With no answers left every later call acts as a cancel.
      if (answers.empty()) return std::nullopt;
      std::optional<std::string> answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    };
  }
};

QStringList Rows(MainWin& win) {
  // Found by object name in the window's content area; Report finds the field the same way.
  auto* list = win.contentArea().findChild<QListWidget*>(QStringLiteral("ListBox2"));
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

QPlainTextEdit& Report(MainWin& win) {
  return *win.contentArea().findChild<QPlainTextEdit*>(QStringLiteral("StatusEditField"));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // Binary mode writes the bytes as they are, including "\r" and raw control bytes; the temporary
  // stream closes at the end of the statement.
  std::ofstream(path, std::ios::binary) << bytes;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // A missing file reads as "<missing>", so a comparison still runs and its failure shows the file
  // was absent.
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT

 private:
  // A fresh preferences folder and documents folder for each test.
  std::unique_ptr<QTemporaryDir> prefs_;
  std::unique_ptr<QTemporaryDir> documents_;
  CheckerEnvironment Environment() const {
    // The preferences folder ends with "/", the documents folder does not; loadListsFilesByTitle
    // expects the chooser's first start to be the latter unchanged.
    return {prefs_->path().toStdString() + "/", documents_->path().toStdString()};
  }
  // The preferences file that a completed Load writes into the fresh preferences folder.
  QString PrefsFile() const { return prefs_->path() + QStringLiteral("/Velmora/zelvorpref"); }

  // Three files: one without apostrophes, one titled, and one not loaded.
  static void FillWorld(const MapFolder& world) {
    world.Write(
        QStringLiteral("Z.LOC"),
        QStringLiteral("<?xml ?>\n<kestrane-map title='Zenith' from='1' to='Tarn.Tarn Space.20'>\n"
                       "<location num='1'>\n<name>Top</name>\n</location>\n</kestrane-map>\n"));
    // No title attribute: loadListsFilesByTitle expects this file listed as "Untitled".
    world.Write(QStringLiteral("a.loc"),
                QStringLiteral("<?xml ?>\n<kestrane-map>\n</kestrane-map>\n"));
    world.Write(
        QStringLiteral("b.loc.old"),
        QStringLiteral("<?xml ?>\n<kestrane-map title='Second' from='' to=''>\n</kestrane-map>\n"));
    // This file and notes.txt are written but expected in neither the rows nor LocationFileName.
    world.Write(QStringLiteral("c.b.loc"), QStringLiteral("<kestrane-map title='Never'>\n"));
    world.Write(QStringLiteral("notes.txt"), QStringLiteral("title='Nope'\n"));
  }

 private slots:
  // Qt Test calls init before each test slot, so every test starts with no preferences file.
  void init() {
    prefs_ = std::make_unique<QTemporaryDir>();
    documents_ = std::make_unique<QTemporaryDir>();
  }

  void loadListsFilesByTitle() {
    MapFolder world;
    FillWorld(world);
    MainWin win(Environment());
    ScriptedChooser chooser{{world.PathStd()}, {}};
    win.SetFolderChooser(chooser.Function());
    // A completed Load returns false here, as Test and Clear do in the later tests.
    QCOMPARE(win._FileLoad_Action(), false);

    QCOMPARE(Rows(win), (QStringList{"Zenith", "Untitled", "Second"}));
    QVERIFY(win.checker().loaded);
    // The checker keeps the folder absolute and with a trailing "/".
    const std::string folder = QDir(world.Path()).absolutePath().toStdString() + "/";
    QCOMPARE(win.checker().foldername, folder);
    QCOMPARE(win.checker().LocationFileName,
             (std::vector<std::string>{"Z.LOC", "a.loc", "b.loc.old"}));
    const QList<ReportLine> report = ReadReport(Report(win));
    // After Load the report text is " Working Directory is FOLDER\n\n": one purple line and two
    // empty blocks.
    const QList<ReportLine> expected{
        {QString::fromStdString(" Working Directory is " + folder), kPurple},
        {QString(), zelvor::test_support::kNoColour},
        {QString(), zelvor::test_support::kNoColour}};
    QVERIFY2(report == expected, qPrintable(zelvor::test_support::Describe(report)));
    // ReportLength must track the field's character count exactly.
    QCOMPARE(win.ReportLength(), Report(win).toPlainText().size());
    // The first Load of a first run opens the chooser in the documents folder.
    QCOMPARE(chooser.starts, (std::vector<std::string>{documents_->path().toStdString()}));
  }

  void loadReplacesAnEarlierLoad() {
    MapFolder first;
    FillWorld(first);
    MapFolder second;
    second.Write(QStringLiteral("only.loc"), QStringLiteral("<kestrane-map title='Only'>\n"));
    MainWin win(Environment());
    ScriptedChooser chooser{{first.PathStd(), second.PathStd()}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    win._ActionTest_Action();
    // The second Load replaces both the rows and the report, so nothing of the first Test's output
    // remains.
    win._FileLoad_Action();
    QCOMPARE(Rows(win), QStringList{"Only"});
    QVERIFY(Report(win).toPlainText().startsWith(QStringLiteral(" Working Directory is ")));
    QVERIFY(!Report(win).toPlainText().contains(QStringLiteral("Testing")));
  }

  void cancelledLoadChangesOnlyLoaded() {
    MapFolder world;
    FillWorld(world);
    MainWin win(Environment());
    // The first Load succeeds; the second call of the chooser answers nullopt, a cancel.
    ScriptedChooser chooser{{world.PathStd(), std::nullopt}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    win._ActionTest_Action();
    const QStringList rows = Rows(win);
    const QList<ReportLine> report = ReadReport(Report(win));
    const std::string folder = win.checker().foldername;
    const auto names = win.checker().LocationFileName;
    const QByteArray saved = ReadFile(PrefsFile());
    const QDateTime savedAt = QFileInfo(PrefsFile()).lastModified();
    // Lets the clock move, so a rewrite of the preferences file would show a later modification
    // time even with the same contents.
    QTest::qWait(20);

    // A cancel clears only loaded: rows, report, folder name, file names and preferences stay as
    // they were.
    QCOMPARE(win._FileLoad_Action(), false);
    QVERIFY(!win.checker().loaded);
    QCOMPARE(Rows(win), rows);
    QVERIFY(ReadReport(Report(win)) == report);
    QCOMPARE(win.checker().foldername, folder);
    QCOMPARE(win.checker().LocationFileName, names);
    QCOMPARE(ReadFile(PrefsFile()), saved);
    QCOMPARE(QFileInfo(PrefsFile()).lastModified(), savedAt);

    // Test does nothing now, although the list still shows the files.
    win._ActionTest_Action();
    QVERIFY(ReadReport(Report(win)) == report);
  }

  void testWritesTheLinesInTheirColours() {
    const std::string folder = std::string(kExamples) + "/faulty-world";
    MainWin win(Environment());
    ScriptedChooser chooser{{folder}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    QCOMPARE(win._ActionTest_Action(), false);

    const QList<ReportLine> report = ReadReport(Report(win));
    // What the checker itself wrote, part by part, with its colours.
    const auto reference = zelvor::test_support::ReferenceReport(folder);
    // The expected lines come from an independent run of the checker on the same folder, so the
    // window must reproduce its text and colours part by part.
    const QList<ReportLine> expected = zelvor::test_support::SplitRecorded(reference);
    QVERIFY2(report == expected, qPrintable(zelvor::test_support::Describe(report) + "---\n" +
                                            zelvor::test_support::Describe(expected)));
    QString whole;
    for (const auto& part : reference) whole += QString::fromStdString(part.first);
    QCOMPARE(Report(win).toPlainText(), whole);
    // The whole text is compared as well, since line and colour comparisons alone would not catch
    // a lost or extra character inside a part.
    QCOMPARE(win.ReportLength(), static_cast<std::size_t>(whole.size()));

    // And some lines as the user reads them.
    auto has = [&](const char* text, long colour) {
      return report.contains(ReportLine{QString::fromUtf8(text), colour});
    };
    QVERIFY(has(" Testing Bogmire", kPurple));
    QVERIFY(has("      Error - Loc end found outside a location", kRed));
    QVERIFY(has("      Error -  Map title must have 3 or more characters", kRed));
    QVERIFY(has("      Warning - Location 1 'north' link is one way only", kBlue));
    QVERIFY(has(" Testing completed", kPurple));
    QVERIFY(has("      ----- Files have errors -----", kPurple));
    QCOMPARE(Rows(win), (QStringList{"ab", "Bogmire", "Tarn space"}));
  }

  // Control characters and line separators that maps and names bring are
  // drawn as \xNN: none starts a line, hides or vanishes, so no line can be
  // forged; the checker's own lines keep their words, breaks and colours.
  void controlCharactersFromMapsAreShownVisibly() {
    MapFolder base;
    // The world folder's own name carries control bytes, a carriage return, line feeds and a copy
    // of the clean verdict line; it lies inside base, so it is removed with it.
    const std::string folder = base.PathStd() + "/w\x1b[2J\r\n      No errors in these files\n";
    std::filesystem::create_directory(folder);
    // Title: a terminal retitle, a screen clear and a forged verdict line;
    // location number: hidden text and U+009B.
    WriteBytes(folder + "/e\n.loc",
               "<?xml ?>\r<kestrane-map title='\x1b]0;pwned\x07\x1b[2J\n"
               "      No errors in these files\n'>\r"
               "<location num='1\x1b[8m\xc2\x9b'>\r<name>Hut</name>\r<exits n='9'/>\r"
               "</location>\r</kestrane-map>\r");
    // Title: a tab, U+2029 and two trailing line feeds; number: U+FDD0.
    WriteBytes(folder + "/f.loc",
               "<?xml ?>\r<kestrane-map title='T\tp\xe2\x80\xa9q\n\n'>\r"
               "<location num='2\xef\xb7\x90'>\r<name>Hut</name>\r<exits n='9'/>\r"
               "</location>\r</kestrane-map>\r");
    MainWin win(Environment());
    ScriptedChooser chooser{{folder}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    win._ActionTest_Action();

    const QString launch =
        QStringLiteral("      Error -  Launch and orbit locs must be completd for non-space maps");
    const QString orbit = QStringLiteral("      Error - Orbit map cannot be found!");
    // Each control byte shows as \xNN with its hex value, as for "\r" and "\n" in the folder name,
    // ending in "\\x0A/"; the tab in f.loc's title stays a raw tab, and e\n.loc is reported before
    // f.loc.
    const QList<ReportLine> expected{
        {QString::fromStdString(" Working Directory is " +
                                std::filesystem::path(base.PathStd()).string() +
                                "/w\\x1B[2J\\x0D\\x0A      No errors in these files\\x0A/"),
         kPurple},
        {QString(), zelvor::test_support::kNoColour},
        {QStringLiteral(" Testing \\x1B]0;pwned\\x07\\x1B[2J\\x0A      No errors in these "
                        "files\\x0A"),
         kPurple},
        {launch, kRed},
        {orbit, kRed},
        {QStringLiteral("      Error - Location 1\\x1B[8m\\xC2\\x9B has a 'north' link to a "
                        "non-existent location"),
         kRed},
        {QStringLiteral(" Testing completed"), kPurple},
        {QString(), zelvor::test_support::kNoColour},
        {QStringLiteral(" Testing T\tp\\xE2\\x80\\xA9q\\x0A\\x0A"), kPurple},
        {launch, kRed},
        {orbit, kRed},
        {QStringLiteral("      Error - Location 2\\xEF\\xB7\\x90 has a 'north' link to a "
                        "non-existent location"),
         kRed},
        {QStringLiteral(" Testing completed"), kPurple},
        {QString(), zelvor::test_support::kNoColour},
        {QStringLiteral("      ----- Files have errors -----"), kPurple},
        {QString(), zelvor::test_support::kNoColour},
        {QString(), zelvor::test_support::kNoColour}};
    const QList<ReportLine> report = ReadReport(Report(win));
    QVERIFY2(report == expected, qPrintable(zelvor::test_support::Describe(report)));

    // Whatever the map: one verdict, and each line one of the checker's own.
    const QStringList starts{QStringLiteral(" Working Directory is "),
                             QStringLiteral(" Testing "),
                             QStringLiteral("      Error - "),
                             QStringLiteral("      Warning - "),
                             QStringLiteral("      ----- Files have errors -----"),
                             QStringLiteral("      No errors in these files")};
    // The escaped copies of "No errors in these files" sit inside the Working Directory and
    // Testing lines, not at a line's start, so only the checker's real verdict counts.
    int verdicts = 0;
    for (const ReportLine& line : report) {
      if (line.text.startsWith(QStringLiteral("      No errors")) ||
          line.text.startsWith(QStringLiteral("      -----"))) {
        ++verdicts;
      }
      // Empty lines are allowed; every other line must start with one of the checker's own
      // openings.
      const bool checkers = line.text.isEmpty() ||
                            std::any_of(starts.begin(), starts.end(), [&](const QString& start) {
                              return line.text.startsWith(start);
                            });
      QVERIFY2(checkers, qPrintable(line.text));
    }
    QCOMPARE(verdicts, 1);
    QCOMPARE(win.ReportLength(), static_cast<std::size_t>(Report(win).toPlainText().size()));
    // File rows show titles escaped the same way as the report.
    QCOMPARE(Rows(win), (QStringList{"\\x1B]0;pwned\\x07\\x1B[2J\\x0A      No errors in these "
                                     "files\\x0A",
                                     "T\tp\\xE2\\x80\\xA9q\\x0A\\x0A"}));
  }

  void testRunsAddBelowEachOther() {
    MainWin win(Environment());
    // clean-world gives the "No errors in these files" verdict that the next check expects.
    ScriptedChooser chooser{{std::string(kExamples) + "/clean-world"}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    win._ActionTest_Action();
    const QString once = Report(win).toPlainText();
    QVERIFY(once.endsWith(QStringLiteral("      No errors in these files\n")));
    win._ActionTest_Action();
    // The header is everything before the first " Testing": the Working Directory line and its
    // empty line.
    const QString header = once.left(once.indexOf(QStringLiteral(" Testing")));
    // A second Test adds one more run under the first without repeating the header that Load
    // wrote.
    QCOMPARE(Report(win).toPlainText(), once + once.mid(header.size()));
  }

  void testBeforeAnyLoadDoesNothing() {
    MainWin win(Environment());
    // Without a Load, Test writes nothing, lists nothing and sets no errors.
    QCOMPARE(win._ActionTest_Action(), false);
    QVERIFY(Report(win).toPlainText().isEmpty());
    QVERIFY(Rows(win).isEmpty());
    QCOMPARE(win.ReportLength(), std::size_t{0});
    QVERIFY(!win.checker().errors);
  }

  void clearDisplayEmptiesOnlyTheReport() {
    MainWin win(Environment());
    ScriptedChooser chooser{{std::string(kExamples) + "/faulty-world"}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    win._ActionTest_Action();
    const QStringList rows = Rows(win);
    const std::string folder = win.checker().foldername;
    QVERIFY(win.checker().errors);

    // Clear Display empties only the report; the loaded files, the error flag, the folder and the
    // rows stay, and the chooser is not opened again.
    QCOMPARE(win._ActionClear_Action(), false);
    QVERIFY(Report(win).toPlainText().isEmpty());
    QCOMPARE(win.ReportLength(), std::size_t{0});
    QCOMPARE(Rows(win), rows);
    QVERIFY(win.checker().loaded);
    QVERIFY(win.checker().errors);
    QCOMPARE(win.checker().foldername, folder);
    QCOMPARE(chooser.starts.size(), std::size_t{1});

    // A following Test still checks the loaded files.
    win._ActionTest_Action();
    const QString text = Report(win).toPlainText();
    // The report now starts directly with the run, since the Working Directory header comes only
    // from Load.
    QVERIFY(text.startsWith(QStringLiteral(" Testing ab\n")));
    QVERIFY(text.endsWith(QStringLiteral("      ----- Files have errors -----\n\n")));
    const QList<ReportLine> report = ReadReport(Report(win));
    QCOMPARE(report.front().colour, kPurple);
  }

  void preferencesWrittenAfterAChoiceAndReadBack() {
    MapFolder world;
    FillWorld(world);
    const std::string folder = QDir(world.Path()).absolutePath().toStdString() + "/";
    {
      // The first window lives only in this block, so the second run starts from what it saved.
      MainWin win(Environment());
      ScriptedChooser chooser{{world.PathStd()}, {}};
      win.SetFolderChooser(chooser.Function());
      QVERIFY(!QFile::exists(PrefsFile()));
      win._FileLoad_Action();
      // The preferences file holds the chosen absolute folder and one line feed.
      QCOMPARE(ReadFile(PrefsFile()), QByteArray::fromStdString(folder + "\n"));
    }
    // The next run: the chooser opens at the saved folder; a cancel keeps it.
    MainWin win(Environment());
    // A single cancel: the chooser must still open at the saved folder, and the folder name comes
    // from the preferences although nothing was loaded.
    ScriptedChooser chooser{{std::nullopt}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    QCOMPARE(chooser.starts, std::vector<std::string>{folder});
    QCOMPARE(win.checker().foldername, folder);
    QCOMPARE(ReadFile(PrefsFile()), QByteArray::fromStdString(folder + "\n"));
  }

  void cancelWritesNoPreferences() {
    MainWin win(Environment());
    ScriptedChooser chooser{{std::nullopt}, {}};
    win.SetFolderChooser(chooser.Function());
    win._FileLoad_Action();
    QVERIFY(!win.checker().loaded);
    QVERIFY(!QFile::exists(PrefsFile()));
    // A cancel creates not even the preferences subfolder.
    QVERIFY(!QDir(prefs_->path() + QStringLiteral("/Velmora")).exists());
  }

  void defaultEnvironmentUsesTheDesktopFolders() {
    const CheckerEnvironment env = MainWin::DefaultEnvironment();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With test mode on (set in main) the config location is a test folder, not the user's own.
    QCOMPARE(env.preferencesFolder, config.toStdString() + "/");
    // Test mode: never the user's real folder.
    QVERIFY(config.contains(QStringLiteral(".qttest")));
    QVERIFY(QDir::isAbsolutePath(QString::fromStdString(env.documentsFolder)));
  }

  // Set up, never shown: no test opens a real dialog.
  void folderDialogSettings() {
    MapFolder world;
    // Built with no parent and never shown or run, so the test needs no user input.
    const std::unique_ptr<QFileDialog> dialog = zelvor::MakeFolderDialog(nullptr, world.PathStd());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("File Load Dialog"));
    QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("Select"));
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
    QCOMPARE(dialog->directory().absolutePath(), QDir(world.Path()).absolutePath());
    auto* prompt = dialog->findChild<QLabel*>(QStringLiteral("PromptText"));
    QVERIFY(prompt != nullptr);
    QCOMPARE(prompt->text(),
             QStringLiteral("Please select the working directory containing your files"));
    QVERIFY(!prompt->isHidden());
    // The prompt stands above the folder view, in the dialog's own layout.
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    QVERIFY(grid != nullptr);
    // Sentinel values: a failed lookup leaves row and column at -1 and the comparisons fail.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(prompt), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 0);
    QCOMPARE(column, 0);
    // The prompt spans every column of the grid, above the folder view.
    QCOMPARE(columnSpan, grid->columnCount());
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
  }

  void busyWhileRunningAndCommandsWaitTheirTurn() {
    // One map large enough for the checker to yield many times.
    MapFolder world;
    QString map = QStringLiteral(
        "<?xml ?>\n<kestrane-map title='Vastness' from='1' to='Tarn.Tarn Space.20'>\n");
    // 3000 locations whose north exits form one circle: i % 3000 + 1 sends 3000 back to 1, so the
    // map is large but has no dangling link.
    for (int i = 1; i <= 3000; ++i) {
      map += QStringLiteral(
                 "<location num='%1'>\n<name>Hall %1</name>\n<desc>Dust.</desc>\n"
                 "<exits north='%2'/>\n</location>\n")
                 .arg(i)
                 .arg(i % 3000 + 1);
    }
    map += QStringLiteral("</kestrane-map>\n");
    world.Write(QStringLiteral("vast.loc"), map);

    MainWin win(Environment());
    bool sawIdleCursorInChooser = false;
    bool clearIgnoredInChooser = false;
    win.SetFolderChooser([&](const std::string&) -> std::optional<std::string> {
      // The chooser runs while Load counts as a running command, yet no busy cursor is set.
      sawIdleCursorInChooser = QApplication::overrideCursor() == nullptr && win.CommandRunning();
      // A Clear during the chooser must be ignored: the report stays empty and nothing is loaded
      // yet.
      win._ActionClear_Action();
      clearIgnoredInChooser = win.ReportLength() == 0 && !win.checker().loaded;
      return world.PathStd();
    });
    win._FileLoad_Action();
    QVERIFY(sawIdleCursorInChooser);
    QVERIFY(clearIgnoredInChooser);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(!win.CommandRunning());

    // During the run: a busy cursor, the report so far on screen, and a
    // second command ignored.
    win.SetYieldInterval(0);
    // Counts timer ticks seen while Test runs; more than one shows the checker returned to the
    // event loop repeatedly.
    int ticks = 0;
    bool busy = false;
    bool shownSoFar = false;
    QTimer ticker;
    // A zero-interval timer fires whenever the event loop runs; Test is called directly below, so
    // ticks happen only when the checker yields.
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, &win, [&] {
      if (!win.CommandRunning()) return;
      if (++ticks == 1) {
        busy = QApplication::overrideCursor() != nullptr &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // A second Test during the run; the single " Testing Vastness" line and single verdict
        // checked afterwards show it was ignored.
        win._ActionTest_Action();
      }
      // Set once the run's heading appears in the field while the run is still going.
      shownSoFar =
          shownSoFar || Report(win).toPlainText().contains(QStringLiteral(" Testing Vastness"));
    });
    ticker.start();
    win._ActionTest_Action();
    ticker.stop();
    QVERIFY(ticks > 1);
    QVERIFY(busy);
    QVERIFY(shownSoFar);
    // The busy cursor must be removed once Test returns.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(Report(win).toPlainText().count(QStringLiteral(" Testing Vastness")), 1);
    const QString text = Report(win).toPlainText();
    QCOMPARE(text.count(QStringLiteral("      ----- Files have errors -----")) +
                 text.count(QStringLiteral("      No errors in these files")),
             1);
  }
};

int main(int argc, char** argv) {
  // Must come before App and the tests, so every standard path, including DefaultEnvironment's,
  // points into test folders.
  QStandardPaths::setTestModeEnabled(true);
  zelvor::App app(argc, argv);
  CommandsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "commands_test.moc"
