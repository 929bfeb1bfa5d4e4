// The window that embeds the 2D editor: starting and running it, window
// input handed on in the editor's key and mouse values, and the editor's
// notifications answered.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "elemedit/texts.h"
#include "elemedit/tools.h"
#include "platform/gdi/qtkeys.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace elemedit {
namespace {

using namespace edit2d;

// The editor's mouse flags.
constexpr uint32_t kMkLeft = 1, kMkRight = 2, kMkShift = 4, kMkControl = 8, kMkMiddle = 16;
// The editor's key modifiers.
constexpr uint32_t kModShift = 4, kModCtrl = 8, kModAlt = 32;
// Number of the text shown when e2D_Init gives no positive result.
constexpr int kMsgNoStart = 2143;

// Reflects the buttons held after the event. On a release Qt no longer lists the released button,
// so the handlers add the button concerned themselves.
uint32_t MouseFlags(const QMouseEvent* e) {
  uint32_t f = 0;
  if (e->buttons() & Qt::LeftButton) f |= kMkLeft;
  if (e->buttons() & Qt::RightButton) f |= kMkRight;
  if (e->buttons() & Qt::MiddleButton) f |= kMkMiddle;
  if (e->modifiers() & Qt::ShiftModifier) f |= kMkShift;
  if (e->modifiers() & Qt::ControlModifier) f |= kMkControl;
  return f;
}

// Combines the bits by OR: Ctrl with Alt gives 8 | 32 = 40.
uint32_t Modifiers(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? kModShift : 0) | (m & Qt::ControlModifier ? kModCtrl : 0) |
         (m & Qt::AltModifier ? kModAlt : 0);
}

// Shared by keyPressEvent and keyReleaseEvent, so that a key handed on as down is also handed on
// as up. A key added here takes effect in both.
bool ForwardedKey(uint16_t key) {
  switch (key) {
    case 32: case 33: case 34: case 37: case 38: case 39: case 40: case 46: case 58: return true;
    default: return false;
  }
}

// Characters handed to the editor directly; keyPressEvent matches a few more through KeyLetter.
bool ForwardedChar(unsigned char c) { return c == 27 || c == 32 || c == 43 || c == 46 || c == 58; }

// Null before the editor is created and after it has ended, so the event handlers test the result.
IEdit2DMain* Main() { return Editor().main.get(); }
IZiZode2D* Zz() { return Editor().zizode.get(); }

std::string Num(int i) { return std::to_string(i); }

}  // namespace

