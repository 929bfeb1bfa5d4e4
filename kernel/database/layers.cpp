// Layers of the open drawing.
#include "kernel/database/layers.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entimage.h"
#include "kernel/database/entities.h"
#include "kernel/database/recio.h"
#include "kernel/database/undo.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

// Keeps the open drawing's layers as a doubly linked list of records in the page file, with the
// list's ends and its count held in the open drawing. Records are read through GetLyrFrom and
// written in two ways: PutLyrBlocks stores the links as given and serves changes to the list,
// while PutLyr keeps the stored links and serves changes to state and attributes. A new layer
// passes through LyrCreate and then LyrAppend. Long names, owners and notes are string attributes
// hanging on the record, and LyrIsUsable decides by the owner whether a layer may be emptied or
// made current.
constexpr int16_t kMsgLongName = 4945;
constexpr int16_t kMsgLyrOn = 298;
constexpr int16_t kMsgLyrOff = 299;
constexpr char kOwnerAtr[] = "@OWNER";
constexpr int32_t kMaxList = int32_t(kMaxPages) * (kChunksPerPage - 1);

TPageFile* FileOf(const TLyrRec& l) { return l.file ? l.file : CurDwgFile(); }

std::string Lower(std::string_view s) {
  std::string r(s);
  r = plat::LowerText(plat::kAsciiCase, r);
  return r;
}

// The 8-character name without trailing blanks (and zero bytes).
std::string_view Name8(const TLyrRec& l) {
  int n = kLyrNameLen;
  while (n > 0 && (l.name[n - 1] == ' ' || l.name[n - 1] == 0)) --n;
  return std::string_view(l.name, size_t(n));
}

bool LongNameOf(const TLyrRec& l, std::string& out) {
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, kMsgLongName, nullptr);
  TAtrRec a;
  if (!AtrFindFrom(FileOf(l), l.firstAtr, name, a) || a.kind != kAtrString) return false;
  // Attribute strings carry their length in byte 0 and the text from byte 1.
  out.assign(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]);
  return true;
}

// Walks the layer list of the current drawing; f returns true to stop.
template <class F>
bool EachLayer(F f) {
  TOpenDrawing* d = Dwg();
  if (!d || !CurDwgFile()) return false;
  TLglAddr at = d->firstLayer;
  TLyrRec l;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    // An unreadable layer ends the walk with false, the same answer as a list walked to its end,
    // so callers cannot tell the two apart.
    if (!GetLyr(at, l)) return false;
    if (f(l)) return true;
    // The link comes from the copy read before f ran. f may therefore write the record, but
    // relinking the list inside f would go unnoticed.
    at = l.next;
  }
  return false;
}

bool BadNameChar(unsigned char c, bool blanksOk) {
  if (c < 32 || c >= 127) return true;
  if (c == ' ') return !blanksOk;
  // strchr would also find the terminating zero for c = 0, but the range test above has already
  // returned for it.
  return std::strchr("\"*./:?\\", c) != nullptr;
}

bool NameTaken(std::string_view name) {
  ShortStr<80> n(name);
  TLglAddr at;
  return LyrFind(n, at);
}

}  // namespace

// ---- Records --------------------------------------------------------------------

bool GetLyrFrom(TPageFile* file, const TLglAddr& addr, TLyrRec& l) {
  const TLglAddr at = addr;  // addr may be a field of l
  TChunk c[kLyrChunks + 1];
  // The buffer has room for one chunk more than a layer needs, and the count must match exactly,
  // so a chain that is too short or too long is not taken for a layer.
  if (RecChainRead(file, at, c, kLyrChunks + 1) != kLyrChunks) return false;
  LyrRecUnpack(c, at, file, l);
  return true;
}

bool GetLyr(const TLglAddr& at, TLyrRec& l) { return GetLyrFrom(CurDwgFile(), at, l); }

bool GetLyrChecked(const TLglAddr& at, TLyrRec& l) {
  if (GetLyr(at, l)) return true;
  ReportDbError(kDbErrLyrGet);
  return false;
}

