// The application object: the main window, its bars, the automation menus
// (key codes queued into the input gate), the info and prompt lines, the
// highlight look, opening another drawing and quitting.
#include "automation/application.h"

#include "shell/autoclient.h"
#include "shell/eventgate.h"
#include "shell/modulemenu.h"
#include "automation/comserver.h"
#include "automation/qxobjects.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgstate.h"
#include "kernel/expansion/redraw/views.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace qx {

using aut::Fail;

namespace {
// Builds the member table of the application object, whose handlers act on one registered main
// window. Window commands call it directly, while the automation menus store their options in the
// shared connection record and queue a key code for the command loop to take later. Opening a
// drawing passes a chain of refusals and reports a result code instead of failing. The window has
// to be set with SetAppWindow before the window members can work; it is kept as a plain pointer
// and not owned.
IAppWindow* gWindow = nullptr;
// Set by Disable and cleared by Enable, so that EndClientState gives back a window a client
// disabled but does not touch one disabled by other means.
bool gDisabledByClient = false;

// Turns an unset window into an E_FAIL failure, so the handlers below use the result without a
// test of their own.
IAppWindow& Win() {
  if (!gWindow) Fail(aut::E_FAIL, "hlavní okno programu není k dispozici");
  return *gWindow;
}

// Keys reach the command loop only while the gate takes them.
void QueueKey(int16_t code) {
  // Without a gate the key is dropped and the client's call still succeeds.
  if (TEventGate* g = EventGate()) g->PutKeyCode(code);
}

// Maps a number outside 1..7 to 0, which the callers take as nothing to do: 7 stays 7, while 8
// becomes 0 and the call ends without an error.
int Bar(const TCall& c) {
  const int16_t w = c.I2(0);
  return w >= 1 && w <= 7 ? w : 0;
}

std::string OpenDrawingName() { return ClientDrawingName(); }

// The file name without folder and with its first ".VX6" removed.
std::string DrawingNameOf(const std::string& file) {
  std::string n = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
  // The search runs on an upper-cased copy and the erase on the original, so the letters keep
  // their case; both texts must have the same length for that. "/dwg/House.vx6" gives "House", and
  // "a.vx6.bak" gives "a.bak".
  const std::string up = plat::AnsiUpper(n);
  if (const size_t p = up.find(".VX6"); p != std::string::npos) n.erase(p, 4);
  return n;
}
}  // namespace

// Pass null before the window is destroyed; the pointer is used as it stands by every later window
// member.
void SetAppWindow(IAppWindow* w) { gWindow = w; }

// The flag is cleared even when no window is set, so a window registered later is not enabled on
// account of an earlier client.
void EndClientState() {
  if (gDisabledByClient && gWindow) gWindow->SetEnabled(true);
  gDisabledByClient = false;
}
IAppWindow* AppWindow() { return gWindow; }