CWnd_Edit2DHost::CWnd_Edit2DHost(CDlg_ZiZode* owner) : QWidget(owner), owner_(owner) {
  setObjectName("2034");
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt would send moves only while a button is down, and the editor could not
  // follow the free pointer.
  setMouseTracking(true);
  setMinimumSize(560, 460);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

// The editor object is held outside this widget and may outlive it, so its link back is cut here;
// otherwise a later notification would reach a destroyed object.
CWnd_Edit2DHost::~CWnd_Edit2DHost() {
  if (Editor().main) {
    IEdit2DHostLink* link = nullptr;
    if (Editor().main->QueryInterface(kIID_IEdit2DHostLink, reinterpret_cast<void**>(&link)) == kS_OK && link) {
      link->SetHostSink(nullptr);
      link->Release();
    }
  }
}

// Catches TComError only; other exceptions pass through. An error leaves the rest of the body
// undone, so callers set a default answer before the call and return it unchanged after an early
// failure.
template <class F>
void CWnd_Edit2DHost::Guarded(F&& body) {
  try {
    body();
  } catch (const TComError& e) {
    ReportComError(e);
  }
}

void CWnd_Edit2DHost::paintEvent(QPaintEvent*) {
  if (firstPaint_) {
    // Cleared before the start, because a message box or the editor may cause another paint, which
    // must not start the editor again.
    firstPaint_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Guarded([this] { HostFirstPaint(); });
    QApplication::restoreOverrideCursor();
  }
  // Fetched after the start, since a failed start resets the editor and the window is then filled
  // white.
  if (IEdit2DMain* m = Main()) {
    m->e2D_RealizePalette();
    m->e2D_Paint();
  } else {
    QPainter(this).fillRect(rect(), Qt::white);
  }
}

// Starts the editor in a fixed order: helper object, paths, notification link, e2D_Init. Running
// it and loading the symbols are only queued, so that the paint event can finish first.
void CWnd_Edit2DHost::HostFirstPaint() {
  if (!winId()) {
    Message("Handle = 0", plat::MB_ICONWARNING);
    return;
  }
  Editor().zizode.Reset();
  if (auto* zz = static_cast<IZiZode2D*>(CreateEditorObject(kCLSID_ZiZode2D, kIID_IZiZode2D))) {
    Editor().zizode.Assign(zz);
    zz->Release();
  } else {
    // Only a warning: the start goes on, and HostRunEditor and HostSetupCommon test for the
    // missing object themselves.
    Message("pZiZode2D = NULL", plat::MB_ICONWARNING);
  }
  IEdit2DMain* m = Editor().main.Checked();
  const TElementArgs& a = owner_->Args();
  m->e2D_SetSwpPath(a.workDir.c_str());
  m->e2D_SetIniName(a.iniName.c_str());
  IEdit2DHostLink* link = nullptr;
  if (m->QueryInterface(kIID_IEdit2DHostLink, reinterpret_cast<void**>(&link)) == kS_OK && link) {
    // Linked before e2D_Init, so notifications sent during the start already arrive here.
    link->SetHostSink(this);
    link->Release();
  }
  if (m->e2D_Init(static_cast<QWidget*>(this), "QxBtEd.VX6") > 0) {
    setFocus();
    // The order of the two queued calls matters. HostRunEditor stays in e2D_Run until the editor
    // ends, so the setup queued after it is delivered by the events handled inside that call.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { HostRunEditor(); }); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { owner_->Variant().wall ? HostSetupWall() : HostSetupElement(); }); },
        Qt::QueuedConnection);
    return;
  }
  // Both objects are dropped before the message appears, so a repaint behind it finds no
  // half-started editor.
  Editor().zizode.Reset();
  Editor().main.Reset();
  Message(Text(kMsgNoStart), plat::MB_ICONWARNING);
  // The dialog ends with its result still -1.
  QMetaObject::invokeMethod(owner_, [o = owner_] { o->EndDialog(); }, Qt::QueuedConnection);
}

void CWnd_Edit2DHost::HostRunEditor() {
  if (!Editor().main || !Editor().zizode) return;
  // Returns when the editor ends; the dialog's handlers run inside.
  Editor().main->e2D_Run();
  // Tested again, because handlers that ran inside e2D_Run may have reset the object.
  if (Editor().main) Editor().main->e2D_Deinit();
  // From here on HostSaveAndClose refuses to work.
  ready_ = false;
  Editor().zizode.Reset();
  Editor().main.Reset();
}

// Writes the settings, then the symbols if wanted, then closes. The result is 0 when the editor is
// not ready, the value of bt2D_SaveIniFile when that is not 1, and otherwise that of e2D_Close.
int16_t CWnd_Edit2DHost::HostSaveAndClose(bool saveSymbols) {
  if (!Editor().main || !Editor().zizode || !ready_) return 0;
  int16_t answer = 0;
  Guarded([&] {
    CDlg_Werkzeug* panel = owner_->ToolsArea()->ActivePanel();
    // A missing panel or no current tool is saved as 0.
    const int32_t tool = panel && panel->CurrentTool() > 0 ? panel->CurrentTool() : 0;
    const int16_t saved = Zz()->bt2D_SaveIniFile(owner_->view, int16_t(owner_->SelectedDetail()), owner_->auxLines, tool);
    if (saved != 1) {
      answer = saved;
      return;
    }
    // Must precede e2D_Close, since saving switches layers in the running editor.
    if (saveSymbols) HostSaveSymbols();
    answer = Main()->e2D_Close(0);
  });
  return answer;
}

// ---- Layers and symbols of the details ----------------------------------

void CWnd_Edit2DHost::Create(const std::string& layer, int16_t display) {
  Editor().main.Checked()->e2D_createLyr(layer.c_str(), 0, display);
}
void CWnd_Edit2DHost::SwitchTo(const std::string& layer, int16_t display, int16_t oldOff) {
  Editor().main.Checked()->e2D_switchLyr(layer.c_str(), display, oldOff);
}
void CWnd_Edit2DHost::TurnOn(const std::string& layer, int16_t on, int16_t display) {
  Editor().main.Checked()->e2D_lyr_turnon(layer.c_str(), on, display);
}

