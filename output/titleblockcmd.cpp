// The title block command (1162) and the title block as drawing entities
// (see titleblockcmd.h).
#include "output/titleblockcmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/identify/identdesigns.h"
#include "design/dialogs/include/designdlg_sheet.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/redraw.h"
#include "output/plotsheet.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kMenuTitle = 9610, kPromptCorner = 9611, kMsgPlaced = 9612, kMsgEdited = 9613,
                  kMsgNoLibrary = 9614, kMsgNotStored = 9615, kMsgDamaged = 9616, kMsgCancelled = 9617,
                  kMsgTextCut = 9618, kMsgScale = 9619;
// User word 2 of every entity of a title block.
constexpr int16_t kTitleBlockTag = 5162;
const char* const kTitleLayerName = "RAZITKO ";
constexpr int kPiece = 78;  // stored-form bytes per attribute

std::string g_libraryPath;
TTitleBlockDialogProc g_dialogProc = nullptr;
bool g_lastCut = false;  // the last placing cut a text (and said so)

// ---- The library ---------------------------------------------------------------------

template <typename F>
bool Bind(plat::LibHandle lib, F& f, const char* name) {
  f = plat::GetProc<F>(lib, name);
  return f != nullptr;
}

// ---- The stored form -------------------------------------------------------------------

void PieceName(PStr name, int i) {
  char text[24];
  if (i < 0) std::snprintf(text, sizeof text, "@RAZITKOL");
  else std::snprintf(text, sizeof text, "@RAZITKO%04d", i);
  StrFromView(name, 12, text);
}

bool PutPiece(TEntRec& holder, int i, const uint8_t* bytes, int len) {
  TAtrRec a;
  AtrInit(a, 2);
  Str255 name;
  PieceName(name, i);
  std::memcpy(a.name, name.b, size_t(name.len()) + 1);
  std::memset(a.s.str, 0, sizeof a.s.str);
  a.s.str[0] = uint8_t(len);
  std::memcpy(a.s.str + 1, bytes, size_t(len));
  return AtrAdd(a, holder.firstAtr, holder.lastAtr);
}

// Head: block size (4), drawing units per block unit (4), corner x, y, z (12).
bool StoreForm(TEntRec& holder, const std::vector<uint8_t>& block, const TVec3& corner, float unitsPerMm) {
  uint8_t head[24] = {};
  const uint32_t size = uint32_t(block.size());
  std::memcpy(head, &size, 4);
  std::memcpy(head + 4, &unitsPerMm, 4);
  std::memcpy(head + 8, &corner.x, 4);
  std::memcpy(head + 12, &corner.y, 4);
  std::memcpy(head + 16, &corner.z, 4);
  head[20] = 1;  // version
  bool ok = PutPiece(holder, -1, head, sizeof head);
  for (size_t at = 0, i = 0; ok && at < block.size(); at += kPiece, ++i)
    ok = PutPiece(holder, int(i), block.data() + at, int(std::min<size_t>(kPiece, block.size() - at)));
  return EntUpdate(holder) && ok;
}

bool ReadForm(const TEntRec& holder, TTitleBlockStored& out) {
  Str255 name;
  PieceName(name, -1);
  TAtrRec a;
  if (!AtrFind(holder.firstAtr, name.b, a) || a.kind != 2 || a.s.str[0] < 21) return false;
  uint32_t size = 0;
  std::memcpy(&size, a.s.str + 1, 4);
  std::memcpy(&out.unitsPerMm, a.s.str + 5, 4);
  std::memcpy(&out.corner.x, a.s.str + 9, 4);
  std::memcpy(&out.corner.y, a.s.str + 13, 4);
  std::memcpy(&out.corner.z, a.s.str + 17, 4);
  if (size == 0 || size > 1u << 20 || !(out.unitsPerMm > 0)) return false;
  out.block.clear();
  for (int i = 0; out.block.size() < size; ++i) {
    PieceName(name, i);
    if (!AtrFind(holder.firstAtr, name.b, a) || a.kind != 2 || a.s.str[0] == 0) return false;
    out.block.insert(out.block.end(), a.s.str + 1, a.s.str + 1 + a.s.str[0]);
  }
  out.block.resize(size);
  return true;
}

