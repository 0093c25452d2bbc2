/*
 * Builds the checker's main window and acts as the checker's view. The constructor makes the
 * controls and records each one's start rectangle and anchors; they are laid out again on every
 * resize of the content area. Menu actions go through RunCommand, which marks a command as running
 * and shows the wait cursor. When the command returns or throws, RunCommand flushes the buffered
 * report text and restores the cursor. While a command runs, report text is gathered in coloured
 * runs and reaches the field only through FlushReport, which runs from Yield, before a folder is
 * chosen, and at the end of the command.
 */
#include "app/main_win.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTextCharFormat>
#include <QTextCursor>

#include <utility>

#include "app/app.h"
#include "app/folder_dialog.h"
#include "app/main_menu.h"
#include "app/moonscape.h"
#include "app/pic_canvas.h"
#include "core/text.h"
#include "core/visible_text.h"

namespace zelvor {
namespace {

// The area below the menu bar; lays its controls out again on every resize.
class ContentArea final : public QWidget {
 public:
  explicit ContentArea(std::function<void(QSize)> layOut) : layOut_(std::move(layOut)) {}

 protected:
  // The base handler runs first. The callback then gets the new size, so the controls are placed
  // for every size the area takes.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    layOut_(event->size());
  }

 private:
  std::function<void(QSize)> layOut_;
};

// The explicit length lets a view that has no terminating NUL, or that holds NUL bytes, convert
// exactly.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A local path as the checker holds it: the file system's bytes.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The text colour is set in the palette, so labels are black whatever the style's default is.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

QListWidget* MakeListBox(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setDragDropMode(QAbstractItemView::NoDragDrop);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Uniform item sizes let the view size rows from one item, which keeps long file lists quick to
  // lay out.
  list->setUniformItemSizes(true);
  return list;
}

}  // namespace

// A null menu gets a new MainMenu, and setMenuBar then makes the window its parent. checker_ is
// declared last, so it is built after every other member, with this window as its view.
MainWin::MainWin(CheckerEnvironment environment, MainMenu* menu, QWidget* parent)
    : QMainWindow(parent),
      menu_(menu != nullptr ? menu : new MainMenu),
      checker_(*this, std::move(environment)) {
  setObjectName(QStringLiteral("MainWin"));
  // The close button is left out of the flags; closeEvent handles close requests that come from
  // elsewhere.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint);
  setMenuBar(menu_);

  // The area calls LayoutControls on each resize. The explicit call after CreateControls places
  // the controls before the first resize event arrives.
  auto* content = new ContentArea([this](QSize size) { LayoutControls(size); });
  content->setObjectName(QStringLiteral("ContentArea"));
  content->setMinimumSize(kStartWidth, kStartHeight);
  content->setMaximumSize(kMaxSide, kMaxSide);
  setCentralWidget(content);
  CreateControls();
  LayoutControls(QSize(kStartWidth, kStartHeight));

  // Each lambda drops the handler's bool result, which a connection has no use for.
  connect(menu_->Item("FileLoad"), &QAction::triggered, this, [this] { _FileLoad_Action(); });
  connect(menu_->Item("ActionTest"), &QAction::triggered, this, [this] { _ActionTest_Action(); });
  connect(menu_->Item("ActionClear"), &QAction::triggered, this, [this] { _ActionClear_Action(); });

  // A null chooser installs the dialog-backed one.
  SetFolderChooser(nullptr);
  setWindowTitle(Title());
  // The window follows the content area's limits, plus the menu bar.
  layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
  layout()->activate();
  // The window starts at its smallest size: a 780 by 580 content area plus the menu bar.
  resize(minimumSize());
}

MainWin::~MainWin() {
  // The override cursor is application-wide. A window destroyed while it still holds the wait
  // cursor gives it back here.
  if (busyCursor_) QApplication::restoreOverrideCursor();
}

CheckerEnvironment MainWin::DefaultEnvironment() {
  CheckerEnvironment environment;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // With no config location, preferencesFolder keeps its default. Otherwise a trailing "/" is
  // added, which documentsFolder does not get.
  if (!config.isEmpty()) environment.preferencesFolder = LocalPath(config) + "/";
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when there is no documents location or it does not exist.
  if (documents.isEmpty() || !QDir(documents).exists()) {
    documents = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
  }
  environment.documentsFolder = LocalPath(documents);
  return environment;
}

