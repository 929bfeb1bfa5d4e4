// The main window offscreen: it opens with the work window bound and shown
// at the size of its client area, and its menu items type their commands'
// keys into the input gate.
#include <gtest/gtest.h>

#include "app/ui/tests/qt_app.h"

#include <QTextBrowser>

#include "shell/eventgate.h"
#include "shell/gdtcall.h"
#include "shell/fnkeys.h"
#include "shell/keyconv.h"
#include "shell/panelport.h"
#include "shell/startup.h"
#include "kernel/base/globals.h"
#include <fstream>

#include "kernel/base/paths.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/expansion/redraw/workview.h"
#include "app/ui/editdatadlg.h"
#include "app/ui/fontlist.h"
#include "app/ui/guideviewer.h"
#include "app/ui/mainform.h"
#include "app/ui/propertiesdlg.h"
#include "app/ui/switchbar.h"
#include "app/ui/zonedlgs.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "app/ui/tests/mainform_fixture.h"
#include "shell/dwgstart.h"
#include "shell/workstart.h"
#include "kernel/database/dberror.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dwgstate.h"
#include "kernel/base/eventqueue.h"
#include "app/ui/mainmenu.h"
#include "app/ui/iconbars.h"
#include "app/ui/fpicto.h"
#include "kernel/database/linetypes.h"
#include "app/ui/panelbars.h"
#include "pictures/pof/pof.h"
#include "app/ui/tests/iconbar_commands.h"
#include "app/ui/qtpump.h"
#include "app/ui/workwidget.h"
#include "kernel/base/keys.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_qt.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <QScreen>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QThread>
#include <QToolButton>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include "testing/waituntil.h"

namespace {

// The commands the menu's items start, as stand-ins where this test binary
// does not link them, so that the items are enabled as in the program.
std::vector<int16_t> MenuItemCommands() {
  int count = 0;
  const TMenuKeyItem* rows = MenuKeyItems(count);
  std::vector<int16_t> commands;
  for (int i = 0; i < count; ++i) commands.push_back(rows[i].command);
  return commands;
}

class MainFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // The window keeps its place in the main ini file of a folder of its own.
    CfgPathsInit(dir_.path() + "/");
    // The icon bars come from the program's own menu files.
    if (!ConfiguredPaths()) PathTablesAlloc();
    SetConfigPath(23, ShippedIconFolder());
    TestQtApp();
    gdi::SetDesktopSize(1024, 768);
    KeyConversionDefaults();
    form_ = ShowMainFormWithoutKernel();
    QApplication::processEvents();
  }
  void TearDown() override {
    delete form_;
    GdtCallReset();
    EventGateFree();
    SetConfigPath(23, "");
    CfgPathsInit(plat::ProgramFolder());
  }
  // Clicks the item and lets the posted message run; the keys typed.
  std::vector<int16_t> Pick(const std::string& item) {
    KeyBufClear();
    QAction* a = form_->MenuItem(item);
    EXPECT_NE(a, nullptr) << item;
    if (!a) return {};
    EventQueueClear(InputEventQueue());
    a->trigger();
    return QueuedKeys();
  }
  // As while the kernel waits for input: what is posted runs and the key
  // codes it queued, in order.
  std::vector<int16_t> QueuedKeys() {
    EventGate()->SetPump(&pump_);
    EventGate()->PumpEvents(kIcAll, 0);
    EventGate()->SetPump(nullptr);
    std::vector<int16_t> keys;
    TInputEvent e;
    while (EventQueueGet(InputEventQueue(), e))
      if (e.kind == kEvKey) keys.push_back(e.Word(1));
    return keys;
  }
  TestTempDir dir_;
  shelltest::KernelEnv env_;
  TCommandStandIns commands_{MenuItemCommands()};
  TDlgVelmar32Main* form_ = nullptr;
  TQtGatePump pump_;
};

TEST_F(MainFormTest, OpensWithTheWorkWindowAtItsClientSize) {
  ASSERT_TRUE(form_->DriverBound());
  EXPECT_FALSE(form_->DisplayListBound());  // no DEVICE2: the no-op list
  ASSERT_NE(form_->WorkWidget(), nullptr);
  EXPECT_EQ(form_->centralWidget(), form_->WorkWidget());
  EXPECT_EQ(CurrentDevice(), form_->WorkWindow());
  EXPECT_EQ(EventGate()->Window(), form_->WorkWindow()->Window());
  EXPECT_EQ(form_->windowTitle(), QString("VELMAR"));

  const QSize client = form_->WorkWidget()->size();
  EXPECT_GT(client.width(), 300);
  EXPECT_GT(client.height(), 200);
  const QImage* image = gdi::WindowImage(form_->WorkWindow()->Window());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), client);
  // The driver started, the window grows: the work window and its active
  // rectangle follow the client area.
  ASSERT_GT(StartTestDevice(form_->WorkWindow(), client.width(), client.height()), 0);
  form_->WorkWindow()->SetRedraw(true);  // as the kernel's run sets it
  form_->resize(800, 600);
  QApplication::processEvents();
  const QSize grown = form_->WorkWidget()->size();
  EXPECT_GT(grown.width(), client.width());
  EXPECT_EQ(gdi::WindowImage(form_->WorkWindow()->Window())->size(), grown);
  int16_t x1, y1, x2, y2;
  GdtGetActiveRect(x1, y1, x2, y2);
  EXPECT_EQ(x2, grown.width());
  EXPECT_EQ(y2, grown.height());

  // What the driver draws is what the window shows.
  form_->WorkWindow()->Bar(0, 0, int16_t(grown.width()), int16_t(grown.height()), 0);
  form_->WorkWindow()->Line(10, 20, 200, 20, 5);
  const QImage shot = form_->WorkWidget()->grab().toImage();
  EXPECT_EQ(shot.pixel(100, grown.height() - 20) & 0xFFFFFF, qRgb(80, 175, 40) & 0xFFFFFFu);
  EXPECT_EQ(shot.pixel(100, grown.height() - 40) & 0xFFFFFF, 0u);

  // Undo and redo wait for something to undo.
  QToolBar* undo = form_->Bar("QXDBURdo");
  ASSERT_NE(undo, nullptr);
  for (QAction* a : undo->actions()) EXPECT_FALSE(a->isEnabled());
  ASSERT_NE(form_->MenuItem("MnuArchitekt"), nullptr);
  EXPECT_FALSE(form_->MenuItem("MnuArchitekt")->isEnabled());
  // The wall mode opens the Architektura menu, and closes it again.
  auto* switches = dynamic_cast<TSwitchesBar*>(form_->Bar("QXDBSwitches"));
  ASSERT_NE(switches, nullptr);
  switches->SetZak(true);
  EXPECT_TRUE(form_->MenuItem("MnuArchitekt")->isEnabled());
  switches->SetZak(false);
  EXPECT_FALSE(form_->MenuItem("MnuArchitekt")->isEnabled());
}