// Writes the record as it stands, links and entity count included. The caller must hold a freshly
// read record, or newer links in the file are overwritten; PutLyr is the choice for a record that
// may be old.
bool PutLyrBlocks(const TLyrRec& l) {
  if (IsNil(l.own)) {
    ReportDbError(kDbErrLyrPut);
    return false;
  }
  TChunk c[kLyrChunks];
  LyrRecPack(l, c);
  return RecChainWrite(FileOf(l), l.own, c, kLyrChunks);
}

bool PutLyr(const TLyrRec& l) {
  if (IsNil(l.own)) {
    ReportDbError(kDbErrLyrPut);
    return false;
  }
  TLyrRec s;
  // The stored record supplies the links, entity chain and count, so an older copy can be written
  // without undoing additions. If l was read with cnt 3 and the file now says 5, then 5 stays.
  if (!GetLyrFrom(FileOf(l), l.own, s)) return false;
  TLyrRec w = l;
  w.next = s.next;
  w.prev = s.prev;
  w.firstEnt = s.firstEnt;
  w.lastEnt = s.lastEnt;
  w.cnt = s.cnt;
  // The larger index wins, so that a number already handed out by LyrNewCadid is not given again:
  // 7 in l against 9 in the file stores 9.
  if (w.lastindex < s.lastindex) w.lastindex = s.lastindex;
  return PutLyrBlocks(w);
}

bool GetCurrentLyr(TLyrRec& l) {
  if (GetLyr(DwgCurLayer(), l)) return true;
  ReportDbError(kDbErrLyrGet);
  return false;
}

TLglAddr LyrFirst(TPageFile* file) {
  TOpenDrawing* d = Dwg();
  // For the open drawing the list head in memory counts. Another file is asked through its page 0,
  // and the address found there is used only after the banner and range checks.
  if (d && file && file == d->file && d->open) return d->firstLayer;
  uint8_t* page = nullptr;
  if (!file || !PageFetch(file, 0, page, false)) return kNilAddr;
  const TDwgPage0& p0 = *DwgPage0Of(page);
  if (DwgBannerCheck(p0) < 0) return kNilAddr;
  TLglAddr a = p0.firstLayer.get();
  return LglAddrInRange(a, file->pageCount) ? a : kNilAddr;
}

// Makes a stored record that belongs to no list yet; LyrAppend has to link it, or LyrFreeRecord
// give it back.
bool LyrCreate(TLyrRec& l) {
  TPageFile* f = CurDwgFile();
  if (!f) return false;
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  // The addresses are set to nil explicitly after the zero fill, since the walks end on IsNil.
  for (TLglAddr* a : {&l.next, &l.prev, &l.firstAtr, &l.lastAtr, &l.firstEnt, &l.lastEnt}) SetNil(*a);
  LyrSetName(l, "INVALID*", 8);
  l.Visible = 1;
  l.color = 1;
  // The directions of the angle lock (1..72 on file): 4, the count the
  // input takes for a layer that gives none. A new layer stored 0, which
  // the copy tool then mended as out of range in every drawing.
  l.lyrCount = 4;
  l.file = f;
  TLglAddr head;
  if (!BlockChainAlloc(f, head, kLyrChunks, true)) return false;
  // own must be set before the write, because PutLyrBlocks refuses a record without an address.
  l.own = head;
  if (!PutLyrBlocks(l)) {
    BlockChainFree(f, head);
    return false;
  }
  return true;
}

bool LyrAppend(TLyrRec& l) {
  TOpenDrawing* d = Dwg();
  if (!d || !CurDwgFile()) return false;
  // The new layer takes the old last one as its predecessor, so this has to be read before
  // d->lastLayer changes below.
  l.prev = d->lastLayer;
  SetNil(l.next);
  if (IsNil(d->lastLayer)) {
    d->firstLayer = l.own;
  } else {
    TLyrRec p;
    if (!GetLyr(d->lastLayer, p)) return false;
    p.next = l.own;
    if (!PutLyrBlocks(p)) return false;
  }
  d->lastLayer = l.own;
  ++d->layerCount;
  if (!PutLyrBlocks(l)) return false;
  // Every layer that joins the list while an undo step is open belongs to
  // that step: undoing it takes the layer away again (once the step's
  // entities on it are gone), redo puts it back. Outside a step (a new or
  // loading drawing) nothing is noted.
  if (UndoStepOpen()) UndoNoteLayerAdded(l);
  return true;
}

