#pragma once
// The real program run from within a test program beside its build: the
// settings it keeps beside itself are kept and put back afterwards, and it
// runs with a home and runtime folder of its own, so that a copy of the
// program that is open elsewhere does not hold the single-instance guard
// against it. Afterwards the drawings and temporary files whose names begin
// with the run's prefix are removed.

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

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
