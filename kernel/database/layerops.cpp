// Layer operations over whole layers.
#include "kernel/database/layerops.h"

#include <string>

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "libs/vxformat/page.h"

namespace {

// Carries out operations on whole layers by walking either a layer's entity chain from firstEnt or
// the drawing's layer list from firstLayer, with kMaxList as the bound that ends a circular chain.
// The draw port, the state hook, the list walk and the previous layer are file-wide state that
// lasts between calls. LyrWalkStart has to run before LyrWalkNextInfo gives layers. LyrRehomeEnts
// moves entities, shows them through the port and finishes with LyrClearEntities, while
// PrevLyrRestore combines switching on, prompt, event and LyrDraw.
constexpr int32_t kMaxList = int32_t(kMaxPages) * (kChunksPerPage - 1);
constexpr int16_t kMsgLyrOn = 298;
constexpr int16_t kMsgLyrOff = 299;

ILyrDrawPort* g_draw = nullptr;
TLayerStateHook g_stateHook = nullptr;

// The walk of LyrWalkStart / LyrWalkNextInfo: the next layer and the file
// it belongs to (a walk over another drawing's file ends at once).
struct TLyrWalkState {
  TPageFile* file = nullptr;
  TLglAddr next = kNilAddr;
  int32_t steps = 0;
} g_walk;

// The remembered previous layer and the file it belongs to.
struct TPrevLyr {
  TPageFile* file = nullptr;
  TLglAddr layer = kNilAddr;
} g_prev;

TPageFile* FileOf(const TLyrRec& l) { return l.file ? l.file : CurDwgFile(); }

std::string MsgStd(int16_t n) {
  Str255 t;
  GetMsgText(n, t, Str255::cap);
  return StrStd(t);
}

// The address attribute named by message 166 of an entity.
bool HomeAtr(const TEntRec& e, TAtrRec& a) {
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, kMsgHomeLayerAtr, nullptr);
  return AtrFindFrom(e.file ? e.file : CurDwgFile(), e.firstAtr, name, a) && a.kind == kAtrAddress;
}

bool PrevValid(TLyrRec& l) {
  // An address has meaning only within its file, so the file must still be the current one before
  // the address is read. The fresh read fills l with the layer's present state.
  return !IsNil(g_prev.layer) && g_prev.file && g_prev.file == CurDwgFile() && GetLyr(g_prev.layer, l);
}

}  // namespace

// ---- Usability, emptying ------------------------------------------------------------------

int16_t LyrIsUsableInt(const TLyrRec& l) { return LyrIsUsable(l) ? 1 : 0; }

bool LyrClearEntities(const TLglAddr& layer) {
  TLyrRec l;
  if (!GetLyr(layer, l) || !LyrIsUsable(l)) return false;
  TLglAddr at = l.firstEnt;
  TEntRec e;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    // A failed read or delete ends the walk midway; the deletions made before it are not taken
    // back here.
    if (!EntGet(e, at)) return false;
    at = e.next;
    if (!EntDelete(e)) return false;
  }
  return true;
}

// ---- Drawing ------------------------------------------------------------------------------

void LyrDrawSetPort(ILyrDrawPort* port) { g_draw = port; }
ILyrDrawPort* LyrDrawPort() { return g_draw; }

int32_t LyrDraw(const TLyrRec& l, int16_t mode) {
  if (!g_draw) return 0;
  TPageFile* f = FileOf(l);
  TLyrRec cur;
  // The chain as stored now: the record may be older than the last addition.
  TLglAddr at = GetLyrFrom(f, l.own, cur) ? cur.firstEnt : l.firstEnt;
  int32_t n = 0;
  TEntRec e;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!EntGetFrom(e, at, f)) break;
    // The successor is taken before the port gets e, because DrawEnt receives the record by
    // non-const reference and may change it.
    at = e.next;
    g_draw->DrawEnt(e, mode);
    ++n;
    if (g_draw->UserBreak()) break;
  }
  return n;
}

// ---- Moving entities between layers -------------------------------------------------------

bool LyrRehomeEnts(const TLyrRec& src, const TLglAddr& target, bool byAttr, int32_t& count) {
  count = 0;
  TLyrRec s, t;
  if (!GetLyr(src.own, s)) return false;
  // A target equal to the source is refused: the loop would skip each entity as already in place,
  // and the clearing at the end would then delete them.
  if (!byAttr && (!GetLyr(target, t) || LglAddrEqual(target, src.own))) return false;
  TLglAddr at = s.firstEnt;
  TEntRec e;
  bool ok = true;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!EntGet(e, at)) {
      ok = false;
      break;
    }
    at = e.next;
    TLglAddr to = target;
    if (byAttr) {
      to = DwgCurLayer();
      TAtrRec a;
      if (HomeAtr(e, a)) {
        TLyrRec h;
        // An attribute that names the source itself, or a layer that cannot be read, leaves the
        // current layer as the destination.
        if (!LglAddrEqual(a.addr, src.own) && GetLyr(a.addr, h)) to = a.addr;
        // The deletion updates the attribute ends in e, so it has to come before the move, which
        // writes that record.
        if (!AtrDelete(a, e.firstAtr, e.lastAtr)) {
          ok = false;
          break;
        }
      }
    }
    if (LglAddrEqual(to, src.own)) continue;
    const TLglAddr before = e.layer;
    if (!EntMoveToLayer(e, to)) {
      ok = false;
      break;
    }
    // Moving writes the record; an entity already on its layer keeps the
    // changed attribute list through a write of its own.
    if (LglAddrEqual(before, to) && !EntUpdateInPlace(e)) {
      ok = false;
      break;
    }
    if (g_draw) g_draw->DrawEnt(e, 1);
    ++count;
  }
  // After a failure the source is not cleared, since its chain may still hold entities that were
  // to be moved.
  if (ok) LyrClearEntities(src.own);
  return ok;
}