// While the kernel runs, a resize of the main window moves the kernel's
// screen areas and the view's mapping to the new work window and asks the
// running command to redraw (interrupt key, Esc).
TEST_F(MainFormTest, TheRoomCommandsLabelStyleKeysOpenTheTextStyleForm) {
  EXPECT_EQ(RoomLabelStyleForm(), &TextStyleDialogRecord);
}

TEST_F(MainFormTest, AResizeWhileTheKernelRunsMovesTheScreenAreasToTheNewSize) {
  const QSize client = form_->WorkWidget()->size();
  ASSERT_GT(StartTestDevice(form_->WorkWindow(), client.width(), client.height()), 0);
  // The kernel's run (its commands are not there: the loop does not start,
  // but the resize handler is the running program's).
  PostUserMessage(form_, 2);
  QApplication::processEvents();
  ASSERT_TRUE(form_->WorkWindow()->GetRedraw());
  EventQueueClear(InputEventQueue());
  KeyBufClear();
  // The resize arrives while the kernel waits in the gate.
  QTimer::singleShot(0, form_, [this] { form_->resize(900, 700); });
  const std::vector<int16_t> keys = QueuedKeys();
  const QSize grown = form_->WorkWidget()->size();
  ASSERT_GT(grown.width(), client.width());
  int16_t x1, y1, x2, y2;
  GdtGetActiveRect(x1, y1, x2, y2);
  EXPECT_EQ(x2, grown.width());
  for (int area : {0, 1}) {
    const TScreenArea& a = KernelGlobals->ScreenAreas[area];
    EXPECT_EQ(a.x1, x1) << area;
    EXPECT_EQ(a.y1, y1) << area;
    EXPECT_EQ(a.x2, x2) << area;
    EXPECT_EQ(a.y2, y2) << area;
  }
  EXPECT_EQ(WorkingView().screenW, x2 - x1 + 1);
  EXPECT_EQ(WorkingView().screenH, y2 - y1 + 1);
  EXPECT_EQ(keys, (std::vector<int16_t>{339, 27}));
}

TEST_F(MainFormTest, MenuItemsTypeTheirCommandsIntoTheGate) {
  struct Case {
    const char* item;
    std::vector<int16_t> keys;
  } cases[] = {
      // Leave the function-key menu, break, then the path of keys.
      {"MnuEditBewegen", {349, 3, 315}},
      {"MnuAnzeigeRaster", {349, 3, 349, 340}},
      {"MnuZeichnenHilslinie", {349, 3, 349, 320, 319}},
      {"MnuBearbeitenKopierenPixel", {349, 3, 349, 345, 322, 316, 324}},
      {"MnuGelaende", {349, 3, 347, 349, 316, 322}},
      // The zoom menu, and zoom all by its F1 (the zoom menu stays).
      {"MnuAnsichtLupe", {349, 3, 349, 347}},
      {"MnuAnsichtMaxGross", {349, 3, 349, 347, 315}},
      // View changes act inside the running command.
      {"MnuAnsichtBlicke", {2}},
      {"MnuAnsichtOrtho", {1079}},
      {"MnuAnsichtVorn", {387}},
      {"MnuAnsichtHinten", {388}},
      {"MnuAnsichtLinks", {389}},
      {"MnuAnsichtRechts", {390}},
      {"MnuAnsichtPers", {386}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pick(c.item), c.keys) << c.item;
}

TEST_F(MainFormTest, KeysTypedInTheWorkWindowReachTheGateAsKeyCodes) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString text;
    int16_t code;
  } cases[] = {
      {Qt::Key_F10, Qt::ShiftModifier, "", 349},
      {Qt::Key_F1, Qt::NoModifier, "", 315},
      {Qt::Key_Home, Qt::NoModifier, "", 327},
      {Qt::Key_Up, Qt::NoModifier, "", 328},
      {Qt::Key_Return, Qt::NoModifier, "\r", 13},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
      {Qt::Key_5, Qt::NoModifier, "5", '5'},
      {Qt::Key_A, Qt::NoModifier, "a", 'a'},
      // The keypad's decimal key types a point, the main keyboard's comma a comma.
      {Qt::Key_Comma, Qt::KeypadModifier, ",", '.'},
      {Qt::Key_Comma, Qt::NoModifier, ",", ','},
      // A Czech letter typed in the ANSI code page is read in the OEM one.
      {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u0159"), 0xFD},
  };
  QWidget* work = form_->WorkWidget();
  ASSERT_NE(work, nullptr);
  for (const Case& c : cases) {
    EventQueueClear(InputEventQueue());
    // Posted, as the window system's events arrive while the kernel waits.
    QApplication::postEvent(work, new QKeyEvent(QEvent::KeyPress, c.key, c.mods, c.text));
    QApplication::postEvent(work, new QKeyEvent(QEvent::KeyRelease, c.key, c.mods, c.text));
    EXPECT_EQ(QueuedKeys(), std::vector<int16_t>{c.code}) << c.key;
  }
}

