// The undo and redo journals (undo.h).
//
// Invariants:
//   U1. At most one step is open, and only in the undo journal.
//   U2. A note is taken before the change it records (an added entity right
//       after it is added); the notes of a step are undone newest first, so
//       every note meets the drawing as it was just after its change.
//   U3. Undoing a step writes its inverse as a complete step into the redo
//       journal before the step is cut from the undo journal (redo mirrors
//       it). A crash in between leaves the step in both journals, never in
//       neither; a crash inside a step leaves it out of both (undofile.cpp).
//   U4. Images go back to their own addresses, so undo and redo give the
//       drawing its former bytes. A chunk of an image taken by another
//       record meanwhile fails that note (database error 61); the step's
//       other notes are still applied.
//   U5. No ended step is empty; ending a new step clears the redo journal.
//   U6. Every chunk that an image of a step of either journal names (the
//       open step's included) is reserved in the page store until the step
//       leaves its journal (undone or redone into the other one, cut with
//       the redo journal by a new step, dropped, or gone with the journals'
//       restart, close or a reopen's cut). Storage taken meanwhile by work
//       that keeps no note (selection sets, another command's records) can
//       never sit on a chunk that undo or redo must give back, so U4's
//       failure is left for a damaged drawing.
//
// The life of a step:
//
//   (none) --UndoBeginStep (or the first note)--> open
//   open   --UndoNoteAdded/Changed/ChangedEnt/Deleted/LayerFwd--> noted
//   noted  --UndoNote*--> noted
//   open   --UndoEndStep--> dropped (an empty step leaves nothing)
//   noted  --UndoEndStep--> ended (end record flushed; the redo journal cleared)
//   ended  --UndoStepGlobal--> undone (its inverse is a step of the redo journal)
//   undone --RedoStep--> redone (its inverse is an ended step of the undo journal again)
//   redone --UndoStepGlobal--> undone
//   undone --UndoEndStep of a new step, UndoJournalsRestart, UndoJournalsClose--> gone
//   open, noted --a crash--> gone (the next open of the file cuts the torn step)

#include "kernel/database/undo.h"

#include "kernel/database/pagestore.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "kernel/base/messages.h"
#include "kernel/database/dbcheck.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entimage.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/save.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "libs/vxformat/page0.h"

