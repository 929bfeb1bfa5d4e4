#pragma once
// The real program run from within a test program beside its build. The
// test program starts itself again from a program folder of its own beside
// the built one (programs and libraries hard-linked, since the program finds
// its folder from its own path; settings, lists and folders copied), so that
// what the program writes beside itself (settings, drawings, journals)
// never reaches the built folder, which other tests read at the same time,
// and tests can run side by side; that folder goes at the end. The settings
// named are kept and put back all the same. It runs with a home and runtime
// folder of its own, so that a copy of the program that is open elsewhere
// does not hold the single-instance guard against it. Afterwards the
// drawings and temporary files whose names begin with the run's prefix are
// removed.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "testing/programfolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

struct TProgramSandbox {
  std::filesystem::path programDir, work;
  std::vector<std::filesystem::path> kept;  // settings files kept in `work`

  // `pattern`: the work folder's name for mkdtemp ("/tmp/name.XXXXXX").
  void Open(std::string pattern, std::initializer_list<const char*> settings) {
    namespace fs = std::filesystem;
    programDir = fs::read_symlink("/proc/self/exe").parent_path();
    RunFromOwnFolder();
    work = mkdtemp(pattern.data());
    for (const char* f : settings) {
      const fs::path p = programDir / f;
      if (fs::exists(p)) {
        fs::copy_file(p, work / (std::string(f) + ".saved"), fs::copy_options::overwrite_existing);
        kept.push_back(p);
      }
    }
    const fs::path run = work / "run", home = work / "home";
    fs::create_directory(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(home);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }

  // One offscreen screen of the virtual display's size, 1024 by 768, with
  // windows without frames, so that the main window comes up as on the
  // virtual display (three quarters of the screen) and the places clicked
  // are the same.
  void VirtualScreen() const {
    const std::filesystem::path screens = work / "screens.json";
    std::ofstream(screens) << R"({"windowFrameMargins": false, "screens": [{"name": "Screen", "x": 0, "y": 0,)"
                              R"( "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str(), 1);
  }

  void Close(const std::string& prefix) {
    namespace fs = std::filesystem;
    for (const fs::path& p : kept)
      fs::copy_file(work / (p.filename().string() + ".saved"), p, fs::copy_options::overwrite_existing);
    std::error_code ec;
    for (const fs::path& dir : {programDir / "dwg", programDir / "tmp"})
      for (const auto& e : fs::directory_iterator(dir, ec))
        if (QString::fromStdString(e.path().filename().string())
                .startsWith(QString::fromStdString(prefix), Qt::CaseInsensitive))
          fs::remove(e.path(), ec);
    fs::remove_all(work, ec);
    if (programDir.filename().string().rfind(kOwnFolder, 0) == 0) fs::remove_all(programDir, ec);
  }

 private:
  static constexpr const char* kOwnFolder = "sandbox-home.";

  // Unless already there, makes the program folder of this run beside the
  // built one and starts this test program again from it, with the same
  // arguments; exit 1 when it cannot.
  void RunFromOwnFolder() {
    namespace fs = std::filesystem;
    if (programDir.filename().string().rfind(kOwnFolder, 0) == 0) return;
    auto fail = [](const std::string& why) {
      std::fprintf(stderr, "FAIL: no program folder of the test's own: %s\n", why.c_str());
      std::_Exit(1);
    };
    std::string own = (programDir.parent_path() / (std::string(kOwnFolder) + "XXXXXX")).string();
    if (!mkdtemp(own.data())) fail(own);
    const std::string failed = FillProgramFolder(programDir, own);
    if (!failed.empty()) fail(failed);
    // The arguments as this program got them.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string self = (fs::path(own) / fs::read_symlink("/proc/self/exe").filename()).string();
    execv(self.c_str(), argv.data());
    fail(self + ": " + std::strerror(errno));
  }
};

// A left click where a user clicks: the pointer moved there first.
inline void ClickAt(QWidget* w, QPoint p) {
  QTest::mouseMove(w, p);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
}

// The start assistant's page of a new drawing: the file name typed over the
// proposed one, no prototype, OK. What went wrong, or empty.
inline std::string NewDrawingInStartDialog(QWidget* dlg, const std::string& file) {
  auto* pages = dlg->findChild<QTabWidget*>("PageControl");
  auto* edit = dlg->findChild<QLineEdit*>("EdDwgName");
  auto* proto = dlg->findChild<QCheckBox*>("CBVorlauf");
  auto* ok = dlg->findChild<QPushButton*>("BtnOk");
  if (!pages || !edit || !proto || !ok) return "the start assistant lacks its controls";
  QTabBar* tabs = pages->tabBar();
  ClickAt(tabs, tabs->tabRect(0).center());
  ClickAt(edit, edit->rect().center());
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, QString::fromStdString(file));
  if (proto->isChecked()) ClickAt(proto, QPoint(8, proto->height() / 2));
  if (proto->isChecked()) return "the prototype box stays checked";
  ClickAt(ok, ok->rect().center());
  return {};
}