// The title block layer, made from the current layer's settings when
// missing. It is the sheet's: no storey's, shown with each one (a zone
// chosen leaves it on), and on whenever a block is placed into it, so that
// the block placed never goes into a layer that does not show (a drawing
// whose block layer a storey's choice had switched off gets it back).
bool TitleLayer(TLglAddr& at) {
  TLyrRec l;
  if (LyrFind(ShortStr<8>(kTitleLayerName), at)) {
    if (!GetLyr(at, l) || !LyrSetSheet(l)) return false;
    if (!LyrIsOn(at)) LyrSetOn(at, true, false);
    return true;
  }
  TLyrRec cur;
  if (!GetCurrentLyr(cur) || !LyrCreate(l)) return false;
  LyrCopySettings(cur.own, l);
  std::memcpy(l.name, kTitleLayerName, sizeof l.name);
  if (!LyrAppend(l) || !PutLyr(l) || !LyrSetSheet(l)) return false;
  at = l.own;
  if (!LyrIsOn(at)) LyrSetOn(at, true, false);
  return true;
}

// ---- The export into entities ------------------------------------------------------------

struct TSink {
  TVec3 corner{};
  float f = 1;          // drawing units per block unit
  int32_t w = 0, h = 0;  // the block's extent
  TLglAddr layer{};
  TLineAttr pen{};
  int16_t style = 0;     // line style: 0 solid, 3 dotted
  std::vector<TEntRec> added;
  bool failed = false;
  bool cut = false;

  TVec3 At(double x, double y) const {
    return {float(corner.x - (w - x) * f), float(corner.y + (h - y) * f), corner.z};
  }
  void Add(TEntRec& e) {
    if (failed) return;
    TLineAttr p = pen;
    if (style == 3) p.linetype = 3;
    if (!EntAdd(e, p, layer)) {
      failed = true;
      return;
    }
    e.user2 = kTitleBlockTag;
    e.user1 = 1;
    EntUpdate(e);
    UndoNoteAdded(e);
    added.push_back(e);
  }
  void Line(double x1, double y1, double x2, double y2) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = At(x1, y1);
    e.lin.pt2 = At(x2, y2);
    Add(e);
  }
  void Text(const SchriftfeldText& t) {
    if (!t.text) return;
    std::string oem = plat::CharToOem(t.text);
    for (char& c : oem)
      if (c == '\r' || c == '\n') c = ' ';
    oem.resize(plat::TrimTextRightOf(oem, " ").size());
    if (oem.empty()) return;
    if (oem.size() > 255) oem.resize(255), cut = true;
    TEntRec e;
    EntInit(e, VXEntTxt);
    Str255 s;
    StrFromView(s.b, 255, oem);
    std::memcpy(e.text.txt, s.b, size_t(s.len()) + 1);
    EntTextApplyStyle(e, 0);
    e.text.txtsiz = float(t.height) * 0.8f * f;  // the letters' height within the cell's height
    e.text.ang = 0;
    e.text.slant = 0;
    e.text.aspect = e.text.aspect > 0 ? e.text.aspect : 1;
    const double width = TextWidth(e.text.txt, e.text.fontNum, e.text.aspect, e.text.txtsiz) / f;
    double x = t.x;
    if (t.align == 1) x = t.x + (t.width - width) / 2;
    else if (t.align == 2) x = t.x + t.width - width;
    e.text.start = At(x, t.y + t.height * 0.9);
    e.text.base = e.text.hite = corner.z;
    Add(e);
  }
};

void CbLineStyle(void* c, int32_t style) { static_cast<TSink*>(c)->style = int16_t(style); }
void CbNone(void*) {}
void CbInt(void*, int32_t) {}
void CbColour(void*, uint32_t) {}
void CbLine(void* c, const SchriftfeldPunkt* a, const SchriftfeldPunkt* b) {
  if (a && b) static_cast<TSink*>(c)->Line(a->x, a->y, b->x, b->y);
}
// A box is its outline. The library also sends filled boxes: the shadow
// strips along the right and bottom edges and the frame's white ground. The
// drawing's lines and texts have no filled area of their own, so both are
// left out here: the white ground is the paper, and the shadow would only be
// a second outline beside the frame.
void CbBox(void* c, const SchriftfeldPunkt* a, const SchriftfeldPunkt* b, int32_t filled) {
  if (!a || !b) return;
  auto* s = static_cast<TSink*>(c);
  if (filled) return;
  s->Line(a->x, a->y, b->x, a->y);
  s->Line(b->x, a->y, b->x, b->y);
  s->Line(b->x, b->y, a->x, b->y);
  s->Line(a->x, b->y, a->x, a->y);
}
void CbText(void* c, const SchriftfeldText* t) {
  if (t) static_cast<TSink*>(c)->Text(*t);
}
// The logos are pictures: the drawing's entities carry no pictures, so the
// block in the drawing has none (the dialog's preview shows them).
void CbBitmap(void*, const char*, const void*, const SchriftfeldPunkt*, const SchriftfeldPunkt*) {}