namespace {

struct TWallPending {
  char layer[8];
  int32_t cadid;
  int16_t op;
};

// The chunks the images of one journal step name, reserved in the page
// store while the step is in its journal (U6).
struct THeldStep {
  TPageFile* file = nullptr;
  std::vector<TLglAddr> chunks;
};
struct TJournalHold {
  std::vector<THeldStep> steps;  // one per complete step of the journal, oldest first
  THeldStep open;                // the open step's
};

struct TUndoJournals {
  TUndoFile undo, redo;
  TJournalHold undoHold, redoHold;
  TPageFile* file = nullptr;
  IUndoStatePort* port = nullptr;
  TWallDimUpdateProc wallDimUpdate = nullptr;
  std::vector<TWallPending> pending;
  std::vector<uint32_t> notedWalls;  // walls noted in the open step (parts go through them)
};

TUndoJournals& J() {
  static TUndoJournals j;
  return j;
}

TPageFile* File() { return J().file ? J().file : ScanCurrentFile(); }

// Chunks freed while a step is open are held until it ends, so that the
// step's images can always go back to the chunks they had.
bool HoldFreed(const TPageFile* f) {
  return f && f == File() && UndoFileIsOpen(J().undo) && J().undo.openBegin >= 0;
}

void ReleaseHeld() { BlockFreeRelease(File()); }

// ---- Reserved chunks (U6) ----------------------------------------------------------------

TJournalHold& HoldOf(const TUndoFile& f) { return &f == &J().redo ? J().redoHold : J().undoHold; }

void Unreserve(THeldStep& s) {
  for (const TLglAddr& a : s.chunks) BlockUnreserve(s.file, a);
  s.chunks.clear();
  s.file = nullptr;
}

// Reserves the chunks of the image a note holds, for step `s`.
void ReserveNote(THeldStep& s, TPageFile* file, uint8_t kind, const uint8_t* payload, size_t n) {
  size_t skip = sizeof(TEntRef);
  if (kind == kUrSymDeleted || kind == kUrLyrDeleted) skip = 0;  // the image alone, without a reference
  else if (kind != kUrChanged && kind != kUrChangedShort && kind != kUrDeleted) return;
  if (n <= skip || !file) return;
  TEntImage img;
  if (!EntImageDecode(payload + skip, n - skip, img)) return;
  if (!s.file) s.file = file;
  if (s.file != file) return;  // a step works on one drawing
  for (const TImageChunk& c : img.chunks)
    if (BlockReserve(file, c.at)) s.chunks.push_back(c.at);
}

void UnreserveAll(TJournalHold& h) {
  for (THeldStep& s : h.steps) Unreserve(s);
  h.steps.clear();
  Unreserve(h.open);
}

// The journal operations that add or remove steps, with their reservations.
bool EndStep(TUndoFile& f, const char* label, int len) {
  if (!UndoFileEndStep(f, label, len)) return false;
  TJournalHold& h = HoldOf(f);
  h.steps.push_back(std::move(h.open));
  h.open = THeldStep{};
  return true;
}

bool DropOpen(TUndoFile& f) {
  if (!UndoFileDropOpen(f)) return false;
  Unreserve(HoldOf(f).open);
  return true;
}

bool PopStep(TUndoFile& f) {
  if (!UndoFilePopStep(f)) return false;
  TJournalHold& h = HoldOf(f);
  if (!h.steps.empty()) {
    Unreserve(h.steps.back());
    h.steps.pop_back();
  }
  return true;
}

bool ClearJournal(TUndoFile& f) {
  bool ok = UndoFileClear(f);
  UnreserveAll(HoldOf(f));
  return ok;
}

// Reserves the chunks of every step a journal holds (a reopened journal).
void ReserveSteps(TUndoFile& f, TPageFile* file) {
  TJournalHold& h = HoldOf(f);
  UnreserveAll(h);
  std::vector<TUndoRecord> notes;
  for (int i = 0; i < int(f.steps.size()); i++) {
    THeldStep s;
    if (UndoFileReadStep(f, i, notes))
      for (const TUndoRecord& r : notes) ReserveNote(s, file, r.kind, r.payload.data(), r.payload.size());
    h.steps.push_back(std::move(s));
  }
}

void LabelOf(const TUndoFile& f, unsigned char* out) {
  out[0] = 0;
  if (f.steps.empty()) return;
  const char* l = f.steps.back().label;
  int n = kUndoLabelLen;
  while (n > 0 && l[n - 1] == ' ') n--;
  out[0] = uint8_t(n);
  std::memcpy(out + 1, l, size_t(n));
}

void Refresh() {
  if (!J().port) return;
  unsigned char u[kUndoLabelLen + 1], r[kUndoLabelLen + 1];
  LabelOf(J().undo, u);
  LabelOf(J().redo, r);
  J().port->UndoStateChanged(!J().undo.steps.empty(), !J().redo.steps.empty(), u, r);
}

// ---- Writing notes -------------------------------------------------------------------

bool EnsureStep() {
  TUndoFile& u = J().undo;
  if (!UndoFileIsOpen(u)) return false;
  if (u.openBegin >= 0) return true;
  J().notedWalls.clear();
  return UndoFileBeginStep(u);
}

bool Write(TUndoFile& f, uint8_t kind, const uint8_t* payload, size_t n) {
  if (!UndoFileNote(f, kind, payload, uint32_t(n))) {
    ReportDbError(kDbErrUndoWrite);
    return false;
  }
  ReserveNote(HoldOf(f).open, File(), kind, payload, n);
  return true;
}
bool Write(TUndoFile& f, uint8_t kind, const std::vector<uint8_t>& payload) {
  return Write(f, kind, payload.data(), payload.size());
}
// The reference alone (an added entity).
void WriteRef(TUndoFile& f, const TEntRef& ref) {
  Write(f, kUrAdded, reinterpret_cast<const uint8_t*>(&ref), sizeof ref);
}

std::vector<uint8_t> RefBytes(const TEntRef& ref) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&ref);
  return std::vector<uint8_t>(p, p + sizeof ref);
}

// Reference, then the storage image of the entity at `own`.
bool ImageNote(TPageFile* file, const TEntRef& ref, const TLglAddr& own, std::vector<uint8_t>& out) {
  TEntImage img;
  if (!EntImageCapture(file, own, img)) return false;
  std::vector<uint8_t> bytes;
  EntImageEncode(img, bytes);
  out = RefBytes(ref);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return true;
}

