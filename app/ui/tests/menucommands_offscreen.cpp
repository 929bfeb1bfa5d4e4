// Every main-menu item, icon-bar button and function key of the root menus,
// driven through the real main window of the real program under the
// offscreen platform: each starts the command it names (the command is on
// the command loop's stack, it asks with a prompt and nothing says the
// command is unknown or missing), or is disabled and says why. No control
// may start another command. Escape, pressed at every step of a line, a
// circle, a text and a move, ends the command.
//
// This program is the drawing program (its own entry, linked in under
// another name) with a driver hooked in once the main window is up. The
// driver makes a new drawing through the start assistant, then works the
// cases one by one: each waits until the kernel waits for input with nothing
// left to read, acts through the control, waits again, notes what runs,
// reads every text of a dialog the command opened (each must read as Czech),
// closes it and breaks the command off with Ctrl+C
// in the work window. After the program: one line per case that failed.
//
// Every other item of the menu bar (the window items) opens a dialog or a
// window of its own, or says on the info line why it cannot: each text it
// shows is read as a dialog's. With AD_MENU_TABLE_DUMP=1 it prints what
// every control starts instead.

#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "shell/fnkeys.h"
#include "shell/kernelcmds.h"
#include "shell/panelport.h"
#include "app/ui/iconbars.h"
#include "app/ui/mainform.h"
#include "app/ui/mainmenu.h"
#include "app/ui/objecttree.h"
#include "app/ui/workwidget.h"
#include "commands/draw2d/iconcodes.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/eventqueue.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "platform/text/codepage.h"
#include "testing/czechwords.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "app/ui/tests/program_sandbox.h"
#include "testing/czechtexts.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

int ArchdeskProgramMain(int argc, char** argv);

namespace {
// The identifiers the objects dialog shows as they are written (its
// records' and kinds' class names, the property types' names): not words
// to judge.
const std::set<QString>& ClassNames() {
  static const std::set<QString> names = [] {
    std::set<QString> n;
    for (int code = 1; code <= 37; ++code) n.insert(EntityClassName(code));
    for (int code : {-4, -3, -2}) n.insert(QString::fromStdString(ObjectKindName(code)));
    for (int kind = 0; kind <= 8; ++kind) n.insert(AttributeClassName(kind));
    for (int type = 1; type <= kPropTypes; ++type) n.insert(PropertyTypeHint(type));
    return n;
  }();
  return names;
}
}  // namespace

