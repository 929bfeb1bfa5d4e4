// Command 602 and the catalogue front functions (see btlchoose.h).
#include "commands/building/catalogue/btlchoose.h"

#include <iterator>

#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "shell/libstubs.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"

namespace catalogue {

namespace {

constexpr int16_t kCursorDbWait = -17;
constexpr int16_t kCmdBtlChoose = 602;
constexpr int16_t kCmdElementDatabankRun = 592;

TBtlBrowserFactory& Factory() {
  static TBtlBrowserFactory f;
  return f;
}

std::string Msg(int n) {
  std::string s;
  GetMsgLong(n, false, s);
  return s;
}

// The database-wait cursor while a browser is made; the default again after.
struct DbWaitCursor {
  DbWaitCursor() {
    if (InfoPromptPort()) InfoPromptPort()->SetScreenCursor(kCursorDbWait);
  }
  ~DbWaitCursor() {
    if (InfoPromptPort()) InfoPromptPort()->SetScreenCursor(0);
  }
};

// A catalogue fault on the info line, with the stop icon.
void ShowFault(const std::string& ansi) {
  if (!ansi.empty()) ShowStatusText(kStatusInfoStop, Str255(plat::CharToOem(ansi)));
}

// The current link is none of the catalogue's and the drawing has no
// definition of it: the catalogue's links and where they are chosen.
std::string NoCatalogueLink(const std::string& linkName) {
  std::string names;
  for (int kind = kBtlWall; kind <= kBtlDoorJamb; ++kind) names += (names.empty() ? "" : ", ") + BtlDefaultTable(kind);
  return BtlResText(kResNoCatalogueLink, linkName) + " (" + names + ").";
}

int16_t ResultOfStep(int16_t step) {
  switch (step) {
    case 1:
    case 2: return kResultIdle;
    case 3: return kCmdElementDatabankRun;
    default: return kResultDone;
  }
}

}  // namespace

void SetBtlBrowserFactory(TBtlBrowserFactory factory) { Factory() = std::move(factory); }

int BtlKindOfLink(const std::string& linkName) {
  static const int16_t msgs[5] = {kMsgLinkWall, kMsgLinkWindow, kMsgLinkDoor, kMsgLinkWinJamb, kMsgLinkDoorJamb};
  const std::string name = linkName.substr(0, 8);
  for (int i = 0; i < 5; ++i)
    if (plat::OemSameText(name, Msg(msgs[i]).substr(0, 8))) return i;
  return kBrowserNone;
}

std::string BtlLinkAttrName() {
  ShortStr<8> name;
  DbLinkCurrentName(name, name.cap);
  return Msg(kMsgLinkPrefix) + name.str();
}

bool BtlDrawingHasAttr(const std::string& name) {
  if (!CurDwgFile()) return false;
  TAtrRec atr;
  ShortStr<kAtrNameLen> n(std::string_view(name).substr(0, kAtrNameLen));
  return AtrFind(DwgFileAttrFirst(), n, atr);
}

std::unique_ptr<IBtlBrowser> BtlOpenBrowser(int browserKind) {
  DbWaitCursor cursor;
  if (browserKind < 0 || browserKind >= kBrowserNone || !Factory()) return nullptr;
  return Factory()(browserKind);
}

int BtlBrowseTable(const std::string& tableName, std::string& code) {
  if (!BtlTablesReady()) return -1;
  auto browser = BtlOpenBrowser(BtlKindOfLink(tableName));
  if (!browser) return -1;
  browser->SetElement(code);
  const int result = browser->Execute();
  if (result == 1) code = browser->Element();
  return result;
}

// ---- The chosen-element cache ----------------------------------------------------------------

void TBtlCache::Add(const TCommonBtlItem* item) {
  if (!item) return;
  std::vector<std::unique_ptr<TCommonBtlItem>>* list = nullptr;
  std::unique_ptr<TCommonBtlItem> copy;
  // A door is a window item too: doors first.
  if (dynamic_cast<const TDoorItem*>(item)) {
    list = &doors_;
    copy = TDoorItem::CreateNew();
  } else if (dynamic_cast<const TWindowItem*>(item)) {
    list = &windows_;
    copy = TWindowItem::CreateNew();
  } else if (dynamic_cast<const TWallItem*>(item)) {
    list = &walls_;
    copy = TWallItem::CreateNew();
  } else {
    return;
  }
  for (const auto& kept : *list)
    if (kept->ID == item->ID) return;
  copy->Assign(*item);
  copy->OnNewID = nullptr;
  copy->OnChange = nullptr;
  copy->OnPosted = nullptr;
  copy->Table = nullptr;
  copy->Node = nullptr;
  copy->Details = nullptr;
  list->push_back(std::move(copy));
  if (OnChange) OnChange();
}

void TBtlCache::Clear() {
  windows_.clear();
  doors_.clear();
  walls_.clear();
}

TBtlCache& BtlCache() {
  static TBtlCache cache;
  return cache;
}

// ---- Command 602 -------------------------------------------------------------------------------

bool BtlBrowse(TBtlChooseState& s) {
  // A missing or damaged table ends the choice with a message naming the
  // file and the setting of its folder, not silently.
  if (s.Kind < kBrowserNone) {
    const std::string fault = BtlCatalogueFault(s.Kind + 1);
    if (!fault.empty()) {
      ShowFault(fault);
      return false;
    }
  }
  if (!BtlTablesReady()) {
    ShowFault(BtlTablesFault());
    return false;
  }
  auto browser = BtlOpenBrowser(s.Kind);
  if (!browser) return false;
  browser->SetElement(s.Code.str());
  if (browser->Execute() != 1) return false;
  BtlCache().Add(browser->Item());
  s.Code = std::string_view(browser->Element()).substr(0, 16);
  if (s.Kind == 0) {
    s.Thickness = browser->Thickness();
    s.FixedThickness = browser->FixedThickness() ? 1 : 0;
  }
  return true;
}

bool BtlStoreChoice(TBtlChooseState& s) {
  if (!CurDwgFile()) return false;
  TAtrRec atr;
  if (!AtrFind(DwgFileAttrFirst(), s.AttrName, atr)) return false;
  StrFromView(atr.db.artName, 80, s.Code.view());
  if (!AtrUpdate(atr)) return false;
  if (TOpenDrawing* d = Dwg()) d->dbLink.code = s.Code.view();
  return true;
}

void BtlApplyWallThickness(const TBtlChooseState& s) {
  if (!s.FixedThickness) return;
  if (TOpenDrawing* d = Dwg()) d->WallWidth = DbLinkUnitFactor() * s.Thickness;
}

// The frame answers its fixed room of 44 bytes on Query, as the command
// always did.
static_assert(sizeof(TBtlChooseState) <= 44);

int16_t CmdBtlChoose(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TBtlChooseState> kPrompts{
      [](TBtlChooseState& s, void*) -> int16_t {
        s.AttrName = std::string_view(BtlLinkAttrName()).substr(0, 12);
        ShortStr<8> name;
        DbLinkCurrentName(name, name.cap);
        const int kind = BtlKindOfLink(plat::OemToChar(name.str()));
        // A drawing that has no definition of a catalogue link takes the
        // station's catalogue (the definitions of every kind it lacks), so a
        // new drawing reaches the shipped catalogue at once; the link display
        // then shows the new definition. (The older command ended silently
        // here, which left a new drawing with no way into the catalogue.)
        if (kind != kBrowserNone && !BtlDrawingHasAttr(s.AttrName.str()) && BtlAddDefaultLinks() > 0) {
          if (TOpenDrawing* d = Dwg()) DbLinkMakeCurrent(name, ShortStr<8>(d->dbLink.code.view()));
        }
        if (BtlDrawingHasAttr(s.AttrName.str())) {
          if (TOpenDrawing* d = Dwg()) s.Code = d->dbLink.code.view();
          s.Kind = uint8_t(kind);
          s.Step = s.Kind == kBrowserNone ? 3 : 1;
        } else {
          // Never a silent end: the missing catalogue table, or that the
          // current link is no catalogue link.
          ShowFault(kind != kBrowserNone ? BtlCatalogueFault(kind + 1) : NoCatalogueLink(plat::OemToChar(name.str())));
          s.Step = 0;
        }
        return ResultOfStep(s.Step);
      },
      [](TBtlChooseState& s) -> int16_t {
        switch (s.Step) {
          case 1: s.Step = BtlBrowse(s) ? 2 : 0; break;
          case 2:
            if (BtlStoreChoice(s)) {
              if (s.Kind == 0) BtlApplyWallThickness(s);
              RefreshDbLinkStatus();
            }
            s.Step = 0;
            break;
          default: s.Step = 0; break;
        }
        return ResultOfStep(s.Step);
      },
      [](TBtlChooseState& s) { s.Step = 0; },
      nullptr,
      false,
      false,
      44};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

void RegisterCatalogueCommands() {
  const TCmdEntry table[] = {{kCmdBtlChoose, CmdBtlChoose}};
  RegisterCommands(table, int(std::size(table)));
}

}  // namespace catalogue