const SchriftfeldCallbacks kCallbacks = {CbLineStyle, CbNone, CbInt, CbInt, CbColour, CbLine, CbBox, CbText, CbBitmap};

// ---- The drawing's data for the block --------------------------------------------------

struct TTitleData {
  std::string file, floor, scale, number, employee;  // ANSI
  SchriftfeldPerson client{}, architect{};
  SchriftfeldProjekt project{};
};

void FillData(TTitleData& d) {
  // The drawing's name is a file name (ANSI) already; the zone is a layer's
  // text (OEM); the word for a floor without a zone is this file's (UTF-8).
  if (TOpenDrawing* dw = Dwg()) d.file = std::string(dw->name.view()) + ".vx6";
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> group;
  d.floor = CurLyrZoneParts(zone, group) && zone.len() > 0 ? plat::OemToChar(zone.str()) : plat::Utf8ToAnsi("Podlaží");
  const float factor = PlotScaleFactor();
  d.scale = "1:" + std::to_string(std::max(1L, std::lround(factor / 32.0f)));
  TDwgProject p{};
  DwgProjectGet(p);
  d.number = plat::OemToChar(p.number.str());
  d.employee = plat::OemToChar(p.employee.str());
  // The project number names the project, the employee the architect: the
  // project fields the drawing keeps. (The project manager's records belong
  // to a program above this one, which the drawing program does not read.)
  d.project.p0 = d.number.c_str();
  d.architect.t0 = d.employee.c_str();
}

// "Upravit údaje projektu...": the drawing's project fields once more (they
// may have changed in the drawing properties since the dialog opened).
int32_t EditProjectData(SchriftfeldPerson* client, SchriftfeldPerson* architect, SchriftfeldProjekt* project) {
  static TTitleData data;  // the texts outlive the call: the library copies them after it
  data = TTitleData{};
  FillData(data);
  if (client) *client = data.client;
  if (architect) *architect = data.architect;
  if (project) *project = data.project;
  return 1;
}

int32_t LibraryDialog(void* handle) {
  const TTitleBlockLib* lib = TitleBlockLib();
  int32_t shown = 1;
  return lib && lib->dialog(handle, &shown, reinterpret_cast<void*>(&EditProjectData), nullptr) == 1 ? 1 : 0;
}

// ---- The command ---------------------------------------------------------------------

// The command's state lives in the command stack's byte records, which keep
// no pointer's alignment: the dialog library's handle of the one block being
// placed is kept beside it (one title block command runs at a time).
struct TTitleState {
  TPointArgRec input;
};
void*& TitleHandle() {
  static void* handle = nullptr;
  return handle;
}

void Release(void*& handle) {
  if (handle && TitleBlockLib()) TitleBlockLib()->vernichte(&handle);
  handle = nullptr;
}

// The info line names the scale the block takes and where it is set.
void ShowScale() {
  Str255 text;
  GetMsgText(kMsgScale, text.b, 255);
  std::string t(text.view());
  const std::string scale = " 1:" + std::to_string(std::max(1L, std::lround(PlotScaleFactor() / 32.0f)));
  const size_t at = t.find(" (");
  t.insert(at == std::string::npos ? t.size() : at, scale);
  StrFromView(text.b, 255, t);
  ShowInfoText(text.b);
}