void NoteImage(uint8_t kind, const TEntRec& e) {
  if (!EnsureStep()) return;
  TPageFile* file = e.file ? e.file : File();
  TEntRef ref;
  EntRefMake(e, ref);
  std::vector<uint8_t> p;
  if (!ImageNote(file, ref, e.own, p)) return;  // nothing stored there to note
  Write(J().undo, kind, p);
}

// A wall's opening or junction without a layer: its wall stands for it
// (once per step). True when the note went to the wall.
bool NoteThroughWall(const TEntRec& e) {
  if (!IsNil(e.layer) || (e.kind != VXEntWallOpen && e.kind != VXEntWallJunc)) return false;
  TLglAddr wall = e.kind == VXEntWallOpen ? e.wopen.wall : e.junc.wall;
  TPageFile* file = e.file ? e.file : File();
  TEntRec w;
  if (IsNil(wall) || !ScanReadEnt(file, wall, w)) return true;  // a lone part: nothing to note
  uint32_t key = LglAddrToU32(wall);
  for (uint32_t k : J().notedWalls)
    if (k == key) return true;
  J().notedWalls.push_back(key);
  NoteImage(kUrChanged, w);
  return true;
}

// The address and name of a definition (a symbol-added note).
std::vector<uint8_t> SymAddedNote(TPageFile* file, const TLglAddr& own) {
  std::vector<uint8_t> p(4 + 64, 0);
  PutLeAddr(p.data(), own);
  TSymRec s;
  if (SymGetFrom(file, s, own)) std::memcpy(p.data() + 4, s.name, std::min<size_t>(64, sizeof s.name));
  return p;
}

// ---- Applying notes ---------------------------------------------------------------------------

bool DecodeRefImage(const TUndoRecord& r, TEntRef& ref, TEntImage& img) {
  if (r.payload.size() < sizeof ref) return false;
  std::memcpy(&ref, r.payload.data(), sizeof ref);
  return EntImageDecode(r.payload.data() + sizeof ref, r.payload.size() - sizeof ref, img);
}

int16_t StoredSs(TPageFile* file, const TLglAddr& own) {
  TEntRec e;
  return ScanReadEnt(file, own, e) ? e.ss : 0;
}

