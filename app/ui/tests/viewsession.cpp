// The drawing program under the offscreen platform, driven from within by Qt
// events as a user drives it, with the work window's picture checked by its
// pixels after each step: a session script names the steps. This program is
// the drawing program (its own entry, linked in under another name) with a
// driver hooked in once the main window is up; the start assistant makes a
// new drawing first, then the script runs.
//
// Script lines (one step each; "#" starts a comment; places are pixels of
// the work window, x from the left, y from the top):
//   click X Y                a left click (the pointer moved there first)
//   move X Y                 the pointer moves there
//   key NAME                 a key: F1..F12, Return, Escape, Minus, Plus,
//                            Left, Right, Up, Down, PageUp, PageDown, a
//                            letter; "S-", "C-" and "A-" put Shift, Ctrl and
//                            Alt to it (S-F10, C-Z)
//   type TEXT                the text typed, character by character
//   menu NAME                the main menu's item of that name, triggered
//   dialog NAME              waits for the modal dialog of that object name
//   field NAME TEXT          the dialog's line edit of that name takes the text
//                            ("$DWG" in it: the program's drawing folder)
//   button NAME              the dialog's button of that object name or text, clicked
//   tool NAME                the main window's bar button of that object name, clicked
//                            (the pointer leaving the work window first)
//   off NAME                 the same, when the button shows its switch on
//   shows NAME on|off        the bar button shows its switch on (or off)
//   size W H                 the work window is made W by H pixels (the main
//                            window grows or shrinks by the difference)
//   expose                   the main window is hidden and shown again
//   dxf FILE N               writes a DXF file of N lines under the program's
//                            drawing folder (see WriteLinesDxf)
//   wait MS                  a pause
//   lit X1 Y1 [X2 Y2]        the point, or every fifth pixel of the segment,
//                            shows the drawing (a pixel within one of it
//                            differs from the background)
//   dark X1 Y1 [X2 Y2]       the point or the segment shows nothing
//   litbox X1 Y1 X2 Y2 N     at least N pixels inside the box show the drawing
//   asredrawn                the picture equals the one a regeneration of the
//                            whole window gives (Ctrl+Escape, then the
//                            picture is taken again)
//   prompt TEXT / info TEXT  the prompt or info line holds the text
//   noinfo TEXT              the info line does not hold it
//   shot FILE                the picture is written there (for looking)
//
// The exit code is 0 when every check held; each failed check prints one
// line naming the script's line. The program's settings beside it are kept
// and put back, and it runs with a home and runtime folder of its own.

#include "app/ui/mainform.h"
#include "app/ui/tests/program_sandbox.h"
#include "kernel/base/eventqueue.h"
#include "kernel/base/keys.h"
#include "app/ui/workwidget.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

// The program's entry (app/main.cpp under another name).
int ArchdeskProgramMain(int argc, char** argv);

namespace {

struct TSessionEnv {
  TProgramSandbox program;
  fs::path programDir;
  std::vector<fs::path> made;  // files the session wrote (removed at the end)
  std::string name;            // the new drawing's name
  std::vector<fs::path> tmpBefore;  // the program's temporary folder before the session
};
TSessionEnv g_env;
std::vector<std::string> g_failures;

void EnvCleanUp();

// The session's end: the program is left where it stands (its drawing is
// the session's own and goes with the clean-up), with the verdict as the
// exit code.
[[noreturn]] void Finish() {
  EnvCleanUp();
  if (g_failures.empty()) std::printf("ok\n");
  std::fflush(stdout);
  std::_Exit(g_failures.empty() ? 0 : 1);
}

void Fail(int line, const std::string& why) {
  g_failures.push_back("line " + std::to_string(line) + ": " + why);
  std::printf("FAIL: line %d: %s\n", line, why.c_str());
  std::fflush(stdout);
}

void EnvSetUp() {
  g_env.program.Open("/tmp/viewsession.XXXXXX", {"VELMAR32.INI", "voxt.cfg", "voxt.bak"});
  g_env.program.VirtualScreen();
  g_env.programDir = g_env.program.programDir;
  g_env.name = "ViewSession" + std::to_string(getpid());
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g_env.programDir / "tmp", ec)) g_env.tmpBefore.push_back(e.path());
}

// The settings come back; the session's drawings, temporary files and
// written files go.
void EnvCleanUp() {
  std::error_code ec;
  for (const fs::path& p : g_env.made) fs::remove(p, ec);
  // The session's journals and swap file.
  for (const auto& e : fs::directory_iterator(g_env.programDir / "tmp", ec))
    if (std::find(g_env.tmpBefore.begin(), g_env.tmpBefore.end(), e.path()) == g_env.tmpBefore.end())
      fs::remove(e.path(), ec);
  g_env.program.Close(g_env.name);
}