namespace {

// ---- The program's folder and settings ----------------------------------------------

struct TRun {
  std::string name;  // the drawing's name
  TProgramSandbox box;
  std::vector<std::string> failures, dump;
  bool dumpOnly = false;
};
TRun g;

void SetUp() {
  g.box.Open("/tmp/menucommands.XXXXXX", {"VELMAR32.INI", "voxt.cfg", "voxt.bak", "Qxkey_conv.cfg"});
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g.name = "MenuTable" + std::to_string(getpid());
  const char* dump = std::getenv("AD_MENU_TABLE_DUMP");
  g.dumpOnly = dump && std::string(dump) == "1";
}

void CleanUp() { g.box.Close(g.name); }

[[noreturn]] void Finish() {
  for (const std::string& d : g.dump) std::printf("%s\n", d.c_str());
  for (const std::string& f : g.failures) std::printf("FAIL: %s\n", f.c_str());
  if (g.failures.empty()) std::printf("ok\n");
  std::fflush(stdout);
  CleanUp();
  std::_Exit(g.failures.empty() ? 0 : 1);
}

[[noreturn]] void Abort(const std::string& why) {
  g.failures.push_back(why);
  Finish();
}

// ---- What the user sees and what runs -------------------------------------------------

std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
std::string Prompt() { return plat::OemToUtf8(Trim(FnKeyBar().prompt)); }
std::string MenuName() { return plat::OemToUtf8(Trim(FnKeyBar().menuName)); }
std::string Info() { return plat::OemToUtf8(Trim(ShellStatus().info)); }
std::string MsgText(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return plat::OemToUtf8(Trim(t.str()));
}
// A contour's first point is asked with the step's text (1550) and the
// caller's prompt on one line; every further point with 1551 and the same
// prompt. For a prompt of the first point, the line of the further ones;
// empty for any other prompt.
std::string FurtherPointLine(const std::string& prompt) {
  const std::string first = MsgText(1550);
  if (first.empty() || prompt.rfind(first, 0) != 0) return {};
  return MsgText(1551) + prompt.substr(first.size());
}

// The commands on the loop's stack, the running one first.
std::vector<int> Stack() {
  const TCmdLoopState& l = CmdLoop();
  std::vector<int> s;
  if (l.depth <= 0 || !l.block) return s;
  s.push_back(l.command);
  int32_t frame = l.frame;
  for (int d = l.depth; d > 1; --d) {
    int32_t caller = 0, callerFrame = 0;
    std::memcpy(&caller, l.block + frame, 4);
    std::memcpy(&callerFrame, l.block + frame + 8, 4);
    s.push_back(caller);
    frame = callerFrame;
  }
  return s;
}
std::string StackText(const std::vector<int>& s) {
  std::string t;
  for (int c : s) t += (t.empty() ? "" : " < ") + std::to_string(c);
  return t;
}

QWidget* Modal() {
  QWidget* m = QApplication::activeModalWidget();
  return m && m->isVisible() ? m : nullptr;
}

// The kernel waits for input and nothing is left for it to read.
bool KernelIdle() {
  TEventGate* gate = EventGate();
  return gate && gate->Waiting() && !Modal() && EventQueueEmpty(InputEventQueue()) && !KeyBufWaiting();
}

// ---- The cases --------------------------------------------------------------------------

constexpr int16_t kIconPolylines = 118, kIconDoubleLines = 11;
constexpr int kPolyline = 18, kDoubleLines = 390;

// One control: how it is worked, and what it must start.
struct TCase {
  std::string what;              // "menu MnuZeichnenPolyLinie", "key S5 of page 2", ...
  std::function<QObject*()> control;  // the action or button (nullptr: missing)
  std::vector<int16_t> before;   // key codes typed first (the root's second page)
  int command = 0;               // the command it starts (on the stack above the root; 0 none)
  int built = -1;                // whether the program counts it as built (-1: not asked)
  // An Escape case: the steps done in the work window (each once the
  // kernel waits again), then Escape, which must end the command.
  std::vector<std::function<void(QWidget*)>> steps = {};
  bool escape = false;
  // A window item: it opens a dialog or window of its own (no command is
  // asked of it), whose texts must read as Czech.
  bool window = false;
  // A panel's button that may start a command or none (a switch): only
  // what it says is checked.
  bool anyCommand = false;
  // A shortcut case: whether the key ran the item it is shown at.
  std::function<bool()> ran = {};
};

// A menu item's shortcut pressed in the work window, as a user presses it:
// through the toolkit's shortcut handling, the menu bar's letters beside
// it. Counts the times the item it belongs to ran.
class TShortcutPress : public QObject {
 public:
  TShortcutPress(QWidget* target, QAction* item, const QKeySequence& keys)
      : QObject(target), target_(target), item_(item), keys_(keys) {
    connect(item, &QAction::triggered, this, [this] { ++ran_; });
  }
  void Press() {
    const QKeyCombination k = keys_[0];
    QTest::keyClick(target_, k.key(), k.keyboardModifiers());
  }
  int Ran() const { return ran_; }
  QAction* Item() const { return item_; }

 private:
  QWidget* target_;
  QAction* item_;
  QKeySequence keys_;
  int ran_ = 0;
};

// The command row's name of the commands whose name once named another
// menu (a message number taken for a menu number, a title never shown):
// each names its own.
const std::pair<int, const char*> kMenuNames[] = {
    {1138, "Strop"},    {1139, "Sloup"},    {1109, "Zóna"},  {591, "Databáze"}, {1147, "Schody"},
    {1152, "Střecha"},  {1161, "Rozpočet"}, {512, "Lupa"},   {569, "Směr"},
};

// The prompt of the commands that ask with a line of their own once the
// control has worked (not a line left from the command before): the zoom
// menu, after Lupa and after Maximální velikost (zoom all, then the zoom
// menu waits for a window's first corner).
const std::pair<int, int16_t> kOwnPrompts[] = {{512, 2095}};

bool Enabled(QObject* c) {
  if (auto* k = dynamic_cast<TShortcutPress*>(c)) c = k->Item();
  if (auto* a = qobject_cast<QAction*>(c)) return a->isEnabled();
  if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->isEnabled();
  return false;
}
QString WhyDisabled(QObject* c) {
  if (auto* k = dynamic_cast<TShortcutPress*>(c)) c = k->Item();
  if (auto* a = qobject_cast<QAction*>(c)) return a->toolTip() + a->statusTip();
  if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->toolTip();
  return {};
}
void Work(QObject* c) {
  if (auto* k = dynamic_cast<TShortcutPress*>(c)) k->Press();
  else if (auto* a = qobject_cast<QAction*>(c)) a->trigger();
  else if (auto* b = qobject_cast<QAbstractButton*>(c)) ClickAt(b, b->rect().center());
}

class TDriver : public QObject {
 public:
  TDriver(TDlgVelmar32Main* form, std::vector<TCase> cases) : QObject(form), form_(form), cases_(std::move(cases)) {
    auto* t = new QTimer(this);
    connect(t, &QTimer::timeout, this, [this] { Tick(); });
    t->start(20);
    clock_.start();
  }

