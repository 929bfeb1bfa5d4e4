// The outside-link commands as the main window starts them.
#include "automation/extlinks.h"

#include "shell/linkcommands.h"
#include "automation/objmodel.h"
#include "automation/rooftimber.h"
#include "automation/viewparvo.h"
#include "automation/vislink.h"
#include "automation/x3kimport.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "platform/text/codepage.h"

namespace qxm {

std::string LinkMsg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return plat::OemToChar(StrView(t));
}

namespace {



// The menu entry queues the import key: the command runs inside the command
// loop, where the placement that follows it takes the user's clicks.
void Import3d() { X3kImportKey(); }
void Import3dCommand(int16_t* result) { X3kImportStart(result, LinkLibraries().objimport); }

// The drop waits as its command's key in the gate.
bool DropItem(const std::string& item) { return DropReceive(item); }

}  // namespace

TLinkLibraries& LinkLibraries() {
  static TLinkLibraries l;
  return l;
}

void InstallExternalLinks() {
  TLinkCommands& c = LinkCommands();
  c.roofTimber = [] { RoofTimberCommand(LinkLibraries().roofgen, LinkLibraries().rafterdlg); };
  c.import3d = &Import3d;
  c.import3dCommand = &Import3dCommand;
  c.dropItem = &DropItem;
  c.preview3d = [] { TViewParvo().Show(); };
  c.export3d = [] { TViewParvo().ExportObjects(); };
  c.visStart = [] { VisTransfer(); };
  c.visChooseTextures = [] { ChooseTextureFile(); };
  c.visReadTextures = &SaveTexturesFromVis;
}

bool ObjectModelPropertyList(int kindCode, const TLglAddr& addr, std::vector<std::string>& lines) {
  lines.clear();
  if (kindCode >= 1 && kindCode <= 37) {
    lines = EntityPropertyList(addr);
  } else if (kindCode == -5) {
    TAtrRec a;
    if (!AtrGet(addr, a)) return false;
    std::unique_ptr<TAttribut> o = NewAttributObject(a.kind);
    if (!o) return false;
    o->ReadFromAttribute(a);
    lines = o->GetPropertyList();
  } else if (kindCode == -4) {
    TSymRec s;
    if (!SymGet(s, addr)) return false;
    TSymbolDef o;
    o.ReadFromSymbol(s);
    lines = o.GetPropertyList();
  } else if (kindCode == -2) {
    TLyrRec l;
    if (!GetLyr(addr, l)) return false;
    TLayer o;
    o.ReadFromLayer(l);
    lines = o.GetPropertyList();
  }
  return !lines.empty();
}

}  // namespace qxm
