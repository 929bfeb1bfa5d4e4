// The icon bars driven through their buttons: the bars of the shipped menu
// files and what each button puts into the input gate, buttons of commands
// this build lacks, the reader's edge cases, and the menu files that come
// with a drawing (asked for, no command texts, files opened without a shell).
#include "app/ui/iconbars.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "shell/kernelcmds.h"
#include "kernel/base/globals.h"
#include "shell/menufile.h"
#include "shell/statustexts.h"
#include "shell/tests/shell_support.h"
#include "app/ui/qtpump.h"
#include "app/ui/tests/iconbar_commands.h"
#include "app/ui/tests/bar_fixture.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/tests/pumpedkeys.h"
#include "commands/draw2d/iconcodes.h"
#include "kernel/base/eventqueue.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "testing/tempdir.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include "testing/waituntil.h"

namespace {

constexpr int16_t kSep = -1;  // a separator in the tables below
using Keys = std::vector<int16_t>;

std::string IconFolder() { return ShippedIconFolder(); }
QString Msg(int16_t n) { return QString::fromStdString(plat::OemToUtf8(MsgTextTrimmed(n))); }

// What is posted runs, as while the kernel waits for input: the key codes it
// queued and the keys it put into the key buffer, in order.
Keys QueuedKeys() {
  static TQtGatePump pump;
  TEventGate* gate = EventGate() ? EventGate() : EventGateCreate();
  Keys keys = PumpedKeys(*gate, pump);
  while (KeyBufWaiting()) keys.push_back(KeyBufGet());
  return keys;
}

// Clicks the button as the user does, while the kernel waits.
Keys Click(QToolButton* b) {
  EventQueueClear(InputEventQueue());
  KeyBufClear();
  QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
  return QueuedKeys();
}

// The answer the recorded message boxes give, and the boxes asked.
int g_answer = plat::IDNO;
std::vector<std::string> g_boxes;
int Answer(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  return g_answer;
}

class IconBarsTest : public testing::Test {
 protected:
  void SetUp() override {
    TestQtApp();
    old_ = plat::SetMessageBoxHandler(&Answer);
    g_boxes.clear();
    RegisterMenuFileTexts();
    if (!ConfiguredPaths()) PathTablesAlloc();
    SetConfigPath(23, IconFolder());
    commands_ = std::make_unique<TShippedIconCommands>();
  }
  void TearDown() override {
    delete window_;
    commands_.reset();
    SetConfigPath(23, "");
    plat::SetMessageBoxHandler(old_);
  }
  TQxIconBars* Bars() {
    delete window_;
    window_ = new QMainWindow;
    auto* bars = new TQxIconBars(window_);
    bars->SetFolder(IconFolder());
    window_->show();
    return bars;
  }