 private:
  enum TPhase { kStartDialog, kNewDrawing, kReady, kBefore, kActed, kEscaped, kBreak };

  QWidget* WorkWindow() { return form_->WorkWidget(); }
  void Break() {
    QWidget* w = WorkWindow();
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
  }
  void TypeCode(int16_t code) {
    if (TEventGate* gate = EventGate()) gate->PutKeyCode(code);
  }
  // The root command waits on its first page (in its idle drawing, which
  // waits for the first point of a line).
  bool AtRoot() {
    if (!KernelIdle()) return false;
    const std::vector<int> s = Stack();
    for (int c : s)
      if (c != 0 && c != kIdleDraw && c != kIdlePoint) return false;
    return !s.empty() && s.back() == 0 && RootKeys() == rootKeys_;
  }
  static constexpr int kIdleDraw = 11, kIdlePoint = 3;
  // The labels of the first page's keys F1 and Shift+F10.
  static std::string RootKeys() { return FnKeyBar().slot[1].label + "|" + FnKeyBar().slot[20].label; }

  void Note(const TCase& c, const std::vector<int>& stack) {
    std::string seen = c.what + ": " + StackText(stack) + " | " + MenuName() + " | " + Prompt() + " | " +
                             Info() + (modal_.empty() ? "" : " | dialog " + modal_ + " over " + StackText(modalStack_));
    for (const std::string& w : windows_) seen += " | window " + w;
    const std::string further = FurtherPointLine(Prompt());
    if (!further.empty()) seen += " | then " + further;
    if (c.ran && !c.ran() && !g.dumpOnly) g.failures.push_back(c.what + " does not run its item: " + seen);
    if (g.dumpOnly) {
      std::fprintf(stderr, "%lld ms %s\n", static_cast<long long>(clock_.elapsed()), seen.c_str());
      g.dump.push_back(seen);
      return;
    }
    // The prompt and the info line read whole: no piece of a message left
    // empty or twice, no second prompt run into the first; a contour's
    // prompt also as it reads from its second point on.
    for (const std::string& text : {Prompt(), Info(), further})
      if (const std::string why = czech_words::StrayWords(text); !why.empty())
        g.failures.push_back(c.what + ": stray word in \"" + text + "\" (" + why + ")");
    if (c.window) {
      // One that cannot open its window says why on the info line.
      if (modal_.empty() && windows_.empty() && Info().empty())
        g.failures.push_back(c.what + " opens no window and says nothing: " + seen);
      return;
    }
    // The named command runs (anywhere above the root, or in the dialog it
    // opened) and asks for something; a control that starts no command
    // leaves the root waiting.
    if (c.anyCommand) {
      // Nothing of the stack is asked.
    } else if (c.command) {
      bool found = false;
      for (const std::vector<int>* s : std::initializer_list<const std::vector<int>*>{&stack, &modalStack_})
        for (size_t i = 0; i + 1 < s->size(); ++i) found = found || (*s)[i] == c.command;
      if (!found) {
        g.failures.push_back(c.what + " does not start command " + std::to_string(c.command) + ": " + seen);
        return;
      }
      if (Prompt().empty()) g.failures.push_back(c.what + " shows no prompt: " + seen);
      if (MenuName().empty()) g.failures.push_back(c.what + " shows no menu name: " + seen);
      for (const auto& [command, prompt] : kOwnPrompts)
        if (command == c.command && Prompt() != MsgText(prompt))
          g.failures.push_back(c.what + " asks \"" + Prompt() + "\", not \"" + MsgText(prompt) + "\": " + seen);
      for (const auto& [command, name] : kMenuNames)
        if (command == c.command && stack.size() > 1 && stack[0] != 0 && MenuName() != name)
          g.failures.push_back(c.what + " names its menu \"" + MenuName() + "\", not \"" + name + "\": " + seen);
    } else if (!AtRoot()) {
      g.failures.push_back(c.what + " starts a command: " + seen);
    }
    const std::string info = Info();
    for (int16_t bad : {int16_t(1366), int16_t(6997)})
      if (!info.empty() && info.rfind(MsgText(bad), 0) == 0)
        g.failures.push_back(c.what + " says \"" + info + "\"");
  }