// Common part of both setups. The combo box is filled even without an editor; false then tells the
// caller to skip its layers. view and detail come back as loaded, so the caller must check their
// ranges.
bool CWnd_Edit2DHost::HostSetupCommon(int16_t& view, int16_t& detail) {
  detailNames_ = ReadDetailNames(owner_->Args().workDir, owner_->Args().iniName);
  for (const std::string& n : detailNames_) owner_->DetailCombo()->addItem(QString::fromStdString(plat::AnsiToUtf8(n)));
  view = detail = 0;
  initButton_ = 0;
  if (!Editor().main || !Editor().zizode) return false;
  const TElementArgs& a = owner_->Args();
  IZiZode2D* zz = Editor().zizode.Checked();
  int16_t aux = 0;
  zz->bt2D_LoadIniFile(&initButton_, &view, &detail, &aux, a.scaleType, a.gridColour, a.bigCursor, a.cursorColour,
                       a.inputStyle);
  owner_->auxLines = aux;
  zz->bt2D_SetBoundingbox(a.width, a.height, a.thick);
  return true;
}

// Gives each detail one layer per view, lyr_g and lyr_s, and loads its symbol there. The layer is
// switched to before the load, as bt2D_LoadSymbol is not told a layer.
void CWnd_Edit2DHost::HostSetupElement() {
  int16_t view = 0, detail = 0;
  if (HostSetupCommon(view, detail)) {
    IZiZode2D* zz = Editor().zizode.Checked();
    const int n = DetailCount();
    for (int i = 0; i < n; ++i) {
      Create("lyr_g" + Num(i), 1);
      SwitchTo("lyr_g" + Num(i), 0, 1);
      zz->bt2D_LoadSymbol(("g_" + Num(i)).c_str(), 0);
    }
    // The lyr_s layers follow after all lyr_g layers, and HostApplyGrid depends on that order:
    // with 3 details it takes current layer 1 as lyr_g1 and 4 as lyr_s1.
    for (int i = 0; i < n; ++i) {
      Create("lyr_s" + Num(i), 1);
      SwitchTo("lyr_s" + Num(i), 0, 1);
      zz->bt2D_LoadSymbol(("sn_" + Num(i)).c_str(), 0);
    }
    // The loaded values may not fit the present details; anything out of range falls back to 0.
    if (view != 0 && view != 1) view = 0;
    if (detail < 0 || detail >= n) detail = 0;
    Create("help_g", 1);
    SwitchTo("help_g", 0, 1);
    zz->bt2D_Add_auxlines(0);
    Create("help_sn", 1);
    SwitchTo("help_sn", 0, 1);
    zz->bt2D_Add_auxlines(1);
    if (n > 0) SwitchTo((view == 1 ? "lyr_s" : "lyr_g") + Num(detail), 0, 1);
    if (owner_->auxLines == 1) TurnOn(view == 1 ? "help_sn" : "help_g", 1, 1);
    IEdit2DMain* m = Editor().main.Checked();
    m->e2D_MaxGross(0, 1);
    // Keeps the user from undoing the loading of the symbols.
    m->e2D_ResetUndo();
    m->e2D_SetDoMirr(0);
  }
  currentDetail_ = detail;
  // When the common setup failed, this gives false, yet the dialog still gets its SetupDone call.
  ready_ = Editor().main && Editor().zizode;
  owner_->SetupDone(view, detail, initButton_);
}