  shelltest::KernelEnv env_;
  plat::MessageBoxHandler old_ = nullptr;
  std::unique_ptr<TShippedIconCommands> commands_;
  QMainWindow* window_ = nullptr;
};

struct TBarCase {
  const char* file;
  const char* caption;
  std::vector<Keys> buttons;  // per item: the keys a click gives ({kSep}: a separator)
};

// The codes 8000 + N of the icon code dispatcher, the character 31 of
// "show the whole drawing"; the button that switches the drawing bar to its
// circles gives no keys.
const TBarCase kShipped[] = {
    {"KRESLENI", "Kreslení",
     {{8118}, {8013}, {}, {8012}, {8031}, {kSep}, {8014}, {8011}, {8016}, {8024}, {kSep}, {8020}}},
    {"UPRAVY", "Úpravy",
     {{8001}, {8002}, {8003}, {8004}, {8005}, {8006}, {8009}, {kSep}, {8010}, {8048}, {8049}, {8050}, {8051},
      {8052}, {kSep}, {8046}, {8047}, {8008}, {8032}, {8007}}},
    {"ZOBRAZENI", "Zobrazení",
     {{31}, {8018}, {8021}, {8019}, {kSep}, {8023}, {8022}, {8030}, {8029}, {8121}, {8122}}},
    {"KOTOVANI", "Kóty a měření", {{8028}, {8026}, {8058}, {8059}, {kSep}, {8025}}},
};

TEST_F(IconBarsTest, TheShippedMenuFilesGiveBarsWhoseButtonsPostTheirCommands) {
  TQxIconBars* bars = Bars();
  ASSERT_EQ(bars->Count(), 4);
  for (const TBarCase& c : kShipped) {
    SCOPED_TRACE(c.file);
    TQxIconBar* bar = bars->Bar(c.file);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName().toStdString(), std::string("IB") + c.file);
    EXPECT_EQ(bar->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(window_->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_TRUE(bar->State().Trusted());
    ASSERT_EQ(bar->State().Items().size(), c.buttons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      QToolButton* b = bar->State().Button(int(i));
      if (c.buttons[i] == Keys{kSep}) {
        EXPECT_EQ(b, nullptr) << i;
        EXPECT_TRUE(bar->State().Items()[i].separator) << i;
        continue;
      }
      ASSERT_NE(b, nullptr) << i;
      EXPECT_TRUE(b->isEnabled()) << i << " " << b->toolTip().toStdString();
      EXPECT_FALSE(b->toolTip().isEmpty()) << i;
      EXPECT_FALSE(b->icon().isNull()) << i;
      EXPECT_EQ(Click(b), c.buttons[i]) << i << " " << b->toolTip().toStdString();
      // The circles' button has switched the bar to them.
      if (c.buttons[i].empty()) bar->State().ShowSection("MAINMENU");
    }
  }
  EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
}

TEST_F(IconBarsTest, CallmenuShowsAnotherSectionOfTheFileInTheSameBar) {
  TQxIconBar* bar = Bars()->Bar("KRESLENI");
  ASSERT_NE(bar, nullptr);
  Click(bar->State().Button(2));
  EXPECT_EQ(bar->State().Section(), "KRUHY");
  EXPECT_EQ(bar->windowTitle(), QString::fromUtf8("Kružnice a oblouky"));
  const std::vector<Keys> circles = {{8042}, {8043}, {8044}, {8035}, {8036}, {8040}, {8041}, {kSep}, {}};
  ASSERT_EQ(bar->State().Items().size(), circles.size());
  for (size_t i = 0; i + 2 < circles.size(); ++i) EXPECT_EQ(Click(bar->State().Button(int(i))), circles[i]) << i;
  // The last one goes back.
  Click(bar->State().Button(8));
  EXPECT_EQ(bar->State().Section(), "MAINMENU");
  EXPECT_EQ(bar->State().Items().size(), 12u);
}

TEST_F(IconBarsTest, AButtonWhoseCommandThisBuildLacksIsDisabledAndSaysSo) {
  // Trim to a line is not there at all, the fillet is marked unavailable.
  RegisterCommand(546, nullptr);
  RegisterCommand(541, nullptr);
  const int16_t fillet = 541;
  RegisterUnavailable(&fillet, 1);
  TQxIconBar* bar = Bars()->Bar("UPRAVY");
  ASSERT_NE(bar, nullptr);
  for (int tag : {9, 11}) {
    QToolButton* b = bar->State().Button(tag);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isEnabled()) << tag;
    EXPECT_TRUE(b->toolTip().contains(Msg(7610))) << b->toolTip().toStdString();
    EXPECT_TRUE(Click(b).empty()) << tag;
  }
  EXPECT_TRUE(bar->State().Button(10)->isEnabled());  // the chamfer is there
  RegisterCommand(541, nullptr);
}

TEST_F(IconBarsTest, TheMenuListsTheBarsAndShowsAndHidesThem) {
  TQxIconBars* bars = Bars();
  QMenu menu;
  bars->SetMenuItem(&menu);
  ASSERT_EQ(menu.actions().size(), 4);
  EXPECT_TRUE(menu.isEnabled());
  for (int i = 0; i < 4; ++i) {
    // Each by its caption, as the bar's own title says it.
    EXPECT_EQ(menu.actions()[i]->text(), bars->Bar(i)->windowTitle());
    EXPECT_NE(menu.actions()[i]->text().toStdString(), bars->BaseName(i));
    EXPECT_TRUE(menu.actions()[i]->isChecked());
  }
  QAction* second = menu.actions()[1];
  second->trigger();
  EXPECT_FALSE(second->isChecked());
  EXPECT_TRUE(bars->Bar(1)->isHidden());
  second->trigger();
  EXPECT_FALSE(bars->Bar(1)->isHidden());
  // The bar closed by other means loses its mark.
  bars->Bar(1)->hide();
  EXPECT_FALSE(second->isChecked());
  // A folder without menu files: the menu item is disabled.
  TestTempDir empty;
  bars->SetFolder(empty.path());
  bars->SetMenuItem(&menu);
  EXPECT_EQ(bars->Count(), 0);
  EXPECT_FALSE(menu.isEnabled());
}

// ---- The reader's edge cases ------------------------------------------------------------------

TEST_F(IconBarsTest, MenuFilesAreReadAsTheirFormatSays) {
  TestTempDir dir;
  dir.write("A.MNU",
            "[MAINMENU]\r\nName=Moje\r\nItems=4\r\n"
            "[MAINMENU1]\r\nhint=Dvakr\xE1t\r\nsendvelmarkey=xa\r\nSENDVELMARKEY=yb\r\nhint=second\r\n"
            "[MAINMENU2]\r\nstyle=SEPARATOR\r\nsendvelmarkey=z\r\n"
            "[MAINMENU3]\r\ndown=1\r\nsendvelmarvirtualkey=100\r\nsendvelmarvirtualkey=13\r\nbogus=1\r\n"
            "[MAINMENU4]\r\ngroup=2\r\ndown=1\r\nsendvelmarvirtualkey=335\r\nsendvelmarkey=q\r\n"
            "[EMPTY]\r\nItems=0\r\n"
            "[GAP]\r\nItems=4\r\n[GAP1]\r\nsendvelmarkey=a\r\n[GAP2]\r\nsendvelmarkey=b\r\n[GAP4]\r\nsendvelmarkey=d\r\n"
            "[BAD]\r\nItems=1\r\n[BAD1]\r\ngroup=two\r\nsendvelmarkey=a\r\n");
  QToolBar toolbar;
  TIconsState s;
  s.SetToolbar(&toolbar);
  s.SetFolder(dir.path());
  s.LoadForDrawing("A");
  EXPECT_EQ(s.Caption(), "Moje");
  ASSERT_EQ(s.Items().size(), 4u);
  EXPECT_EQ(plat::AnsiToUtf8(s.Items()[0].hint), "Dvakrát");  // a property takes its first line
  // Two key lines type the first character of each, in order.
  EXPECT_EQ(Click(s.Button(0)), (Keys{'x', 'y'}));
  // A separator whatever its other keys say; it still counts for the tags.
  EXPECT_TRUE(s.Items()[1].separator);
  EXPECT_EQ(s.Button(1), nullptr);
  // "down" without a group leaves the button up; 100 does nothing, 13 is
  // the character 13.
  EXPECT_FALSE(s.ButtonDown(2));
  EXPECT_EQ(Click(s.Button(2)), (Keys{13}));
  // The unknown key was reported with the file's name.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("bogus"), std::string::npos);
  EXPECT_NE(g_boxes[0].find("A.MNU"), std::string::npos);
  EXPECT_TRUE(s.ButtonDown(3));
  EXPECT_FALSE(s.ToggleButton(3));
  // 335: the End key's key-down (which empties the queue, as that key
  // does), then the code.
  EXPECT_EQ(Click(s.Button(3)), (Keys{335, 335, 'q'}));
  // Loading the same name in another case does nothing.
  s.ShowSection("EMPTY");
  s.LoadForDrawing(dir.path() + "/a.vx6");
  EXPECT_EQ(s.Section(), "EMPTY");
  EXPECT_TRUE(s.Items().empty());
  EXPECT_EQ(s.Caption(), "EMPTY");
  // A section without a name keeps the bar's own title (here none): its
  // section name is an internal word the display menu would list.
  EXPECT_EQ(toolbar.windowTitle(), QString());
  // Sections 1, 2 and 4 of four: the load stops at the third, and the bar
  // keeps its caption without buttons.
  s.ShowSection("GAP");
  EXPECT_TRUE(s.Items().empty());
  EXPECT_NE(s.LastError().find("[GAP3]"), std::string::npos) << s.LastError();
  EXPECT_NE(s.LastError().find("A.MNU"), std::string::npos) << s.LastError();
  s.ShowSection("BAD");
  EXPECT_NE(s.LastError().find("[BAD1]"), std::string::npos) << s.LastError();
  // A missing file is a file without sections.
  s.LoadForDrawing("MISSING");
  EXPECT_EQ(s.Caption(), "MAINMENU");
  EXPECT_NE(toolbar.windowTitle(), QString("MAINMENU"));
  EXPECT_TRUE(s.Items().empty());
}

TEST_F(IconBarsTest, MenuCallsBreakOffAnEditedTextAndCode123KeepsThePickSet) {
  TestTempDir dir;
  dir.write("B.MNU", "[MAINMENU]\r\nItems=2\r\n[MAINMENU1]\r\ncallvelmarmenu=118\r\n"
                     "[MAINMENU2]\r\ncallvelmarmenu=123\r\n");
  QToolBar toolbar;
  TIconsState s;
  s.SetToolbar(&toolbar);
  s.SetFolder(dir.path());
  s.LoadForDrawing("B");
  ASSERT_EQ(s.Items().size(), 2u);
  EXPECT_EQ(Click(s.Button(0)), Keys{8118});
  FnKeyBar().editMode = true;
  EXPECT_EQ(Click(s.Button(0)), (Keys{3, 8118}));
  FnKeyBar().editMode = false;
  // The preview command of code 123 is not built: the button is disabled;
  // its action, run all the same, keeps the pick set for the next input.
  EXPECT_FALSE(s.Button(1)->isEnabled());
  KernelGlobals->PickSetKeep = 0;
  EventQueueClear(InputEventQueue());
  QMetaObject::invokeMethod(&toolbar, [&s] { s.ButtonClick(1); }, Qt::QueuedConnection);
  EXPECT_EQ(QueuedKeys(), Keys{8123});
  EXPECT_EQ(KernelGlobals->PickSetKeep, 1);
  KernelGlobals->PickSetKeep = 0;
}

TEST_F(IconBarsTest, TheFolderGivesABarPerMenuFileThatBeginsWithALetter) {
  TestTempDir dir;
  for (const char* f : {"1PLAN.MNU", "Moje-Ikony.mnu", "Z.MNU", "notes.txt"})
    dir.write(f, "[MAINMENU]\r\nItems=1\r\n[MAINMENU1]\r\nsendvelmarkey=a\r\n");
  QMainWindow window;
  TQxIconBars bars(&window);
  bars.SetFolder(dir.path());
  ASSERT_EQ(bars.Count(), 2);
  EXPECT_EQ(bars.BaseName(0), "Moje-Ikony");
  EXPECT_EQ(bars.Bar(0)->objectName(), QString("IBMoje_Ikony"));
  EXPECT_EQ(bars.Bar(1)->objectName(), QString("IBZ"));
  EXPECT_FALSE(bars.Bar(0)->State().Trusted());  // not a folder of the program
}

// ---- Menu files that come with a drawing ------------------------------------------------------

class ContextIconsTest : public IconBarsTest {
 protected:
  void SetUp() override {
    IconBarsTest::SetUp();
    bar_ = std::make_unique<QToolBar>();
    ContextIconsCreate(bar_.get());
    const std::string menu =
        "[MAINMENU]\r\nItems=2\r\n[MAINMENU1]\r\nhint=Klávesa\r\nsendvelmarkey=k\r\n"
        "[MAINMENU2]\r\nhint=Makro\r\nsendvelmarmacro=F1\r\n";
    dir_.write("PLAN.MNU", menu);
    dir_.write("DUM.mnu", menu);
  }
  void TearDown() override {
    ContextIconsFree();
    bar_.reset();
    IconBarsTest::TearDown();
  }
  TestTempDir dir_;
  std::unique_ptr<QToolBar> bar_;
};

TEST_F(ContextIconsTest, AMenuFileBesideADrawingLoadsOnlyWithTheUsersConsent) {
  g_answer = plat::IDNO;
  ContextIconsLoadForDrawing(dir_ / "PLAN.VX6");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(dir_ / "PLAN.MNU"), std::string::npos) << g_boxes[0];
  EXPECT_TRUE(ContextIcons()->Items().empty());
  EXPECT_TRUE(bar_->isHidden());
  // Opened again, it is not asked again; a drawing without a menu file asks nothing.
  ContextIconsLoadForDrawing(dir_ / "plan.vx6");
  ContextIconsLoadForDrawing(dir_ / "OTHER.VX6");
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_TRUE(ContextIcons()->Items().empty());