  void Tick() {
    if (clock_.elapsed() - since_ > 20000)
      Abort("waited in vain in phase " + std::to_string(phase_) +
            (next_ < cases_.size() ? " of " + cases_[next_].what : "") + ": " + StackText(Stack()) +
            (KernelIdle() ? ", waiting" : ", busy") + " | " + MenuName() + " | " + Prompt() + " | " + Info() +
            (Modal() ? " | dialog " + Modal()->objectName().toStdString() : ""));
    switch (phase_) {
      case kStartDialog: {
        QWidget* dlg = Modal();
        if (!dlg || dlg->objectName() != "StartDialog" || clock_.elapsed() - since_ < 300) return;
        const std::string failed = NewDrawingInStartDialog(dlg, g.name + ".VX6");
        if (!failed.empty()) Abort(failed);
        Next(kNewDrawing);
        return;
      }
      case kNewDrawing:
        if (KernelIdle() && Stack().back() == 0 && clock_.elapsed() - since_ > 300) {
          rootKeys_ = RootKeys();
          Next(kReady);
        }
        return;
      case kReady: {
        if (!AtRoot()) return;
        if (next_ >= cases_.size()) Finish();
        const TCase& c = cases_[next_];
        for (int16_t k : c.before) TypeCode(k);
        step_ = 0;
        Next(kBefore);
        return;
      }
      case kBefore: {
        // The key bar follows the kernel on a short timer.
        if (!KernelIdle() || clock_.elapsed() - since_ < 120) return;
        const TCase& c = cases_[next_];
        if (c.escape) {
          ShellStatus().info.clear();
          if (step_ < c.steps.size()) c.steps[step_++](WorkWindow());
          else {
            QTest::keyClick(WorkWindow(), Qt::Key_Escape);
            Next(kEscaped);
            return;
          }
          since_ = clock_.elapsed();
          return;
        }
        QObject* control = c.control();
        modal_.clear();
        modalStack_.clear();
        if (!control) {
          g.failures.push_back(c.what + ": no such control");
          ++next_;
          Next(kBreak);
          Break();
          return;
        }
        if (!Enabled(control)) {
          if (g.dumpOnly) g.dump.push_back(c.what + ": disabled | " + WhyDisabled(control).toStdString());
          else if (WhyDisabled(control).isEmpty()) g.failures.push_back(c.what + " is disabled and does not say why");
          else if (c.built == 1) g.failures.push_back(c.what + " is disabled, but what it starts is built");
          ++next_;
          Next(kBreak);
          Break();
          return;
        }
        ShellStatus().info.clear();
        Next(kActed);
        // From the loop, as a click runs; the control may open a modal dialog.
        worked_ = -1;
        windows_.clear();
        windowsRead_ = false;
        shownBefore_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible()) shownBefore_.insert(w);
        QTimer::singleShot(0, control, [this, control] {
          Work(control);
          worked_ = clock_.elapsed();
        });
        return;
      }
      case kActed: {
        if (QWidget* m = Modal()) {
          // A dialog the command opened: noted and closed.
          if (clock_.elapsed() - since_ < 200) return;
          modal_ = m->objectName().toStdString() + " \"" + m->windowTitle().toStdString() + "\"";
          modalStack_ = Stack();
          // Every text the dialog shows reads as Czech.
          if (!g.dumpOnly)
            for (const QString& wrong : czech_texts::ForeignTexts(m, {}, ClassNames()))
              g.failures.push_back(cases_[next_].what + ": dialog " + modal_ + ": " + wrong.toStdString());
          if (auto* box = qobject_cast<QMessageBox*>(m)) {
            if (QAbstractButton* b = box->escapeButton()) b->click();
            else box->reject();
          } else if (auto* d = qobject_cast<QDialog*>(m)) {
            d->reject();
          } else {
            m->close();
          }
          since_ = clock_.elapsed();
          return;
        }
        // A window of its own the item opened (not modal, perhaps with a
        // loop of its own): read and closed.
        if (cases_[next_].window && !windowsRead_) {
          if (clock_.elapsed() - since_ < 400) return;
          windowsRead_ = true;
          for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || shownBefore_.count(w) || w->inherits("QMenu")) continue;
            windows_.push_back(w->objectName().toStdString() + " \"" + w->windowTitle().toStdString() + "\"");
            if (!g.dumpOnly)
              for (const QString& wrong : czech_texts::ForeignTexts(w, {}, ClassNames()))
                g.failures.push_back(cases_[next_].what + ": window " + windows_.back() + ": " + wrong.toStdString());
            w->close();
          }
          since_ = clock_.elapsed();
          return;
        }
        // The control has worked and the kernel has had time to take what it
        // typed: a loaded machine may leave the input queued for a while, so
        // a named command is waited for before it counts as not started.
        if (worked_ < 0 || !KernelIdle() || clock_.elapsed() - worked_ < 150) return;
        if (const int want = cases_[next_].command; want && clock_.elapsed() - worked_ < 3000) {
          const std::vector<int> now = Stack();
          bool found = false;
          for (const std::vector<int>* st : std::initializer_list<const std::vector<int>*>{&now, &modalStack_})
            for (size_t i = 0; i + 1 < st->size(); ++i) found = found || (*st)[i] == want;
          if (!found) return;
        }
        Note(cases_[next_], Stack());
        ++next_;
        Next(kBreak);
        Break();
        return;
      }
      case kEscaped: {
        if (!KernelIdle() || clock_.elapsed() - since_ < 150) return;
        const TCase& c = cases_[next_];
        const std::string seen = StackText(Stack()) + " | " + MenuName() + " | " + Prompt() + " | " + Info();
        if (g.dumpOnly) std::fprintf(stderr, "%s: %s\n", c.what.c_str(), seen.c_str());
        else if (!AtRoot()) g.failures.push_back("Escape " + c.what + " does not end the command: " + seen);
        ++next_;
        Next(kBreak);
        Break();
        return;
      }
      case kBreak:
        if (AtRoot()) Next(kReady);
        else if (KernelIdle() && clock_.elapsed() - rebreak_ > 500) {
          // A command that takes the break key as its own answer: once more.
          rebreak_ = clock_.elapsed();
          Break();
        }
        return;
    }
  }
  void Next(TPhase p) {
    phase_ = p;
    since_ = clock_.elapsed();
  }

  TDlgVelmar32Main* form_;
  std::vector<TCase> cases_;
  size_t next_ = 0, step_ = 0;
  TPhase phase_ = kStartDialog;
  std::string modal_, rootKeys_;
  std::vector<std::string> windows_;  // the windows of its own a window item opened
  std::set<QWidget*> shownBefore_;
  bool windowsRead_ = false;
  std::vector<int> modalStack_;  // the commands while the dialog was up
  QElapsedTimer clock_;
  qint64 since_ = 0, rebreak_ = 0, worked_ = -1;
};

