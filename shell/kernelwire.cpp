// Wires the kernel's hooks at start-up: lower layers that call into higher
// ones (sub-commands, symbol moves and boxes, partner walls, the undo
// journal's wall-dimension update) get their targets.
#include "shell/kernelwire.h"

#include "shell/dbuiport.h"
#include "shell/kernelcmds.h"
#include "shell/panelport.h"
#include <string>

#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/save.h"
#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/geometry/walljoin.h"

namespace {

class TSymBodyPort : public ISymBodyPort {
 public:
  bool Move(TEntRec& e, const TVec3& v) override {
    EntMove(e, v);
    return true;
  }
  bool Box(const TEntRec& e, TVec3& min, TVec3& max) override { return EntExtentExpanded(e, min, max); }
};

TSymBodyPort gSymBody;

// The moves and copies of entity scans (ScanTransferEnts): the entity
// transforms with their linked records, drawn through the expansion.
class TTransferPort : public ITransferPort {
 public:
  bool Move(TEntRec& e, const TVec3& v) override {
    EntMove(e, v);
    return true;
  }
  bool CopyToLayer(const TEntRec& e, TEntRec& out, const TLglAddr& layer) override {
    IEntityStore* store = EntStore();
    return EntCopyToLayer(store ? *store : DbEntityStore(), e, out, layer);
  }
  void Draw(TEntRec& e, int16_t mode) override { DrawEnt(e, mode, 0); }
  bool UserBreak() override { return CheckUserBreak() != 0; }
};

TTransferPort gTransfer;

// What the drawing database shows: its prompt and info texts on the panels,
// and the redraws it asks for (a flush, an undo or redo step) once the
// command waits again, so that one step redraws the window once.
class TDrawingUiPort : public IDwgUiPort {
 public:
  // The kernel's writers report implausible values where they set them to 0.
  void ImplausibleCoordinate(int16_t, int16_t) override {}
  void ShowPrompt(PCStr text) override { ShowPromptText(text); }
  void ShowInfo(PCStr text) override { ShowInfoText(text); }
  void Redraw() override { RequestRedrawLater(kRedrawWindow | kRedrawOverview); }
};

TDrawingUiPort gDrawingUi;

// What saving tells the user: the error (or the note that a save is still
// running) on the info line and in a box, so that no failed save passes
// unseen. The shell's save commands tell the office link of a save
// themselves.
class TSaveUiPort : public ISavePort {
 public:
  void SaveError(PCStr text, bool warning) override {
    ShowInfoText(text);
    std::string caption;
    GetResourceString(kResCaption, caption);
    plat::MessageBox(plat::OemToChar(std::string(StrView(text))), caption,
                     plat::MB_OK | (warning ? plat::MB_ICONWARNING : plat::MB_ICONERROR));
  }
  void DrawingSaved(PCStr) override {}
  // The view the drawing is seen in goes into the record of its view kind,
  // the view an open of the drawing shows: without it a save kept that
  // record as the last change of view kind left it (a new drawing's 1:1 at
  // the origin), and the drawing opened again at a view it was not seen in.
  void BeforeImage() override {
    if (Dwg() && Dwg()->open) ViewSaveWorking();
  }
};

TSaveUiPort gSaveUi;

// The partners of a deleted wall keep no junction that names it. What the
// settle changes is noted in the delete's undo step: unnoted, Zpět put the
// wall back beside a partner that had lost its junction part.
void SettleWall(TEntRec& wall) { WallFixJunctions(wall, 0, true, false); }

}  // namespace

void TransferPortInstall() { TransferSetPort(&gTransfer); }
void SavePortInstall() { SaveSetPort(&gSaveUi); }

void WallDeleteSettleInstall() { EntDeleteSetWallSettle(SettleWall); }

void KernelServicesInstall() {
  RegisterKernelCommands();
  PanelPortInstall();
  SymSetBodyPort(&gSymBody);
  TransferPortInstall();
  WallDeleteSettleInstall();
  TextExpandInstall();
  WallExpandInstall();
  SelectTestsInstall();
  SimplePolygonsInstall();
  UndoSetWallDimUpdate(WallDimUpdate);
  DwgUiPortSet(&gDrawingUi);
  DbUiPortInstall();
  SavePortInstall();
}