  g_answer = plat::IDYES;
  ContextIconsLoadForDrawing(dir_ / "DUM.VX6");
  ASSERT_EQ(g_boxes.size(), 2u);
  ASSERT_EQ(ContextIcons()->Items().size(), 2u);
  EXPECT_FALSE(ContextIcons()->Trusted());
  EXPECT_FALSE(bar_->isHidden());
  QToolButton* key = ContextIcons()->Button(0);
  QToolButton* macro = ContextIcons()->Button(1);
  EXPECT_EQ(Click(key), Keys{'k'});
  // Its command text does not run, not even when the click reaches it.
  EXPECT_FALSE(macro->isEnabled());
  EXPECT_TRUE(macro->toolTip().contains(Msg(7612))) << macro->toolTip().toStdString();
  EventQueueClear(InputEventQueue());
  KeyBufClear();
  QMetaObject::invokeMethod(bar_.get(), [] { ContextIcons()->ButtonClick(1); }, Qt::QueuedConnection);
  EXPECT_TRUE(QueuedKeys().empty());
}

TEST_F(ContextIconsTest, CommandTextsRunFromTheProgramsOwnMenuFiles) {
  // The same file in the icon folder is the program's own.
  TestTempDir icons;
  icons.write("DUM.MNU", dir_.read("DUM.mnu"));
  SetConfigPath(23, icons.dir());
  g_answer = plat::IDYES;
  ContextIconsLoadForDrawing(icons / "DUM.VX6");
  EXPECT_EQ(g_boxes.size(), 1u);  // asked all the same
  ASSERT_TRUE(ContextIcons()->Trusted());
  QToolButton* macro = ContextIcons()->Button(1);
  ASSERT_TRUE(macro->isEnabled());
  EXPECT_EQ(Click(macro), Keys{315});
}

