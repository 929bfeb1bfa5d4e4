// The element dialog against a stand-in editor: the kind table, the files
// it reads and writes, the editor check, buttons and results, the editor's
// notifications and the input handed on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QPainter>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "shell/elemeditapi.h"
#include "elemedit/tests/standin.h"
#include "elemedit/texts.h"
#include "elemedit/tools.h"
#include "platform/registry/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"

namespace {

using namespace elemedit;
using elemtest::TStandIn;

// Qt needs a running application object before a widget, pixmap or font is made, so tests that
// don't get it from the fixture's SetUp() call this first.
QApplication& App() { return *TestApp(); }

// Collects the ANSI text of each message box in order. SetUp() empties it, and tests that loop
// over cases empty it again before each case.
std::vector<std::string> g_messages;
// What RecordBox() answers to a question. A test that wants a refusal sets IDNO inside a step, and
// SetUp() puts back IDYES.
int g_answer = plat::IDYES;
// Returns at once, where a real message box would wait for a user and hold up the timers that
// drive a test.
int RecordBox(const std::string& text, const std::string&, unsigned) {
  g_messages.push_back(text);
  return g_answer;
}

// Points into the running fixture and owns nothing. Null makes the factory answer E_NOINTERFACE,
// which is how a test plays an editor without an object.
TStandIn* g_editor = nullptr;
// Anything but S_OK is returned by the factory before it looks at g_editor, so this error wins
// even when an editor is set.
edit2d::HRESULT32 g_factoryError = edit2d::kS_OK;
// The result goes out as void*, so the pointer stored must be an IUnknown already; the cast by way
// of IEdit2DMain fixes which base supplies it.
edit2d::HRESULT32 StandInFactory(const std::string&, const char*, void** out) {
  if (g_factoryError != edit2d::kS_OK) return g_factoryError;
  if (!g_editor) return edit2d::kE_NOINTERFACE;
  *out = static_cast<edit2d::IUnknown*>(static_cast<edit2d::IEdit2DMain*>(g_editor));
  // The caller owns the reference it gets, as usual in COM. The count goes from 1 to 2 here and
  // must be back at 1 after the dialog, which several tests check through editor_.refs.
  g_editor->AddRef();
  return edit2d::kS_OK;
}

// The test sources are UTF-8, while the files, the message boxes and the editor's texts use the
// ANSI code page. Expected values with Czech letters have to pass through here before they are
// compared.
std::string Ansi(const char* utf8) { return plat::Utf8ToAnsi(utf8); }

class ElemDialog : public testing::Test {
 protected:
  // Order matters: the folder and XDG_CONFIG_HOME must stand before Register() writes, and the
  // factory must be set before a test calls editDlg. The message handler goes in early so that no
  // box can open for real.
  void SetUp() override {
    App();
    // The process number keeps test programs that run side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("elemedit_" + std::to_string(getpid()));
    // A run that was broken off may have left a folder under the same process number; its files
    // would falsify tests that expect a file to be absent.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "work");
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    prog_ = dir_.string() + "/";
    work_ = dir_.string() + "/work/";
    plat::SetMessageBoxHandler(RecordBox);
    g_messages.clear();
    g_answer = plat::IDYES;
    g_factoryError = edit2d::kS_OK;
    g_editor = &editor_;
    SetEditorFactory(StandInFactory);
    // The path need not exist, because the object comes from StandInFactory. It must not be empty,
    // though: an empty entry counts as not registered.
    Register("/somewhere/libsketchsrv.so");
    // Two details are the basis of many counts below: with a plan and a section symbol for each, a
    // full save writes 2 x 2 = 4 symbols.
    Write(work_ + "ZiZode.cfg", Ansi("[DETAILS]\r\nCount=2\r\n0=Ostění levé\r\n1=Nadpraží\r\n"));
    // Width is written with a comma and Height with a point on purpose, since the reader has to
    // take both.
    Write(work_ + "SYM_3D.PAR",
          "[Basics]\r\nName=" + Ansi("Příliš žluťoučký kůň úpěl ďábelské ódy") +
              "\r\nTypeName=Okno\r\n[Measures]\r\nWidth=1,25\r\nHeight=2.5\r\nThick=0.3\r\n");
  }
  // The factory and the pointer are reset here because editor_ is a member of the fixture and dies
  // right after this method.
  void TearDown() override {
    SetEditorFactory(nullptr);
    plat::SetMessageBoxHandler(nullptr);
    g_editor = nullptr;
    std::filesystem::remove_all(dir_);
  }
  // ASSERT_TRUE in a helper leaves just the helper, not the test, so after a failure here the test
  // still goes on and reports follow-up errors.
  void Register(const std::string& server) {
    plat::Registry reg(plat::HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKey(std::string("CLSID\\") + edit2d::kCLSID_Edit2DMain + "\\InprocServer32", true));
    ASSERT_TRUE(reg.WriteString("", server));
  }
  // Binary mode keeps the \r\n and the ANSI bytes as given. An existing file is replaced, and the
  // temporary stream is closed at the end of the statement, so the dialog can read the file at
  // once.
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // Runs editDlg for the kind; the steps run one after another, 20 ms
  // apart, once the dialog is shown; the last one should end it.
  int32_t Run(int kind, std::vector<std::function<void(CDlg_ZiZode&)>> steps) {
    // Index of the step to run next; the ticks share it by reference.
    size_t next = 0;
    // Counts the ticks that found the dialog not ready. After 500 of them at 10 ms, about 5
    // seconds, no new timer is set and the steps stop.
    int waits = 0;
    // The timers belong to guard and end with this call.
    QObject guard;
    // Captures the locals by reference, which holds because editDlg below blocks until the dialog
    // ends and the timers run inside its event loop.
    std::function<void()> tick = [&] {
      CDlg_ZiZode* d = Dialog();
      if (!d || !d->isVisible() || (next == 0 && !d->Host()->Ready() && editor_.initAnswer == 1)) {
        if (++waits < 500) QTimer::singleShot(10, &guard, tick);
        return;
      }
      // The index moves on before the step runs, and the next timer is set after it returns. A
      // step that opens an event loop of its own therefore can't start a second one.
      if (next < steps.size()) steps[next++](*d);
      // Nothing is set after the last step, so a last step that leaves the dialog open would make
      // editDlg wait on.
      if (next < steps.size()) QTimer::singleShot(20, &guard, tick);
    };
    QTimer::singleShot(10, &guard, tick);
    // The numbers 3 10 0 1 2 come out again in the editor's log as "LoadIniFile 3 10 0 1 2", so a
    // change here must be made in that expectation too.
    return editDlg("ZiZode.ini", prog_.c_str(), work_.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, 2, kind);
  }
  // Looks among the top-level windows because editDlg creates the dialog itself and hands out no
  // pointer. Null means no dialog exists at the moment.
  static CDlg_ZiZode* Dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<CDlg_ZiZode*>(w)) return d;
    return nullptr;
  }
  template <class W>
  static W* Find(CDlg_ZiZode& d, const char* id) {
    // Controls are found by object name, which is the control's number as text. The result is null
    // if the number or the type W doesn't fit.
    return d.findChild<W*>(id);
  }
  // click() does nothing on a disabled button, so a press before the set-up is done would be lost;
  // Run() holds back the first step for that reason.
  static void Press(CDlg_ZiZode& d, const char* id) { Find<QPushButton>(d, id)->click(); }

  std::filesystem::path dir_;
  std::string prog_, work_;
  TStandIn editor_;
};