// ---- The table ------------------------------------------------------------------------------

std::vector<TCase> Cases(TDlgVelmar32Main* form) {
  std::vector<TCase> cases;
  // The function keys of the root menu's two pages (outside the wall mode,
  // which the architecture items below switch on).
  for (int page = 1; page <= 2; ++page)
    for (int slot = 1; slot <= 20; ++slot) {
      const int16_t command = RootMenuCommand(page, slot);
      if (!command) continue;
      const QString button = QString::fromLatin1(FnKeyPrefix(int16_t(slot)));
      cases.push_back({"key " + button.toStdString() + " of page " + std::to_string(page),
                       [form, button]() -> QObject* { return form->findChild<QToolButton*>(button); },
                       page == 2 ? std::vector<int16_t>{349} : std::vector<int16_t>{}, command,
                       RootMenuKeyBuilt(page, slot) ? 1 : 0});
    }
  // The buttons of every icon bar's first section that start a command
  // (the others switch the bar to another section). Two codes with an
  // action of their own start a command too: polylines one after another
  // and the double lines.
  TQxIconBars* bars = form->IconBars();
  for (int b = 0; bars && b < bars->Count(); ++b) {
    const std::vector<TMenuItemState>& icons = bars->Bar(b)->State().Items();
    for (size_t tag = 0; tag < icons.size(); ++tag)
      for (const auto& [key, value] : icons[tag].actions) {
        if (key != "callvelmarmenu") continue;
        const int16_t code = int16_t(std::atoi(value.c_str()));
        const int command = code == kIconPolylines ? kPolyline : code == kIconDoubleLines ? kDoubleLines
                                                                                           : IconCodeCommand(code);
        cases.push_back({"icon " + bars->BaseName(b) + " " + std::to_string(tag + 1) + " (code " + value + ")",
                         [bars, b, tag]() -> QObject* { return bars->Bar(b)->State().Button(int(tag)); }, {},
                         command});
      }
  }
  // Escape at every step of a line, a circle, a text and a move.
  using TStep = std::function<void(QWidget*)>;
  auto click = [](double fx, double fy) -> TStep {
    return [fx, fy](QWidget* w) { ClickAt(w, QPoint(int(w->width() * fx), int(w->height() * fy))); };
  };
  auto key = [](int16_t code) -> TStep {
    return [code](QWidget*) {
      if (TEventGate* gate = EventGate()) gate->PutKeyCode(code);
    };
  };
  auto type = [](const char* text) -> TStep { return [text](QWidget* w) { QTest::keyClicks(w, text); }; };
  const std::pair<const char*, std::vector<TStep>> journeys[] = {
      {"line", {click(0.3, 0.3), click(0.6, 0.4), click(0.5, 0.7)}},
      {"circle", {key(344), key(315), click(0.5, 0.5)}},
      {"text", {key(345), click(0.4, 0.5), type("A")}},
      {"move", {key(315), click(0.3, 0.3), click(0.5, 0.5)}},
  };
  for (const auto& [what, steps] : journeys)
    for (size_t n = 0; n <= steps.size(); ++n) {
      TCase c{std::string(what) + " after " + std::to_string(n) + " steps", [] { return nullptr; }, {}};
      c.steps.assign(steps.begin(), steps.begin() + long(n));
      c.escape = true;
      cases.push_back(std::move(c));
    }
  // The buttons of the switches and navigation panels: none answers that
  // it is not in this build; G chooses the direction the cursor follows.
  for (const char* name : {"QXBZAK", "QXBSnap", "QXBWall", "QXBOMode", "QXBGeoPara", "QXBLSearch", "QXBHatch",
                           "QXBFill", "QXNavLeft", "QXNavCenter", "QXNavRight", "QXNavUp", "QXNavDown",
                           "QXBWndToggle", "QXB3DView", "QXBZoomIn", "QXBZoomOut", "QXBOrtho", "QXBPara", "QXBPers",
                           "QXBVorn", "QXBHint", "QXBLinks", "QXBRechts"}) {
    const QString button = QString::fromLatin1(name);
    TCase c{std::string("panel ") + name, [form, button]() -> QObject* { return form->findChild<QToolButton*>(button); },
            {}, std::string(name) == "QXBGeoPara" ? 569 : 0};
    c.anyCommand = c.command == 0;
    cases.push_back(std::move(c));
  }
  // The key-typing items of the main menu.
  int count = 0;
  const TMenuKeyItem* items = MenuKeyItems(count);
  for (int i = 0; i < count; ++i) {
    const TMenuKeyItem& it = items[i];
    if (it.flags & kMkNoReset) continue;  // view changes inside the running command
    const std::string name = it.name;
    cases.push_back({"menu " + name, [form, name]() -> QObject* { return form->MenuItem(name); }, {},
                     it.command, MenuKeyItemBuilt(it) ? 1 : 0});
  }
  // Every other item of the menu bar opens a dialog or a window: the window
  // items. Left out are those that leave the drawing or the program (their
  // dialogs are the start assistant's and the file dialogs the journeys
  // walk) and the recent files.
  static const std::set<std::string> leaves = {"MnuDateiNeu", "MnuDateiOeffnen", "MnuDateiZavrit",
                                               "MnuDateiBeenden", "MnuDateiSpeichern"};
  std::set<std::string> keyItems;
  for (int i = 0; i < count; ++i) keyItems.insert(items[i].name);
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      const std::string name = a->objectName().toStdString();
      if (a->isSeparator() || name.empty() || keyItems.count(name) || leaves.count(name) ||
          name.rfind("MnuRecent", 0) == 0 || a->isCheckable())
        continue;
      QPointer<QAction> item(a);
      TCase c{"window " + name, [item]() -> QObject* { return item.data(); }, {}};
      c.window = true;
      cases.push_back(std::move(c));
    }
  };
  for (QAction* a : form->menuBar()->actions())
    if (a->menu()) walk(a->menu());
  return cases;
}

