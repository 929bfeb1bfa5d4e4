// The element dialog with the real 2D editor component: registered in a
// registry of the test's own, made through its factory, a line drawn with
// the tools panel, "DB >>" saving the detail symbols.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "elemedit/include/elemedit.h"
#include "elemedit/tools.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "testing/programfolder.h"

namespace {

using namespace elemedit;

CDlg_ZiZode* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CDlg_ZiZode*>(w)) return d;
  return nullptr;
}

// A program folder and working folder of the tests' own with the editor
// registered, as the installation leaves them; one for the process, as the
// editor library loaded from it stays loaded.
struct TRealHome {
  std::filesystem::path dir;
  std::string prog, work;
  plat::LibHandle lib = nullptr;
  void Make(const std::string& name) {
    if (lib) return;
    static int argc = 1;
    static char arg0[] = "elemedit_tests";
    static char* argv[] = {arg0, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    dir = std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "work");
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    prog = plat::ProgramFolder() + "../" + name + ".XXXXXX";
    ASSERT_NE(mkdtemp(prog.data()), nullptr);
    prog += "/";
    work = dir.string() + "/work/";
    ASSERT_EQ(FillProgramFolder(plat::ProgramFolder(), prog, false), "");
    lib = plat::LoadLibrary(prog + "libsketchsrv.so");
    ASSERT_NE(lib, nullptr) << plat::LibraryError();
    auto doRegister = plat::GetProc<TDllRegisterServer>(lib, "DllRegisterServer");
    ASSERT_NE(doRegister, nullptr);
    ASSERT_EQ(doRegister(), 0);
    std::ofstream(work + "ZiZode.cfg") << "[DETAILS]\r\nCount=1\r\n0=Detail\r\n";
    std::ofstream(work + "SYM_3D.PAR")
        << "[Basics]\r\nName=Okno\r\nTypeName=Okno\r\n[Measures]\r\nWidth=1,2\r\nHeight=1,5\r\nThick=0,3\r\n";
  }
  ~TRealHome() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
    if (!prog.empty()) std::filesystem::remove_all(prog);
  }
};

TRealHome& Home() {
  static TRealHome home;
  home.Make("realeditor-home");
  return home;
}

int AnswerYes(const std::string&, const std::string&, unsigned) { return plat::IDYES; }

TEST(RealEditor, ALineDrawnWithTheToolsPanelIsSavedAsTheDetailSymbol) {
  TRealHome& home = Home();
  ASSERT_NE(home.lib, nullptr);
  plat::SetMessageBoxHandler(AnswerYes);
  const std::string prog = home.prog, work = home.work;
  std::ofstream(work + "ZiZode.cfg") << "[DETAILS]\r\nCount=1\r\n0=" << plat::Utf8ToAnsi("Ostění") << "\r\n";

  QObject guard;
  int waits = 0, step = 0;
  QString prompt, afterEsc;
  std::function<void()> tick = [&] {
    CDlg_ZiZode* d = OpenDialog();
    if (!d || !d->Host()->Ready()) {
      if (++waits < 1000) QTimer::singleShot(20, &guard, tick);
      return;
    }
    CWnd_Edit2DHost* host = d->Host();
    switch (step++) {
      case 0: d->ToolsArea()->ActivePanel()->Click(kToolLines); break;
      case 1: QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(150, 300)); break;
      case 2: QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(400, 300)); break;
      case 3: prompt = d->HelpText(); QTest::keyClick(d, Qt::Key_Escape); break;
      case 4:
        afterEsc = d->HelpText();
        d->findChild<QPushButton*>("2121")->click();
        return;
    }
    QTimer::singleShot(150, &guard, tick);
  };
  QTimer::singleShot(50, &guard, tick);
  const int32_t r = editDlg("ZiZode.ini", prog.c_str(), work.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, 2, 0);
  EXPECT_EQ(r, 1);
  // Escape left the line waiting for its next point: the tool asks for a new line.
  EXPECT_NE(prompt, afterEsc);
  EXPECT_TRUE(afterEsc.startsWith(QString::fromUtf8("Počáteční bod")));
  // The plan symbol of detail 0 holds the line; the section symbol is saved too.
  std::vector<std::string> saved;
  for (const auto& f : std::filesystem::directory_iterator(work)) saved.push_back(QString::fromStdString(f.path().filename().string()).toLower().toStdString());
  EXPECT_NE(std::find(saved.begin(), saved.end(), "g_0.sm6"), saved.end());
  // The section view has no entity: nothing is written for it.
  EXPECT_EQ(std::find(saved.begin(), saved.end(), "sn_0.sm6"), saved.end());
  // The next run loads the saved symbol into its detail layer: with the file
  // gone from the folder meanwhile, "DB >>" writes it again from the layer.
  step = 0;
  waits = 0;
  std::string savedName;
  for (const auto& f : std::filesystem::directory_iterator(work))
    if (QString::fromStdString(f.path().filename().string()).toLower() == "g_0.sm6") savedName = f.path().string();
  ASSERT_FALSE(savedName.empty());
  std::function<void()> again = [&] {
    CDlg_ZiZode* d = OpenDialog();
    if (!d || !d->Host()->Ready()) {
      if (++waits < 1000) QTimer::singleShot(20, &guard, again);
      return;
    }
    std::filesystem::remove(savedName);
    d->findChild<QPushButton*>("2121")->click();
  };
  QTimer::singleShot(50, &guard, again);
  EXPECT_EQ(editDlg("ZiZode.ini", prog.c_str(), work.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, 2, 0), 1);
  EXPECT_TRUE(std::filesystem::exists(savedName));
  plat::SetMessageBoxHandler(nullptr);
}