TEST_F(MainFormTest, TheInputAndKeyBarsShowWhatTheCommandsSetAndTheButtonsTypeTheirKeys) {
  FnKeyBar().Clear();
  SetKeySlot(1, "\xAC\xA0ra    ", PCStr(Str255("Kreslit \xAC\xA0ru").b));  // "Čára" in the OEM code page
  SetKeySlot(20, "Konec   ", PCStr(Str255("Opustit").b));
  SetToggleKeyLabel(3, "Rastr   ", true);
  SetKeySlot(4, "Symboly ", PCStr(Str255("Vkl\xA0" "dat symboly").b));
  SetFunctionKeyDisabled(4);
  FnKeyBar().prompt = "Bod:";
  FnKeyBar().menuName = "Menu    ";
  ShellStatus().info = "Hotovo";
  RedrawFunctionKeys();
  QApplication::processEvents();
  auto* f1 = form_->findChild<QToolButton*>("F1");
  auto* f3 = form_->findChild<QToolButton*>("F3");
  auto* s0 = form_->findChild<QToolButton*>("S0");
  auto* f2 = form_->findChild<QToolButton*>("F2");
  ASSERT_TRUE(f1 && f2 && f3 && s0);
  // The bars follow on their timer; wait for one tick.
  WaitUntil([&] {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    return f1->text() == QString::fromUtf8("F1 Čára");
  });
  EXPECT_EQ(f1->text(), QString::fromUtf8("F1 Čára"));
  EXPECT_EQ(f1->toolTip(), QString::fromUtf8("Kreslit Čáru"));
  EXPECT_TRUE(f3->isCheckable() && f3->isChecked());
  EXPECT_FALSE(f2->isVisibleTo(f2->parentWidget()));
  // A key whose command is not built is greyed and says so.
  auto* f4 = form_->findChild<QToolButton*>("F4");
  ASSERT_TRUE(f4);
  EXPECT_FALSE(f4->isEnabled());
  EXPECT_EQ(f4->toolTip(), QString::fromUtf8("Vkládat symboly\nTato funkce v této verzi programu není k dispozici."));
  EXPECT_EQ(s0->text(), QString::fromUtf8("S0 Konec"));
  EXPECT_EQ(form_->findChild<QLabel*>("LPrompt")->text(), QString("Bod:"));
  EXPECT_EQ(form_->findChild<QLabel*>("LMenuName")->text(), QString("Menu"));
  EXPECT_EQ(form_->findChild<QLabel*>("LInfo")->text(), QString("Hotovo"));
  // A click types the key's code.
  // Clicked while the kernel waits, as the user does.
  EventQueueClear(InputEventQueue());
  QMetaObject::invokeMethod(f1, "click", Qt::QueuedConnection);
  QMetaObject::invokeMethod(s0, "click", Qt::QueuedConnection);
  EXPECT_EQ(QueuedKeys(), (std::vector<int16_t>{315, 349}));
  FnKeyBar().Clear();
  ShellStatus() = TShellStatus{};
}

// The properties dialog's note on the info line reads in Czech on the real
// window: the form's text (ANSI) goes to the info line (OEM) converted.
// With AD_SHOT_DIR set the info bar is kept there as a picture.
TEST_F(MainFormTest, TheInfoLineOfThePropertiesDialogReadsInCzech) {
  PanelPortInstall();  // the kernel's info line is the window's, as at start-up
  OpenPropertiesForm();
  ClosePropertiesForm();
  auto* info = form_->findChild<QLabel*>("LInfo");
  ASSERT_TRUE(info);
  WaitUntil([&] {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    return info->text().startsWith("Je ");
  });
  EXPECT_EQ(info->text(), QString::fromUtf8("Je otevírán dialog Vlastnosti..."));
  if (const char* dir = std::getenv("AD_SHOT_DIR"))
    if (QWidget* bar = form_->findChild<QWidget*>("QXDBInfo")) bar->grab().save(QString(dir) + "/info-line.png");
  SetInfoPromptPort(nullptr);
  ShellStatus() = TShellStatus{};
}

// An internal database error in the window program reaches the user: the
// info line shows its text and an error box with OK under the program's
// caption says it, as well as the debug log; the window's own port, not
// the error output.
struct TDbBoxSeen {
  std::string text, caption;
  unsigned flags = 0;
  int count = 0;
} g_dbBox;
int RecordDbBox(const std::string& text, const std::string& caption, unsigned flags) {
  g_dbBox.text = text;
  g_dbBox.caption = caption;
  g_dbBox.flags = flags;
  ++g_dbBox.count;
  return plat::IDOK;
}

TEST_F(MainFormTest, ADatabaseErrorReachesTheInfoLineAndAnErrorBox) {
  PanelPortInstall();
  ASSERT_NE(KernelGlobals, nullptr);
  g_dbBox = TDbBoxSeen{};
  const plat::MessageBoxHandler before = plat::SetMessageBoxHandler(RecordDbBox);
  testing::internal::CaptureStderr();
  ReportDbError(17);
  const std::string err = testing::internal::GetCapturedStderr();
  plat::SetMessageBoxHandler(before);
  Str255 text;
  DbErrorText(17, text, Str255::cap);
  ASSERT_FALSE(StrStd(text).empty());
  EXPECT_EQ(g_dbBox.count, 1);
  EXPECT_EQ(g_dbBox.text, plat::OemToChar(StrStd(text)));
  EXPECT_EQ(plat::AnsiToUtf8(g_dbBox.caption), "VELMAR");
  EXPECT_EQ(g_dbBox.flags, unsigned(plat::MB_OK | plat::MB_ICONERROR));
  EXPECT_EQ(err.find(plat::OemToUtf8(StrStd(text))), std::string::npos) << "said on the error output only: " << err;
  auto* info = form_->findChild<QLabel*>("LInfo");
  ASSERT_TRUE(info);
  const QString want = QString::fromUtf8(plat::OemToUtf8(StrStd(text)));
  WaitUntil([&] {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    return info->text() == want;
  });
  EXPECT_EQ(info->text(), want);
  SetInfoPromptPort(nullptr);
  ShellStatus() = TShellStatus{};
}

TEST_F(MainFormTest, EveryKeyItemTypesTheCodesOfItsRow) {
  int count = 0;
  const TMenuKeyItem* rows = MenuKeyItems(count);
  ASSERT_EQ(count, 106);
  for (int i = 0; i < count; ++i) {
    const TMenuKeyItem& row = rows[i];
    EXPECT_EQ(row.n, 10 + i);
    EXPECT_EQ(MenuKeyItem(row.n), &row);
    if (row.flags & (kMkWallOn | kMkWallOff | kMkExportFirst)) continue;
    std::vector<int16_t> want;
    if (!(row.flags & kMkNoReset)) want = {349, 3};
    for (int16_t k : row.codes)
      if (k) want.push_back(k);
    EXPECT_EQ(Pick(row.name), want) << row.name;
  }
  EXPECT_EQ(MenuKeyItem(9), nullptr);
  EXPECT_EQ(MenuKeyItem(116), nullptr);
}