// Every shortcut the menus show, pressed: it runs the first item that
// shows it (a key two items show is bound once), a key-typing item's
// command starts, and a key with Alt runs its item though a menu-bar
// caption underlines the same letter. Konec's Alt+Q comes last, its
// closing of the window taken off: the run ends with it. A run of its own
// (AD_MENU_TABLE_SHORTCUTS=1), beside the table's parts.
std::vector<TCase> ShortcutCases(TDlgVelmar32Main* form) {
  std::vector<TCase> cases;
  int count = 0;
  const TMenuKeyItem* items = MenuKeyItems(count);
  std::set<int> pressed;
  std::vector<TCase> quit;
  for (int i = 0; i < MenuShortcutCount(); ++i) {
    const std::string name = MenuShortcutItem(i);
    QAction* a = form->MenuItem(name);
    const QKeySequence keys = MenuShortcutKeys(MenuShortcutValue(i));
    if (!a || a->menu() || keys.isEmpty() || !pressed.insert(keys[0].toCombined()).second) continue;
    if (name == "MnuDateiBeenden") QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QPointer<TShortcutPress> p(new TShortcutPress(form->WorkWidget(), a, keys));
    TCase c{"shortcut " + keys.toString().toStdString() + " of " + name, [p]() -> QObject* { return p.data(); }, {}};
    c.ran = [p] { return p && p->Ran() > 0; };
    const TMenuKeyItem* row = nullptr;
    for (int k = 0; k < count; ++k)
      if (name == items[k].name) row = &items[k];
    if (row && !(row->flags & kMkNoReset)) {
      c.command = row->command;
      c.built = MenuKeyItemBuilt(*row) ? 1 : 0;
    } else {
      c.anyCommand = true;  // a view change in the running command, or an item that acts itself
    }
    (name == "MnuDateiBeenden" ? quit : cases).push_back(std::move(c));
  }
  for (TCase& c : quit) cases.push_back(std::move(c));
  return cases;
}