std::vector<std::string> g_messages;
int Recorded(const std::string& text, const std::string&, unsigned) {
  g_messages.push_back(text);
  return plat::IDOK;
}

template <class W>
W* In(QWidget* tool, const char* id) {
  return tool ? tool->findChild<W*>(id) : nullptr;
}

// Each tool dialog's values go into the real editor and come back from it
// when the tool is chosen again; none of them meets a syntax message.
TEST(RealEditor, TheToolDialogsKeepTheirValuesInTheEditor) {
  TRealHome& home = Home();
  ASSERT_NE(home.lib, nullptr);
  g_messages.clear();
  plat::SetMessageBoxHandler(Recorded);
  QObject guard;
  int waits = 0;
  size_t step = 0;
  CDlg_Werkzeug* panel = nullptr;
  auto tool = [&](int command) -> QWidget* {
    panel->Click(command);
    return panel->ToolDialog();
  };
  // What each tool shows when chosen again.
  bool snapPerpendicular = false, snapBefore = false;
  bool gridSnap = false;
  QString gridDistance, gridUnit, chamfer;
  bool chamferMode = false;
  int lineTypes = 0, colours = 0, colourIndex = -1, divisions = 0;
  std::vector<std::function<void()>> steps = {
      [&] {
        QWidget* t = tool(kToolSnap);
        snapBefore = In<QCheckBox>(t, "2072")->isChecked();
        In<QCheckBox>(t, "2072")->click();
      },
      [&] {
        QWidget* t = tool(kToolGrid);
        In<QLineEdit>(t, "2060")->setText("0,25");
        emit In<QLineEdit>(t, "2060")->editingFinished();
        if (!In<QCheckBox>(t, "2062")->isChecked()) In<QCheckBox>(t, "2062")->click();
      },
      [&] {
        QWidget* t = tool(kToolTrim);
        In<QRadioButton>(t, "2080")->click();
        In<QLineEdit>(t, "2087")->setText("0.03");
        emit In<QLineEdit>(t, "2087")->editingFinished();
      },
      [&] {
        QWidget* t = tool(kToolLines);
        auto* c = In<QComboBox>(t, "2051");
        c->setCurrentIndex(6);
        emit c->activated(6);
      },
      [&] {
        QWidget* t = tool(kToolMarker);
        In<QSpinBox>(t, "2111")->setValue(5);
        emit In<QSpinBox>(t, "2111")->editingFinished();
      },
      [&] { snapPerpendicular = In<QCheckBox>(tool(kToolSnap), "2072")->isChecked(); },
      [&] {
        QWidget* t = tool(kToolGrid);
        gridSnap = In<QCheckBox>(t, "2062")->isChecked();
        gridDistance = In<QLineEdit>(t, "2060")->text();
        gridUnit = In<QLabel>(t, "2089")->text();
      },
      [&] {
        QWidget* t = tool(kToolTrim);
        chamferMode = In<QRadioButton>(t, "2080")->isChecked();
        chamfer = In<QLineEdit>(t, "2087")->text();
      },
      [&] {
        QWidget* t = tool(kToolLines);
        lineTypes = In<QComboBox>(t, "2050")->count();
        colours = In<QComboBox>(t, "2051")->count();
        colourIndex = In<QComboBox>(t, "2051")->currentIndex();
      },
      [&] { divisions = In<QSpinBox>(tool(kToolMarker), "2111")->value(); },
  };
  std::function<void()> tick = [&] {
    CDlg_ZiZode* d = OpenDialog();
    if (!d || !d->Host()->Ready()) {
      if (++waits < 1000) QTimer::singleShot(20, &guard, tick);
      return;
    }
    panel = d->ToolsArea()->ActivePanel();
    if (step < steps.size()) {
      steps[step++]();
      QTimer::singleShot(150, &guard, tick);
      return;
    }
    d->findChild<QPushButton*>("2121")->click();
  };
  QTimer::singleShot(50, &guard, tick);
  EXPECT_EQ(editDlg("ZiZode.ini", home.prog.c_str(), home.work.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, 2, 0), 1);
  plat::SetMessageBoxHandler(nullptr);
  ASSERT_EQ(step, steps.size());
  EXPECT_EQ(g_messages, std::vector<std::string>{});
  EXPECT_NE(snapPerpendicular, snapBefore);
  EXPECT_TRUE(gridSnap);
  EXPECT_EQ(gridDistance, "0.25");
  EXPECT_EQ(gridUnit, "m");
  EXPECT_TRUE(chamferMode);
  EXPECT_EQ(chamfer, "0.03");
  // The four built-in line types and the user types of the editor's file.
  EXPECT_GT(lineTypes, 4);
  EXPECT_EQ(colours, 15);
  EXPECT_EQ(colourIndex, 6);
  EXPECT_EQ(divisions, 5);
}

}  // namespace