// ---- Tables ----------------------------------------------------------------

// The text check takes a tool button's picture of the first letters of its
// name for a cut name, and a pictogram for none.
TEST(ElemTables, TheTextCheckTellsANamesFirstLettersFromAPictogram) {
  App();
  struct Case {
    int command;
    const char *name, *letters;
  };
  // The letters need not open the name: "Max" comes from its fourth word, "maximální", and still
  // has to be recognised whatever the case.
  const Case cases[] = {{kToolUndo, "Zpět", "Zpě"},
                        {kToolMaxSize, "Zobrazit symbol na maximální velikost", "Max"},
                        {kToolTrim, "Úpravy", "Úpr"},
                        {kToolErase, "Vymazat", "Vym"}};
  for (const Case& c : cases)
    for (bool letters : {true, false}) {
      // A new bar for each pass, so that the picture of the pass before can't be found again.
      QToolBar bar;
      bar.setIconSize(QSize(24, 18));
      QIcon icon = ToolPicture(c.command, Qt::black);
      if (letters) {
        // Drawn as the row once drew them.
        QPixmap pm(24, 18);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, QString::fromUtf8(c.letters));
        p.end();
        icon = QIcon(pm);
      }
      bar.addAction(icon, QString::fromUtf8(c.name));
      // The bar is shown and its events are handled first, so that its buttons are laid out before
      // the check looks at them.
      bar.show();
      QApplication::processEvents();
      const QStringList cut = czech_texts::CutTexts(&bar);
      if (letters)
        EXPECT_EQ(cut, QStringList{QString::fromUtf8(c.name) + " (picture of \"" + QString::fromUtf8(c.letters) + "\")"});
      else
        EXPECT_TRUE(cut.isEmpty()) << c.name << ": " << cut.join("; ").toStdString();
    }
}

TEST(ElemTables, KindsGiveTheirCaptionAndControls) {
  App();
  struct Case {
    int16_t kind;
    const char* caption;
    // Among the kinds tested, wall is true for kind 2 alone, although the caption with "stěn"
    // belongs to kinds 3, 5 and -1. The last two stand for unknown kinds, which get the same row
    // as 3.
    bool wall, viewChoice, button2000;
  } cases[] = {
      {0, "Konstrukce okna", false, true, true},    {1, "Konstrukce dveří", false, true, true},
      {2, "Konstrukce ostění", true, false, true},  {3, "Konstrukce stěn", false, false, false},
      {5, "Konstrukce stěn", false, false, false}, {-1, "Konstrukce stěn", false, false, false},
  };
  for (const Case& c : cases) {
    const TKindVariant v = KindVariant(c.kind);
    EXPECT_EQ(Text(v.caption), QString::fromUtf8(c.caption)) << c.kind;
    EXPECT_EQ(v.wall, c.wall) << c.kind;
    EXPECT_EQ(v.viewChoice, c.viewChoice) << c.kind;
    EXPECT_EQ(v.button2000, c.button2000) << c.kind;
  }
}