int16_t LyrAddNew(int16_t /*position*/, TLyrRec& l) {
  TOpenDrawing* d = Dwg();
  if (!d || !CurDwgFile()) return kLyrAddNoStorage;
  // The limit is tested before anything is allocated, so a refusal leaves the file as it was.
  if (d->layerCount >= kLyrLimit) return kLyrAddLimit;
  if (!LyrCreate(l)) return kLyrAddNoStorage;
  if (!LyrAppend(l)) {
    LyrFreeRecord(l);
    return kLyrAddNoStorage;
  }
  return kLyrAddOk;
}

// Frees the storage only and does not unlink: the layer must be out of the list first. Attributes
// go before the record that leads to them, and the nil own makes a later PutLyr on this record
// fail.
void LyrFreeRecord(TLyrRec& l) {
  TPageFile* f = FileOf(l);
  AtrDeleteAll(f, l.firstAtr, l.lastAtr);
  BlockChainFree(f, l.own);
  SetNil(l.own);
}

bool LyrDelete(const TLglAddr& at) {
  TOpenDrawing* d = Dwg();
  TLyrRec l;
  if (!d || !GetLyr(at, l)) return false;
  // LyrEmpty also refuses a layer that is not usable, so another station's layer is not deleted.
  if (!LyrEmpty(at)) return false;
  // Deleting entities changes the stored layer record, so it is read again before its links and
  // attributes are used.
  if (!GetLyr(at, l)) return false;
  TLyrRec n;
  if (IsNil(l.prev)) d->firstLayer = l.next;
  else if (GetLyr(l.prev, n)) n.next = l.next, PutLyrBlocks(n);
  if (IsNil(l.next)) d->lastLayer = l.prev;
  else if (GetLyr(l.next, n)) n.prev = l.prev, PutLyrBlocks(n);
  if (d->layerCount > 0) --d->layerCount;
  LyrFreeRecord(l);
  // The list head is already up to date here, so the current layer becomes the first one left, or
  // nil when none is.
  if (LglAddrEqual(DwgCurLayer(), at)) DwgSetCurLayer(d->firstLayer);
  return true;
}

// Puts a deleted layer's chunks back at their old addresses and links it in again. The checks come
// before the first write: the chunks must be free, and the neighbours named in the image must
// still be usable records.
bool LyrImageRestore(TPageFile* f, const TEntImage& img) {
  TOpenDrawing* d = Dwg();
  if (!d || !f || f != CurDwgFile() || img.chunks.empty()) return false;
  for (const TImageChunk& c : img.chunks)
    if (!LglAddrInRange(c.at, f->pageCount) || BlockInUse(f, c.at)) return false;
  // Words 1 and 2 of the record's first chunk: its neighbours in the list.
  const TLglAddr next = ChunkGetAddr(img.chunks[0].bytes, 1), prev = ChunkGetAddr(img.chunks[0].bytes, 2);
  for (const TLglAddr& n : {prev, next})
    if (!IsNil(n) && !RecAddrUsable(f, n)) return false;
  for (const TImageChunk& c : img.chunks) {
    TChunk* p = BlockMarkUse(f, c.at, true) ? BlockPtr(f, c.at, true) : nullptr;
    if (!p) return false;
    *p = c.bytes;
  }
  TLyrRec n;
  // The image already holds the layer's own links, so only the neighbours, or the list's ends,
  // need to be pointed at it.
  if (IsNil(prev)) d->firstLayer = img.own;
  else if (GetLyr(prev, n)) n.next = img.own, PutLyrBlocks(n);
  if (IsNil(next)) d->lastLayer = img.own;
  else if (GetLyr(next, n)) n.prev = img.own, PutLyrBlocks(n);
  ++d->layerCount;
  DwgNoteChange(f);
  return true;
}

// ---- Names --------------------------------------------------------------------------

void LyrName(const TLyrRec& l, PStr text) { StrFromView(text, kLyrNameLen, Name8(l)); }