// A stand-in export of the export-first rows: it answers only while a test
// turns it on, and notes what the key bar and the gate held when it ran.
struct TExportSeen {
  bool on = false;
  int ran = 0, item = 0;
  bool barCleared = false;
  int queuedKeys = -1;
  std::function<std::vector<int16_t>()> keysNow;  // the keys typed so far
} g_exportSeen;

bool ExportStandIn(int n, bool run) {
  if (!g_exportSeen.on) return false;
  if (!run) return true;
  ++g_exportSeen.ran;
  g_exportSeen.item = n;
  g_exportSeen.barCleared = FnKeyBar().slot[1].label.empty() && !FnKeyBar().slot[1].show;
  g_exportSeen.queuedKeys = int(g_exportSeen.keysNow().size());
  return true;
}

// An export-first row clears the key bar, runs its export, then types the
// break alone (no Shift+F10 before it) and lets the bar follow the kernel
// again.
TEST_F(MainFormTest, AnExportFirstItemClearsTheKeysExportsAndThenBreaks) {
  static const bool installed = (SetMenuExportHandler(&ExportStandIn), true);
  (void)installed;
  g_exportSeen = TExportSeen{};
  g_exportSeen.on = true;
  g_exportSeen.keysNow = [this] { return QueuedKeys(); };
  int count = 0;
  const TMenuKeyItem* rows = MenuKeyItems(count);
  int exportRows = 0;
  for (int i = 0; i < count; ++i) {
    if (!(rows[i].flags & kMkExportFirst)) continue;
    SCOPED_TRACE(rows[i].name);
    ++exportRows;
    SetFunctionKeyMsg(1, 2902, true);
    ASSERT_FALSE(FnKeyBar().slot[1].label.empty());
    KeyBufClear();
    EventQueueClear(InputEventQueue());
    const int before = g_exportSeen.ran;
    ASSERT_TRUE(MenuKeysRun(*EventGate(), rows[i].n));
    EXPECT_EQ(g_exportSeen.ran, before + 1);
    EXPECT_EQ(g_exportSeen.item, rows[i].n);
    EXPECT_TRUE(g_exportSeen.barCleared) << "the key bar is cleared before the export";
    EXPECT_EQ(g_exportSeen.queuedKeys, 0) << "no key is typed before the export";
    EXPECT_EQ(QueuedKeys(), std::vector<int16_t>{3});
  }
  EXPECT_EQ(exportRows, 5);  // DWF, VFM, VRML, IFC, glTF
  g_exportSeen = TExportSeen{};
}

TEST_F(MainFormTest, MenuItemsTakeTheirShortcutsFromTheResourceTexts) {
  struct Case {
    const char* item;
    QKeySequence keys;
  } cases[] = {
      {"MnuDateiSpeichern", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"MnuEditLoeschen", QKeySequence(Qt::Key_L)},
      {"MnuZeichnenHilslinie", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"MnuAnsichtLupe", QKeySequence(Qt::Key_Minus)},
      {"MnuAnsichtVorn", QKeySequence(Qt::ALT | Qt::Key_Slash)},
      {"MnuAnsichtPers", QKeySequence(Qt::ALT | Qt::Key_BracketLeft)},
      {"MnuAnsichtOrtho", QKeySequence(Qt::ALT | Qt::Key_0)},
      {"MnuDateiBeenden", QKeySequence(Qt::ALT | Qt::Key_Q)},
      {"MnuEditBewegen", QKeySequence(Qt::Key_B)},
      {"MnuEditDrehen", QKeySequence(Qt::Key_D)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(form_->MenuItem(c.item), nullptr) << c.item;
    EXPECT_EQ(form_->MenuItem(c.item)->shortcut(), c.keys) << c.item;
  }
  EXPECT_TRUE(form_->MenuItem("MnuEditSpiegeln")->shortcut().isEmpty());
  // A key two items show is bound once, to the first of the table; the
  // second shows it after its caption.
  for (const auto& [item, keys] : {std::pair{"MnuEdit3DLoeschen", "L"}, std::pair{"MnuArchitektKorrekt", "Alt+K"}}) {
    QAction* a = form_->MenuItem(item);
    ASSERT_NE(a, nullptr) << item;
    EXPECT_TRUE(a->shortcut().isEmpty()) << item;
    EXPECT_TRUE(a->text().endsWith(QString("\t") + keys)) << item << " " << a->text().toStdString();
  }
  EXPECT_EQ(form_->MenuItem("MnuEditKorrekt")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_K));
  EXPECT_EQ(MenuShortcutKeys(8418), QKeySequence(Qt::SHIFT | Qt::Key_Less));
  EXPECT_TRUE(MenuShortcutKeys(0).isEmpty());
  EXPECT_TRUE(MenuShortcutKeys(8192 + 250).isEmpty());  // no key of the toolkit
}

TEST_F(MainFormTest, AnItemWhoseWallModeCannotBeSwitchedWarnsAndTypesNothing) {
  // No drawing is open: the wall mode cannot change.
  for (const char* item : {"MnuEditKorrekt", "MnuArchitektWand"}) {
    shelltest::Boxes().clear();
    EXPECT_TRUE(Pick(item).empty()) << item;
    ASSERT_EQ(shelltest::Boxes().size(), 1u) << item;
    EXPECT_NE(shelltest::Boxes()[0].find(plat::Utf8ToAnsi("Režim stěn")), std::string::npos)
        << shelltest::Boxes()[0];
  }
}

TEST_F(MainFormTest, ItemsThisBuildLacksSaySo) {
  shelltest::Boxes().clear();
  EXPECT_TRUE(Pick("Druckereinrichten1").empty());
  ASSERT_EQ(shelltest::Boxes().size(), 1u);
  EXPECT_NE(shelltest::Boxes()[0].find("chyb"), std::string::npos) << shelltest::Boxes()[0];
  // Items whose export or command is not built are disabled and say why.
  for (const char* item : {"MnuDateiExportDWF", "MnuExportVfm"}) {
    QAction* a = form_->MenuItem(item);
    ASSERT_NE(a, nullptr) << item;
    EXPECT_FALSE(a->isEnabled()) << item;
    EXPECT_EQ(a->statusTip().toStdString(), "Tato funkce v této verzi programu není k dispozici.") << item;
  }
}