void InstallDriver(TDlgVelmar32Main* form) {
  const char* shortcuts = std::getenv("AD_MENU_TABLE_SHORTCUTS");
  std::vector<TCase> cases = shortcuts && std::string(shortcuts) == "1" ? ShortcutCases(form) : Cases(form);
  // AD_MENU_TABLE_ONLY=text: only the cases whose name holds the text.
  if (const char* only = std::getenv("AD_MENU_TABLE_ONLY")) {
    std::vector<TCase> some;
    for (TCase& c : cases)
      if (c.what.find(only) != std::string::npos) some.push_back(std::move(c));
    cases = std::move(some);
  }
  // AD_MENU_TABLE_PART=k/n: the k-th of n runs of consecutive cases, so that
  // the table is worked by several programs side by side.
  if (const char* part = std::getenv("AD_MENU_TABLE_PART")) {
    int k = 0, n = 1;
    if (std::sscanf(part, "%d/%d", &k, &n) != 2 || n < 1 || k < 0 || k >= n) Abort("AD_MENU_TABLE_PART is k/n");
    const size_t from = cases.size() * size_t(k) / size_t(n), to = cases.size() * size_t(k + 1) / size_t(n);
    cases = std::vector<TCase>(std::make_move_iterator(cases.begin() + long(from)),
                               std::make_move_iterator(cases.begin() + long(to)));
  }
  if (cases.empty()) Abort("no case to work");
  std::printf("%zu cases\n", cases.size());
  if (g.dumpOnly)
    for (const TCase& c : cases) std::fprintf(stderr, "case %s\n", c.what.c_str());
  new TDriver(form, std::move(cases));
}

}  // namespace

int main() {
  SetUp();
  SetMainWindowShownHook(&InstallDriver);
  static char name[] = "archdesk";
  char* args[] = {name, nullptr};
  ArchdeskProgramMain(1, args);
  Abort("the program ended before the table was worked");
}