// Applies one note to the drawing and writes its inverse into `inv`.
bool Apply(TPageFile* file, const TUndoRecord& r, TUndoFile& inv) {
  switch (r.kind) {
    case kUrAdded: {
      TEntRef ref;
      TEntRec e;
      if (r.payload.size() != sizeof ref) return false;
      std::memcpy(&ref, r.payload.data(), sizeof ref);
      if (!EntRefFind(file, ref, e)) return false;
      std::vector<uint8_t> p;
      if (!ImageNote(file, ref, e.own, p)) return false;
      for (int16_t n = 0; n < 16; n++)  // it leaves its sets; redo brings it back in none
        if ((uint16_t(e.ss) >> n) & 1) SelSetRemoveMember(n, e.own);
      if (EntImageRemove(file, e.own) != kImgOk) return false;
      Write(inv, kUrDeleted, p);
      return true;
    }
    case kUrDeleted: {
      TEntRef ref;
      TEntImage img;
      if (!DecodeRefImage(r, ref, img)) return false;
      // Sets were left when the entity went; it comes back in none.
      if (EntImageRestore(file, img, 0) != kImgOk) return false;
      WriteRef(inv, ref);
      return true;
    }
    case kUrChanged:
    case kUrChangedShort: {
      TEntRef ref;
      TEntImage img;
      if (!DecodeRefImage(r, ref, img)) return false;
      std::vector<uint8_t> p;
      if (!ImageNote(file, ref, img.own, p)) return false;
      int16_t ss = StoredSs(file, img.own);  // the sets keep the address; keep the word
      TEntImage now;
      if (!EntImageDecode(p.data() + sizeof ref, p.size() - sizeof ref, now)) return false;
      // On another layer: clients hear the CADID it leaves and the one it
      // has there (the image keeps the number it had on that layer).
      // A layer move numbers the entity anew on its target layer; its undo
      // gives back the old CADID rather than keeping the new one, so undo
      // restores the drawing byte for byte.
      const bool moved = !LglAddrEqual(now.layer, img.layer);
      TEntRec e;
      if (moved && EntGetFrom(e, img.own, file)) EntTellDeleted(e);
      if (EntImageRemove(file, img.own) != kImgOk) return false;
      if (EntImageRestore(file, img, ss) != kImgOk) {
        EntImageRestore(file, now, ss);  // put the present state back rather than lose it
        return false;
      }
      if (moved && EntGetFrom(e, img.own, file)) EntTellCreated(e);
      Write(inv, r.kind, p);
      return true;
    }
    case kUrLayer: {
      if (r.payload.size() != 4 + 32 * kLyrChunks) return false;
      TLglAddr at = GetLeAddr(r.payload.data());
      std::vector<uint8_t> cur(r.payload.size());
      PutLeAddr(cur.data(), at);
      TLglAddr a = at;
      std::vector<TLglAddr> addrs;
      for (int i = 0; i < kLyrChunks; i++) {
        if (LglAddrEndsChain(a) || !BlockInUse(file, a)) return false;
        TChunk* c = BlockPtr(file, a, false);
        if (!c) return false;
        std::memcpy(cur.data() + 4 + 32 * i, c, 32);
        addrs.push_back(a);
        a = ChunkLink(*c);
      }
      for (int i = 0; i < kLyrChunks; i++) {
        TChunk* c = BlockPtr(file, addrs[size_t(i)], true);
        if (!c) return false;
        std::memcpy(c, r.payload.data() + 4 + 32 * i, 32);
      }
      Write(inv, kUrLayer, cur);
      return true;
    }
    case kUrSymAdded: {
      if (r.payload.size() != 4 + 64) return false;
      TSymRec s;
      if (file != CurDwgFile() || !SymGetFrom(file, s, GetLeAddr(r.payload.data())) ||
          !SameName63(s.name, r.payload.data() + 4))
        return false;
      TEntImage img;
      std::vector<uint8_t> p;
      if (!SymImageCapture(file, s.own, img)) return false;
      EntImageEncode(img, p);
      if (!SymDelete(s)) return false;
      Write(inv, kUrSymDeleted, p);
      return true;
    }
    case kUrSymDeleted: {
      TEntImage img;
      if (!EntImageDecode(r.payload.data(), r.payload.size(), img) || !SymImageRestore(file, img)) return false;
      Write(inv, kUrSymAdded, SymAddedNote(file, img.own));
      return true;
    }
    case kUrLyrAdded: {
      if (r.payload.size() != 4 + 8) return false;
      const TLglAddr at = GetLeAddr(r.payload.data());
      TLyrRec l;
      if (file != CurDwgFile()) return false;
      // A layer made and removed again within its step leaves nothing to undo.
      if (!BlockInUse(file, at)) return true;
      // The layer is noted as it joins the list; the step that made it may
      // have named it since, so its address alone says which it is. The
      // name kept with the note is not compared: by name, a renamed layer
      // was never found and its undo failed.
      if (!ScanReadLayer(file, at, l)) return false;
      TEntImage img;
      std::vector<uint8_t> p;
      // Entities put on it by later steps keep it (the note then does nothing).
      if (!IsNil(l.firstEnt)) return true;
      if (!LyrImageCapture(file, at, img)) return false;
      EntImageEncode(img, p);
      if (!LyrDelete(at)) return false;
      Write(inv, kUrLyrDeleted, p);
      return true;
    }
    case kUrLyrDeleted: {
      TEntImage img;
      if (!EntImageDecode(r.payload.data(), r.payload.size(), img) || !LyrImageRestore(file, img)) return false;
      TLyrRec l;
      std::vector<uint8_t> p(4 + 8, 0);
      PutLeAddr(p.data(), img.own);
      if (ScanReadLayer(file, img.own, l)) std::memcpy(p.data() + 4, l.name, 8);
      Write(inv, kUrLyrAdded, p);
      return true;
    }
    default:
      return false;
  }
}