TEST_F(MainFormTest, TheDialogItemsOpenTheirDialogs) {
  const std::pair<const char*, const char*> items[] = {{"MnuDateiEigenschaften", "FProperties"},
                                                       {"MnuExtrasOptionen", "FOptions"},
                                                       {"MnuExtrasObjekte", "DlgObjects"},
                                                       {"MnuHilfeInfo", "DlgVelmarInfo"}};
  for (const auto& [item, form] : items) {
    shelltest::Boxes().clear();
    QAction* a = form_->MenuItem(item);
    ASSERT_NE(a, nullptr) << item;
    QString opened;
    std::function<void()> close = [&opened, &close] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        opened = w->objectName();
        static_cast<QDialog*>(w)->reject();
      } else {
        QTimer::singleShot(10, close);
      }
    };
    QTimer::singleShot(0, close);
    a->trigger();
    EXPECT_EQ(opened.toStdString(), form) << item;
    EXPECT_TRUE(shelltest::Boxes().empty()) << item;
  }
}

// Nápověda > Příručka: the guide's window beside the main window, on the
// index of the guide the build put beside the program (or the one
// AD_GUIDE_DIR names).
TEST_F(MainFormTest, TheGuideItemOpensTheGuideOnItsIndex) {
  shelltest::Boxes().clear();
  QAction* a = form_->MenuItem("MnuHilfePrirucka");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text().toStdString(), "&Příručka");
  a->trigger();
  QTextBrowser* b = UserGuideBrowser();
  ASSERT_NE(b, nullptr) << (shelltest::Boxes().empty() ? "" : shelltest::Boxes()[0]);
  EXPECT_TRUE(shelltest::Boxes().empty());
  EXPECT_TRUE(b->window()->isVisible());
  EXPECT_FALSE(b->window()->isModal());
  EXPECT_TRUE(b->source().toLocalFile().endsWith("prirucka.md")) << b->source().toString().toStdString();
  delete b->window();
}

TEST_F(MainFormTest, TheElementDataItemShowsTheFloatingDataWindow) {
  TDlgEditData* dlg = EditDataDialog();
  ASSERT_NE(dlg, nullptr) << "created with the main window";
  EXPECT_FALSE(dlg->isVisible());
  QAction* a = form_->MenuItem("MnuAnzeigeElemDaten");
  ASSERT_NE(a, nullptr);
  a->trigger();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->isModal());
  EXPECT_EQ(dlg->parentWidget(), form_);
  // The main window installs the catalogue and the table browser, so the
  // note on a missing catalogue is not shown; with nothing identified the
  // panel says that instead.
  EXPECT_TRUE(dlg->LUserInfo->text().startsWith(QString::fromUtf8("Není identifikován žádný prvek")))
      << dlg->LUserInfo->text().toStdString();
}

