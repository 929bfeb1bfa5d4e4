// A user's first drawing in the real program under the offscreen platform,
// driven from within by Qt events (no display needed): the same journey as
// drawjourney.sh. This program is the drawing program (its own entry, linked
// in under another name) with a driver hooked in once the main window is
// up. On timer ticks the driver waits for each window as a user would and
// sends it key and mouse events: the start assistant makes a new drawing
// under a typed name, three clicks in the work window and Shift+F10 draw two
// lines, a picture of the window is taken, the drawing is saved under a new
// name through the file menu's "save as" item and its dialog (the drawing
// goes on under it), and the program is left through the file menu, the
// question answered Yes. After the program has ended: exit code 0, the
// drawing saved under the new name holds exactly the two lines, and the
// picture matches the reviewed reference given as the first argument
// (AD_UPDATE_REFERENCES=1 writes it).
//
// The program's settings beside it are kept and put back, and it runs with
// a home and runtime folder of its own, so that a copy of the program that
// is open elsewhere does not hold the single-instance guard against it.

// The drawing-file library first: its record fields are named like Qt's
// keyword macros.
#include "app/ui/tests/e2e/dwglinecount.h"

#include "app/ui/mainform.h"
#include "app/ui/workwidget.h"
#include "testing/imagecompare.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "app/ui/tests/program_sandbox.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

// The program's entry (app/main.cpp under another name).
int ArchdeskProgramMain(int argc, char** argv);

namespace {

struct TJourney {
  std::string name, copy;  // the drawing's name and that of its copy
  TProgramSandbox box;
  fs::path dwgDir;
  QImage shot;
  std::string failure;
};
TJourney g;

// The file of a folder whose name equals `file` without regard to case
// (empty: none).
fs::path FindNoCase(const fs::path& dir, const std::string& file) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() == file.size() &&
        std::equal(n.begin(), n.end(), file.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return e.path();
  }
  return {};
}

bool SavedNonEmpty(const std::string& file) {
  const fs::path p = FindNoCase(g.dwgDir, file);
  std::error_code ec;
  return !p.empty() && fs::file_size(p, ec) > 0 && !ec;
}

// The settings the program keeps beside itself are kept and later put back;
// the drawings and temporary files of the journey's names are removed.
void SetUp() {
  g.box.Open("/tmp/drawjourney.XXXXXX", {"VELMAR32.INI", "voxt.cfg", "voxt.bak"});
  g.dwgDir = g.box.programDir / "dwg";
  g.box.VirtualScreen();
  g.name = "E2eOffscreen" + std::to_string(getpid());
  g.copy = g.name + "Copy";
}

void CleanUp() { g.box.Close(g.name); }

[[noreturn]] void Abort(const std::string& why) {
  std::printf("FAIL: %s\n", why.c_str());
  std::fflush(stdout);
  CleanUp();
  std::_Exit(1);
}

QWidget* Modal(const char* objectName = nullptr) {
  QWidget* m = QApplication::activeModalWidget();
  if (!m || !m->isVisible()) return nullptr;
  return !objectName || m->objectName() == objectName ? m : nullptr;
}

template <class T>
T* Child(QWidget* parent, const char* name) {
  T* c = parent->findChild<T*>(name);
  if (!c) Abort(std::string("no control ") + name + " in " + parent->objectName().toStdString());
  return c;
}

// The journey as steps: each waits until it is ready (the window it works
// in is up, or a pause has passed), then acts once. The step's number moves
// on before it acts, as acting may open a modal dialog whose own loop then
// runs the next ticks.
struct TStep {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> act;
};

class TDriver : public QObject {
 public:
  explicit TDriver(TDlgVelmar32Main* form) : QObject(form), form_(form) {
    BuildSteps();
    auto* t = new QTimer(this);
    connect(t, &QTimer::timeout, this, [this] { Tick(); });
    t->start(50);
    clock_.start();
  }