// Moves the newest step of `from` into `to` as its inverse.
bool Replay(TUndoFile& from, TUndoFile& to) {
  TPageFile* file = File();
  if (!file || !UndoFileIsOpen(from) || !UndoFileIsOpen(to) || from.steps.empty()) return false;
  std::vector<TUndoRecord> notes;
  int last = int(from.steps.size()) - 1;
  if (!UndoFileReadStep(from, last, notes)) {
    ReportDbError(kDbErrUndoApply);
    PopStep(from);  // an unreadable step cannot be undone; it must not block the others
    return false;
  }
  char label[kUndoLabelLen];
  std::memcpy(label, from.steps[size_t(last)].label, kUndoLabelLen);
  if (to.openBegin >= 0) DropOpen(to);
  if (!UndoFileBeginStep(to)) {
    ReportDbError(kDbErrUndoWrite);
    return false;
  }
  for (size_t i = notes.size(); i-- > 0;)
    if (!Apply(file, notes[i], to)) ReportDbError(kDbErrUndoApply);
  if (to.openNotes == 0) DropOpen(to);
  else if (!EndStep(to, label, kUndoLabelLen)) ReportDbError(kDbErrUndoWrite);
  DB_INVARIANT(to.openBegin < 0, kDbErrUndoInvariant, "U3: the inverse is complete before the step is cut");
  PopStep(from);
  return true;
}

void ReplayPending() {
  std::vector<TWallPending> list;
  list.swap(J().pending);
  if (!J().wallDimUpdate) return;
  for (const TWallPending& p : list) J().wallDimUpdate(p.layer, p.cadid, p.op);
}

}  // namespace

// ---- References ---------------------------------------------------------------------------------

void EntRefMake(const TEntRec& e, TEntRef& ref) {
  std::memset(&ref, 0, sizeof ref);
  ref.addr.set(e.own);
  ref.kind.set(e.kind);
  ref.cadid.set(e.index);
  std::memset(ref.layer, ' ', sizeof ref.layer);
  TPageFile* file = e.file ? e.file : File();
  char name[sizeof ref.layer];
  if (!IsNil(e.layer) && ScanReadLayerName(file, e.layer, name)) std::memcpy(ref.layer, name, sizeof ref.layer);
}

bool EntRefFind(TPageFile* file, const TEntRef& ref, TEntRec& e) {
  TLglAddr at = ref.addr.get();
  int16_t kind = ref.kind.get();
  int32_t cadid = ref.cadid.get();
  if (ScanReadEnt(file, at, e) && e.kind == kind && e.index == cadid) return true;
  if (cadid == 0) return false;
  for (TLglAddr l = ScanFirstLayer(file); !IsNil(l);) {
    TLyrRec lr;
    if (!ScanReadLayer(file, l, lr)) break;
    if (std::memcmp(lr.name, ref.layer, sizeof ref.layer) == 0) {
      TEntScan s;
      ScanInitFile(s, file, l);
      ScanAddType(s, kind);
      for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
        if (!ScanReadEnt(file, a, e)) break;
        if (e.index == cadid) return true;
      }
    }
    l = lr.next;
  }
  return false;
}

// ---- Ports and the pending list -------------------------------------------------------------------

void UndoSetStatePort(IUndoStatePort* port) { J().port = port; }
void UndoSetWallDimUpdate(TWallDimUpdateProc proc) { J().wallDimUpdate = proc; }

void UndoWallPendingAdd(const char layerName[8], int32_t cadid, int16_t op) {
  for (TWallPending& p : J().pending)
    if (p.cadid == cadid && std::memcmp(p.layer, layerName, 8) == 0) {
      if (op == 0) p.op = 0;
      return;
    }
  TWallPending p;
  std::memcpy(p.layer, layerName, 8);
  p.cadid = cadid;
  p.op = op;
  J().pending.push_back(p);
}

int UndoWallPendingCount() { return int(J().pending.size()); }

// ---- Journals ------------------------------------------------------------------------------------

std::string UndoJournalName(const std::string& folder, int16_t instance, bool redo) {
  return folder + (redo ? "REDO" : "UNDO") + std::to_string(instance) + ".JNL";
}

bool UndoJournalsOpen(TPageFile* file, const std::string& undoName, const std::string& redoName) {
  UndoJournalsClose();
  J().file = file;
  BlockFreeHoldSet(HoldFreed);
  // A fresh id, so that pages marked by an earlier pair of journals are not
  // taken to hold steps of these.
  static std::mt19937 ids{std::random_device{}()};
  uint32_t id = 0;
  while (id == 0) id = uint32_t(ids());
  if (!UndoFileCreate(J().undo, undoName, kJournalUndo, id) ||
      !UndoFileCreate(J().redo, redoName, kJournalRedo, id)) {
    UndoJournalsClose();
    return false;
  }
  Refresh();
  return true;
}

