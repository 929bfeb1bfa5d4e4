#pragma once
// The main window of the drawing program and the host of the kernel.
//
// Creation binds the graphics driver through the work window (DEVICE1 of
// the station configuration) and the display list (DEVICE2, else the no-op
// list), shows the work window as the central widget, hands the input gate
// the work window and its mouse events, and builds the screen's input tree,
// the screen sink, the clipboard picture, the menus and the bars. Showing
// runs the second phase of the start-up steps (VelmarInit) and posts
// WM_USER+2, whose handler runs the kernel's command loop for the whole run;
// when the loop returns, WM_USER+3 stops the kernel and closes the window.
//
// The menu items that start kernel commands post WM_USER + n (10..103) and
// type their keys into the gate from that message (mainmenu.h); items whose
// part of the program this build lacks say so in a box.
//
// Closing while the command loop runs does not close at once: the abort
// flag and menu key sequence 2 lead the root command to its end, which
// saves or discards the drawing as the user answers; the loop's end then
// closes the window.

#include <QMainWindow>

#include <map>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QToolBar;
class TGdtDLL;
class TWorkWidget;
struct UiTree;

struct TMainFormOptions {
  bool devicesFromConfig = true;  // read DEVICE1, DEVICE2 from the station configuration
  std::string device1, device2;   // otherwise these
  bool startKernel = true;        // showing starts the kernel and its command loop
};

class TDlgVelmar32Main : public QMainWindow {
 public:
  explicit TDlgVelmar32Main(const TMainFormOptions& options = {});
  ~TDlgVelmar32Main() override;

  // The second start-up phase; false when the program is to end (WM_USER+3
  // has been posted then).
  bool VelmarInit();
  // The kernel's start failed (its box said why): the program ends with
  // code 1 once the window has closed.
  bool StartFailed() const { return startFailed_; }

  TGdtDLL* WorkWindow() const { return work_; }
  TWorkWidget* WorkWidget() const { return widget_; }
  bool DriverBound() const { return driverBound_; }
  bool DisplayListBound() const { return displayListBound_; }
  bool Closing() const { return closing_; }
  // The menu item of a component name (nullptr: none).
  QAction* MenuItem(const std::string& name) const;
  QToolBar* Bar(const std::string& name) const;
  class TQxIconBars* IconBars() const { return iconBars_; }
  // The recent drawings' items of the file menu, from the drawing files' list.
  void BuildRecentFileMenu();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FormCreate();
  void BuildMenus();
  void BuildLinkItems(class QMenu* extras);
  void BuildBars();
  void BuildBarItems();
  void SetBarFont();
  void BuildIconBars();
  void SetMenuShortcuts();
  void BuildInputTree();
  void FormResize();
  void OnWmUser2();
  void OnWmUser3();
  void StopKernel();
  // Section "MainWindow" of the main ini file: the snap and reference-point
  // options, and the window's place (only when not maximised) or its
  // maximised state.
  void LoadOptions();
  void SaveOptions();
  void LoadWindowLayout(const char* section);
  void SaveWindowLayout(const char* section);
  QAction* AddItem(class QMenu* menu, const char* name, const char* caption);

  TMainFormOptions options_;
  TGdtDLL* work_ = nullptr;
  TWorkWidget* widget_ = nullptr;
  bool driverBound_ = false;
  bool displayListBound_ = false;
  bool shown_ = false;
  bool closing_ = false;
  bool loopRunning_ = false;
  int16_t phase_ = 1;
  bool startFailed_ = false;
  UiTree* tree_ = nullptr;
  class IMainFilePort* filePort_ = nullptr;
  class QMenu* fileMenu_ = nullptr;
  QAction* recentSeparator_ = nullptr;
  std::vector<QAction*> recentItems_;
  std::map<std::string, QAction*> items_;
  std::map<std::string, QToolBar*> bars_;
  class TPanelBars* panels_ = nullptr;
  class TSwitchesBar* switches_ = nullptr;
  class TStateBar* state_ = nullptr;
  class TUndoBar* undoBar_ = nullptr;
  class TQxIconBars* iconBars_ = nullptr;
};

// The start-up steps the main window's part of the program owns (the
// cursor state, the text console, the pixel-zoom record, the shading
// start) and the work window's steps; called before the program entry.
void MainFormRegisterSteps();
// The key sequence of a menu shortcut value (virtual key + 8192 Shift +
// 16384 Ctrl + 32768 Alt); empty for a key the toolkit has no name for.
class QKeySequence;
QKeySequence MenuShortcutKeys(int value);

// Whether a display is there for the main window; without one the reason is
// printed in one line on the error output.
bool MainFormDisplayCheck();
// The toolkit's application object takes the user's locale for the C
// library too; under a Czech one its number reading stops at the decimal
// point ("1.2000" of a table's window width read as 1) and its number
// writing puts a comma into tables and files. This gives the C library's
// numbers back the C locale (a decimal point); the toolkit's own number
// texts keep the user's locale. MainFormRun calls it after making the
// application object.
void NumbersInCLocale();
// The main form's part of the program entry (SetMainFormRunner): the
// application object, the gate's message pump, the main window and the
// application's loop; its exit code.
int MainFormRun();
// Called once with the main window when MainFormRun has shown it, before the
// application's loop runs (nullptr: nothing); a place for tools that drive
// the program from within. Returns the hook set before, for a hook that
// chains to it (the program's own hook runs beside a test driver's).
using TMainWindowShownHook = void (*)(TDlgVelmar32Main* form);
TMainWindowShownHook SetMainWindowShownHook(TMainWindowShownHook hook);