int16_t LyrShowMarked(int16_t msg) {
  TOpenDrawing* d = Dwg();
  if (!d || !CurDwgFile()) return 0;
  int16_t n = 0;
  TLglAddr at = d->firstLayer;
  TLyrRec l;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!GetLyr(at, l)) break;
    at = l.next;
    Str255 text;
    // The order of the tests matters: LyrSetOn writes the record, so it is reached only for a
    // layer that is off and carries the attribute. The text itself is not used.
    if (l.Visible == 0 && LyrGetTextAtr(l.own, msg, text, Str255::cap) && LyrSetOn(l.own, true, false)) ++n;
  }
  return n;
}

// ---- The layer list as texts --------------------------------------------------------------

void LyrWalkStart() {
  TOpenDrawing* d = Dwg();
  g_walk.file = CurDwgFile();
  g_walk.next = d && g_walk.file ? d->firstLayer : kNilAddr;
  g_walk.steps = 0;
}

int16_t LyrWalkNextInfo(PStr name, PStr state, PStr colour, PStr note, PStr count) {
  for (PStr p : {name, state, colour, note, count}) p[0] = 0;
  TLyrRec l;
  if (IsNil(g_walk.next) || g_walk.file != CurDwgFile() || !g_walk.file || g_walk.steps >= kMaxList ||
      !GetLyr(g_walk.next, l)) {
    // Setting next to nil makes the end lasting: later calls give 0 until LyrWalkStart runs again,
    // even if the former drawing becomes current once more.
    g_walk.next = kNilAddr;
    return 0;
  }
  ++g_walk.steps;
  g_walk.next = l.next;
  LyrDisplayName(l, name);
  StrFromView(state, kLyrLongNameLen, TrimBlanks(MsgStd(l.Visible ? kMsgLyrOn : kMsgLyrOff)));
  StrFromView(colour, kLyrLongNameLen, std::to_string(l.color));
  LyrGetTextAtr(l.own, kMsgLyrNoteAtr, note, kLyrLongNameLen);
  StrFromView(count, kLyrLongNameLen, std::to_string(l.cnt));
  return 1;
}

// ---- The previous layer ----------------------------------------------------------------------

void PrevLyrRemember(const TLglAddr& layer) {
  g_prev.layer = layer;
  g_prev.file = IsNil(layer) ? nullptr : CurDwgFile();
}

TLglAddr PrevLyrAddr() {
  TLyrRec l;
  return PrevValid(l) ? l.own : kNilAddr;
}

bool PrevLyrName(PStr name) {
  name[0] = 0;
  TLyrRec l;
  // True with an empty name means there is no previous layer, so a caller tells that case from a
  // layer that is on by looking at the name.
  if (!PrevValid(l)) return true;
  LyrDisplayName(l, name);
  return l.Visible != 0;
}

void PrevLyrRestore(bool yes) {
  TLyrRec l;
  // A yes without a valid previous layer also forgets it, but silently; the information message
  // belongs to the explicit no.
  if (!yes || !PrevValid(l)) {
    PrevLyrRemember(kNilAddr);
    TOpenDrawing* d = Dwg();
    if (!yes && d && d->ui) {
      Str255 t;
      GetMsgText(kMsgPrevLyrForgotten, t, Str255::cap);
      d->ui->ShowInfo(t);
    }
    return;
  }
  if (!LyrSetOn(l.own, true, false)) return;
  Str255 name, t;
  LyrDisplayName(l, name);
  // The message goes onto a copy, because the event below needs the bare name.
  t = name;
  MsgAdd(t, Str255::cap, kMsgLyrOn);
  if (TOpenDrawing* d = Dwg(); d && d->ui) d->ui->ShowPrompt(t);
  FireLayerStateChanged(kLyrEventOn, name);
  // l still holds the old Visible value, which does no harm: LyrDraw uses the record only for its
  // file and its entity chain.
  LyrDraw(l, 1);
}

// ---- Layer-state events ------------------------------------------------------------------

void LayerStateHookSet(TLayerStateHook hook) { g_stateHook = hook; }

void FireLayerStateChanged(int16_t code, PCStr name) {
  if (g_stateHook) g_stateHook(code, name);
}