QString MainWin::Title() { return QStringLiteral("Zelvor - Kestrane - v") + App::Version(); }

void MainWin::CreateControls() {
  QWidget* content = centralWidget();
  // In this order; the anchors say which edges each control follows.
  staticText1_ = MakeLabel(content, "StaticText1", QStringLiteral("Status Reports"));
  // The flags are left, top, right, bottom, and the rectangle belongs to a 780 by 580 area. With
  // all four false, the control stays where it started.
  anchors_.push_back({staticText1_, QRect(226, 14, 181, 24), false, false, false, false});

  listBox2_ = MakeListBox(content, "ListBox2");
  // Top and bottom make the height grow. Right is false, so the width and x position stay as they
  // are.
  anchors_.push_back({listBox2_, QRect(20, 226, 188, 172), true, true, false, true});

  staticText2_ = MakeLabel(content, "StaticText2", QStringLiteral("Location Files"));
  anchors_.push_back({staticText2_, QRect(20, 201, 156, 24), false, false, false, false});

  staticText3_ = MakeLabel(content, "StaticText3", QStringLiteral("Message Files"));
  // With bottom alone the label moves down by the growth, so it stays below ListBox2 as that list
  // grows.
  anchors_.push_back({staticText3_, QRect(20, 400, 162, 22), true, false, false, true});

  listBox3_ = MakeListBox(content, "ListBox3");
  anchors_.push_back({listBox3_, QRect(20, 424, 188, 136), true, false, false, true});

  statusEditField_ = new QPlainTextEdit(content);
  statusEditField_->setObjectName(QStringLiteral("StatusEditField"));
  statusEditField_->setReadOnly(true);
  statusEditField_->setUndoRedoEnabled(false);
  statusEditField_->setTabChangesFocus(true);
  statusEditField_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  statusEditField_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  statusEditField_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = statusEditField_->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  statusEditField_->setPalette(palette);
  // All four edges are anchored, so the field takes all growth in both width and height.
  anchors_.push_back({statusEditField_, QRect(226, 41, 534, 519), true, true, true, true});

  picCanvas_ = new PicCanvas(content);
  picCanvas_->setObjectName(QStringLiteral("PicCanvas"));
  picCanvas_->SetBackdrop(Moonscape());
  anchors_.push_back({picCanvas_, QRect(20, 41, 188, 157), false, false, false, false});
}

// For example, at 880 by 680 both growths are 100. The status field becomes 634 by 619, ListBox2
// grows to 272 high (ending at 498), and StaticText3 moves from y 400 to 500.
void MainWin::LayoutControls(QSize content) {
  const int grownWidth = content.width() - kStartWidth;
  // The content area's minimum is the start size, so both growths are at least 0.
  const int grownHeight = content.height() - kStartHeight;
  for (const Anchored& a : anchors_) {
    QRect r = a.start;
    // Left and right: both margins kept; right only: moves; else stays.
    if (a.left && a.right) {
      r.setWidth(r.width() + grownWidth);
    } else if (a.right) {
      r.translate(grownWidth, 0);
    }
    // Top and bottom: both margins kept; bottom only: moves; else stays.
    if (a.top && a.bottom) {
      r.setHeight(r.height() + grownHeight);
    } else if (a.bottom) {
      r.translate(0, grownHeight);
    }
    a.widget->setGeometry(r);
  }
}

void MainWin::SetFolderChooser(FolderChooser chooser) {
  if (chooser) {
    chooser_ = std::move(chooser);
  } else {
    // An empty std::function tests false, so both nullptr and a default-constructed chooser bring
    // back the dialog, parented to this window.
    chooser_ = [this](const std::string& start) { return ChooseFolderWithDialog(this, start); };
  }
}

// --- Commands ----------------------------------------------------------------

bool MainWin::_FileLoad_Action() {
  RunCommand([this] {
    // The checker gets ChooseFolder rather than chooser_, so the report is flushed and the cursor
    // is normal during the choice.
    checker_.LoadCommand([this](const std::string& start) { return ChooseFolder(start); });
  });
  return false;
}