[[noreturn]] void Abort(const std::string& why) {
  std::printf("FAIL: %s\n", why.c_str());
  std::fflush(stdout);
  EnvCleanUp();
  std::_Exit(1);
}

// A DXF file of n lines on its layer "FAN": a fan of lines from
// (1000000, 1000000), far from where a new drawing shows, spread over
// 40000 by 30000 drawing units, so only a zoom to the drawing's extents
// brings them into the window.
void WriteLinesDxf(const fs::path& file, int n) {
  std::ofstream out(file);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nFAN\n70\n0\n62\n7\n6\nCONTINUOUS\n"
         "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / double(n > 1 ? n - 1 : 1);
    out << "0\nLINE\n8\nFAN\n10\n1000000\n20\n1000000\n30\n0\n11\n" << 1000000 + 40000 * t << "\n21\n"
        << 1030000 - 30000 * t << "\n31\n0\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
}

QWidget* Modal(const QString& objectName = {}) {
  QWidget* m = QApplication::activeModalWidget();
  if (!m || !m->isVisible()) return nullptr;
  return objectName.isEmpty() || m->objectName() == objectName ? m : nullptr;
}

template <class T>
T* Child(QWidget* parent, const QString& name) {
  T* c = parent ? parent->findChild<T*>(name) : nullptr;
  if (!c) Abort("no control " + name.toStdString());
  return c;
}

// A key name of the script as a Qt key and its modifiers; false for a name
// it does not know.
bool KeyOf(std::string name, Qt::Key& key, Qt::KeyboardModifiers& mods) {
  mods = Qt::NoModifier;
  for (;;) {
    if (name.rfind("S-", 0) == 0) mods |= Qt::ShiftModifier;
    else if (name.rfind("C-", 0) == 0) mods |= Qt::ControlModifier;
    else if (name.rfind("A-", 0) == 0) mods |= Qt::AltModifier;
    else break;
    name = name.substr(2);
  }
  static const std::map<std::string, Qt::Key> named = {
      {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape}, {"Minus", Qt::Key_Minus},
      {"Plus", Qt::Key_Plus},     {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
      {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},     {"PageUp", Qt::Key_PageUp},
      {"PageDown", Qt::Key_PageDown}, {"Home", Qt::Key_Home}, {"Delete", Qt::Key_Delete},
      {"Space", Qt::Key_Space}};
  if (auto it = named.find(name); it != named.end()) return key = it->second, true;
  if (name.size() >= 2 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    if (n < 1 || n > 12) return false;
    key = Qt::Key(Qt::Key_F1 + n - 1);
    return true;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    key = Qt::Key(std::toupper(static_cast<unsigned char>(name[0])));
    return true;
  }
  return false;
}

// ---- Pictures --------------------------------------------------------------------------

// The colour most pixels have: the window's background.
QRgb Background(const QImage& img) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) ++counts[img.pixel(x, y)];
  QRgb best = 0;
  int most = -1;
  for (const auto& [c, n] : counts)
    if (n > most) best = c, most = n;
  return best;
}

bool LitNear(const QImage& img, QRgb bg, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int X = x + dx, Y = y + dy;
      if (X >= 0 && Y >= 0 && X < img.width() && Y < img.height() && img.pixel(X, Y) != bg) return true;
    }
  return false;
}

// The places checked along a segment: every fifth pixel, the ends left out
// (the pointer's cross may sit there).
std::vector<QPoint> Samples(int x1, int y1, int x2, int y2) {
  std::vector<QPoint> out;
  const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / 5;
  for (int i = 2; i + 2 <= n; ++i)
    out.push_back({x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n});
  if (out.empty()) out.push_back({(x1 + x2) / 2, (y1 + y2) / 2});
  return out;
}

int LitCount(const QImage& img, QRgb bg, const QRect& box) {
  int n = 0;
  for (int y = std::max(0, box.top()); y <= std::min(img.height() - 1, box.bottom()); ++y)
    for (int x = std::max(0, box.left()); x <= std::min(img.width() - 1, box.right()); ++x)
      if (img.pixel(x, y) != bg) ++n;
  return n;
}

// ---- The driver ------------------------------------------------------------------------

struct TStep {
  int line;
  std::string what;
  std::function<bool()> ready;  // the step may act now
  std::function<void()> act;
};