TEST_F(MainFormTest, TheFileMenuListsTheRecentDrawingsAfterTheCurrentOne) {
  MainFileState() = TMainFileState{};
  for (const char* f : {"/d/a.VX6", "/d/b.VX6", "/d/c.VX6"}) RecentDrawingsAdd(f);
  // The newest is the current drawing; the two before it are offered.
  QAction* first = form_->findChild<QAction*>("MnuRecent1");
  QAction* second = form_->findChild<QAction*>("MnuRecent2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->text(), QString("&1 /d/b.VX6"));
  EXPECT_EQ(second->text(), QString("&2 /d/a.VX6"));
  EXPECT_EQ(form_->findChild<QAction*>("MnuRecent3"), nullptr);
  // A drawing that is gone is said so.
  shelltest::Boxes().clear();
  first->trigger();
  ASSERT_EQ(shelltest::Boxes().size(), 1u);
  EXPECT_NE(shelltest::Boxes()[0].find("/d/b.VX6"), std::string::npos);
  MainFileState() = TMainFileState{};
}

TEST_F(MainFormTest, TheRecentDrawingsAreKeptInTheMainIniFile) {
  delete form_;
  form_ = nullptr;
  {
    plat::IniFile ini(MainIniFileName());
    ini.WriteString("Recent File List", "1", "/d/now.VX6");
    ini.WriteString("Recent File List", "2", "/d/before.VX6");
  }
  TMainFormOptions o;
  o.devicesFromConfig = false;
  o.device1 = "gfxdrv";
  o.startKernel = false;
  auto* form = new TDlgVelmar32Main(o);
  ASSERT_EQ(MainFileState().recent.size(), 2u);
  QAction* item = form->findChild<QAction*>("MnuRecent1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QString("&1 /d/before.VX6"));
  RecentDrawingsAdd("/d/third.VX6");
  form->show();
  QApplication::processEvents();
  form->close();
  delete form;
  plat::IniFile ini(MainIniFileName());
  EXPECT_EQ(ini.ReadString("Recent File List", "1", ""), "/d/third.VX6");
  EXPECT_EQ(ini.ReadString("Recent File List", "3", ""), "/d/before.VX6");
  MainFileState() = TMainFileState{};
}

TEST_F(MainFormTest, TheSecondStartPhaseRunsFromTheWindow) {
  MainFormRegisterSteps();
  KernelGlobals->Device1Name = Str255("gfxdrv");  // as the station configuration gives it
  // The window's folder holds no fonts: the font step is not what this test is about.
  SetStartupStepProc(6118, [] { return true; });
  EXPECT_TRUE(form_->VelmarInit()) << (shelltest::Boxes().empty() ? "" : shelltest::Boxes()[0]);
  EXPECT_EQ(StartupState().phase, 3);
  EXPECT_TRUE(StartupState().kernelStarted);
  EXPECT_TRUE(StartupState().shadingStarted);
  EXPECT_EQ(KernelGlobals->GraphicsReady, 1);
  EXPECT_TRUE(shelltest::Boxes().empty()) << shelltest::Boxes()[0];
  // The kernel's work started: the run has its swap file.
  EXPECT_GT(InstanceNumber(), 0);
  KernelStop();
  for (int id : {0, 6097, 6100, 6101, 6102, 6103, 6104, 6118}) SetStartupStepProc(id, nullptr);
}

TEST_F(MainFormTest, OptionsAndThePlaceOfTheWindowAreKeptInTheMainIniFile) {
  delete form_;
  form_ = nullptr;
  {
    plat::IniFile ini(MainIniFileName());
    ini.WriteInteger("MainWindow", "Left", 20);
    ini.WriteInteger("MainWindow", "Top", 30);
    ini.WriteInteger("MainWindow", "Width", 700);
    ini.WriteInteger("MainWindow", "Height", 500);
    ini.WriteBool("MainWindow", "FangTypAnzeigen", true);
    ini.WriteInteger("MainWindow", "FangMarkSize", 9);
  }
  TMainFormOptions o;
  o.devicesFromConfig = false;
  o.device1 = "gfxdrv";
  o.startKernel = false;
  auto* form = new TDlgVelmar32Main(o);
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(form->geometry(), QRect(20, 30, 700, 500));
  EXPECT_EQ(KernelGlobals->FangTypAnzeigen, 1);
  EXPECT_EQ(KernelGlobals->FangMarkSize, 9);
  EXPECT_EQ(KernelGlobals->ShowRefPoint, 0);

  KernelGlobals->ShowRefPoint = 1;
  form->setGeometry(40, 50, 640, 420);
  QApplication::processEvents();
  form->close();
  delete form;
  plat::IniFile ini(MainIniFileName());
  EXPECT_TRUE(ini.ReadBool("MainWindow", "ShowRefPoint", false));
  EXPECT_FALSE(ini.ReadBool("MainWindow", "Maximized", true));
  EXPECT_EQ(ini.ReadInteger("MainWindow", "Left", 0), 40);
  EXPECT_EQ(ini.ReadInteger("MainWindow", "Top", 0), 50);
  EXPECT_EQ(ini.ReadInteger("MainWindow", "Width", 0), 640);
  EXPECT_EQ(ini.ReadInteger("MainWindow", "Height", 0), 420);
}

TEST_F(MainFormTest, TheBarsComeBackWhereTheUserLeftThem) {
  QToolBar* bar = form_->Bar("QXDBSwitches");
  ASSERT_NE(bar, nullptr);
  form_->addToolBar(Qt::BottomToolBarArea, bar);
  QApplication::processEvents();
  delete form_;
  TMainFormOptions o;
  o.devicesFromConfig = false;
  o.device1 = "gfxdrv";
  o.startKernel = false;
  form_ = new TDlgVelmar32Main(o);
  form_->show();
  QApplication::processEvents();
  EXPECT_EQ(form_->toolBarArea(form_->Bar("QXDBSwitches")), Qt::BottomToolBarArea);
  EXPECT_EQ(form_->toolBarArea(form_->Bar("QXDBNav")), Qt::LeftToolBarArea);
}

// The bars start in their docks: function keys, navigation and state at the
// left, coordinates and switches at the right, undo at the top, input and
// info at the bottom; the function keys stand in one column there and in
// two rows once the bar is moved to the top.
TEST_F(MainFormTest, TheBarsStartInTheirDocksAndTheKeysFollowTheDock) {
  const std::pair<const char*, Qt::ToolBarArea> cases[] = {
      {"QXDBTools", Qt::LeftToolBarArea},   {"QXDBNav", Qt::LeftToolBarArea},
      {"QXDBState", Qt::LeftToolBarArea},   {"QXDBCoord", Qt::RightToolBarArea},
      {"QXDBSwitches", Qt::RightToolBarArea}, {"QXDBURdo", Qt::TopToolBarArea},
      {"QXDBInput", Qt::BottomToolBarArea}, {"QXDBInfo", Qt::BottomToolBarArea},
  };
  for (const auto& [name, area] : cases) {
    ASSERT_NE(form_->Bar(name), nullptr) << name;
    EXPECT_EQ(form_->toolBarArea(form_->Bar(name)), area) << name;
  }
  QToolBar* tools = form_->Bar("QXDBTools");
  auto* f1 = tools->findChild<QToolButton*>("F1");
  auto* f2 = tools->findChild<QToolButton*>("F2");
  auto* sf1 = tools->findChild<QToolButton*>("S1");
  ASSERT_TRUE(f1 && f2 && sf1);
  auto settle = [] {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
  };
  // The keys the shell shows (the bar follows it on its timer).
  for (int slot : {1, 2, 11}) {
    FnKeyBar().slot[slot].label = "KEY     ";
    FnKeyBar().slot[slot].show = true;
  }
  settle();
  ASSERT_TRUE(f1->isVisible() && f2->isVisible() && sf1->isVisible());
  EXPECT_EQ(f2->x(), f1->x());
  EXPECT_GT(f2->y(), f1->y());
  EXPECT_GT(sf1->y(), f2->y());
  form_->addToolBar(Qt::TopToolBarArea, tools);
  settle();
  EXPECT_EQ(f2->y(), f1->y());
  EXPECT_GT(f2->x(), f1->x());
  EXPECT_GT(sf1->y(), f1->y());
  EXPECT_EQ(sf1->x(), f1->x());
  for (int slot : {1, 2, 11}) FnKeyBar().slot[slot] = TFnKeySlot{};
}

// The display menu's bar items show and hide their bars and follow them; a
// right click on a bar leaves the function-key menu.
TEST_F(MainFormTest, TheBarItemsFollowTheirBarsAndARightClickOnABarIsShiftF10) {
  const std::pair<const char*, const char*> items[] = {
      {"MIToolBar", "QXDBTools"},   {"MINavBar", "QXDBNav"},           {"MICoordBar", "QXDBCoord"},
      {"MIStateBar", "QXDBState"}, {"MISwitchesBar", "QXDBSwitches"}, {"MIUndoRedo", "QXDBURdo"},
  };
  for (const auto& [item, name] : items) {
    QAction* a = form_->MenuItem(item);
    QToolBar* bar = form_->Bar(name);
    ASSERT_TRUE(a && bar) << item;
    EXPECT_TRUE(a->isChecked()) << item;
    a->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisible()) << item;
    EXPECT_FALSE(a->isChecked()) << item;
    bar->show();  // as the restored layout shows it
    EXPECT_TRUE(a->isChecked()) << item;
  }
  for (const char* name : {"QXDBState", "QXDBInfo"}) {
    QToolBar* bar = form_->Bar(name);
    ASSERT_NE(bar, nullptr);
    const QPointF at(bar->width() - 3, bar->height() / 2);
    QApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, at, bar->mapToGlobal(at),
                                                 Qt::RightButton, Qt::RightButton, Qt::NoModifier));
    QApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at),
                                                 Qt::RightButton, Qt::NoButton, Qt::NoModifier));
    EXPECT_EQ(QueuedKeys(), std::vector<int16_t>{349}) << name;
  }
  // A right click on a function key is the exit key too, whatever the key.
  FnKeyBar().slot[3].label = "KRUH    ";
  FnKeyBar().slot[3].show = true;
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(15);
  }
  auto* f3 = form_->Bar("QXDBTools")->findChild<QToolButton*>("F3");
  ASSERT_TRUE(f3 && f3->isVisible());
  const QPointF at(5, 5);
  QApplication::postEvent(f3, new QMouseEvent(QEvent::MouseButtonPress, at, f3->mapToGlobal(at), Qt::RightButton,
                                              Qt::RightButton, Qt::NoModifier));
  QApplication::postEvent(f3, new QMouseEvent(QEvent::MouseButtonRelease, at, f3->mapToGlobal(at), Qt::RightButton,
                                              Qt::NoButton, Qt::NoModifier));
  EXPECT_EQ(QueuedKeys(), std::vector<int16_t>{349});
  FnKeyBar().slot[3] = TFnKeySlot{};
}