// The dialog on a new handle: the stored block's (when `stored` is given and
// reads; `damaged` set when it does not) or an empty one, with the drawing's
// data. False (the handle released, the user told) on Storno or without the
// library.
bool OpenDialog(void*& handle, const TTitleBlockStored* stored, bool& damaged) {
  const TTitleBlockLib* lib = TitleBlockLib();
  if (!lib) {
    InfoMsg(kMsgNoLibrary);
    return false;
  }
  handle = nullptr;
  if (stored && (lib->einlesen(&handle, stored->block.data(), int32_t(stored->block.size())) != 1 || !handle)) {
    Release(handle);
    damaged = true;
  }
  if (!handle && lib->erzeuge(&handle) != 1) {
    handle = nullptr;
    InfoMsg(kMsgNoLibrary);
    return false;
  }
  TTitleData data;
  FillData(data);
  lib->angaben(handle, &data.client, &data.architect, &data.project, data.file.c_str(), data.floor.c_str(),
               data.scale.c_str());
  if (damaged) InfoMsg(kMsgDamaged);
  const TTitleBlockDialogProc dialog = g_dialogProc ? g_dialogProc : &LibraryDialog;
  if (dialog(handle) != 1) {
    Release(handle);
    InfoMsg(kMsgCancelled);
    return false;
  }
  return true;
}

// The edited block in place of the stored one (one undo step), at its
// corner and at the sheet's print scale of now, so that a block placed at
// 1:100 and updated after the scale became 1:50 keeps its size on paper
// (its text names the new scale); the handle is released.
void PlaceEdited(void*& handle, const TTitleBlockStored& stored) {
  const bool ok = TitleBlockPlace(handle, stored.corner, PlotScaleFactor() / 25.4f, stored.members);
  Release(handle);
  if (ok && !g_lastCut) InfoMsg(kMsgEdited);
}

// ---- Identify ----------------------------------------------------------------------------

// An entity of the drawing's title block whose stored form reads: identify
// hands it to the title block's dialog. (A block without its stored form is
// identified as plain lines and texts.)
bool IsTitleBlockEntity(const TEntRec& picked) {
  if (picked.user2 != kTitleBlockTag) return false;
  TTitleBlockStored stored;
  if (!TitleBlockFind(stored)) return false;
  for (const TEntRec& e : stored.members)
    if (e.own.page == picked.own.page && e.own.offset == picked.own.offset) return true;
  return false;
}

// The block's dialog as the command opens it; OK puts the changed block in
// its place as one undo step, Storno changes nothing.
void ReopenPickedTitleBlock(const TEntRec&) {
  TTitleBlockStored stored;
  if (!TitleBlockFind(stored)) return;
  bool damaged = false;
  void* handle = nullptr;
  // A stored form the library no longer reads gives a new block (the dialog
  // said so) in the old block's place.
  if (OpenDialog(handle, &stored, damaged)) PlaceEdited(handle, stored);
}

int16_t AskCorner(TTitleState& s) {
  int16_t result = kResultDone;
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  SetMenuTitleMsg(kMenuTitle);  // a title message, not a numbered menu
  PromptMsg(kPromptCorner);
  ShowScale();
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, result);
  return result;
}