TEST(ElemTables, UnitsCommasAndCycling) {
  App();
  // The numbers don't run in unit order: 3 and 9 are both metres, while 4 and 5 between them and 6
  // are inches. A number outside the table, such as 10, gives an empty text instead of an error.
  const std::pair<int16_t, const char*> units[] = {{0, "Ft"}, {2, "Ft"}, {3, "m"},  {9, "m"}, {4, "Inch"},
                                                   {5, "Inch"}, {6, "cm"}, {8, "cm"}, {7, "mm"}, {10, ""}};
  for (const auto& [system, unit] : units) EXPECT_EQ(UnitText(system), QString(unit)) << system;
  // Just the first comma is changed: "2,5,1" becomes "2.5,1", which then fails as a number instead
  // of turning into a different one.
  const std::pair<const char*, const char*> commas[] = {{"1,5", "1.5"}, {"2,5,1", "2.5,1"}, {"7", "7"}, {",", "."}};
  for (const auto& [in, out] : commas) EXPECT_EQ(CommaToDot(in), QString(out)) << in;
  // Indices count from 0 while the colours count from 1, so colour 15 is index 14; one step
  // further, 15 wraps to 0.
  EXPECT_EQ(CycleIndex(14, 15, 1), 0);   // "c" on colour 15 gives colour 1
  EXPECT_EQ(CycleIndex(0, 15, -1), 14);  // "C" on colour 1 gives colour 15
  EXPECT_EQ(CycleIndex(3, 15, 1), 4);
  EXPECT_EQ(CycleIndex(3, 15, -1), 2);
  // With no entries there is no valid index, and the answer is -1 rather than a division by zero
  // or a 0 that points at nothing.
  EXPECT_EQ(CycleIndex(0, 0, 1), -1);
}

TEST_F(ElemDialog, TheElementFileGivesNamesAndMeasuresWithADecimalComma) {
  TElementArgs a;
  ReadElementFile(work_ + "SYM_3D.PAR", a);
  EXPECT_EQ(a.name, Ansi("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  EXPECT_EQ(a.typeName, "Okno");
  // "1,25" in the file is read as 1.25; stopping at the comma would give 1.
  EXPECT_DOUBLE_EQ(a.width, 1.25);
  EXPECT_DOUBLE_EQ(a.height, 2.5);
  EXPECT_DOUBLE_EQ(a.thick, 0.3);
  // The preset width of 7 shows that a missing file still overwrites the fields: it must come back
  // as 0, not keep an old value.
  TElementArgs missing;
  missing.width = 7;
  ReadElementFile(work_ + "none.PAR", missing);
  EXPECT_EQ(missing.name, "");
  EXPECT_EQ(missing.width, 0);
}

TEST_F(ElemDialog, DetailNamesCountFromTheCountKeyAndAreCut) {
  // Key 1 is left out and Count is 3. The gap must stay in the list as an empty name, or detail 2
  // would move to index 1 and no longer fit its symbol files.
  Write(work_ + "ZiZode.cfg", Ansi("[DETAILS]\r\nCount=3\r\n0=Levé\r\n2=abcdefghijklmnopqrst\r\n"));
  // The ini name is passed but the names come from ZiZode.cfg: the function keeps the base name
  // and changes the ending.
  const auto names = ReadDetailNames(work_, "ZiZode.ini");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], "");
  // The name in the file has 20 letters, and the first 16 of them are kept.
  EXPECT_EQ(names[2], "abcdefghijklmnop");
  EXPECT_TRUE(ReadDetailNames(work_ + "none/", "ZiZode.ini").empty());
}

// ---- The editor check ------------------------------------------------------

TEST_F(ElemDialog, TheEditorCheckFailsWithTheReason) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int message;  // 0: "pEdit2D = NULL"
  } cases[] = {
      {"not registered", [] { plat::Registry(plat::HKEY_CLASSES_ROOT).DeleteKey(std::string("CLSID\\") + edit2d::kCLSID_Edit2DMain + "\\InprocServer32"); }, 2183},
      {"empty entry", [this] { Register(""); }, 2183},
      {"no object", [] { g_editor = nullptr; }, 0},
      {"too old", [this] { editor_.mayIRun = 0; }, 2184},
  };
  // Each round first restores a working set-up and then lets arrange() break one thing, so the
  // cases don't depend on their order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed again in each round, because the first case deletes the key and the second empties
    // its value.
    Register("/somewhere/libsketchsrv.so");
    g_editor = &editor_;
    editor_.mayIRun = 1;
    g_messages.clear();
    c.arrange();
    // Called directly rather than through Run(): the check fails before a dialog exists, so no
    // steps are needed and the answer is 0.
    EXPECT_EQ(editDlg("ZiZode.ini", prog_.c_str(), work_.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, 2, 0), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    // A message number of 0 stands for the fixed text, which is no entry of the text table. Table
    // texts are converted because the box receives ANSI.
    EXPECT_EQ(g_messages[0], c.message ? plat::Utf8ToAnsi(Text(c.message).toStdString()) : "pEdit2D = NULL");
    if (c.message) {  // the texts name this system's library and what to do
      const std::string text = Text(c.message).toStdString();
      EXPECT_NE(text.find("libsketchsrv.so"), std::string::npos) << text;
      EXPECT_NE(text.find("./run.sh"), std::string::npos) << text;
      EXPECT_EQ(text.find(".dll"), std::string::npos) << text;
    }
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(Editor().main);
  }
  // The "too old" case is the telling one: there the factory did hand out a reference, and the
  // count went to 2 before the check gave up.
  EXPECT_EQ(editor_.refs, 1);  // every reference the library took is given back
}

TEST_F(ElemDialog, AFailingCreationIsReportedAsAnEditorError) {
  g_factoryError = edit2d::kE_FAIL;
  EXPECT_EQ(editDlg("ZiZode.ini", prog_.c_str(), work_.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, 2, 0), 0);
  ASSERT_EQ(g_messages.size(), 1u);
  // 80004005 is E_FAIL in hexadecimal, so the message has to carry the error code itself.
  EXPECT_NE(g_messages[0].find("80004005"), std::string::npos);
}

// ---- Start, set-up, buttons --------------------------------------------------