// The info and prompt lines cut a text too long for them with " ..." and
// show it whole once the window is wide enough again.
TEST_F(MainFormTest, ALongInfoOrPromptTextIsCutWithDotsAndShownWholeWhenWidened) {
  const std::string oem = std::string(70, 'x') + "END";
  const QString text = QString::fromStdString(oem);
  // What the kernel shows: the lines follow it on their timer.
  FnKeyBar().prompt = oem;
  ShellStatus().info = oem;
  auto follow = [] {
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(15);
    }
  };
  for (const char* name : {"LInfo", "LPrompt"}) {
    auto* label = dynamic_cast<TFitLabel*>(form_->findChild<QLabel*>(name));
    ASSERT_NE(label, nullptr) << name;
    form_->resize(360, 480);
    follow();
    EXPECT_EQ(label->text(), text) << name;
    const QString cut = label->ShownText();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("x ..."))) << name << " " << cut.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(cut.left(cut.size() - 4)), label->width() - 10) << name;
    EXPECT_LE(label->mapTo(form_, QPoint(label->width(), 0)).x(), form_->width()) << name;
    form_->resize(label->fontMetrics().horizontalAdvance(text) + 400, 480);
    follow();
    EXPECT_EQ(label->ShownText(), text) << name;
  }
  FnKeyBar().prompt = "";
  ShellStatus().info = "";
}

// A key whose slot has a picture shows the picture named by its label
// beside it while the mouse is over it; near the screen's right edge it
// goes left of the key; a key without a picture hides it.
TEST_F(MainFormTest, AKeyWithAPictureShowsItBesideTheKey) {
  const std::string folder = dir_.path() + "/pictures/";
  std::filesystem::create_directories(folder);
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(QString::fromStdString(folder + "ROH.BMP"), "BMP"));
  SetConfigPath(23, folder);
  TFnKeyBar& k = FnKeyBar();
  k.slot[1].label = "ROH     ";
  k.slot[1].show = true;
  k.slot[1].picture = true;
  k.slot[2].label = "DAL     ";
  k.slot[2].show = true;
  for (int i = 0; i < 10; ++i) {  // the bar follows the shell on its timer
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(15);
  }
  QToolBar* tools = form_->Bar("QXDBTools");
  auto* f1 = tools->findChild<QToolButton*>("F1");
  auto* f2 = tools->findChild<QToolButton*>("F2");
  ASSERT_TRUE(f1 && f2);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(f1, &enter);
  auto* picture = form_->findChild<QLabel*>("FPicto");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->size(), QSize(40, 30));
  const QPoint corner = f1->mapToGlobal(QPoint(f1->width(), 0));
  EXPECT_EQ(picture->pos(), QPoint(corner.x() + 5, corner.y()));
  QApplication::sendEvent(f2, &enter);
  EXPECT_FALSE(picture->isVisible());

  // At the screen's right and bottom edges: left of the key, above the point.
  TPanelBars* panels = nullptr;
  for (QObject* o : form_->children())
    if ((panels = dynamic_cast<TPanelBars*>(o))) break;
  ASSERT_NE(panels, nullptr);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  panels->ShowPicture("ROH", QPoint(screen.width() - 20, screen.height() - 10), 86);
  EXPECT_EQ(picture->pos(), QPoint(screen.width() - 20 - 40 - 86 - 5, screen.height() - 10 - 30));
  for (int slot : {1, 2}) k.slot[slot] = TFnKeySlot{};
}

// The line types the keys offer (the four built in and those of the shipped
// line-type file) have their pictures in the shipped station's picture
// folder, under the label the key shows.
TEST_F(MainFormTest, EveryShippedLineTypeHasItsKeyPicture) {
  SetConfigPath(23, plat::ProgramFolder() + "logo/");
  std::vector<std::string> labels;  // OEM, as the keys hold them
  for (int16_t n = 1; n <= 4; ++n) {
    Str255 name;
    AppendLineTypeName(name, 255, n);
    labels.push_back(name.str().substr(0, 8));
  }
  std::ifstream lin(plat::OsPath(plat::ProgramFolder() + "VELMAR.LIN"));
  ASSERT_TRUE(lin.good());
  for (std::string line; std::getline(lin, line);)
    if (!line.empty() && line[0] == '*') labels.push_back(line.substr(1, std::min<size_t>(8, line.find(',') - 1)));
  ASSERT_GE(labels.size(), 10u);
  TFPicto popup(form_);
  for (const std::string& l : labels) {
    const QString label = QString::fromStdString(plat::OemToUtf8(l));
    EXPECT_TRUE(popup.ShowPicture(label)) << label.toStdString();
    EXPECT_EQ(popup.size(), QSize(96, 24)) << label.toStdString();
  }
}