int16_t CmdTitleBlock(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TTitleState> kPrompts{
      [](TTitleState& s, void*) -> int16_t {
        Release(TitleHandle());
        const TTitleBlockLib* lib = TitleBlockLib();
        if (!lib) {
          InfoMsg(kMsgNoLibrary);
          return kResultDone;
        }
        TTitleBlockStored stored;
        const bool existing = TitleBlockFind(stored);
        bool damaged = !existing && !stored.members.empty();
        if (!OpenDialog(TitleHandle(), existing ? &stored : nullptr, damaged)) return kResultDone;
        if (existing && !damaged) {
          PlaceEdited(TitleHandle(), stored);
          return kResultDone;
        }
        // A new block (or one for a damaged block, whose entities give way to it
        // when it is placed) asks for its corner.
        return AskCorner(s);
      },
      [](TTitleState& s) -> int16_t {
        if (s.input.resultKind != 0) {
          // A key (the exit key) ends the placing: nothing is placed.
          Release(TitleHandle());
          InfoMsg(kMsgCancelled);
          return kResultDone;
        }
        TTitleBlockStored stale;
        TitleBlockFind(stale);
        const float unitsPerMm = PlotScaleFactor() / 25.4f;
        const bool ok = TitleBlockPlace(TitleHandle(), s.input.point, unitsPerMm, stale.members);
        Release(TitleHandle());
        if (ok && !g_lastCut) InfoMsg(kMsgPlaced);
        return kResultDone;
      },
      [](TTitleState&) { Release(TitleHandle()); }, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

const TTitleBlockLib* TitleBlockLib() {
  static TTitleBlockLib lib;
  static std::string loadedFrom;
  static bool ok = false;
  const std::string path = g_libraryPath.empty() ? plat::ProgramFolder() + "libdesigndlg.so" : g_libraryPath;
  if (loadedFrom != path || !ok) {
    loadedFrom = path;
    lib = TTitleBlockLib{};
    plat::LibHandle h = plat::LoadLibrary(path);
    ok = h && Bind(h, lib.erzeuge, "ErzeugeSchriftfeld") & Bind(h, lib.vernichte, "VernichteSchriftfeld") &
                  Bind(h, lib.einlesen, "EinlesenSchriftfeld") & Bind(h, lib.speichere, "SpeichereSchriftfeld") &
                  Bind(h, lib.groesse, "GroesseSchriftfeld") & Bind(h, lib.angaben, "SetzeAngabenSchriftfeld") &
                  Bind(h, lib.dialog, "DialogSchriftfeld") & Bind(h, lib.exportiere, "ExportiereSchriftfeld");
  }
  return ok ? &lib : nullptr;
}

void SetTitleBlockDialogProc(TTitleBlockDialogProc proc) { g_dialogProc = proc; }
void SetTitleBlockLibrary(const std::string& path) { g_libraryPath = path; }

bool TitleBlockFind(TTitleBlockStored& out) {
  out = TTitleBlockStored{};
  TLglAddr layer;
  if (!Dwg() || !LyrFind(ShortStr<8>(kTitleLayerName), layer)) return false;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  bool found = false;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.user2 != kTitleBlockTag) continue;
    out.members.push_back(e);
    if (!found && ReadForm(e, out)) {
      found = true;
      std::swap(out.members.front(), out.members.back());
    }
  }
  return found;
}

bool TitleBlockPlace(void* handle, const TVec3& corner, float unitsPerMm, std::vector<TEntRec> old) {
  const TTitleBlockLib* lib = TitleBlockLib();
  g_lastCut = false;
  if (!lib || !handle || !(unitsPerMm > 0)) return false;
  int32_t h = 0, w = 0, size = 0;
  lib->groesse(handle, &h, &w, &size);
  std::vector<uint8_t> block(size_t(std::max(size, 0)));
  if (size <= 0 || lib->speichere(handle, block.data(), size) != 1) {
    InfoMsg(kMsgNotStored);
    return false;
  }
  TSink sink;
  sink.corner = corner;
  sink.f = unitsPerMm;
  sink.w = w, sink.h = h;
  const TLglAddr current = DwgCurLayer();
  UndoBeginStep();
  if (!TitleLayer(sink.layer)) {
    UndoEndStep(kMenuTitle);
    InfoMsg(kMsgNotStored);
    return false;
  }
  sink.pen = Dwg()->pen;
  for (TEntRec& e : old) {
    TEntRec now;
    if (!EntGet(now, e.own)) continue;
    UndoNoteDeleted(now);
    EntDelete(now);
  }
  lib->exportiere(handle, &sink, &kCallbacks);
  LyrEndLastGroup(sink.layer);
  bool ok = !sink.failed && !sink.added.empty();
  TEntRec holder;
  if (ok) ok = EntGet(holder, sink.added.front().own) && StoreForm(holder, block, corner, unitsPerMm);
  UndoEndStep(kMenuTitle);
  if (!IsNil(current)) LyrSetCurrent(current, false);
  if (!ok) {
    // What was added goes again: the drawing keeps what it had.
    UndoStepGlobal();
    InfoMsg(kMsgNotStored);
    return false;
  }
  Redraw();
  g_lastCut = sink.cut;
  if (sink.cut) InfoMsg(kMsgTextCut);
  return true;
}

void RegisterTitleBlockCommand() {
  RegisterCommand(kCmdTitleBlock, CmdTitleBlock);
  TIdentDesignKind titleBlock;
  titleBlock.owns = &IsTitleBlockEntity;
  titleBlock.reopen = &ReopenPickedTitleBlock;
  RegisterIdentDesignKind(titleBlock);
}