TEST_F(ElemDialog, DbSavesTheSymbolsOfEveryDetailAndAnswersOne) {
  QString caption, name, typeName;
  const int32_t r = Run(0, {
      [&](CDlg_ZiZode& d) {
        caption = d.windowTitle();
        name = Find<QLabel>(d, "2042")->text();
        typeName = Find<QLabel>(d, "2041")->text();
      },
      [&](CDlg_ZiZode& d) { Press(d, "2121"); },
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(caption, QString::fromUtf8("Konstrukce okna"));
  EXPECT_EQ(name, QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  EXPECT_EQ(typeName, "Okno");
  // The start sequence, the set-up and the save in their order.
  const std::vector<std::string> order = {
      "MayIRun 0 1", "SetSwpPath " + work_, "SetIniName ZiZode.ini", "Init QxBtEd.VX6", "Run",
      "LoadIniFile 3 10 0 1 2", "SetBoundingbox 1.25 2.5 0.3", "create lyr_g0 0 1", "LoadSymbol g_0 0",
      "create lyr_s1 0 1", "LoadSymbol sn_1 0", "Add_auxlines 0", "Add_auxlines 1", "switch lyr_g0 0 1",
      "MaxGross 0 1", "ResetUndo", "SetDoMirr 0", "StartElement 0", "SaveIniFile 0 0 0 2127",
      "SaveSymbol 1 " + work_ + "g_0", "SaveSymbol 1 " + work_ + "g_1",
      "SaveSymbol 1 " + work_ + "sn_0", "SaveSymbol 1 " + work_ + "sn_1", "Close 0", "CancelElement", "RunEnd", "Deinit"};
  // The search for an entry starts at the match before it, so other calls may lie between two
  // entries but none may come too early. The list has no two equal neighbours, so one log line
  // can't serve for two entries.
  size_t at = 0;
  for (const std::string& e : order) {
    size_t i = at;
    while (i < editor_.log.size() && editor_.log[i] != e) ++i;
    // ASSERT stops at the first missing entry; going on would read past the end of the log and
    // report all later entries as well.
    ASSERT_LT(i, editor_.log.size()) << "missing or out of order: " << e;
    at = i;
  }
  EXPECT_EQ(editor_.refs, 1);
}

TEST_F(ElemDialog, ButtonsGiveTheirResults) {
  struct Case {
    int kind;
    const char* button;
    int16_t saveIni;
    int32_t result;
    int symbolsSaved;
  } cases[] = {
      {0, "2122", 1, 0, 0},  // Storno: no symbols, whatever the editor answers
      {1, "2000", 1, 2, 4},  // << 3D
      {3, "2121", 1, 1, 4},  // kind 3 saves its plan symbols in mode 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    editor_.log.clear();
    editor_.saveIniAnswer = c.saveIni;
    const int32_t r = Run(c.kind, {[&](CDlg_ZiZode& d) { Press(d, c.button); }});
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(editor_.Count("SaveSymbol"), c.symbolsSaved);
    if (c.kind == 3) {
      EXPECT_EQ(editor_.Count("SaveSymbol 3 "), 2);
    }
  }
}

TEST_F(ElemDialog, DbStaysOpenWhenTheEditorRefusesToSave) {
  bool stillOpen = false;
  editor_.saveIniAnswer = 0;
  const int32_t r = Run(0, {
      [&](CDlg_ZiZode& d) { Press(d, "2121"); },
      [&](CDlg_ZiZode& d) {
        stillOpen = d.isVisible();
        // The answer is turned to 1 before Storno, so the count of 0 symbols below comes from the
        // button and not from a second refusal.
        editor_.saveIniAnswer = 1;
        Press(d, "2122");
      },
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(editor_.Count("SaveSymbol"), 0);
}

TEST_F(ElemDialog, AnEditorThatDoesNotStartEndsTheDialogWithMinusOne) {
  editor_.initAnswer = 0;
  // No steps are given because the dialog must end by itself. Its -1 lets the caller tell a failed
  // start from Storno, which gives 0.
  const int32_t r = Run(0, {});
  EXPECT_EQ(r, -1);
  ASSERT_FALSE(g_messages.empty());
  EXPECT_EQ(g_messages.back(), plat::Utf8ToAnsi(Text(2143).toStdString()));
  EXPECT_EQ(editor_.Count("Run"), 0);
  EXPECT_EQ(editor_.refs, 1);
}

TEST_F(ElemDialog, TheButtonsWaitForTheSetUpAndThePositionIsKept) {
  Write(prog_ + "ZiZode.ini", "[Position]\r\nLeft=40\r\nTop=30\r\n");
  QPoint at;
  Run(0, {[&](CDlg_ZiZode& d) {
    // The position is read before the move, so it is the one from the file; the moved one must be
    // saved even when the dialog is left with Storno.
    at = d.pos();
    d.move(60, 50);
    Press(d, "2122");
  }});
  EXPECT_EQ(at, QPoint(40, 30));
  plat::IniFile ini(prog_ + "ZiZode.ini");
  EXPECT_EQ(ini.ReadInteger("Position", "Left", 0), 60);
  EXPECT_EQ(ini.ReadInteger("Position", "Top", 0), 50);
  // A position off every screen is brought back onto one.
  Write(prog_ + "ZiZode.ini", "[Position]\r\nLeft=-3000\r\nTop=-3000\r\n");
  int width = 0;
  Run(0, {[&](CDlg_ZiZode& d) {
    at = d.pos();
    width = d.width();
    Press(d, "2122");
  }});
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_GE(at.y(), screen.top());
  // At least 100 pixels must reach over the left edge of the screen. With the edge at 0 and a
  // width of 700, for example, x may go down to -600 and the dialog can still be grasped.
  EXPECT_GE(at.x() + width - 100, screen.left());
}

TEST_F(ElemDialog, ASavedViewAndDetailOutOfRangeStartOnPlanAndDetailZero) {
  // There are just two details and two views, and 2999 is no tool of the panel, so each of the
  // three saved values has to be replaced and not used as an index.
  editor_.iniView = 5;
  editor_.iniDetail = 7;
  editor_.iniTool = 2999;
  int tool = 0;
  Run(0, {[&](CDlg_ZiZode& d) {
    tool = d.ToolsArea()->ActivePanel()->CurrentTool();
    EXPECT_TRUE(Find<QRadioButton>(d, "2039")->isChecked());
    EXPECT_EQ(Find<QComboBox>(d, "2091")->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>(d, "2091")->count(), 2);
    EXPECT_EQ(Find<QComboBox>(d, "2091")->itemText(0), QString::fromUtf8("Ostění levé"));
    Press(d, "2122");
  }});
  EXPECT_EQ(tool, kToolLines);
  EXPECT_NE(editor_.Index("switch lyr_g0 0 1"), std::string::npos);
}

TEST_F(ElemDialog, SwitchingToSectionShowsTheSectionLayer) {
  Run(0, {
      [&](CDlg_ZiZode& d) { Find<QRadioButton>(d, "2040")->click(); },
      [&](CDlg_ZiZode& d) {
        EXPECT_EQ(d.view, 1);
        Press(d, "2122");
      },
  });
  const size_t off = editor_.Index("turnon help_g 0 0"), on = editor_.Index("switch lyr_s0 1 1");
  // Both places are checked before they are compared: npos is the largest value, so a missing
  // switch would otherwise pass as "later".
  ASSERT_NE(off, std::string::npos);
  ASSERT_NE(on, std::string::npos);
  EXPECT_LT(off, on);
  // The first number is the view, 1 for section; the same call in the plan view is logged as
  // "SaveIniFile 0 0 0 2127".
  EXPECT_NE(editor_.Index("SaveIniFile 1 0 0 2127"), std::string::npos);
}

TEST_F(ElemDialog, TheWallVariantMirrorsItsDetailsAndPreviews) {
  QString during, after;
  Run(2, {
      [&](CDlg_ZiZode& d) { Press(d, "2000"); },
      [&](CDlg_ZiZode& d) {
        during = Find<QPushButton>(d, "2000")->text();
        Press(d, "2000");
      },
      [&](CDlg_ZiZode& d) {
        after = Find<QPushButton>(d, "2000")->text();
        editor_.Notify(edit2d::kNotifyNewEntity, 1);
        Press(d, "2121");
      },
  });
  EXPECT_EQ(during, QString::fromUtf8("Dále"));
  EXPECT_EQ(after, QString::fromUtf8("Náhled"));
  // These entries are looked up without regard to order. They pass through the ANSI conversion
  // because one holds a Czech detail name; plain ASCII comes out unchanged.
  for (const std::string& e : std::vector<std::string>{"SetSymbolToGrey", "MirrBox", "Mirr 1", "InitZakUtl " + prog_ + "BST_MRI",
                              "ZakUtlGen2D Ostění levé 1", "ZakUtlRestoreLyrs 1", "StartTrennlinie"})
    EXPECT_NE(editor_.Index(plat::Utf8ToAnsi(e)), std::string::npos) << e;
  // The mirror step and the saved symbols: plan symbols only.
  EXPECT_NE(editor_.Index("switch lyr_M0 0 0"), std::string::npos);
  // Two details with the plan symbol alone make 2, against 4 for the kinds that have a section.
  EXPECT_EQ(editor_.Count("SaveSymbol 1 "), 2);
  EXPECT_EQ(editor_.Count("SaveSymbol 1 " + work_ + "sn_"), 0);
}

// ---- Notifications and input -----------------------------------------------

TEST_F(ElemDialog, NotificationsReachTheDialogWholeAndReentrant) {
  // 300 extra characters catch a fixed-size buffer that would cut the command line.
  const std::string longText(300, 'x');
  QString shown, undoTip;
  bool undoOn = false;
  // Must be set before Run(), since the first element starts during the set-up. The notification
  // then arrives while the dialog is still inside its own call to the editor.
  editor_.onStartElement = [&] {
    // The editor answers a command's start with notifications.
    editor_.commandLine = Ansi("Příliš žluťoučký kůň úpěl ďábelské ódy") + longText;
    editor_.Notify(edit2d::kNotifyCommandLine);
  };
  Run(0, {
      [&](CDlg_ZiZode& d) {
        shown = d.HelpText();
        editor_.undo = 1;
        // The notification names just what changed, and the dialog fetches the state from the
        // editor. It must do so before Notify() returns, as the button is read right after it.
        editor_.Notify(edit2d::kNotifyUndoState);
        QAction* undo = d.findChild<QAction*>("2125");
        undoOn = undo->isEnabled();
        undoTip = undo->toolTip();
        Press(d, "2122");
      },
  });
  EXPECT_EQ(shown, QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy") + QString::fromStdString(longText));
  EXPECT_TRUE(undoOn);
  EXPECT_EQ(undoTip, QString::fromUtf8("Zpět: čára"));
}

TEST_F(ElemDialog, EscCancelsTheToolInTheEditorAndKeepsTheDialog) {
  bool open = false;
  // The key goes to the dialog and not to the editor's area, because a QDialog closes on Esc by
  // default; the dialog must pass the key on instead.
  Run(0, {
      [&](CDlg_ZiZode& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [&](CDlg_ZiZode& d) {
        open = d.isVisible();
        Press(d, "2122");
      },
  });
  EXPECT_TRUE(open);
  const size_t press = editor_.Index("KeyPress 27");
  // The log is indexed from this place below, so a missing entry has to stop the test here.
  ASSERT_NE(press, std::string::npos);
  EXPECT_EQ(editor_.log[press + 1], "KeyDown 27 0");
  EXPECT_EQ(editor_.log[press + 2], "KeyUp 27 0");
}

TEST_F(ElemDialog, TypedInputGoesToTheEditorWithAPointAndEnter) {
  // The start value -1 can't be a count, so the checks also fail if the step didn't run.
  int mouseDowns = -1, afterRight = -1;
  bool hiddenAfterRight = false;
  Run(0, {
      [&](CDlg_ZiZode& d) {
        // Line and state are set first, since the notification makes the dialog read them; state 1
        // opens the input field.
        editor_.inputLine = "";
        editor_.inputMode = 1;
        editor_.Notify(edit2d::kNotifyInputLine);
        // A click into the editor only gives the field its focus back.
        QTest::mouseClick(d.Host(), Qt::LeftButton, {}, QPoint(50, 50));
        mouseDowns = editor_.Count("MouseDown");
        QTest::keyClicks(d.InputEdit(), "1,5");
        QTest::keyClick(d.InputEdit(), Qt::Key_Return);
      },
      [&](CDlg_ZiZode& d) {
        // Enter has ended the first input, so the field is opened again for the right click, which
        // must hide it and also reach the editor as button 2.
        editor_.Notify(edit2d::kNotifyInputLine);
        QTest::mouseClick(d.Host(), Qt::RightButton, {}, QPoint(60, 60));
        hiddenAfterRight = d.InputEdit()->isHidden();
        afterRight = editor_.Count("MouseDown 2 ");
        Press(d, "2122");
      },
  });
  EXPECT_EQ(mouseDowns, 0);
  // 49, 46, 53 and 13 are the characters 1, point, 5 and Enter: the typed "1,5" reaches the editor
  // as "1.5", one key after another with nothing between.
  const size_t at = editor_.Index("KeyPress 49");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(editor_.log[at + 1], "KeyPress 46");
  EXPECT_EQ(editor_.log[at + 2], "KeyPress 53");
  EXPECT_EQ(editor_.log[at + 3], "KeyPress 13");
  EXPECT_TRUE(hiddenAfterRight);
  EXPECT_EQ(afterRight, 1);
}

// The editor's state 0 ends the typed input: a late echo of the characters
// sent with Enter leaves no field waiting, and the next click reaches the
// editor.
TEST_F(ElemDialog, TypedInputEndedByTheEditorHidesTheField) {
  bool shown = false, hidden = false;
  int clicks = -1;
  Run(0, {
      [&](CDlg_ZiZode& d) {
        editor_.inputLine = "0.00";
        editor_.inputMode = 1;
        editor_.Notify(edit2d::kNotifyInputLine);
        shown = d.InputEdit()->isVisible();
        editor_.inputLine = "";
        // An empty line alone doesn't close the field, as the test above opens it with one; the
        // state 0 does.
        editor_.inputMode = 0;
        editor_.Notify(edit2d::kNotifyInputLine);
        hidden = d.InputEdit()->isHidden();
        QTest::mouseClick(d.Host(), Qt::LeftButton, {}, QPoint(50, 50));
        // The same left click is swallowed while the field is open, so a count of 1 proves that
        // the dialog no longer waits for input.
        clicks = editor_.Count("MouseDown 1 ");
        Press(d, "2122");
      },
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(clicks, 1);
}

// The top toolbar of every kind shows a pictogram on each button, of the
// same size as ever; the button reads the tool's whole name.
TEST_F(ElemDialog, TheTopToolsShowPicturesAndReadWholeNames) {
  const QStringList want = {"Zpět",   "Opakovat", "Zobrazit symbol na maximální velikost",
                            "Rastry", "Uchopování", "Posun", "Natočení", "Zrcadlení", "Tažení", "Úpravy", "Vymazat"};
  // Kinds 0 and 2 have different tool panels, and both must show the same top row.
  for (int kind : {0, 2}) {
    QStringList cut, foreign, names, tips;
    std::vector<QImage> pictures;
    int width = 0, room = 0;
    Run(kind, {
                  [&](CDlg_ZiZode& d) {
                    CDlg_Werkzeug* panel = d.ToolsArea()->ActivePanel();
                    QToolBar* top = panel->findChild<QToolBar*>("2045");
                    cut = czech_texts::CutTexts(top);
                    foreign = czech_texts::ForeignTexts(top);
                    for (QAction* a : top->actions()) {
                      // A separator's widget is no QToolButton, so the cast below would give null.
                      if (a->isSeparator()) continue;
                      auto* b = qobject_cast<QToolButton*>(top->widgetForAction(a));
                      names << b->accessibleName();
                      tips << a->toolTip();
                      EXPECT_EQ(b->text(), b->accessibleName());
                      EXPECT_EQ(b->iconSize(), QSize(24, 18));
                      EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
                      pictures.push_back(czech_texts::InkOf(a->icon().pixmap(24, 18).toImage()));
                    }
                    // The width the row asks for is compared with the panel's width; if it were
                    // larger, the bar would hide its last tools behind an extension button.
                    width = top->sizeHint().width();
                    room = panel->width();
                    Press(d, "2122");
                  },
              });
    EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join("; ").toStdString();
    EXPECT_EQ(names.join("|").toStdString(), want.join("|").toStdString());
    EXPECT_EQ(tips.join("|").toStdString(), want.join("|").toStdString());
    // Each picture its own and of some size; the row fits beside the field.
    ASSERT_EQ(pictures.size(), 11u);
    for (size_t i = 0; i < pictures.size(); ++i) {
      EXPECT_GE(pictures[i].width(), 12) << want[int(i)].toStdString();
      EXPECT_GE(pictures[i].height(), 10) << want[int(i)].toStdString();
      // Each pair is compared once, 55 in all for 11 pictures, so two tools can't share a
      // pictogram.
      for (size_t j = 0; j < i; ++j) EXPECT_NE(pictures[i], pictures[j]) << want[int(i)].toStdString();
    }
    EXPECT_LE(width, room);
  }
}

TEST_F(ElemDialog, KeysReachTheEditorAndChooseTools) {
  int tool = 0;
  Run(0, {
      [&](CDlg_ZiZode& d) {
        d.Host()->setFocus();
        QTest::keyClick(d.Host(), Qt::Key_Left);
        QTest::keyClick(d.Host(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(d.Host(), Qt::Key_C);
        // Shift makes this the capital letter, which chooses the erase tool; the tool is read in
        // the same step because the key takes effect at once.
        QTest::keyClick(d.Host(), Qt::Key_M, Qt::ShiftModifier);
        tool = d.ToolsArea()->ActivePanel()->CurrentTool();
        Press(d, "2122");
      },
  });
  EXPECT_NE(editor_.Index("KeyDown 37 0"), std::string::npos);
  EXPECT_NE(editor_.Index("KeyUp 37 0"), std::string::npos);
  // "C" released with Ctrl held sends no key-up; without Ctrl it does.
  EXPECT_EQ(editor_.Count("KeyUp 67"), 1);
  EXPECT_EQ(tool, kToolErase);
  EXPECT_NE(editor_.Index("StartEras"), std::string::npos);
  EXPECT_NE(editor_.Index("CancelElement"), std::string::npos);
}

// The line tool and the wall's marker read their factor as a length: a
// comma becomes a point, a text that is no length gets the syntax message.
TEST_F(ElemDialog, TheLineToolPassesItsChangesAndRejectsABadFactor) {
  struct Case {
    int kind, tool;
    // The two texts differ in the colour alone: 15, the last one, goes round to 1. The factor is
    // still 2.5 in the second although "2x" was entered in between, so a rejected text must not
    // replace the last good value.
    const char *withFactor, *afterColour;
  } cases[] = {
      {0, kToolLines, "ChangeElement 0 2 15 1 2.5", "ChangeElement 0 2 1 1 2.5"},
      {2, kToolWallMarker, "ChangeMarker 1 2 15 2.5 0", "ChangeMarker 1 2 1 2.5 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    editor_.log.clear();
    g_messages.clear();
    Run(c.kind, {
        [&](CDlg_ZiZode& d) {
          // Kind 0 already starts on the line tool, so it is clicked just for the wall kind.
          if (d.ToolsArea()->ActivePanel()->CurrentTool() != c.tool) d.ToolsArea()->ActivePanel()->Click(c.tool);
          auto* factor = d.findChild<QLineEdit*>("2053");
          ASSERT_NE(factor, nullptr);
          factor->clear();
          // Typed key by key, because the comma has to change while typing: the field is checked
          // before Enter is pressed.
          QTest::keyClicks(factor, "2,5");
          EXPECT_EQ(factor->text(), "2.5");
          QTest::keyClick(factor, Qt::Key_Return);
          factor->clear();
          QTest::keyClicks(factor, "2x");
          QTest::keyClick(factor, Qt::Key_Return);
          // "c" on the last colour goes round to the first.
          d.Host()->setFocus();
          QTest::keyClick(d.Host(), Qt::Key_C);
          Press(d, "2122");
        },
    });
    EXPECT_NE(editor_.Index(c.withFactor), std::string::npos);
    EXPECT_NE(editor_.Index(c.afterColour), std::string::npos);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back(), Ansi("Chyba syntaxe!"));
  }
}

TEST_F(ElemDialog, TheGridGoesToEveryDetailLayerAndARejectedDistanceIsReported) {
  std::vector<std::string> boxes;
  int hatchNames = -1, grids = 0;
  Run(0, {
      [&](CDlg_ZiZode& d) {
        d.ToolsArea()->ActivePanel()->Click(kToolGrid);
        auto* snap = d.findChild<QCheckBox*>("2062");
        ASSERT_NE(snap, nullptr);
        snap->click();
        editor_.gridAnswer = 0;
        snap->click();
        auto* dist = d.findChild<QLineEdit*>("2060");
        dist->setFocus();
        dist->setText("x");
        // setText() doesn't send this signal, so it is sent by hand, as if the user had left the
        // field.
        emit dist->editingFinished();
        // Messages and calls are copied here, before the hatch tool and the end of the dialog can
        // add to them.
        boxes = g_messages;
        grids = editor_.Count("ChangeGrid");
        editor_.gridAnswer = 1;
        editor_.Notify(edit2d::kNotifyDistance);
        EXPECT_EQ(d.findChild<QLabel*>("2120")->text(), "1.25");
        d.ToolsArea()->ActivePanel()->Click(kToolHatch);
        hatchNames = d.findChild<QComboBox*>("2054")->count();
        Press(d, "2122");
      },
  });
  // Two details: plan and section layers of both, each time.
  EXPECT_EQ(editor_.Count("ChangeGrid 1 0 0 1"), 4);
  // Three rounds over the four layers. A refused round still runs through, yet the user sees one
  // message for it and not four.
  EXPECT_EQ(grids, 12);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], Ansi("Chyba syntaxe!"));
  EXPECT_EQ(boxes[1], Ansi("Chyba syntaxe!"));
  EXPECT_NE(editor_.Index("CancelGrid"), std::string::npos);
  EXPECT_EQ(hatchNames, 3);  // the names up to the first the editor refuses
}

TEST_F(ElemDialog, RotateWithDragKeepsTheAngleOffAndTrimConvertsItsLengths) {
  // Both start with the opposite of what is expected, so a step that breaks off early can't pass.
  bool angleOnWithDrag = true, angleOnFixed = false;
  int trims = -1;
  QString unit, stepped;
  Run(0, {
      [&](CDlg_ZiZode& d) {
        d.ToolsArea()->ActivePanel()->Click(kToolRotate);
        angleOnWithDrag = d.findChild<QLineEdit*>("2078")->isEnabled();
        d.findChild<QRadioButton*>("2070")->click();
        d.findChild<QRadioButton*>("2077")->click();
        angleOnFixed = d.findChild<QLineEdit*>("2078")->isEnabled();
        // The spin steps from the angle the editor gave.
        d.findChild<QSpinBox*>("2079")->stepUp();
        // 45 from the editor plus one step gives 46; a spin box counting from its own value would
        // show something else.
        stepped = d.findChild<QLineEdit*>("2078")->text();
        d.ToolsArea()->ActivePanel()->Click(kToolTrim);
        unit = d.findChild<QLabel*>("2096")->text();
        auto* chamfer = d.findChild<QLineEdit*>("2087");
        chamfer->setText("2x");
        emit chamfer->editingFinished();
        chamfer->clear();
        // Counted before the valid input, so a call caused by "2x" can't hide behind the one that
        // "0,5" brings.
        trims = editor_.Count("ChangeTrim");  // none for the text that does not convert
        QTest::keyClicks(chamfer, "0,5");
        emit chamfer->editingFinished();
        Press(d, "2122");
      },
  });
  EXPECT_FALSE(angleOnWithDrag);
  EXPECT_TRUE(angleOnFixed);
  EXPECT_EQ(stepped, "46");
  // The third number is the drag setting: 1 at first, and 0 in the next expectation, after the
  // fixed angle was chosen.
  EXPECT_NE(editor_.Index("ChangeRota 2 0 1 0 45"), std::string::npos);  // drag passed on with the radio
  EXPECT_NE(editor_.Index("ChangeRota 2 0 0 0 45"), std::string::npos);
  EXPECT_NE(editor_.Index("CancelRota"), std::string::npos);
  EXPECT_EQ(unit, "mm");
  EXPECT_EQ(trims, 0);
  EXPECT_NE(editor_.Index("ChangeTrim 2 0.5 2"), std::string::npos);
  ASSERT_FALSE(g_messages.empty());
  EXPECT_EQ(g_messages.back(), Ansi("Chyba syntaxe!"));
}

TEST_F(ElemDialog, ABaseSymbolThatDoesNotLoadLeavesTheDetailFileAsItWas) {
  Write(work_ + "g_0.sm6", "old symbol");
  Write(work_ + "bad.sm6", "not a symbol");
  int16_t answer = 0;
  Run(0, {[&](CDlg_ZiZode& d) {
    // Set inside the step, because the symbols loaded during the set-up still have to succeed.
    editor_.loadSymbolAnswer = 1;
    answer = d.Host()->HostLoadBaseSymbol(work_ + "bad.sm6", 0, 0);
    Press(d, "2122");
  }});
  // 1 means not done and 0 done, the reverse of a truth value; the next test shows both.
  EXPECT_EQ(answer, 1);
  std::ifstream in(work_ + "g_0.sm6");
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "old symbol");
  // The failed load must not leave this helper file behind in the work folder.
  EXPECT_FALSE(std::filesystem::exists(work_ + "sym_sik.sm6"));
  ASSERT_GE(g_messages.size(), 2u);  // the question before overwriting, then the failure
}

TEST_F(ElemDialog, ABaseSymbolReplacesTheDetailOnlyWhenTheUserAgrees) {
  Write(work_ + "g_0.sm6", "old symbol");
  Write(work_ + "new.sm6", "new symbol");
  // The old file is made read-only, so agreeing must be enough to replace it even then.
  std::filesystem::permissions(work_ + "g_0.sm6", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  int16_t refused = 0, done = 1;
  std::string afterRefusal;
  Run(0, {[&](CDlg_ZiZode& d) {
    // The same call is made twice and differs just in the user's answer, so the answer alone
    // decides whether the file changes.
    g_answer = plat::IDNO;
    refused = d.Host()->HostLoadBaseSymbol(work_ + "new.sm6", 0, 0);
    std::ifstream in(work_ + "g_0.sm6");
    afterRefusal.assign((std::istreambuf_iterator<char>(in)), {});
    g_answer = plat::IDYES;
    done = d.Host()->HostLoadBaseSymbol(work_ + "new.sm6", 0, 0);
    Press(d, "2122");
  }});
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(afterRefusal, "old symbol");
  EXPECT_EQ(done, 0);
  std::ifstream in(work_ + "g_0.sm6");
  std::string now((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(now, "new symbol");
  // The set-up logs this load with a 0 at the end, so the 1 proves that the symbol was loaded
  // again after the file was replaced.
  EXPECT_NE(editor_.Index("LoadSymbol g_0 1"), std::string::npos);
  EXPECT_NE(editor_.Index("KeyPress 117"), std::string::npos);
}

}  // namespace