class TSessionDriver : public QObject {
 public:
  TSessionDriver(TDlgVelmar32Main* form, const std::vector<std::string>& script) : QObject(form), form_(form) {
    StartSteps();
    for (size_t i = 0; i < script.size(); ++i) Parse(int(i + 1), script[i]);
    Add(0, "the end of the session", [] { return true; }, [] { Finish(); });
    auto* t = new QTimer(this);
    connect(t, &QTimer::timeout, this, [this] { Tick(); });
    t->start(20);
    clock_.start();
  }

 private:
  QWidget* Work() { return form_->WorkWidget(); }
  QImage Picture() { return Work()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QString LabelText(const char* name) {
    auto* l = form_->findChild<QLabel*>(name);
    return l ? l->text() : QString();
  }

  void Add(int line, std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({line, std::move(what), std::move(ready), std::move(act)});
  }
  void Pause(int line, int ms) {
    Add(line, "a pause", [this, ms] { return clock_.elapsed() - since_ >= ms; }, [] {});
  }
  // No dialog is open and the program has taken every event given to it.
  bool Free() { return !Modal() && EventQueueEmpty(InputEventQueue()) && !KeyBufWaiting(); }
  // A step of the user that the program answers; a pause follows it, in
  // which the program takes the events.
  void UserStep(int line, std::string what, std::function<void()> act) {
    Add(line, std::move(what), [this] { return Free(); }, std::move(act));
    Pause(line, settleMs_);
  }
  // A check of the picture once it stands still: three pictures an eighth
  // of a second apart are the same (a long regeneration lets the ticks run
  // while it draws).
  void Check(int line, std::string what, std::function<void(const QImage&, QRgb)> check) {
    Add(line, "a still picture", [this] {
      if (!Free() || clock_.elapsed() - lastGrab_ < 125) return false;
      const QImage img = Picture();
      stillFor_ = img == lastPicture_ ? stillFor_ + 1 : 0;
      lastPicture_ = img;
      lastGrab_ = clock_.elapsed();
      if (stillFor_ < 2) return false;
      stillFor_ = 0;
      return true;
    }, [] {});
    Add(line, what, [this] { return Free(); }, [this, check] {
      const QImage img = Picture();
      check(img, Background(img));
    });
  }

  // The start assistant makes a new drawing under the session's name,
  // without a prototype.
  void StartSteps() {
    Add(0, "the start assistant", [] { return Modal("StartDialog") != nullptr; }, [] {});
    Pause(0, 300);
    Add(0, "the start assistant's new drawing", [] { return Modal("StartDialog") != nullptr; }, [] {
      QWidget* dlg = Modal("StartDialog");
      QTabBar* tabs = Child<QTabWidget>(dlg, "PageControl")->tabBar();
      ClickAt(tabs, tabs->tabRect(0).center());
      auto* edit = Child<QLineEdit>(dlg, "EdDwgName");
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromStdString(g_env.name + ".VX6"));
      auto* proto = Child<QCheckBox>(dlg, "CBVorlauf");
      if (proto->isChecked()) proto->click();
      auto* ok = Child<QPushButton>(dlg, "BtnOk");
      ClickAt(ok, ok->rect().center());
    });
    Add(0, "the new drawing in the window", [this] {
      return Free() && form_->windowTitle().contains(QString::fromStdString(g_env.name), Qt::CaseInsensitive);
    }, [] {});
    Pause(0, 500);
  }