 private:
  void Pause(int ms) {
    steps_.push_back({"a pause", [this, ms] { return clock_.elapsed() - since_ >= ms; }, [] {}});
  }
  void Add(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  // A menu item triggered as a click on it does, from the loop.
  void Menu(const char* name) {
    QAction* a = form_->MenuItem(name);
    if (!a) Abort(std::string("no menu item ") + name);
    QTimer::singleShot(0, a, &QAction::trigger);
  }
  QWidget* Work() { return form_->WorkWidget(); }
  // A place given in the main window's own coordinates, in the work window.
  void ClickWork(int x, int y) {
    QWidget* w = Work();
    const QPoint p = w->mapFrom(form_, QPoint(x, y));
    if (!w->rect().contains(p)) Abort("the place " + std::to_string(x) + "," + std::to_string(y) +
                                      " is not in the work window");
    ClickAt(w, p);
  }

  void BuildSteps() {
    // The page of a new drawing: its name typed over the proposed one, no
    // prototype, OK.
    Add("the start assistant", [] { return Modal("StartDialog") != nullptr; }, [] {});
    Pause(300);
    Add("the start assistant's new-drawing page", [] { return Modal("StartDialog") != nullptr; }, [this] {
      const std::string failed = NewDrawingInStartDialog(Modal("StartDialog"), g.name + ".VX6");
      if (!failed.empty()) Abort(failed);
    });
    Add("the new drawing in the window's caption", [this] {
      return !Modal() && form_->windowTitle().contains(QString::fromStdString(g.name), Qt::CaseInsensitive);
    }, [] {});
    Pause(500);
    // Two lines: three clicks in the work window, then Shift+F10 ends the chain.
    const QPoint clicks[] = {{300, 200}, {450, 420}, {600, 220}};
    for (const QPoint& c : clicks) {
      Add("a click in the work window", [] { return !Modal(); }, [this, c] { ClickWork(c.x(), c.y()); });
      Pause(200);
    }
    Add("Shift+F10", [] { return !Modal(); }, [this] {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Work();
      QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    });
    Pause(500);
    Add("the picture of the window", [] { return !Modal(); }, [this] { g.shot = form_->grab().toImage(); });
    // Saved under a new name through the file menu: the save dialog takes the
    // name typed over the proposed one.
    Add("the file menu's save-as item", [] { return !Modal(); }, [this] { Menu("MnuDateiSpeichernunter"); });
    Add("the save dialog", [] { return qobject_cast<QFileDialog*>(Modal()) != nullptr; }, [] {});
    Pause(300);
    Add("the save dialog's name", [] { return qobject_cast<QFileDialog*>(Modal()) != nullptr; }, [] {
      auto* edit = Child<QLineEdit>(Modal(), "fileNameEdit");
      ClickAt(edit, edit->rect().center());
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromStdString(g.copy + ".VX6"));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    // The drawing goes on under the new name: its file has its locked name
    // once it is open there, and the caption names it.
    Add("the copy saved and open", [this] {
      return !Modal() && (SavedNonEmpty(g.copy + ".VX6") || SavedNonEmpty(g.copy + ".vxl")) &&
             form_->windowTitle().contains(QString::fromStdString(g.copy), Qt::CaseInsensitive);
    }, [] {});
    Pause(500);
    // Leaving through the file menu's last item asks whether to save first;
    // every question is answered Yes until the program has ended.
    Add("the file menu's quit item", [] { return !Modal(); }, [this] { Menu("MnuDateiBeenden"); });
    Add("the question before leaving", [] { return qobject_cast<QMessageBox*>(Modal()) != nullptr; }, [] {});
    Pause(200);
    Add("the program's end", [this] {
      if (auto* box = qobject_cast<QMessageBox*>(Modal()))
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
          since_ = clock_.elapsed();  // each answer gives the program time again
          ClickAt(yes, yes->rect().center());
        }
      return false;
    }, [] {});
  }

  void Tick() {
    if (step_ >= steps_.size()) return;
    const TStep& s = steps_[step_];
    if (clock_.elapsed() - since_ > 20000) Abort("waited in vain for " + s.what);
    if (!s.ready()) return;
    ++step_;
    since_ = clock_.elapsed();
    s.act();
  }

  TDlgVelmar32Main* form_;
  std::vector<TStep> steps_;
  size_t step_ = 0;
  QElapsedTimer clock_;
  qint64 since_ = 0;
};

void InstallDriver(TDlgVelmar32Main* form) { new TDriver(form); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drawjourney_offscreen REFERENCE.png\n");
    return 2;
  }
  const std::string ref = fs::absolute(argv[1]).string();
  SetUp();
  SetMainWindowShownHook(&InstallDriver);
  static char name[] = "archdesk";
  char* args[] = {name, nullptr};
  const int rc = ArchdeskProgramMain(1, args);
  std::vector<std::string> failures;
  if (rc != 0) failures.push_back("the program ended with code " + std::to_string(rc));
  // The drawing saved on the way out under the new name holds the two
  // lines; the first name, never saved, has no file.
  {
    const fs::path f = FindNoCase(g.dwgDir, g.copy + ".VX6");
    if (f.empty()) {
      failures.push_back("no saved drawing " + g.copy + ".VX6 in " + g.dwgDir.string());
    } else if (const int lines = DrawingLineCount(f.c_str()); lines != 2) {
      failures.push_back(f.string() + " holds " + std::to_string(lines) + " lines, not 2");
    }
    if (!FindNoCase(g.dwgDir, g.name + ".VX6").empty()) failures.push_back("the first name, never saved, has a file");
  }
  if (g.shot.isNull()) {
    failures.push_back("no picture of the window was taken");
  } else {
    const ::testing::AssertionResult same = testimage::ImageMatchesReference(g.shot, ref);
    if (!same) failures.push_back(same.message());
  }
  CleanUp();
  for (const std::string& f : failures) std::printf("FAIL: %s\n", f.c_str());
  if (failures.empty()) std::printf("ok\n");
  return failures.empty() ? 0 : 1;
}