bool LyrFind(PCStr name, TLglAddr& at) {
  std::string_view n = StrView(name);
  n = plat::TrimTextRightOf(n, " ");
  if (n.empty()) return false;
  const std::string key = Lower(n);
  // A name such as "WALLS" is compared with the 8-character names only. "Ground floor" is too long
  // and "GROUND~1" has a tilde, so both are compared with each layer's long name first and then
  // with its short one; the first layer in list order that fits either way wins.
  const bool shortName = n.size() <= size_t(kLyrNameLen) && n.find('~') == std::string_view::npos;
  return EachLayer([&](const TLyrRec& l) {
    if (shortName) {
      if (Lower(Name8(l)) != key) return false;
    } else {
      std::string lng;
      if (!LongNameOf(l, lng) || Lower(lng) != key) {
        if (Lower(Name8(l)) != key) return false;
      }
    }
    at = l.own;
    return true;
  });
}

// Unlike LyrFind this ignores long names and cuts or pads the key to eight characters: "Ground
// floor" searches for "GROUND F". Without a match, at does not keep the caller's value.
bool LyrFindByName8(PCStr name, TLglAddr& at) {
  auto upper8 = [](std::string_view t) {
    std::string k(t.substr(0, size_t(kLyrNameLen)));
    k.resize(size_t(kLyrNameLen), ' ');
    for (char& c : k)
      c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
    return k;
  };
  const std::string key = upper8(StrView(name));
  TOpenDrawing* d = Dwg();
  at = d ? d->firstLayer : kNilAddr;
  TLyrRec l;
  // A damaged list that runs in a circle ends after the layer limit.
  for (int guard = 0; guard <= kLyrLimit && !IsNil(at) && GetLyr(at, l); ++guard) {
    if (upper8(std::string_view(l.name, size_t(kLyrNameLen))) == key) return true;
    at = l.next;
  }
  return false;
}

int16_t LyrNameCheck(PCStr name, PCStr longName) {
  std::string_view n = StrView(name);
  n = plat::TrimTextRightOf(n, " ");
  std::string_view lng = longName ? StrView(longName) : std::string_view();
  // Only one of the two names has to be given. The codes are tested in a fixed order: 3 for no
  // name, 1 for a bad character, 2 for a name in use, so 2 implies that the characters were
  // acceptable.
  if (n.empty() && lng.empty()) return 3;
  for (unsigned char c : n)
    if (c != '~' && BadNameChar(c, false)) return 1;
  for (unsigned char c : lng)
    if (BadNameChar(c, true)) return 1;
  if ((!n.empty() && NameTaken(n)) || (!lng.empty() && NameTaken(lng))) return 2;
  return 0;
}

bool LyrShortName(PCStr longName, PStr name) {
  std::string_view lng = StrView(longName);
  auto padded = [&](std::string s) {
    s.resize(kLyrNameLen, ' ');
    StrFromView(name, kLyrNameLen, s);
  };
  // A name that fits is taken over as it is, without asking whether it is in use; LyrNameCheck
  // answers that.
  if (lng.size() <= size_t(kLyrNameLen) && lng.find('~') == std::string_view::npos) {
    padded(std::string(lng));
    return true;
  }
  for (int k = 1; k <= 99; ++k) {
    char t[16];
    // The stem shrinks as the number grows, so the result stays within eight characters: "Ground
    // floor" gives "Ground~1", and after nine taken names "Groun~10".
    const std::string_view stem = lng.substr(0, k < 10 ? 6 : 5);
    std::snprintf(t, sizeof t, "~%d", k);
    std::string cand = std::string(stem) + t;
    if (!NameTaken(cand)) {
      padded(cand);
      return true;
    }
  }
  name[0] = 0;
  return false;
}