// Uses three layers per detail: lyr_w with the greyed and mirrored w_ symbol, lyr_g with the g_
// symbol being edited, and lyr_M with the mirror of lyr_g.
void CWnd_Edit2DHost::HostSetupWall() {
  int16_t view = 0, detail = 0;
  if (HostSetupCommon(view, detail)) {
    IZiZode2D* zz = Editor().zizode.Checked();
    IEdit2DMain* m = Editor().main.Checked();
    const int n = DetailCount();
    for (int i = 0; i < n; ++i) {
      Create("lyr_w" + Num(i), 1);
      SwitchTo("lyr_w" + Num(i), 0, 1);
      zz->bt2D_LoadSymbol(("w_" + Num(i)).c_str(), 0);
      zz->bt2D_SetSymbolToGrey();
      zz->bt2D_MirrBox();
      zz->bt2D_SetMirror();
      zz->bt2D_Mirr(0);
    }
    m->e2D_SetDoMirr(1);
    // lyr_g and lyr_M are created in pairs after the n lyr_w layers. HostApplyGrid reverses this:
    // with n = 3, current layer 7 gives (7 - 3) / 2 = 2, hence lyr_g2.
    for (int i = 0; i < n; ++i) {
      Create("lyr_g" + Num(i), 0);
      SwitchTo("lyr_g" + Num(i), 0, 1);
      zz->bt2D_LoadSymbol(("g_" + Num(i)).c_str(), 0);
      zz->bt2D_MirrBox();
      Create("lyr_M" + Num(i), 0);
      SwitchTo("lyr_M" + Num(i), 0, 0);
      zz->bt2D_Mirr(1);
      // Both layers are hidden once filled; the chosen detail is turned on after the loop.
      TurnOn("lyr_M" + Num(i), 0);
      TurnOn("lyr_g" + Num(i), 0);
    }
    if (detail < 0 || detail >= n) detail = 0;
    // A wall has a single view, so the loaded one is dropped.
    view = 0;
    if (n > 0) {
      TurnOn("lyr_w" + Num(detail), 1);
      zz->bt2D_setWallDims();
      SwitchTo("lyr_g" + Num(detail), 0, 0);
      TurnOn("lyr_M" + Num(detail), 1);
    }
    m->e2D_MaxGross(1, 0);
    m->e2D_ResetUndo();
    // The preview's symbol file is saved in the program folder: the sample
    // is named so that the editor finds and removes that file.
    zz->bt2D_InitZakUtl((owner_->Args().progDir + "BST_MRI").c_str());
    // Armed for the first line the user draws, as each mirror step arms it
    // for the next: else the first one would never get its mirror.
    if (n > 0) m->e2D_SetMirrNextStep(1);
  }
  view = 0;
  currentDetail_ = detail;
  ready_ = Editor().main && Editor().zizode;
  owner_->SetupDone(view, detail, 0);
}

// detail is not checked against the number of details, so the caller must pass a valid one.
void CWnd_Edit2DHost::HostSwitchView(int16_t view, int detail) {
  if (!Editor().main) return;
  Guarded([&] {
    IEdit2DMain* m = Editor().main.Checked();
    if (!owner_->Variant().wall) {
      std::string target;
      // The other view's auxiliary lines are hidden in any case, while those of the new view
      // appear only when auxLines is 1.
      if (view == 1) {
        TurnOn("help_g", 0);
        if (owner_->auxLines == 1) TurnOn("help_sn", 1);
        target = "lyr_s" + Num(detail);
      } else {
        TurnOn("help_sn", 0);
        if (owner_->auxLines == 1) TurnOn("help_g", 1);
        target = "lyr_g" + Num(detail);
      }
      SwitchTo(target, 1, 1);
      m->e2D_MaxGross(0, 1);
    } else {
      // currentDetail_ still names the old detail here; its layers must be hidden before it
      // changes.
      TurnOn("lyr_w" + Num(currentDetail_), 0);
      TurnOn("lyr_M" + Num(currentDetail_), 0);
      SwitchTo("lyr_w" + Num(detail), 0, 1);
      if (Editor().zizode) Editor().zizode->bt2D_setWallDims();
      SwitchTo("lyr_g" + Num(detail), 0, 1);
      TurnOn("lyr_w" + Num(detail), 1, 1);
      TurnOn("lyr_M" + Num(detail), 1);
      m->e2D_MaxGross(1, 1);
    }
    // Set last and inside the guarded body, so after an editor error it keeps naming the previous
    // detail.
    currentDetail_ = detail;
  });
}

void CWnd_Edit2DHost::HostSwitchAuxLines(bool on) {
  // Stored even without an editor, since the owner's value is what later view switches read.
  owner_->auxLines = on ? 1 : 0;
  if (!Editor().main) return;
  Guarded([&] { TurnOn(owner_->view == 1 ? "help_sn" : "help_g", on ? 1 : 0, 1); });
}

// bt2D_SaveSymbol gets no layer, so each detail's layer is switched to first. The former layer is
// not restored; HostSaveAndClose closes the editor right afterwards.
void CWnd_Edit2DHost::HostSaveSymbols() {
  if (!Editor().main || !Editor().zizode) return;
  IZiZode2D* zz = Editor().zizode.Checked();
  const std::string& dir = owner_->Args().workDir;
  const int16_t mode = owner_->Args().kind == 3 ? 3 : 1;
  for (int i = 0; i < DetailCount(); ++i) {
    SwitchTo("lyr_g" + Num(i), 0, 1);
    zz->bt2D_SaveSymbol(mode, (dir + "g_" + Num(i)).c_str());
  }
  // The wall setup creates no lyr_s layers, so there is nothing further to save.
  if (owner_->Variant().wall) return;
  for (int i = 0; i < DetailCount(); ++i) {
    SwitchTo("lyr_s" + Num(i), 0, 1);
    zz->bt2D_SaveSymbol(1, (dir + "sn_" + Num(i)).c_str());
  }
}