void UndoJournalsClose() {
  ReleaseHeld();
  UnreserveAll(J().undoHold);
  UnreserveAll(J().redoHold);
  UndoFileClose(J().undo, true);
  UndoFileClose(J().redo, true);
  J().pending.clear();
  J().notedWalls.clear();
  J().file = nullptr;
  Refresh();
}

bool UndoJournalsSync() {
  for (TUndoFile* f : {&J().undo, &J().redo})
    if (UndoFileIsOpen(*f) && (!UndoFileFlush(*f) || !SaveFiles().Sync(f->h))) return false;
  return true;
}

void UndoJournalMarkPut(TPageFile* file, TJournalMark& mark) {
  TUndoJournals& j = J();
  if (!file || file != j.file || !UndoFileIsOpen(j.undo) || !UndoFileIsOpen(j.redo)) return;
  mark.id.set(j.undo.id);
  mark.undoSerial.set(UndoFileNewestSerial(j.undo));
  mark.redoSerial.set(UndoFileNewestSerial(j.redo));
}

bool UndoJournalsReopen(TPageFile* file, const std::string& undoName, const std::string& redoName) {
  UndoJournalsClose();
  uint8_t* page = nullptr;
  if (!file || !PageFetch(file, 0, page, false)) return false;
  const TJournalMark mark = DwgPage0Of(page)->journalMark;
  TUndoJournals& j = J();
  if (!UndoFileOpen(j.undo, undoName, kJournalUndo) || !UndoFileOpen(j.redo, redoName, kJournalRedo) ||
      j.undo.id != j.redo.id) {
    UndoFileClose(j.undo, false);
    UndoFileClose(j.redo, false);
    return false;
  }
  j.file = file;
  BlockFreeHoldSet(HoldFreed);
  bool same = j.undo.id != 0 && mark.id.get() == j.undo.id;
  bool ok = UndoFileCutAfter(j.undo, same ? mark.undoSerial.get() : 0) &&
            UndoFileCutAfter(j.redo, same ? mark.redoSerial.get() : 0);
  ReserveSteps(j.undo, file);
  ReserveSteps(j.redo, file);
  Refresh();
  return ok;
}

bool UndoJournalsRestart() {
  TUndoJournals& j = J();
  if (!UndoFileIsOpen(j.undo) || !UndoFileIsOpen(j.redo)) return false;
  if (TPageFile* cur = ScanCurrentFile()) j.file = cur;
  ReleaseHeld();
  bool ok = ClearJournal(j.undo);
  ok = ClearJournal(j.redo) && ok;
  j.pending.clear();
  j.notedWalls.clear();
  Refresh();
  return ok;
}

// ---- Steps -------------------------------------------------------------------------------------------

void UndoBeginStep() {
  TUndoFile& u = J().undo;
  J().pending.clear();
  if (!UndoFileIsOpen(u)) return;
  if (u.openBegin >= 0 && u.openNotes == 0) return;  // the last record already is a start mark
  if (u.openBegin >= 0) {
    // A step left open with notes: it is kept as it stands.
    if (!EndStep(u, "", 0)) ReportDbError(kDbErrUndoWrite);
  }
  ReleaseHeld();
  J().notedWalls.clear();
  DB_INVARIANT(J().redo.openBegin < 0, kDbErrUndoInvariant, "U1: steps are open only in the undo journal");
  if (!UndoFileBeginStep(u)) ReportDbError(kDbErrUndoWrite);
}

void UndoEndStepText(PCStr label) {
  ReplayPending();
  TUndoFile& u = J().undo;
  if (!UndoFileIsOpen(u) || u.openBegin < 0) return;
  J().notedWalls.clear();
  ReleaseHeld();
  if (u.openNotes == 0) {
    DropOpen(u);
    return;
  }
  int n = label ? label[0] : 0;
  if (!EndStep(u, label ? reinterpret_cast<const char*>(label + 1) : "", n)) {
    ReportDbError(kDbErrUndoWrite);
    return;
  }
  ClearJournal(J().redo);
  DB_INVARIANT(u.openBegin < 0 && J().redo.steps.empty(), kDbErrUndoInvariant,
               "U5: an ended step closes its step and clears the redo journal");
  Refresh();
}