bool LyrSetLongName(const TLglAddr& at, PCStr text) {
  TLyrRec l;
  if (!GetLyr(at, l)) return false;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, kMsgLongName, nullptr);
  TAtrRec a;
  const bool found = AtrFindFrom(FileOf(l), l.firstAtr, name, a) && a.kind == kAtrString;
  // An existing attribute is updated where it is. A new one changes the attribute ends in l, which
  // is why only that path goes on to write the layer with PutLyr.
  if (!found) {
    AtrInit(a, kAtrString);
    // The extra byte is the length byte in front of the name.
    std::memcpy(a.name, name.b, size_t(name.len()) + 1);
  }
  std::memset(a.s.str, 0, sizeof a.s.str);
  StrFromView(a.s.str, kLyrLongNameLen, StrView(text));
  if (found) return AtrUpdate(a);
  if (!AtrAddTo(FileOf(l), a, l.firstAtr, l.lastAtr)) return false;
  return PutLyr(l);
}

bool LyrGetLongName(const TLglAddr& at, PStr text) {
  text[0] = 0;
  TLyrRec l;
  std::string lng;
  if (!GetLyr(at, l) || !LongNameOf(l, lng)) return false;
  StrFromView(text, kLyrLongNameLen, lng);
  return true;
}

void LyrDisplayName(const TLyrRec& l, PStr text) {
  std::string lng;
  // The tilde marks a shortened name, so the long name is looked up only then; a layer without one
  // shows its short name.
  if (Name8(l).find('~') != std::string_view::npos && LongNameOf(l, lng)) {
    StrFromView(text, kLyrLongNameLen, lng);
    return;
  }
  StrFromView(text, kLyrNameLen, Name8(l));
}

// ---- State ------------------------------------------------------------------------------

bool LyrIsOn(const TLglAddr& at) {
  TLyrRec l;
  return GetLyr(at, l) && l.Visible != 0;
}

bool LyrSetOn(const TLglAddr& at, bool on, bool report) {
  TLyrRec l;
  if (!GetLyr(at, l)) return false;
  l.Visible = on ? 1 : 0;
  if (!PutLyr(l)) return false;
  TOpenDrawing* d = Dwg();
  if (report && d && d->ui) {
    Str255 t;
    std::string n;
    if (!LongNameOf(l, n)) n = std::string(Name8(l));
    StrFromView(t, Str255::cap, n);
    MsgAdd(t, Str255::cap, on ? kMsgLyrOn : kMsgLyrOff);
    d->ui->ShowPrompt(t);
  }
  return true;
}

bool LyrIsUsable(const TLyrRec& l) {
  // The owneratr flag saves the attribute search for layers without an owner, so it has to agree
  // with the attribute; LyrCheckOwner brings it in line.
  if (!l.owneratr || (KernelGlobals && KernelGlobals->LayerCheckOff)) return true;
  TAtrRec a;
  ShortStr<kAtrNameLen> name(kOwnerAtr);
  if (!AtrFindFrom(FileOf(l), l.firstAtr, name, a) || a.kind != kAtrString) return true;
  std::string_view owner(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]);
  std::string_view me = KernelGlobals ? KernelGlobals->StationName.view() : std::string_view();
  // An empty owner leaves the layer open to every station, and names are compared without regard
  // to case.
  return owner.empty() || Lower(owner) == Lower(me);
}

int16_t LyrGetLockLevel(const TLyrRec& l) {
  if (IsNil(l.own)) {
    ReportDbError(kDbErrLyrNil);
    return 0;
  }
  return LyrIsUsable(l) ? 0 : 1;
}

bool LyrSetCurrent(const TLglAddr& at, bool /*refresh*/) {
  TOpenDrawing* d = Dwg();
  TLyrRec l;
  if (!d) return false;
  bool ok = GetLyr(at, l) && LyrIsUsable(l);
  // When the wanted layer cannot be read or used, the first usable one in the list takes its
  // place. True therefore does not promise that the layer at `at` became current.
  if (!ok) ok = EachLayer([&](const TLyrRec& c) { return LyrIsUsable(c) && (l = c, true); });
  if (!ok) return false;
  // The current layer is switched on, and below the pen takes over its colour.
  l.Visible = 1;
  PutLyr(l);
  DwgSetCurLayer(l.own);
  d->pen.color = l.color;
  return true;
}

void LyrEndLastGroup(const TLglAddr& at) {
  TLyrRec l;
  if (GetLyr(at, l) && !IsNil(l.lastEnt)) EntSetGroupEndAt(FileOf(l), l.lastEnt, true);
}