const TInterface& IfApplication() {
  using O = aut::TAutoObject;
  // Built on the first call and shared from then on. Clients invoke members by the number after
  // the name, so a number once given has to keep its meaning.
  static const TInterface i{
      "IQxApplication", "", nullptr,
      {
          Method("Activate", 1, {}, [](O&, TCall&) { Win().Activate(); }, "aktivuje Velmar"),
          Method("Minimize", 2, {}, [](O&, TCall&) { Win().Minimize(); }, "minimalizuje Velmar"),
          Method("BringToFront", 3, {}, [](O&, TCall&) { Win().BringToFront(); }, "přenese Velmar do popředí"),
          Method("ActivateIdentMenu", 4, {}, [](O&, TCall&) { QueueKey(kKeyIdentMenu); }, "aktivuje menu identifikace Velmaru"),
          Method("ActivateSelectMenu", 5, {In("withContinueBtn", kBool)},
                 [](O&, TCall& c) {
                   // Stored before the key is queued, because the select menu reads the option
                   // later through ShellClient's selectContinue.
                   ComConnInfo().SelContinueButton = c.Bool(0) ? 1 : 0;
                   SetViewKind(0);
                   QueueKey(kKeySelectMenu);
                 },
                 "aktivuje menu výběru Velmaru"),
          Method("Set_MainWindowSize", 6, {In("top", kI2), In("left", kI2), In("height", kI2), In("width", kI2)},
                 [](O&, TCall& c) {
                   // Arguments 2 and 3 are height and width; top and left may be negative. The
                   // test precedes the state check, so a negative size fails even on a maximized
                   // window.
                   if (c.I2(2) < 0 || c.I2(3) < 0) Fail(aut::E_INVALIDARG, "záporná velikost okna");
                   // State 1 is normal. A minimized or maximized window keeps its geometry and the
                   // client gets no error.
                   if (Win().State() == 1) Win().SetGeometry(c.I2(0), c.I2(1), c.I2(2), c.I2(3));
                 },
                 "nastaví velikost okna Velmaru, není-li maximalizováno"),
          Method("Get_MainWindowSize", 7, {Out("top", kI2), Out("left", kI2), Out("height", kI2), Out("width", kI2)},
                 [](O&, TCall& c) {
                   int t, l, h, w;
                   Win().Geometry(t, l, h, w);
                   c.Out(0) = TVariant::I2(int16_t(t)), c.Out(1) = TVariant::I2(int16_t(l));
                   c.Out(2) = TVariant::I2(int16_t(h)), c.Out(3) = TVariant::I2(int16_t(w));
                 },
                 "zjistí velikost okna Velmaru"),
          Method("OpenDrawing", 8, {In("save", kBool), In("FileName", kStr), Out("ResultCode", kI2)},
                 [](O&, TCall& c) {
                   // File names are platform texts: a name the code page cannot
                   // hold names no file.
                   bool lossy = false;
                   // A link names the drawing it leads to, whatever that file's state.
                   const std::string file = DwgLinkResolved(plat::Utf8ToAnsi(c.Str(1), &lossy));
                   // Serves as the result and as the gate of the chain: each test below runs only
                   // while it is still 0, so the first reason to refuse wins and later ones cannot
                   // overwrite it.
                   int16_t code = 0;
                   const std::string name = DrawingNameOf(file);
                   // Names are compared without folder, extension or case, so asking for the
                   // drawing already open ends here before the file is looked for.
                   if (Dwg() && Dwg()->open && plat::AnsiUpper(name) == plat::AnsiUpper(Dwg()->name.view())) code = 1;
                   if (code == 0 && (lossy || file.empty() || !DwgFileFound(file))) code = 2;
                   // A drawing swapped under a running macro module would leave
                   // its addresses in another drawing.
                   if (code == 0 && ((KernelGlobals && KernelGlobals->ModuleRunning) || ModuleMenuShown())) code = 3;
                   // Saving a read-only drawing is refused before the window is involved; with
                   // save false the same drawing can be left.
                   if (code == 0 && c.Bool(0) && Dwg() && Dwg()->readOnly) code = 5;
                   if (code == 0) {
                     // Told only when the drawing was left (saved first): the
                     // window's own checks of the new file keep it open.
                     const std::string old = OpenDrawingName();
                     // The old name and path are copied before the window acts, since the open
                     // drawing they are read from is replaced by the call below.
                     const std::string before = Dwg() ? Dwg()->fullName.str() : std::string();
                     const bool wasOpen = Dwg() && Dwg()->open;
                     code = Win().OpenDrawing(file, c.Bool(0));
                     // The old drawing counts as left when one was open and now either none is or
                     // the full path differs. An attempt that keeps the old drawing therefore
                     // fires no event, whatever its code.
                     const bool left = wasOpen && (!Dwg() || !Dwg()->open || Dwg()->fullName.str() != before);
                     if (left && c.Bool(0) && aut::LiveObjectCount() > 0) FireDrawingClosed(111, true, old, c.Str(1));
                   }
                   c.Out(2) = TVariant::I2(code);
                 },
                 "otevře výkres"),
          Method("ToggleToolbar", 9, {In("which", kI2)},
                 [](O&, TCall& c) {
                   if (const int w = Bar(c)) Win().SetBarVisible(w, !Win().BarVisible(w));
                 }),
          Method("ToggleIconbar", 10, {In("name", kStr)}, [](O&, TCall& c) { Win().ToggleIconBars(c.Str(0)); }),
          Method("Set_MainWindowState", 11, {In("state", kI2)},
                 [](O&, TCall& c) {
                   // A state outside 1..3 is ignored without an error.
                   if (c.I2(0) >= 1 && c.I2(0) <= 3) Win().SetState(c.I2(0));
                 }),
          Method("Get_MainWindowState", 12, {Out("state", kI2)},
                 [](O&, TCall& c) { c.Out(0) = TVariant::I2(int16_t(Win().State())); }),
          Method("Get_ToolbarState", 13, {In("which", kI2), Out("visible", kBool)},
                 [](O&, TCall& c) {
                   // An unknown bar number leaves the visible argument unwritten.
                   if (const int w = Bar(c)) c.Out(1) = TVariant::Bool(Win().BarVisible(w));
                 }),
          Method("Set_ToolbarState", 14, {In("which", kI2), In("visible", kBool)},
                 [](O&, TCall& c) {
                   if (const int w = Bar(c)) Win().SetBarVisible(w, c.Bool(1));
                 }),
          Method("Get_IconbarState", 15, {In("name", kStr), Out("visible", kBool), Out("found", kBool)},
                 [](O&, TCall& c) {
                   // Written first, so an unknown caption still gets a definite answer; visible is
                   // filled in only when at least one bar matched.
                   c.Out(2) = TVariant::Bool(false);
                   bool vis = false;
                   if (Win().IconBars(c.Str(0), vis) > 0) c.Out(1) = TVariant::Bool(vis), c.Out(2) = TVariant::Bool(true);
                 }),
          Method("Set_IconbarState", 16, {In("name", kStr), In("visible", kBool), Out("found", kBool)},
                 [](O&, TCall& c) {
                   bool vis = false;
                   // Only the number of matching bars matters here; the state returned in vis is
                   // not used.
                   const bool found = Win().IconBars(c.Str(0), vis) > 0;
                   if (found) Win().SetIconBars(c.Str(0), c.Bool(1));
                   c.Out(2) = TVariant::Bool(found);
                 }),
          Method("Quit", 17, {In("save", kBool)},
                 [](O&, TCall& c) {
                   // Both flags go into the record before Close, because OnQuitNotify reads
                   // SaveOnQuit to tell the client whether the drawing was saved.
                   ComConnInfo().SaveOnQuit = c.Bool(0) ? 1 : 0;
                   ComConnInfo().QuitByClient = 1;
                   Win().Close();
                 }),
          Method("ActivateViewDirecMenu", 18, {In("colour", kI2), In("inputMode", kI2)},
                 [](O&, TCall& c) {
                   // Checked before anything is stored, so a refused call keeps the earlier
                   // options and queues no key.
                   if (c.I2(1) != 1 && c.I2(1) != 2) Fail(aut::E_INVALIDARG, "režim zadání je 1 nebo 2");
                   ComConnInfo().ViewDirColour = c.I2(0);
                   ComConnInfo().ViewDirInputMode = c.I2(1);
                   QueueKey(kKeyViewDirMenu);
                 }),
          Method("Set_InfoLineText", 19, {In("msgText", kStr)},
                 [](O&, TCall& c) { ShowInfoText(Str255(ToKernel(c.Str(0), 255))); }),
          Method("Set_DialogLineText", 20, {In("msgText", kStr)},
                 [](O&, TCall& c) { ShowPromptText(Str255(ToKernel(c.Str(0), 255))); }),
          Method("QuitMenu", 21, {},
                 [](O&, TCall&) {
                   // Queued as a character, unlike the menu keys, which go in as key codes;
                   // without a gate nothing happens.
                   if (TEventGate* g = EventGate()) g->PutChar(3);
                 }),
          Method("Get_WindowHandle", 22, {Ret(kI4)}, [](O&, TCall& c) { c.result = TVariant::I4(Win().Handle()); }),
          Method("Disable", 23, {},
                 [](O&, TCall&) {
                   Win().SetEnabled(false);
                   // Set after the window has taken the call: with no window Win fails first and
                   // the flag stays as it was.
                   gDisabledByClient = true;
                 }),
          Method("Enable", 24, {},
                 [](O&, TCall&) {
                   Win().SetEnabled(true);
                   gDisabledByClient = false;
                 }),
          Method("Get_ActiveDrawingName", 25, {Ret(kStr)}, [](O&, TCall& c) { c.result = TVariant::Str(OpenDrawingName()); }),
          Method("Get_HighlightProps", 29, {Out("lineType", kI2), Out("lineColor", kI2)},
                 [](O&, TCall& c) {
                   // Without kernel settings the call succeeds and leaves both values unwritten.
                   if (!KernelSettings) return;
                   c.Out(0) = TVariant::I2(KernelSettings->HiliteLineType);
                   c.Out(1) = TVariant::I2(KernelSettings->HiliteColor);
                 }),
          Method("Set_HighlightProps", 30, {In("lineType", kI2), In("lineColor", kI2)},
                 [](O&, TCall& c) {
                   if (!KernelSettings) return;
                   KernelSettings->HiliteLineType = c.I2(0);
                   KernelSettings->HiliteColor = c.I2(1);
                 }),
          // Our own member beside OpenDrawing, whose result code 8 says that
          // the drawing opened damaged: the damage it names (UTF-8; empty
          // after a whole open).
          Method("Get_OpenDrawingDamage", 31, {Ret(kStr)},
                 [](O&, TCall& c) { c.result = TVariant::Str(plat::AnsiToUtf8(DwgOpenDamage())); }),
      }};
  return i;
}

}  // namespace qx
