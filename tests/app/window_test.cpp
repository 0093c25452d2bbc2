// The main window: title, controls and their layout, menus, picture, and the
// ways the program ends.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/app.h"
#include "app/main_menu.h"
#include "app/main_win.h"
#include "app/moonscape.h"
#include "app/pic_canvas.h"

using zelvor::CheckerEnvironment;
using zelvor::MainWin;

namespace {

// One row of the layout table. In controlsFollowAnchorsOnResize, left with right makes the width
// grow with the window, top with bottom makes the height grow, and bottom alone moves the control
// down by the growth. Top alone or left alone leaves the control where it starts.
struct ControlRow {
  const char* name;
  QRect start;
  bool left, top, right, bottom;
};

// The layout table: name, geometry in a 780 by 580 content area, anchors.
const ControlRow kControls[] = {
    {"StaticText1", QRect(226, 14, 181, 24), false, false, false, false},
    {"ListBox2", QRect(20, 226, 188, 172), true, true, false, true},
    {"StaticText2", QRect(20, 201, 156, 24), false, false, false, false},
    {"StaticText3", QRect(20, 400, 162, 22), true, false, false, true},
    {"ListBox3", QRect(20, 424, 188, 136), true, false, false, true},
    {"StatusEditField", QRect(226, 41, 534, 519), true, true, true, true},
    {"PicCanvas", QRect(20, 41, 188, 157), false, false, false, false},
};

}  // namespace

// Qt Test runs each private slot as one test function, in declaration order, from QTest::qExec in
// main. Each slot builds its own MainWin on the stack, so no window outlives its test.
class WindowTest : public QObject {
  Q_OBJECT

 private:
  // Made once for the test object and removed with it, so every window built here shares this one
  // folder.
  QTemporaryDir prefs_;
  // Hands the temporary folder's path to the window twice, the first time with a trailing '/'
  // appended.
  CheckerEnvironment Environment() const {
    return {prefs_.path().toStdString() + "/", prefs_.path().toStdString()};
  }
  // findChild searches all descendants of the content area by object name and gives nullptr when
  // none matches. Most callers dereference the result at once, so they rely on the name being in
  // the layout table.
  static QWidget* Control(MainWin& win, const char* name) {
    return win.contentArea().findChild<QWidget*>(QString::fromLatin1(name));
  }