  void Parse(int line, const std::string& text) {
    std::istringstream in(text);
    std::string verb;
    if (!(in >> verb) || verb[0] == '#') return;
    std::vector<int> n;
    auto ints = [&](size_t count) {
      n.assign(count, 0);
      for (size_t i = 0; i < count; ++i)
        if (!(in >> n[i])) Abort("line " + std::to_string(line) + ": " + verb + " wants " + std::to_string(count) +
                                 " numbers");
    };
    auto rest = [&] {
      std::string r;
      std::getline(in, r);
      const size_t b = r.find_first_not_of(' ');
      return b == std::string::npos ? std::string() : r.substr(b);
    };
    if (verb == "click" || verb == "move") {
      ints(2);
      const QPoint p(n[0], n[1]);
      const bool click = verb == "click";
      UserStep(line, text, [this, p, click] {
        if (click) ClickAt(Work(), p);
        else QTest::mouseMove(Work(), p);
      });
    } else if (verb == "key") {
      const std::string name = rest();
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      if (!KeyOf(name, key, mods)) Abort("line " + std::to_string(line) + ": no key " + name);
      // Keys go where the keyboard is, a dialog's field included.
      Add(line, text, [] { return true; }, [key, mods, this] {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Work();
        QTest::keyClick(target, key, mods);
      });
      Pause(line, settleMs_);
    } else if (verb == "type") {
      const QString t = QString::fromStdString(rest());
      UserStep(line, text, [t, this] {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Work();
        QTest::keyClicks(target, t);
      });
    } else if (verb == "menu") {
      const std::string name = rest();
      UserStep(line, text, [this, name, line] {
        QAction* a = form_->MenuItem(name);
        if (!a) return Fail(line, "no menu item " + name);
        QTimer::singleShot(0, a, &QAction::trigger);
      });
    } else if (verb == "dialog") {
      const QString name = QString::fromStdString(rest());
      Add(line, text, [name] { return Modal(name) != nullptr; }, [] {});
      Pause(line, 300);
    } else if (verb == "field") {
      std::string name;
      in >> name;
      // "$DWG" stands for the program's drawing folder.
      const QString value = QString::fromStdString(rest()).replace(
          "$DWG", QString::fromStdString((g_env.programDir / "dwg").string()));
      Add(line, text, [] { return Modal() != nullptr; }, [name, value] {
        auto* edit = Child<QLineEdit>(Modal(), QString::fromStdString(name));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, value);
      });
      Pause(line, 100);
    } else if (verb == "button") {
      const QString name = QString::fromStdString(rest());
      Add(line, text, [] { return Modal() != nullptr; }, [name, line] {
        for (QAbstractButton* b : Modal()->findChildren<QAbstractButton*>())
          if (b->objectName() == name || b->text().remove('&') == name) return ClickAt(b, b->rect().center());
        Fail(line, "no button " + name.toStdString());
      });
      Pause(line, settleMs_);
    } else if (verb == "tool") {
      const QString name = QString::fromStdString(rest());
      UserStep(line, text, [this, name, line] {
        auto* b = form_->findChild<QAbstractButton*>(name);
        if (!b) return Fail(line, "no bar button " + name.toStdString());
        // The pointer leaves the work window on its way to the bar.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Work(), &leave);
        ClickAt(b, b->rect().center());
      });
    } else if (verb == "off") {
      const QString name = QString::fromStdString(rest());
      UserStep(line, text, [this, name, line] {
        auto* b = form_->findChild<QAbstractButton*>(name);
        if (!b) return Fail(line, "no bar button " + name.toStdString());
        if (b->isChecked()) ClickAt(b, b->rect().center());
      });
    } else if (verb == "shows") {
      std::string name, state;
      in >> name >> state;
      if (state != "on" && state != "off") Abort("line " + std::to_string(line) + ": shows wants a name and on or off");
      const bool on = state == "on";
      Add(line, text, [this] { return Free(); }, [this, name, on, line, text] {
        auto* b = form_->findChild<QAbstractButton*>(QString::fromStdString(name));
        if (!b) return Fail(line, "no bar button " + name);
        if (b->isChecked() != on) Fail(line, text + ": the button shows the switch " + (on ? "off" : "on"));
      });
    } else if (verb == "size") {
      ints(2);
      const QSize want(n[0], n[1]);
      UserStep(line, text, [this, want] { form_->resize(form_->size() + want - Work()->size()); });
    } else if (verb == "expose") {
      // The window is covered and shown again (minimised and restored).
      UserStep(line, text, [this] {
        form_->hide();
        QApplication::processEvents();
        form_->show();
      });
    } else if (verb == "dxf") {
      std::string file;
      int lines = 0;
      if (!(in >> file >> lines)) Abort("line " + std::to_string(line) + ": dxf wants a file and a count");
      const fs::path p = g_env.programDir / "dwg" / file;
      Add(line, text, [] { return true; }, [p, lines] {
        WriteLinesDxf(p, lines);
        g_env.made.push_back(p);
      });
    } else if (verb == "wait") {
      ints(1);
      Pause(line, n[0]);
    } else if (verb == "lit" || verb == "dark") {
      std::vector<int> c;
      for (int v; in >> v;) c.push_back(v);
      if (c.size() != 2 && c.size() != 4) Abort("line " + std::to_string(line) + ": " + verb + " wants 2 or 4 numbers");
      if (c.size() == 2) c.insert(c.end(), {c[0], c[1]});
      const bool lit = verb == "lit";
      Check(line, text, [=](const QImage& img, QRgb bg) {
        for (const QPoint& p : c[0] == c[2] && c[1] == c[3] ? std::vector<QPoint>{{c[0], c[1]}}
                                                              : Samples(c[0], c[1], c[2], c[3]))
          if (LitNear(img, bg, p.x(), p.y()) != lit) {
            Fail(line, text + ": at " + std::to_string(p.x()) + "," + std::to_string(p.y()));
            return;
          }
      });
    } else if (verb == "litbox") {
      ints(5);
      const QRect box(QPoint(n[0], n[1]), QPoint(n[2], n[3]));
      const int want = n[4];
      Check(line, text, [=](const QImage& img, QRgb bg) {
        const int got = LitCount(img, bg, box);
        if (got < want) Fail(line, text + ": " + std::to_string(got) + " pixels");
      });
    } else if (verb == "asredrawn") {
      auto before = std::make_shared<QImage>();
      Check(line, text, [this, before](const QImage& img, QRgb) {
        *before = img;
        QTest::keyClick(Work(), Qt::Key_Escape, Qt::ControlModifier);
      });
      Pause(line, settleMs_);
      Check(line, text, [this, line, text, before](const QImage& img, QRgb) {
        int differ = 0;
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x)
            if (before->size() != img.size() || before->pixel(x, y) != img.pixel(x, y)) ++differ;
        if (differ) Fail(line, text + ": " + std::to_string(differ) + " pixels differ from the regeneration");
      });
    } else if (verb == "prompt" || verb == "info" || verb == "noinfo") {
      const QString want = QString::fromStdString(rest());
      const char* label = verb == "prompt" ? "LPrompt" : "LInfo";
      const bool has = verb != "noinfo";
      Add(line, text, [this] { return Free(); }, [this, label, want, has, line, text] {
        const QString got = LabelText(label);
        if (got.contains(want) != has) Fail(line, text + ": the line reads \"" + got.toStdString() + "\"");
      });
    } else if (verb == "shot") {
      const std::string file = rest();
      Add(line, text, [this] { return Free(); }, [this, file] { Picture().save(QString::fromStdString(file)); });
    } else if (verb == "print") {
      Add(line, text, [] { return true; }, [this, line] {
        std::printf("line %d: menu \"%s\" prompt \"%s\" info \"%s\"\n", line,
                    LabelText("LMenuName").toStdString().c_str(), LabelText("LPrompt").toStdString().c_str(),
                    LabelText("LInfo").toStdString().c_str());
        if (QWidget* m = Modal()) {
          std::printf("  dialog %s \"%s\"\n", m->objectName().toStdString().c_str(),
                      m->windowTitle().toStdString().c_str());
          for (QWidget* c : m->findChildren<QWidget*>())
            if (c->isVisible() && (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c)))
              std::printf("    %s %s \"%s\"\n", c->metaObject()->className(), c->objectName().toStdString().c_str(),
                          qobject_cast<QLineEdit*>(c) ? qobject_cast<QLineEdit*>(c)->text().toStdString().c_str()
                                                      : qobject_cast<QAbstractButton*>(c)->text().toStdString().c_str());
        }
        std::fflush(stdout);
      });
    } else {
      Abort("line " + std::to_string(line) + ": no step " + verb);
    }
  }

  void Tick() {
    if (step_ >= steps_.size()) return;
    const TStep& s = steps_[step_];
    if (clock_.elapsed() - since_ > 30000) Abort("line " + std::to_string(s.line) + ": waited in vain for " + s.what);
    if (!s.ready()) return;
    ++step_;
    since_ = clock_.elapsed();
    // The act runs from the loop, not inside this tick: an act that opens a
    // modal dialog leaves the ticks going in the dialog's loop.
    QTimer::singleShot(0, this, s.act);
  }

  TDlgVelmar32Main* form_;
  std::vector<TStep> steps_;
  size_t step_ = 0;
  int settleMs_ = 250;
  QElapsedTimer clock_;
  qint64 since_ = 0;
  QImage lastPicture_;
  qint64 lastGrab_ = 0;
  int stillFor_ = 0;
};

std::vector<std::string> g_script;

void InstallDriver(TDlgVelmar32Main* form) { new TSessionDriver(form, g_script); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: viewsession SCRIPT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "viewsession: cannot read %s\n", argv[1]);
    return 2;
  }
  for (std::string l; std::getline(in, l);) g_script.push_back(l);
  EnvSetUp();
  SetMainWindowShownHook(&InstallDriver);
  static char name[] = "archdesk";
  char* args[] = {name, nullptr};
  ArchdeskProgramMain(1, args);
  Abort("the program ended before the session did");
}