// Applies the grid settings layer by layer and then returns to the layer that was current. The
// answer is that of the last layer handled, or 0 when there is no editor or no detail.
int16_t CWnd_Edit2DHost::HostApplyGrid(int16_t gridSnap, int16_t gridShow, int16_t angSnap, int16_t angDist,
                                       int16_t* scaleType, std::string& gridDist) {
  if (!Editor().main || !Editor().zizode) return 0;
  int16_t answer = 0;
  Guarded([&] {
    IEdit2DMain* m = Editor().main.Checked();
    IZiZode2D* zz = Editor().zizode.Checked();
    int16_t current = 0;
    // Read before the loops, because they change the current layer.
    m->e2D_getCurrLyr(&current);
    const int n = DetailCount();
    const std::string typed = gridDist;
    for (int i = 0; i < n; ++i) {
      SwitchTo("lyr_g" + Num(i), 0, 1);
      // The editor may rewrite the text through the reference, so each layer starts again from
      // what was typed. The caller receives the text left by the last layer.
      gridDist = typed;
      answer = zz->bt2D_ChangeGridSelection(gridSnap, gridShow, angSnap, angDist, scaleType, gridDist);
    }
    if (!owner_->Variant().wall) {
      for (int i = 0; i < n; ++i) {
        SwitchTo("lyr_s" + Num(i), 0, 1);
        gridDist = typed;
        answer = zz->bt2D_ChangeGridSelection(gridSnap, gridShow, angSnap, angDist, scaleType, gridDist);
      }
    }
    if (n > 0) {
      // For a wall, layer numbers below n belong to lyr_w and end up at detail 0 through the lower
      // bound.
      if (owner_->Variant().wall)
        SwitchTo("lyr_g" + Num(std::max(0, (current - n) / 2)), 1, 1);
      else if (current < n)
        SwitchTo("lyr_g" + Num(std::max<int>(0, current)), 1, 1);
      else
        SwitchTo("lyr_s" + Num(current - n), 1, 1);
    }
    SendEsc();
  });
  return answer;
}

// Switches to the mirror layer of the current detail, mirrors there and returns to its drawing
// layer, so that the user's next line does not land in the mirror.
void CWnd_Edit2DHost::MirrorStep(int16_t flag) {
  if (!Editor().main || !Editor().zizode) return;
  SwitchTo("lyr_M" + Num(currentDetail_), 0, 0);
  Editor().zizode->bt2D_Mirr(flag);
  SwitchTo("lyr_g" + Num(currentDetail_), 0, 0);
  Editor().main->e2D_SetMirrNextStep(1);
}