// The pop-up's own rules: a label's trailing blanks are cut, a missing BMP
// is looked for as a POF, the same label is loaded once, a label without
// files hides it silently; a left click on it does nothing, a right click
// reaches the input gate as a right button.
TEST_F(MainFormTest, PicturePopUpFindsBmpThenPofAndHandsRightClicksOn) {
  const std::string folder = dir_.path() + "/obrázky/";
  std::filesystem::create_directories(std::filesystem::u8path(folder));
  image::TRaster r;
  image::Allocate(r, 24, 16, 8);
  ASSERT_EQ(pof::PofWriteFile(folder + "ŽLUŤ.POF", r), image::kOk);
  SetConfigPath(23, plat::Utf8ToAnsi(folder));
  TFPicto popup(form_);
  EXPECT_TRUE(popup.ShowPicture(QString::fromUtf8("ŽLUŤ    ")));
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(popup.size(), QSize(24, 16));
  EXPECT_EQ(popup.CurrentName(), QString::fromUtf8("ŽLUŤ"));
  EXPECT_EQ(popup.windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(popup.ShowPicture(QString::fromUtf8("ŽLUŤ")));
  EXPECT_EQ(popup.Loads(), 1);
  EXPECT_FALSE(popup.ShowPicture("NIC"));
  EXPECT_FALSE(popup.isVisible());

  ASSERT_TRUE(popup.ShowPicture(QString::fromUtf8("ŽLUŤ")));
  const int16_t before = EventGate()->MouseButton();
  QMouseEvent left(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&popup, &left);
  EXPECT_EQ(EventGate()->MouseButton(), before);
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&popup, &right);
  EXPECT_NE(EventGate()->MouseButton(), before);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 4), QPointF(3, 4), Qt::RightButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(&popup, &up);
}

// The info line's icon follows the kernel: the stop sign while it shows
// it, the information sign otherwise.
TEST_F(MainFormTest, TheInfoIconShowsTheStopSignWhileTheKernelShowsIt) {
  auto* icon = form_->findChild<QLabel*>("ImgInfo");
  ASSERT_NE(icon, nullptr);
  auto follow = [] {
    for (int i = 0; i < 6; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(15);
    }
  };
  for (const auto& [stop, kind] : {std::pair{true, int(kInfoStop)}, std::pair{false, int(kInfoPlain)}}) {
    ShellStatus().stopIcon = stop;
    follow();
    EXPECT_EQ(icon->property("kind").toInt(), kind) << stop;
    EXPECT_FALSE(icon->pixmap().isNull()) << stop;
  }
}

// The tool windows' font size comes from the main ini file, kept within
// 5..13 points.
TEST_F(MainFormTest, TheBarFontSizeIsKeptWithinItsLimits) {
  for (const auto& [stored, used] : {std::pair{20, 13}, std::pair{3, 5}, std::pair{10, 10}}) {
    delete form_;
    form_ = nullptr;
    plat::IniFile(MainIniFileName()).WriteInteger("GDI", "Groesse", stored);
    TMainFormOptions o;
    o.devicesFromConfig = false;
    o.device1 = "gfxdrv";
    o.startKernel = false;
    form_ = new TDlgVelmar32Main(o);
    for (const char* name : {"QXDBTools", "QXDBNav", "QXDBState", "QXDBCoord", "QXDBSwitches"}) {
      ASSERT_NE(form_->Bar(name), nullptr) << name;
      EXPECT_EQ(form_->Bar(name)->font().pointSize(), used) << name << " " << stored;
    }
  }
}

// The main window with all its bars docked where they start.
TEST_F(MainFormTest, TheWindowWithAllBarsDockedLooksAsReviewed) {
  // Every command the icon bars name is there, so that the picture does not
  // change as the program's commands are added.
  TShippedIconCommands commands;
  delete form_;
  TMainFormOptions o;
  o.devicesFromConfig = false;
  o.device1 = "gfxdrv";
  o.startKernel = false;
  form_ = new TDlgVelmar32Main(o);
  form_->show();
  form_->resize(1000, 700);
  // The text style bar, hidden until a text command shows it, docked too;
  // its font list is fixed, whatever fonts the machine has.
  SetWinFontEnumerator([] { return std::vector<TWinFontFamily>{{"DejaVu Sans", kTrueTypeFontBit}}; });
  QToolBar* textStyle = form_->Bar("QXDBTextStyle");
  ASSERT_NE(textStyle, nullptr);
  textStyle->show();
  for (int i = 0; i < 10; ++i) {  // the bars follow the shell on their timers
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(15);
  }
  const QImage shot = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  textStyle->hide();
  SetWinFontEnumerator(nullptr);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot, std::string(AD_TEST_DATA_DIR) + "/mainwindow_bars.png"));
}

TEST_F(MainFormTest, CloseWithoutARunningKernelClosesAtOnce) {
  EXPECT_TRUE(form_->close());
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace

namespace {

TEST_F(MainFormTest, TheSwitchesBarIsDockedAtTheRightAndTakesTheKernelsCalls) {
  QToolBar* bar = form_->Bar("QXDBSwitches");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(form_->toolBarArea(bar), Qt::RightToolBarArea);
  EXPECT_EQ(dynamic_cast<QToolBar*>(DbSwitchBarPort()), bar);
  DbSwitchBarPort()->SetHatch(true);
  EXPECT_TRUE(bar->findChild<QToolButton*>("QXBHatch")->isChecked());
}

TEST_F(MainFormTest, TheStateBarIsDockedAtTheLeftAndUndoIsInTheEditMenu) {
  QToolBar* state = form_->Bar("QXDBState");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(form_->toolBarArea(state), Qt::LeftToolBarArea);
  for (const char* item : {"MnuBearbeitenUndo", "MnuBearbeitenRedo"}) {
    ASSERT_NE(form_->MenuItem(item), nullptr) << item;
    EXPECT_FALSE(form_->MenuItem(item)->isEnabled()) << item;  // nothing to undo yet
  }
  EXPECT_EQ(Pick("MnuBearbeitenUndo"), std::vector<int16_t>{});  // disabled: types nothing
}

}  // namespace