void LyrsEndLastGroups() {
  EachLayer([](const TLyrRec& l) {
    if (!IsNil(l.lastEnt)) EntSetGroupEndAt(FileOf(l), l.lastEnt, true);
    // False keeps EachLayer going, so that the whole list is visited.
    return false;
  });
}

int32_t LyrNewCadid(const TLglAddr& at) {
  TLyrRec l;
  if (!GetLyr(at, l)) return 0;
  ++l.lastindex;
  // Numbers start at 1, which leaves 0 free as the answer for failure.
  if (l.lastindex <= 0) l.lastindex = 1;
  // The counter is stored before the number is handed out; otherwise the next call would read the
  // old value and give the same number again.
  if (!PutLyrBlocks(l)) return 0;
  return l.lastindex;
}

// Positions count from 0 in list order; -1 means the layer was not found.
int16_t LyrPosition(const TLglAddr& at) {
  int16_t n = 0, found = -1;
  EachLayer([&](const TLyrRec& l) {
    if (LglAddrEqual(l.own, at)) return found = n, true;
    ++n;
    return false;
  });
  return found;
}

bool LyrEmpty(const TLglAddr& at) {
  TLyrRec l;
  if (!GetLyr(at, l) || !LyrIsUsable(l)) return false;
  TEntRec e;
  for (int32_t i = 0; i < kMaxList; ++i) {
    // Each deletion moves the chain's head, so the record is read again each round and the head is
    // deleted until none is left. LyrClearEntities follows the successors instead.
    if (!GetLyr(at, l) || IsNil(l.firstEnt)) return true;
    if (!EntGet(e, l.firstEnt) || !EntDelete(e)) return false;
  }
  return false;
}

bool LyrSetTextAtr(const TLglAddr& at, int16_t msg, PCStr text) {
  TLyrRec l;
  if (!GetLyr(at, l)) return false;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, msg, nullptr);
  TAtrRec a;
  const bool found = AtrFindFrom(FileOf(l), l.firstAtr, name, a) && a.kind == kAtrString;
  if (!found) {
    AtrInit(a, kAtrString);
    std::memcpy(a.name, name.b, size_t(name.len()) + 1);
  }
  std::memset(a.s.str, 0, sizeof a.s.str);
  StrFromView(a.s.str, kAtrStrLen, StrView(text));
  // As in LyrSetLongName, only a newly added attribute changes the layer record and needs PutLyr.
  if (found) return AtrUpdate(a);
  if (!AtrAddTo(FileOf(l), a, l.firstAtr, l.lastAtr)) return false;
  return PutLyr(l);
}

bool LyrGetTextAtr(const TLglAddr& at, int16_t msg, PStr text, int cap) {
  text[0] = 0;
  TLyrRec l;
  if (!GetLyr(at, l)) return false;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, msg, nullptr);
  TAtrRec a;
  if (!AtrFindFrom(FileOf(l), l.firstAtr, name, a) || a.kind != kAtrString) return false;
  StrFromView(text, cap, std::string_view(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]));
  return true;
}

// ---- Owners, current layer steps, order ---------------------------------------------

namespace {
bool OwnerAtr(const TLyrRec& l, TAtrRec& a) {
  return AtrFindFrom(FileOf(l), l.firstAtr, ShortStr<kAtrNameLen>(kOwnerAtr), a) &&
         a.kind == kAtrString;
}
std::string_view Station() {
  return KernelGlobals ? KernelGlobals->StationName.view() : std::string_view();
}
// The usable, switched-on layer after (or before) the current one, wrapping.
bool StepCurrent(bool forward) {
  std::vector<TLglAddr> on;
  int cur = -1;
  EachLayer([&](const TLyrRec& l) {
    // The index is taken before the push below, so it is the place the current layer is about to
    // get.
    if (LglAddrEqual(l.own, DwgCurLayer())) cur = int(on.size());
    // The current layer joins the list even when it is off or not usable, because the step needs a
    // starting point.
    if ((l.Visible && LyrIsUsable(l)) || LglAddrEqual(l.own, DwgCurLayer())) on.push_back(l.own);
    return false;
  });
  if (on.size() < 2 || cur < 0) return false;
  const int n = int(on.size());
  // Adding n - 1 steps back without a negative remainder: with three layers and cur 0, (0 + 2) % 3
  // gives 2, the last one.
  return LyrSetCurrent(on[size_t((cur + (forward ? 1 : n - 1)) % n)], true);
}
}  // namespace

