// The element dialog with the real 2D editor component: registered in a
// registry of the test's own, made through its factory, a line drawn with
// the tools panel, "DB >>" saving the detail symbols.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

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

int AnswerYes(const std::string&, const std::string&, unsigned) { return plat::IDYES; }

TEST(RealEditor, ALineDrawnWithTheToolsPanelIsSavedAsTheDetailSymbol) {
  static int argc = 1;
  static char name[] = "elemedit_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  const auto dir = std::filesystem::temp_directory_path() / ("elemedit_real_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "work");
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  plat::SetMessageBoxHandler(AnswerYes);
  // The editor registers itself as the installation does.
  // The editor and the dialog keep their settings beside the program: in a
  // program folder of the test's own beside the built one.
  std::string prog = plat::ProgramFolder() + "../realeditor-home.XXXXXX";
  ASSERT_NE(mkdtemp(prog.data()), nullptr);
  prog += "/";
  const std::string work = dir.string() + "/work/";
  ASSERT_EQ(FillProgramFolder(plat::ProgramFolder(), prog, false), "");
  plat::LibHandle lib = plat::LoadLibrary(prog + "libsketchsrv.so");
  ASSERT_NE(lib, nullptr) << plat::LibraryError();
  auto doRegister = plat::GetProc<TDllRegisterServer>(lib, "DllRegisterServer");
  ASSERT_NE(doRegister, nullptr);
  ASSERT_EQ(doRegister(), 0);
  std::ofstream(work + "ZiZode.cfg") << "[DETAILS]\r\nCount=1\r\n0=" << plat::Utf8ToAnsi("Ostění") << "\r\n";
  std::ofstream(work + "SYM_3D.PAR") << "[Basics]\r\nName=Okno\r\nTypeName=Okno\r\n[Measures]\r\nWidth=1,2\r\nHeight=1,5\r\nThick=0,3\r\n";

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
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(prog);
}

}  // namespace