TEST_F(ContextIconsTest, ExecOpensTheNamedFileWithoutAShell) {
  dir_.write("mark.sh", "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran.txt\"\n");
  std::filesystem::permissions(dir_ / "mark.sh", std::filesystem::perms::owner_all);
  dir_.write("RUN.MNU",
             "[MAINMENU]\r\nItems=2\r\n[MAINMENU1]\r\nexec=mark.sh; touch pwned.txt\r\n"
             "[MAINMENU2]\r\nexec=mark.sh\r\n");
  g_answer = plat::IDYES;
  ContextIconsLoadForDrawing(dir_ / "RUN.VX6");
  ASSERT_EQ(ContextIcons()->Items().size(), 2u);
  // The value names one file; nothing in it is run as a command.
  ContextIcons()->ButtonClick(0);
  ContextIcons()->ButtonClick(1);
  WaitUntil([&] { return dir_.exists("ran.txt"); });
  EXPECT_TRUE(dir_.exists("ran.txt"));
  EXPECT_FALSE(dir_.exists("pwned.txt"));
  EXPECT_FALSE(std::filesystem::exists("pwned.txt"));
}

// ---- A session: the button starts its command -------------------------------------------------

class IconBarSessionTest : public BarSessionFixture {};

TEST_F(IconBarSessionTest, TheCircleButtonStartsTheCircleCommand) {
  RegisterMenuFileTexts();
  RegisterIconCodes();
  QMainWindow window;
  TQxIconBars bars(&window);
  bars.SetFolder(IconFolder());
  TQxIconBar* bar = bars.Bar("KRESLENI");
  ASSERT_NE(bar, nullptr);
  Click(bar->State().Button(2));  // to the circles
  QToolButton* circle = bar->State().Button(0);
  ASSERT_TRUE(circle && circle->isEnabled());
  const Keys keys = Click(circle);
  EXPECT_EQ(keys, Keys{8042});
  // The program's gate served the clicks; the session reads its own.
  EventGateFree();
  ScriptedSession session;
  session.Start(kCmdRoot);
  ASSERT_TRUE(session.Run());
  for (int16_t code : keys) session.Key(code);
  ASSERT_TRUE(session.Run());
  EXPECT_EQ(session.Prompt(), ScriptedSession::Msg(464));
  session.Click(256, 256).Run();
  EXPECT_EQ(session.Prompt(), ScriptedSession::Msg(465));
  session.Click(384, 256).Key(349).Run();
  // The circle is in the drawing.
  int circles = 0;
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan))
    if (EntGet(e, a) && e.kind == 2) ++circles;
  EXPECT_EQ(circles, 1);
}

}  // namespace