void LyrCheckOwner(TLyrRec& l) {
  TAtrRec a;
  const uint8_t owned = OwnerAtr(l, a) && a.s.str[0] > 0 ? 1 : 0;
  // The record is written only when the flag differs, so a check over matching layers changes
  // nothing in the file.
  if (owned != l.owneratr) {
    l.owneratr = owned;
    PutLyr(l);
  }
}

bool LyrClaimOwner(TLyrRec& l) {
  TAtrRec a;
  // An existing owner attribute settles the question without a write: true when it names this
  // station, false for another.
  if (OwnerAtr(l, a)) return Lower(std::string_view(reinterpret_cast<const char*>(a.s.str + 1),
                                                    a.s.str[0])) == Lower(Station());
  AtrInit(a, kAtrString);
  AtrSetName(a, kOwnerAtr, int(sizeof kOwnerAtr - 1));
  StrFromView(a.s.str, kAtrStrLen, Station());
  if (!AtrAddTo(FileOf(l), a, l.firstAtr, l.lastAtr)) return false;
  // The flag and the new attribute ends go to the file in the same PutLyr, so LyrIsUsable finds
  // the attribute the flag promises.
  l.owneratr = 1;
  return PutLyr(l);
}

bool LyrReleaseOwner(TLyrRec& l) {
  TAtrRec a;
  if (!OwnerAtr(l, a)) return false;
  // Only the owning station may release a layer; for another owner nothing is changed.
  if (Lower(std::string_view(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0])) !=
      Lower(Station()))
    return false;
  if (!AtrDelete(a, l.firstAtr, l.lastAtr)) return false;
  l.owneratr = 0;
  return PutLyr(l);
}

bool LyrCurrentNext() { return StepCurrent(true); }
bool LyrCurrentPrev() { return StepCurrent(false); }

bool LyrColourStep(bool forward) {
  TLyrRec l;
  if (!GetCurrentLyr(l)) return false;
  // Colours run in a ring from 1 to 15: forward from 15 gives 1, back from 1 gives 15. A colour
  // outside it counts as 1, so 40 stepped forward becomes 2.
  int c = l.color < 1 || l.color > 15 ? 1 : l.color;
  c = forward ? (c % 15) + 1 : (c == 1 ? 15 : c - 1);
  l.color = int16_t(c);
  if (!PutLyr(l)) return false;
  // Making the layer current again carries the new colour into the drawing's pen.
  return LyrSetCurrent(l.own, true);
}

// Relinks one layer without touching the layer count. Moving C before A in the list A, B, C first
// leaves A, B with B as the last; then A has no predecessor, so C becomes the first layer, with A
// as its successor.
bool LyrMoveBefore(const TLglAddr& move, const TLglAddr& before) {
  TOpenDrawing* d = Dwg();
  if (!d || LglAddrEqual(move, before)) return false;
  TLyrRec m, b, n;
  if (!GetLyr(move, m) || !GetLyr(before, b)) return false;
  // Out of the list ...
  if (IsNil(m.prev)) d->firstLayer = m.next;
  else if (GetLyr(m.prev, n)) n.next = m.next, PutLyrBlocks(n);
  if (IsNil(m.next)) d->lastLayer = m.prev;
  else if (GetLyr(m.next, n)) n.prev = m.prev, PutLyrBlocks(n);
  // ... and in again in front of `before` (read again: its links may have moved).
  if (!GetLyr(before, b)) return false;
  m.next = b.own;
  m.prev = b.prev;
  if (IsNil(b.prev)) d->firstLayer = m.own;
  else if (GetLyr(b.prev, n)) n.next = m.own, PutLyrBlocks(n);
  // b is written only after its old predecessor has been used to link m in; changing b.prev
  // earlier would lose that neighbour.
  b.prev = m.own;
  PutLyrBlocks(b);
  return PutLyrBlocks(m);
}