// Replaces a detail's symbol by a copy of the given file. View 1 with detail 2 gives sn_2.sm6 in
// the work folder. Returns 0 on success, 1 when the user refuses or a file step fails, and
// otherwise the editor's load error.
int16_t CWnd_Edit2DHost::HostLoadBaseSymbol(const std::string& file, int16_t view, int detail) {
  if (!Editor().main || !Editor().zizode) return 1;
  const std::string dir = owner_->Args().workDir;
  const std::string name = (view == 1 ? "sn_" : "g_") + Num(detail);
  const std::string target = dir + name + ".sm6", backup = dir + "sym_sik.sm6";
  const auto fromAnsi = [](const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); };
  // The detail file is replaced only when the user agrees, and a write
  // protection is lifted only when asked.
  if (plat::FileExists(target) &&
      Message(TextWith(8603, fromAnsi(target)), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return 1;
  // The backup file is checked too, because a write-protected leftover would block the copy onto
  // it. A file that does not exist is passed over.
  for (const std::string& f : {backup, target}) {
    const uint32_t attr = plat::GetFileAttributes(f);
    if (attr == plat::kInvalidFileAttributes || !(attr & plat::kAttrReadOnly)) continue;
    if (Message(TextWith(8602, fromAnsi(f)), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return 1;
    plat::SetFileAttributes(f, plat::kAttrNormal);
  }
  const bool hadTarget = plat::FileExists(target);
  // The old symbol is saved before anything is overwritten; if that fails, the detail file is
  // still untouched.
  if (hadTarget && !plat::CopyFile(target, backup, false)) return 1;
  if (!plat::CopyFile(file, target, false)) {
    if (hadTarget) plat::DeleteFile(backup);
    return 1;
  }
  int16_t answer = 1;
  Guarded([&] {
    IEdit2DMain* m = Editor().main.Checked();
    IZiZode2D* zz = Editor().zizode.Checked();
    m->e2D_SetMirrNextStep(1);
    zz->bt2D_DeleteSymbol(name.c_str());
    // Disarmed for the load; for a wall the mirror is made explicitly further down, and MirrorStep
    // then arms it again.
    m->e2D_SetMirrNextStep(0);
    answer = zz->bt2D_LoadSymbol(name.c_str(), 1);
    if (answer != 0) {
      Message(Text(2155), plat::MB_ICONWARNING);
      // Puts the old file back, or removes the new one when there was none, and reloads so that
      // drawing and file agree. answer keeps the first load's error even if the reload works.
      if (hadTarget) {
        plat::CopyFile(backup, target, false);
        plat::DeleteFile(backup);
      } else {
        plat::DeleteFile(target);
      }
      if (zz->bt2D_LoadSymbol(name.c_str(), 1) == 0) {
        m->e2D_MaxGross(0, 0);
        m->e2D_KeyPress(117);
      }
      return;
    }
    if (hadTarget) plat::DeleteFile(backup);
    if (owner_->Variant().wall) {
      zz->bt2D_MirrBox();
      // Takes the same path as an entity drawn by the user, so MirrorStep creates the mirror of
      // the loaded symbol.
      Edit2DNotify(kNotifyNewEntity, 1);
      m->e2D_MaxGross(1, 0);
    } else {
      m->e2D_MaxGross(0, 0);
    }
    m->e2D_ResetUndo();
    m->e2D_KeyPress(117);
  });
  return answer;
}

void CWnd_Edit2DHost::HostPreview(bool on, int16_t display) {
  if (!Editor().zizode) return;
  Guarded([&] {
    IZiZode2D* zz = Editor().zizode.Checked();
    if (on) {
      // Must be the same path that HostSetupWall gave to bt2D_InitZakUtl, or the editor would not
      // find the file.
      zz->bt2D_SaveSymbol(0, (owner_->Args().progDir + "BST_MRI").c_str());
      // The combo box holds Unicode, while the editor's interface takes ANSI text.
      const std::string name =
          plat::Utf8ToAnsi(owner_->DetailCombo()->currentText().toStdString());
      zz->bt2D_ZakUtlGen2D(name.c_str(), display);
    } else {
      zz->bt2D_ZakUtlRestoreLyrs(display);
    }
  });
}

// Sends the character and a full key stroke, since some commands do not end on the character
// alone.
void CWnd_Edit2DHost::SendEsc() {
  if (IEdit2DMain* m = Main()) {
    m->e2D_KeyPress(27);
    m->e2D_KeyDown(27, 0);
    m->e2D_KeyUp(27, 0);
  }
}

void CWnd_Edit2DHost::SendTypedText(const std::string& ansi) {
  if (IEdit2DMain* m = Main()) {
    // Taken as unsigned, so that characters above 127 do not turn into negative key values.
    for (unsigned char c : ansi) m->e2D_KeyPress(c);
    m->e2D_KeyPress(13);
  }
  // Reset at once, so that keys and clicks reach the editor again without waiting for its
  // notification.
  inputMode_ = 0;
  setFocus();
}

// ---- The editor's notifications ------------------------------------------

void CWnd_Edit2DHost::Edit2DNotify(uint32_t message, uint32_t wParam) {
  IEdit2DMain* m = Main();
  if (!m) return;
  // The tools area, its panel and the panel's dialog may each be missing, so the cases below test
  // tool before using it.
  CDlg_Werkzeug* panel = owner_->ToolsArea() ? owner_->ToolsArea()->ActivePanel() : nullptr;
  CDlg_WerkzeugBasis* tool = panel ? panel->ToolDialog() : nullptr;
  switch (message) {
    case kNotifyCommandLine: {
      std::string text;
      m->e2D_GetCommandLine(text);
      owner_->SetHelpText(text);
      break;
    }
    case kNotifyInputLine: {
      std::string text;
      int16_t mode = 0;
      m->e2D_GetInputLine(text, &mode);
      // Steers the input handlers: any value but 0 keeps typed keys from the editor, and 1 also
      // sends left clicks to the input field.
      inputMode_ = mode;
      // State 0: the editor's typed input has ended (a late echo of the
      // characters sent with Enter must not leave the field waiting).
      if (mode == 0) {
        // Read before hiding, because a hidden widget loses its focus.
        const bool hadFocus = owner_->InputEdit()->hasFocus();
        owner_->HideInput();
        if (hadFocus) setFocus();
        break;
      }
      owner_->ShowInput(text);
      break;
    }
    case kNotifyUndoState: {
      int16_t undo = 0, redo = 0;
      std::string undoText, redoText;
      m->e2D_GetUndoRedo(&undo, &redo);
      m->e2D_GetUndoStr(undoText);
      m->e2D_GetRedoStr(redoText);
      owner_->SetUndoState(undo == 1, redo == 1, undoText, redoText);
      break;
    }
    case kNotifyNewEntity:
      // The wall variant mirrors each new entity at once; wParam is handed on as the flag of
      // bt2D_Mirr.
      if (owner_->Variant().wall) Guarded([&] { MirrorStep(int16_t(wParam)); });
      break;
    case kNotifyProperties:
      if (tool) tool->RefreshProperties();
      break;
    case kNotifyDistance: {
      std::string text;
      m->e2D_GetDistLine(text);
      if (tool) tool->SetInfoText(text);
      break;
    }
    default: break;
  }
}

// Declines each replacement without asking the user.
bool CWnd_Edit2DHost::Edit2DConfirmReplace(const char*) { return false; }

bool CWnd_Edit2DHost::Edit2DConfirm(const char* text) {
  const QString q = QString::fromStdString(plat::AnsiToUtf8(text ? text : ""));
  return Message(q, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

// ---- Input -----------------------------------------------------------------

void CWnd_Edit2DHost::mousePressEvent(QMouseEvent* e) {
  IEdit2DMain* m = Main();
  const int x = int(e->position().x()), y = int(e->position().y());
  if (e->button() == Qt::LeftButton) {
    // The click only moves the focus to the input field; the editor does not see it, and the
    // release is held back likewise.
    if (inputMode_ == 1) {
      owner_->InputEdit()->setFocus();
      return;
    }
    // In this state a click drops the pending input and then counts as a normal click in the
    // editor.
    if (inputMode_ == 2) {
      owner_->HideInput();
      inputMode_ = 0;
    }
    if (m) m->e2D_MouseDown(MouseFlags(e) | kMkLeft, x, y);
    setFocus();
    return;
  }
  if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
    // Unlike the left button, these two cancel typed input in either state.
    if (inputMode_ != 0) {
      owner_->HideInput();
      inputMode_ = 0;
    }
    if (m) m->e2D_MouseDown(MouseFlags(e) | (e->button() == Qt::MiddleButton ? kMkMiddle : kMkRight), x, y);
    setFocus();
  }
}

void CWnd_Edit2DHost::mouseReleaseEvent(QMouseEvent* e) {
  IEdit2DMain* m = Main();
  if (!m) return;
  const int x = int(e->position().x()), y = int(e->position().y());
  if (e->button() == Qt::LeftButton) {
    // The released button is no longer in buttons(), so its flag is added here.
    if (inputMode_ != 1) m->e2D_MouseUp(MouseFlags(e) | kMkLeft, x, y);
  } else if (e->button() == Qt::RightButton) {
    m->e2D_MouseUp(MouseFlags(e) | kMkRight, x, y);
  } else if (e->button() == Qt::MiddleButton) {
    m->e2D_MouseUp(MouseFlags(e) | kMkMiddle, x, y);
  }
}

void CWnd_Edit2DHost::mouseMoveEvent(QMouseEvent* e) {
  if (IEdit2DMain* m = Main()) m->e2D_MouseMove(int(e->position().x()), int(e->position().y()));
}

// Works in stages: Escape, Alt with a character, key down, then the typed character. The first two
// end the handling, while one ordinary key can pass through both later stages.
void CWnd_Edit2DHost::keyPressEvent(QKeyEvent* e) {
  IEdit2DMain* m = Main();
  CDlg_Werkzeug* panel = owner_->ToolsArea()->ActivePanel();
  const uint16_t key = VirtualKeyOf(e);
  const bool alt = e->modifiers() & Qt::AltModifier;
  const QString typed = e->text();
  // Escape leaves the editor's command as the dialog's Escape does (the
  // character alone does not end every command).
  if (e->key() == Qt::Key_Escape) {
    // While input is being typed, Escape in this window does nothing.
    if (inputMode_ == 0) SendEsc();
    return;
  }
  // Alt with a character: the stretch and edit tools.
  if (alt && !typed.isEmpty()) {
    // Either of two letters selects each tool. An Alt character that matches neither is swallowed
    // as well, whereas Alt with a key without text goes on to the key-down stage.
    const QChar c = typed[0];
    if (panel && (c == KeyLetter(2165) || c == KeyLetter(2167))) panel->Click(kToolStretch);
    if (panel && (c == KeyLetter(2166) || c == KeyLetter(2168))) panel->Click(kToolTrim);
    return;
  }
  // Key down.
  if (key) {
    if (m && inputMode_ == 0 && ForwardedKey(key)) m->e2D_KeyDown(key, Modifiers(e->modifiers()));
    // The virtual key of a letter is its capital, so these tool keys work with and without Shift.
    const QChar k(key);
    if (panel) {
      if (k == KeyLetter(2157)) panel->Click(kToolMove);
      else if (k == KeyLetter(2159)) panel->Click(kToolRotate);
      else if (k == KeyLetter(2161)) panel->Click(kToolErase);
      else if (k == KeyLetter(2164)) panel->Click(kToolGrid);
    }
  }
  // The character typed.
  if (typed.isEmpty() || (e->modifiers() & Qt::ControlModifier)) return;
  const unsigned char c = AnsiCharOf(e);
  // A character without an ANSI counterpart is dropped, as the editor takes single bytes.
  if (!c && e->key() != Qt::Key_Escape) return;
  const unsigned char ch = e->key() == Qt::Key_Escape ? 27 : c;
  if (m && inputMode_ == 0 && ForwardedChar(ch)) m->e2D_KeyPress(ch);
  const QChar q = typed[0];
  CDlg_WerkzeugBasis* tool = panel ? panel->ToolDialog() : nullptr;
  if (tool) {
    if (q == KeyLetter(2169)) tool->CycleColour(1);
    else if (q == KeyLetter(2170)) tool->CycleColour(-1);
    else if (q == KeyLetter(2171)) tool->CycleLineType(1);
    else if (q == KeyLetter(2172)) tool->CycleLineType(-1);
    else if (q == KeyLetter(2173) || q == KeyLetter(2177)) tool->Toggle();
  }
  // The letters 2173 and 2177 have already toggled the tool above and now go to the editor as
  // well.
  if (m && inputMode_ == 0 &&
      (q == KeyLetter(2173) || q == KeyLetter(2177) || q == KeyLetter(2174) || q == KeyLetter(2175) ||
       q == KeyLetter(2176)))
    m->e2D_KeyPress(ch);
}

void CWnd_Edit2DHost::keyReleaseEvent(QKeyEvent* e) {
  IEdit2DMain* m = Main();
  // A held key produces repeated release events; only the real release is passed on.
  if (!m || e->isAutoRepeat()) return;
  const uint16_t key = VirtualKeyOf(e);
  const Qt::KeyboardModifiers mods = e->modifiers();
  uint32_t flags = 0;
  // Ctrl takes precedence over Shift, unlike in Modifiers: Ctrl, Shift and Alt give 8 | 32 = 40
  // here but 44 on key down.
  if (mods & Qt::ControlModifier)
    flags = kModCtrl;
  else if (mods & Qt::ShiftModifier)
    flags = kModShift;
  if (mods & Qt::AltModifier) flags |= kModAlt;
  // Key 67 is passed on even during typed input, unless Ctrl is held.
  if ((inputMode_ == 0 && ForwardedKey(key)) || (key == 67 && !(mods & Qt::ControlModifier)))
    m->e2D_KeyUp(key, flags);
}

void CWnd_Edit2DHost::focusInEvent(QFocusEvent* e) {
  // A thicker frame shows that the drawing has the keyboard; focusOutEvent sets the width back to
  // 1.
  for (QFrame* f : owner_->frameLines_) f->setLineWidth(2);
  wantKeys_ = true;
  QWidget::focusInEvent(e);
}

void CWnd_Edit2DHost::focusOutEvent(QFocusEvent* e) {
  for (QFrame* f : owner_->frameLines_) f->setLineWidth(1);
  wantKeys_ = false;
  QWidget::focusOutEvent(e);
}

// Tab and Shift+Tab move the focus through the dialog's controls.
bool CWnd_Edit2DHost::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

}  // namespace elemedit