 private slots:
  // The version must agree in four places: the title, the static App::Version, the App member and
  // the application version. The dynamic_cast succeeds because main makes a zelvor::App the
  // application instance.
  void titleCarriesVersion() {
    MainWin win(Environment());
    QCOMPARE(win.windowTitle(), QStringLiteral("Zelvor - Kestrane - v0.16"));
    QCOMPARE(zelvor::App::Version(), QStringLiteral("0.16"));
    auto* app = dynamic_cast<zelvor::App*>(QCoreApplication::instance());
    QVERIFY(app != nullptr);
    QCOMPARE(app->version, QStringLiteral("0.16"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("0.16"));
  }

  void controlsAtStart() {
    MainWin win(Environment());
    win.show();
    // Geometry is read only after the window is exposed, so that the layout has settled.
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    QCOMPARE(win.contentArea().size(), QSize(780, 580));
    // The content area lies right below the menu bar.
    QCOMPARE(win.contentArea().geometry().top(), win.menuBar()->geometry().bottom() + 1);
    QStringList created;
    // children() lists only direct children, in creation order. The comparison therefore checks
    // that every control sits directly in the content area and that the controls were made in this
    // order.
    for (QObject* child : win.contentArea().children()) {
      if (child->isWidgetType()) created << child->objectName();
    }
    QCOMPARE(created, (QStringList{"StaticText1", "ListBox2", "StaticText2", "StaticText3",
                                   "ListBox3", "StatusEditField", "PicCanvas"}));
    for (const ControlRow& row : kControls) {
      QWidget* control = Control(win, row.name);
      QVERIFY2(control != nullptr, row.name);
      QCOMPARE(control->geometry(), row.start);
      QVERIFY2(control->isVisible() && control->isEnabled(), row.name);
    }
    // None overlaps another.
    for (const ControlRow& a : kControls) {
      for (const ControlRow& b : kControls) {
        // Comparing addresses skips a row paired with itself. Each other pair is checked twice,
        // once from each side.
        if (&a != &b) QVERIFY2(!a.start.intersects(b.start), a.name);
      }
    }
  }

  // These properties are set at construction, so the window is never shown here.
  void controlKindsAndTexts() {
    MainWin win(Environment());
    QCOMPARE(qobject_cast<QLabel*>(Control(win, "StaticText1"))->text(),
             QStringLiteral("Status Reports"));
    QCOMPARE(qobject_cast<QLabel*>(Control(win, "StaticText2"))->text(),
             QStringLiteral("Location Files"));
    QCOMPARE(qobject_cast<QLabel*>(Control(win, "StaticText3"))->text(),
             QStringLiteral("Message Files"));
    // Both list boxes start empty and share the same settings: one selected row at a time, no drag
    // and drop, and no horizontal scroll bar.
    for (const char* name : {"ListBox2", "ListBox3"}) {
      auto* list = qobject_cast<QListWidget*>(Control(win, name));
      QVERIFY2(list != nullptr, name);
      QCOMPARE(list->count(), 0);
      QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
      QCOMPARE(list->dragDropMode(), QAbstractItemView::NoDragDrop);
      QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    auto* report = qobject_cast<QPlainTextEdit*>(Control(win, "StatusEditField"));
    QVERIFY(report != nullptr);
    QVERIFY(report->isReadOnly());
    QVERIFY(report->toPlainText().isEmpty());
    QCOMPARE(report->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(report->palette().color(QPalette::Base), QColor(Qt::white));
    // With this set, Tab moves focus on instead of being typed into the report.
    QVERIFY(report->tabChangesFocus());
    auto* canvas = dynamic_cast<zelvor::PicCanvas*>(Control(win, "PicCanvas"));
    QVERIFY(canvas != nullptr);
    QCOMPARE(canvas->focusPolicy(), Qt::NoFocus);
  }

  // Read-only is also proved by behaviour: the window is shown so the report can take focus, and
  // keys sent to it must leave it empty.
  void reportCannotBeTypedInto() {
    MainWin win(Environment());
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    auto* report = qobject_cast<QPlainTextEdit*>(Control(win, "StatusEditField"));
    report->setFocus();
    QTest::keyClicks(report, QStringLiteral("typed"));
    QVERIFY(report->toPlainText().isEmpty());
  }

  // Worked example for a 220 by 150 growth. StatusEditField grows to 754 by 669. ListBox2 grows to
  // 188 by 322. StaticText3 moves from y 400 to 550, and ListBox3 moves from y 424 to 574.
  void controlsFollowAnchorsOnResize() {
    MainWin win(Environment());
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    const int grownWidth = 220;
    const int grownHeight = 150;
    // The content area is expected to grow by exactly the window's growth. QTRY_COMPARE polls
    // because the resize reaches the widgets asynchronously.
    win.resize(win.size() + QSize(grownWidth, grownHeight));
    QTRY_COMPARE(win.contentArea().size(), QSize(780 + grownWidth, 580 + grownHeight));
    for (const ControlRow& row : kControls) {
      QRect expected = row.start;
      // No row is anchored on the right alone, so no sideways move is modelled.
      if (row.left && row.right) expected.setWidth(expected.width() + grownWidth);
      if (row.top && row.bottom) {
        expected.setHeight(expected.height() + grownHeight);
      } else if (row.bottom) {
        expected.translate(0, grownHeight);
      }
      QCOMPARE(Control(win, row.name)->geometry(), expected);
    }
    // The 20-pixel margins on the right and at the bottom stay.
    const QRect report = Control(win, "StatusEditField")->geometry();
    // Report right edge = 226 + 754 - 1 = 979, and 1000 - 979 - 1 = 20. In the same way, 730 - 709
    // - 1 = 20 below it.
    QCOMPARE(win.contentArea().width() - report.right() - 1, 20);
    QCOMPARE(win.contentArea().height() - report.bottom() - 1, 20);
    const QRect list2 = Control(win, "ListBox2")->geometry();
    const QRect label3 = Control(win, "StaticText3")->geometry();
    // ListBox2 ends at 226 + 322 - 1 = 547 and StaticText3 starts at 550, leaving 2 pixels. At the
    // start size the gap is the same: 397 to 400.
    QCOMPARE(label3.top() - list2.bottom() - 1, 2);

    // And back to the start size.
    win.resize(win.size() - QSize(grownWidth, grownHeight));
    QTRY_COMPARE(win.contentArea().size(), QSize(780, 580));
    // After shrinking back, every control must be exactly at its table geometry again.
    for (const ControlRow& row : kControls) QCOMPARE(Control(win, row.name)->geometry(), row.start);
  }

  void cannotShrinkBelowStartSize() {
    MainWin win(Environment());
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    QCOMPARE(win.contentArea().minimumSize(), QSize(780, 580));
    QCOMPARE(win.contentArea().maximumSize(), QSize(32000, 32000));
    // The window's height adds the menu bar to the content area, so only a lower bound is checked.
    // Its minimum width is exactly the content width.
    QVERIFY(win.minimumHeight() >= 580);
    QCOMPARE(win.minimumWidth(), 780);
    // The request is below the minimum and is clamped. qWait lets any resulting events run before
    // the size is read.
    win.resize(300, 200);
    QTest::qWait(50);
    QCOMPARE(win.contentArea().size(), QSize(780, 580));
  }

  // The flags are checked without showing the window. Minimize and maximize are offered; close and
  // fullscreen are not.
  void titleBarButtons() {
    MainWin win(Environment());
    const Qt::WindowFlags flags = win.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
  }

  void menuTree() {
    MainWin win(Environment());
    zelvor::MainMenu& bar = win.mainMenu();
    // The window's menu bar is the MainMenu object itself.
    QCOMPARE(win.menuBar(), &bar);
    const QList<QAction*> menus = bar.actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->objectName(), QStringLiteral("FileMenu"));
    QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
    // Both the top-level action and its QMenu carry the name "FileMenu".
    QCOMPARE(menus[0]->menu()->objectName(), QStringLiteral("FileMenu"));
    QCOMPARE(menus[1]->objectName(), QStringLiteral("ActionMenu"));
    QCOMPARE(menus[1]->text(), QStringLiteral("Action"));
    for (QAction* menu : menus) QVERIFY(menu->shortcut().isEmpty());

    const QList<QAction*> file = menus[0]->menu()->actions();
    QCOMPARE(file.size(), 3);
    QCOMPARE(file[0]->objectName(), QStringLiteral("FileLoad"));
    QCOMPARE(file[0]->text(), QStringLiteral("Load"));
    QCOMPARE(file[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    QCOMPARE(file[1]->objectName(), QStringLiteral("UntitledItem"));
    // The separator has an object name of its own, so Item can still reach it by name.
    QVERIFY(file[1]->isSeparator());
    QVERIFY(file[1]->shortcut().isEmpty());
    QCOMPARE(file[2]->objectName(), QStringLiteral("FileQuit"));
    QCOMPARE(file[2]->text(), QStringLiteral("Quit"));
    QCOMPARE(file[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // QuitRole lets Qt place this item where the platform expects a quit command.
    QCOMPARE(file[2]->menuRole(), QAction::QuitRole);

    const QList<QAction*> action = menus[1]->menu()->actions();
    QCOMPARE(action.size(), 2);
    QCOMPARE(action[0]->objectName(), QStringLiteral("ActionTest"));
    QCOMPARE(action[0]->text(), QStringLiteral("Test"));
    QCOMPARE(action[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    QCOMPARE(action[1]->objectName(), QStringLiteral("ActionClear"));
    QCOMPARE(action[1]->text(), QStringLiteral("Clear Display"));
    QVERIFY(action[1]->shortcut().isEmpty());

    // Every item can be chosen at any time.
    for (const char* name :
         {"FileMenu", "FileLoad", "FileQuit", "ActionMenu", "ActionTest", "ActionClear"}) {
      // Item looks items up by object name and finds the menus as well as the items in them. An
      // unknown name gives nullptr, as the line after the loop checks.
      QVERIFY2(bar.Item(name) != nullptr && bar.Item(name)->isEnabled(), name);
    }
    QVERIFY(bar.Item("NoSuchItem") == nullptr);
  }

  void moonscapeIsPaintedOnceAndFitted() {
    const QImage& first = zelvor::Moonscape();
    const QImage& second = zelvor::Moonscape();
    // The same address on both calls means one image is made and kept, not repainted on each call.
    QCOMPARE(&first, &second);
    // The picture's size equals the PicCanvas rectangle in the layout table, so it is shown
    // without scaling.
    QCOMPARE(first.size(), QSize(188, 157));
    // A picture, not a flat colour: a dark sky above a light plain.
    QVERIFY(qGray(first.pixel(94, 5)) < 60);
    QVERIFY(qGray(first.pixel(60, 150)) > 60);
    MainWin win(Environment());
    auto* canvas = dynamic_cast<zelvor::PicCanvas*>(Control(win, "PicCanvas"));
    QCOMPARE(canvas->Shown().size(), QSize(188, 157));
    // The shown pixmap is converted to the image's format first, so the comparison is about pixels
    // rather than storage formats.
    QCOMPARE(canvas->Shown().toImage().convertToFormat(first.format()), first);
  }

  void iconIsPainted() {
    const QImage icon = zelvor::PaintIcon(64);
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);  // a rounded corner
    QCOMPARE(qAlpha(icon.pixel(32, 32)), 255);
    // The application's window icon is already set by the time any test runs, because the App is
    // built in main first.
    QVERIFY(!QApplication::windowIcon().isNull());
  }

  void quitItemEndsTheEventLoop() {
    MainWin win(Environment());
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    // A zero timer runs only once exec has started the event loop. With &win as its context, it is
    // dropped if the window is gone.
    QTimer::singleShot(0, &win, [&win] { win.mainMenu().Item("FileQuit")->trigger(); });
    // If the Quit item does not end the loop, this timer ends it with status 3 after ten seconds,
    // and the comparison fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });  // not ended: fail
    QCOMPARE(QApplication::exec(), 0);
  }

  void closeFromTheWindowManagerEndsLikeQuit() {
    MainWin win(Environment());
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    // close() sends the same close event that a window manager's close does, and it must end the
    // loop with status 0 just as Quit does.
    QTimer::singleShot(0, &win, [&win] { win.close(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!win.isVisible());
  }

  void shortcutsRunTheCommands() {
    MainWin win(Environment());
    int chooserCalls = 0;
    // The chooser is replaced so no dialog opens. It counts its calls and always returns the
    // example world under ZELVOR_SOURCE_DIR.
    win.SetFolderChooser([&](const std::string&) -> std::optional<std::string> {
      ++chooserCalls;
      return std::string(ZELVOR_SOURCE_DIR "/examples/clean-world");
    });
    win.show();
    // Shortcuts reach the window only while it is active, so activation is awaited before keys are
    // sent.
    QApplication::setActiveWindow(&win);
    QVERIFY(QTest::qWaitForWindowActive(&win));
    QTest::keySequence(&win, QKeySequence(QStringLiteral("Ctrl+L")));
    QCOMPARE(chooserCalls, 1);
    QVERIFY(win.checker().loaded);
    auto* report = qobject_cast<QPlainTextEdit*>(Control(win, "StatusEditField"));
    // Loading alone must not run the test; the report stays free of "Testing" until Ctrl+T.
    QVERIFY(!report->toPlainText().contains(QStringLiteral("Testing")));
    QTest::keySequence(&win, QKeySequence(QStringLiteral("Ctrl+T")));
    QVERIFY(report->toPlainText().contains(QStringLiteral("      No errors in these files")));
  }
};

int main(int argc, char** argv) {
  // Test mode points QStandardPaths' standard locations at test folders, so the user's own
  // settings are not touched.
  QStandardPaths::setTestModeEnabled(true);
  // The App must exist before any widget is made. Its constructor also sets the version and window
  // icon that the tests check.
  zelvor::App app(argc, argv);
  WindowTest test;
  // qExec returns 0 when every test passes, and otherwise the number of failures.
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