bool MainWin::_ActionTest_Action() {
  RunCommand([this] { checker_.TestCommand(); });
  return false;
}

bool MainWin::_ActionClear_Action() {
  RunCommand([this] { checker_.ClearDisplay(); });
  return false;
}

bool MainWin::RunCommand(const std::function<void()>& command) {
  // A command given while another one runs returns false without running anything.
  if (running_) return false;
  running_ = true;
  SetBusyCursor(true);
  // The timer is invalidated so that the first Yield of a command flushes and paints at once.
  sinceYield_.invalidate();
  struct Finish {
    MainWin& window;
    // The destructor runs on a normal return and also when the command throws, so running_ and the
    // cursor never stay set.
    ~Finish() {
      window.FlushReport();
      window.SetBusyCursor(false);
      window.running_ = false;
    }
  } finish{*this};
  command();
  return true;
}

void MainWin::SetBusyCursor(bool busy) {
  // The cursor changes only when the state does, so each setOverrideCursor is matched by exactly
  // one restoreOverrideCursor.
  if (busy == busyCursor_) return;
  busyCursor_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void MainWin::closeEvent(QCloseEvent* event) {
  // No close button, but a window manager may still ask: end as Quit does.
  event->accept();
  // quit makes App::exec return, ending main.
  QCoreApplication::quit();
}

// --- CheckerView -----------------------------------------------------------------

void MainWin::AppendReport(std::string_view text, Rgb colour) {
  // Control characters from maps and names are shown as \xNN, as on a
  // terminal, so that none starts a line of its own or vanishes; the same
  // for the separators the field would break a line at.
  const bool banner = std::exchange(bannerNext_, false);
  const std::string shown = VisibleReportEntry(
      text, banner ? ReportEntry::kBanner : ReportEntry::kOther, Separators::kEscaped);
  // The length is counted on the escaped text, because that is what lands in the field.
  reportLength_ += Len(shown);
  // Consecutive appends in one colour merge into a single run, so the flush makes fewer
  // insertions.
  if (!pending_.empty() && pending_.back().colour == colour) {
    pending_.back().text += FromUtf8(shown);
  } else {
    pending_.push_back({FromUtf8(shown), colour});
  }
}

void MainWin::FlushReport() {
  if (pending_.empty()) return;
  // This cursor works on the document rather than on the widget's cursor, so text always goes at
  // the end wherever the user clicked. The edit block makes all the runs one change.
  QTextCursor cursor(statusEditField_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  for (const PendingRun& run : pending_) {
    QTextCharFormat format;
    format.setForeground(QColor::fromRgb(run.colour));
    cursor.insertText(run.text, format);
  }
  cursor.endEditBlock();
  pending_.clear();
  // Moving the widget's cursor to the end and ensuring it is visible scrolls the field to the
  // newest text.
  statusEditField_->moveCursor(QTextCursor::End);
  statusEditField_->ensureCursorVisible();
}

void MainWin::ClearReport() {
  // Pending text is dropped too, so text not yet flushed cannot reappear after the clear.
  pending_.clear();
  statusEditField_->clear();
  reportLength_ = 0;
}

void MainWin::ClearFileList() { listBox2_->clear(); }

void MainWin::AddFileRow(std::string_view text) {
  // A row is a map's title: its control characters are shown as in the report.
  listBox2_->addItem(FromUtf8(VisibleControls(text, Tabs::kKept, Separators::kEscaped)));
}

std::optional<std::string> MainWin::ChooseFolder(const std::string& startFolder) {
  FlushReport();
  // The ordinary cursor while the user chooses.
  const bool wasBusy = busyCursor_;
  SetBusyCursor(false);
  std::optional<std::string> chosen = chooser_(startFolder);
  SetBusyCursor(wasBusy);
  return chosen;
}

void MainWin::Yield() {
  // For example, with the 30 ms interval, a call 12 ms after the last yield returns at once; a
  // call after 31 ms flushes, processes events and restarts the timer.
  if (sinceYield_.isValid() && sinceYield_.elapsed() < yieldIntervalMs_) return;
  FlushReport();
  // Paints and timers are handled here; keys and clicks stay queued until the command ends.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  sinceYield_.start();
}

}  // namespace zelvor