void UndoEndStep(int16_t label) {
  Str255 text;
  GetMsgText16(label, text.b, 255);
  UndoEndStepText(text.b);
}

// ---- Notes ----------------------------------------------------------------------------------------------

void UndoNoteAdded(const TEntRec& e) {
  if (IsNil(e.layer) && (e.kind == VXEntWallOpen || e.kind == VXEntWallJunc)) {
    NoteThroughWall(e);
    return;
  }
  if (!EnsureStep()) return;
  TEntRef ref;
  EntRefMake(e, ref);
  WriteRef(J().undo, ref);
}

void UndoNoteChanged(const TEntRec& e) {
  if (NoteThroughWall(e)) return;
  if (e.kind == VXEntWall) {
    uint32_t key = LglAddrToU32(e.own);
    for (uint32_t k : J().notedWalls)
      if (k == key) return;  // the first image of the step is the one undo needs
    J().notedWalls.push_back(key);
  }
  NoteImage(kUrChanged, e);
}

void UndoNoteChangedEnt(const TEntRec& e) {
  if (e.kind == VXEntWallOpen || e.kind == VXEntWallJunc) {
    UndoNoteChanged(e);
    return;
  }
  NoteImage(kUrChangedShort, e);
}

void UndoNoteChangedScan(const TEntScan& scan) {
  TEntScan s = scan;
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
    if (!ScanReadEnt(s.file, a, e)) break;
    UndoNoteChanged(e);
  }
}

void UndoNoteDeleted(const TEntRec& e) {
  if (NoteThroughWall(e)) return;
  NoteImage(kUrDeleted, e);
}

void UndoNoteLayerFwd(const TLyrRec& l) {
  if (!EnsureStep()) return;
  TPageFile* file = l.file ? l.file : File();
  std::vector<uint8_t> p(4 + 32 * kLyrChunks);
  PutLeAddr(p.data(), l.own);
  TLglAddr a = l.own;
  for (int i = 0; i < kLyrChunks; i++) {
    if (!file || LglAddrEndsChain(a) || !BlockInUse(file, a)) return;
    TChunk* c = BlockPtr(file, a, false);
    if (!c) return;
    std::memcpy(p.data() + 4 + 32 * i, c, 32);
    a = ChunkLink(*c);
  }
  Write(J().undo, kUrLayer, p);
}

void UndoNoteLayerAdded(const TLyrRec& l) {
  if (!EnsureStep()) return;
  std::vector<uint8_t> p(4 + 8, 0);
  PutLeAddr(p.data(), l.own);
  std::memcpy(p.data() + 4, l.name, 8);
  Write(J().undo, kUrLyrAdded, p);
}

bool UndoNoteSymDeleted(const TSymRec& s) {
  if (!UndoFileIsOpen(J().undo)) return true;
  TPageFile* file = s.file ? s.file : File();
  TEntImage img;
  if (!SymImageCapture(file, s.own, img) || !EnsureStep()) return false;
  std::vector<uint8_t> p;
  EntImageEncode(img, p);
  return Write(J().undo, kUrSymDeleted, p);
}

// ---- Undo and redo -----------------------------------------------------------------------------------------

bool UndoStepGlobal() {
  TUndoFile& u = J().undo;
  if (u.openBegin >= 0) {
    ReleaseHeld();
    if (u.openNotes == 0) DropOpen(u);
    else if (!EndStep(u, "", 0)) return false;
  }
  bool ok = Replay(u, J().redo);
  DB_INVARIANT(u.openBegin < 0 && J().redo.openBegin < 0, kDbErrUndoInvariant, "U1: no step open after an undo");
  if (ok) DwgChangedUnseen();
  Refresh();
  return ok;
}

bool UndoStepB() { return UndoStepGlobal(); }

bool RedoStep() {
  if (J().undo.openBegin >= 0) return false;  // not in the middle of a step
  bool ok = Replay(J().redo, J().undo);
  DB_INVARIANT(J().undo.openBegin < 0 && J().redo.openBegin < 0, kDbErrUndoInvariant, "U1: no step open after a redo");
  if (ok) DwgChangedUnseen();
  Refresh();
  return ok;
}

int UndoStepCount() { return int(J().undo.steps.size()); }
int RedoStepCount() { return int(J().redo.steps.size()); }
bool UndoStepOpen() { return J().undo.openBegin >= 0; }
