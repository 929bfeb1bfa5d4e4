// Attributes, "ID@" settings blocks and database links.
#include "kernel/database/attributes.h"

#include <cstdio>
#include <cstring>

#include "kernel/base/messages.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/recio.h"

namespace {

// Stores named attributes as doubly linked lists in a page file, one chunk chain for each record,
// and builds the settings blocks and database links on top of them. Callers hold the first and
// last address of a list. Adding and deleting change these in memory, so the owner must be written
// afterwards: DwgSetFileAttrs for the drawing's list, EntUpdateInPlace for an entity's. Settings
// blocks go through IdBlockPut and IdBlockGet, which keep a version byte ahead of the data in a
// string attribute. Names are the lookup key, and the first match in list order wins.
constexpr int16_t kMsgDbLinkPrefix = 2155;
// No list of a file holds more attributes than the file has chunks.
constexpr int32_t kMaxList = int32_t(kMaxPages) * (kChunksPerPage - 1);

// Both lengths are limited to kAtrNameLen, so a longer name matches on its leading characters and
// a damaged length byte cannot carry the comparison past the stored name. Upper and lower case
// differ.
bool SameName12(const unsigned char* stored, PCStr name) {
  int a = stored[0] > kAtrNameLen ? kAtrNameLen : stored[0];
  int b = name[0] > kAtrNameLen ? kAtrNameLen : name[0];
  return a == b && std::memcmp(stored + 1, name + 1, size_t(a)) == 0;
}

// Sets the next (word 1) or previous (word 2) link of the attribute at a.
bool SetLink(TPageFile* f, const TLglAddr& a, int word, const TLglAddr& v) {
  // Patches one address in the neighbour's head chunk, so the neighbour's record need not be
  // unpacked and written again.
  if (!RecAddrUsable(f, a)) return false;
  TChunk* c = BlockPtr(f, a, true);
  if (!c) return false;
  ChunkPutAddr(*c, word, v);
  return true;
}

bool Write(TPageFile* f, TAtrRec& atr) {
  TChunk e[kAtrMaxEntries];
  if (!AtrRecPack(atr, e, kAtrMaxEntries)) return false;
  int n = AtrEntryCount(atr);
  // The chain's own link words stay; next and previous are the record's.
  for (int i = 0; i < n; ++i) ChunkSetLink(e[i], kNilAddr);
  // Words 1 and 2 of the first entry hold the neighbours, the same words SetLink patches; the two
  // must agree.
  ChunkPutAddr(e[0], 1, atr.next);
  ChunkPutAddr(e[0], 2, atr.prev);
  return RecChainWrite(f, atr.own, e, n);
}

// The number is not padded: block 7 is "ID@7" and block 12 is "ID@12".
void IdName(PStr name, int16_t n) {
  char t[16];
  int len = std::snprintf(t, sizeof t, "ID@%d", n);
  StrFromView(name, kAtrNameLen, std::string_view(t, size_t(len)));
}

struct TBlockSpec {
  int16_t n;
  int size;
};

// Goes on after a failure, so each buffer ends up either filled or zeroed. A block of another
// version makes the result false although its bytes have been copied.
bool GetBlocks(const TBlockSpec* s, int count, void* const* bufs, uint8_t version) {
  bool all = true;
  for (int i = 0; i < count; ++i) {
    uint8_t v = 0;
    if (!IdBlockGet(s[i].n, bufs[i], s[i].size, v) || v != version) all = false;
  }
  return all;
}

// Nothing is rolled back: after a false result some blocks may hold the new values and others the
// old ones.
bool PutBlocks(const TBlockSpec* s, int count, const void* const* bufs, uint8_t version) {
  bool all = true;
  for (int i = 0; i < count; ++i)
    if (!IdBlockPut(s[i].n, bufs[i], s[i].size, version)) all = false;
  return all;
}

}  // namespace

// A null linkName gives the bare prefix, which EntHasDbLink compares against.
void DbLinkName(PStr name, PCStr linkName) { AtrNameFromMsg(name, kMsgDbLinkPrefix, linkName); }

// ---- Records ---------------------------------------------------------------------

void AtrInit(TAtrRec& atr, int16_t kind) {
  // Clearing comes first because the nil addresses and the aspect of 1 set below would otherwise
  // be wiped.
  std::memset(static_cast<void*>(&atr), 0, sizeof atr);
  atr.kind = kind;
  SetNil(atr.own);
  SetNil(atr.next);
  SetNil(atr.prev);
  if (kind == kAtrAddress) SetNil(atr.addr);
  atr.txtaspect = 1.0f;
  atr.file = CurDwgFile();
}

bool AtrGetFrom(TAtrRec& atr, const TLglAddr& at, TPageFile* file) {
  const TLglAddr addr = at;  // at may be a field of atr
  TChunk e[kAtrMaxEntries + 1];
  int n = RecChainRead(file, addr, e, kAtrMaxEntries);
  if (n <= 0) return false;
  if (!AtrRecUnpack(e, n, addr, file, atr)) return false;
  // How many entries the record needs is known only after unpacking, so a chain that is too short
  // is found here, when atr has already been overwritten.
  return n >= AtrEntryCount(atr);
}

bool AtrGet(const TLglAddr& addr, TAtrRec& atr) { return AtrGetFrom(atr, addr, CurDwgFile()); }

bool AtrFindFrom(TPageFile* file, const TLglAddr& start, PCStr name, TAtrRec& atr) {
  TLglAddr at = start;
  // The count ends the walk even when damaged links form a circle. After a false result atr may
  // hold the last record read, which is no match.
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!AtrGetFrom(atr, at, file)) return false;
    if (SameName12(atr.name, name)) return true;
    at = atr.next;
  }
  return false;
}

bool AtrFind(const TLglAddr& start, PCStr name, TAtrRec& atr) {
  return AtrFindFrom(CurDwgFile(), start, name, atr);
}

bool AtrAddTo(TPageFile* file, TAtrRec& atr, TLglAddr& first, TLglAddr& last) {
  int n = AtrEntryCount(atr);
  if (!file || n == 0) return false;
  TLglAddr head;
  if (!BlockChainAlloc(file, head, int16_t(n), true)) return false;
  atr.own = head;
  atr.file = file;
  // The new record is written complete with its links before the old last one points to it, so a
  // failed write leaves the list as it was.
  atr.prev = last;
  SetNil(atr.next);
  if (!Write(file, atr)) {
    BlockChainFree(file, head);
    return false;
  }
  // A nil last stands for an empty list, the one case in which first changes. last moves at the
  // very end, so a failure leaves both of the caller's addresses alone.
  if (IsNil(last)) {
    first = head;
  } else if (!SetLink(file, last, 1, head)) {
    ReportDbError(kDbErrAtrNext);
    BlockChainFree(file, head);
    SetNil(atr.own);
    return false;
  }
  last = head;
  return true;
}

bool AtrAdd(TAtrRec& atr, TLglAddr& first, TLglAddr& last) {
  return AtrAddTo(CurDwgFile(), atr, first, last);
}

// atr must be current: Write stores its next and prev along with the value, so a copy read before
// a neighbour was added or deleted would put old links back.
bool AtrUpdate(TAtrRec& atr) {
  TPageFile* f = atr.file ? atr.file : CurDwgFile();
  if (!RecAddrUsable(f, atr.own)) return false;
  TLglAddr head = atr.own;
  // The chain is resized before writing because a changed kind or value can need a different
  // number of chunks.
  if (!BlockChainResize(f, head, int16_t(AtrEntryCount(atr)))) return false;
  return Write(f, atr);
}

bool AtrDelete(TAtrRec& atr, TLglAddr& first, TLglAddr& last) {
  TPageFile* f = atr.file ? atr.file : CurDwgFile();
  TAtrRec n;
  // Both sides are checked before anything is changed: each neighbour must point back at this
  // record, and at an end of the list first or last must be this record. A mismatch is reported
  // and the list stays untouched.
  if (!IsNil(atr.prev)) {
    if (!AtrGetFrom(n, atr.prev, f) || !LglAddrEqual(n.next, atr.own)) {
      ReportDbError(kDbErrAtrPrev);
      return false;
    }
  } else if (!LglAddrEqual(first, atr.own)) {
    ReportDbError(kDbErrAtrPrev);
    return false;
  }
  if (!IsNil(atr.next)) {
    if (!AtrGetFrom(n, atr.next, f) || !LglAddrEqual(n.prev, atr.own)) {
      ReportDbError(kDbErrAtrNext);
      return false;
    }
  } else if (!LglAddrEqual(last, atr.own)) {
    ReportDbError(kDbErrAtrNext);
    return false;
  }
  // At an end of the list the caller's address moves instead of a neighbour's link. Deleting the
  // sole record therefore makes both first and last nil.
  if (IsNil(atr.prev)) first = atr.next;
  else SetLink(f, atr.prev, 1, atr.next);
  if (IsNil(atr.next)) last = atr.prev;
  else SetLink(f, atr.next, 2, atr.prev);
  BlockChainFree(f, atr.own);
  SetNil(atr.own);
  return true;
}

void AtrDeleteAll(TPageFile* file, TLglAddr& first, TLglAddr& last) {
  TLglAddr at = first;
  TAtrRec a;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    // An unreadable record ends the walk, since its next address is unknown; first and last become
    // nil all the same.
    if (!AtrGetFrom(a, at, file)) break;
    // The record was copied into a beforehand, so a.next is still at hand once its chunks are
    // freed.
    BlockChainFree(file, at);
    at = a.next;
  }
  SetNil(first);
  SetNil(last);
}

// Copies are appended behind whatever the target list already holds. When an append fails, those
// made before it stay, and first and last include them.
bool AtrCopyList(TPageFile* src, const TLglAddr& srcFirst, TPageFile* dst, TLglAddr& first,
                 TLglAddr& last) {
  TLglAddr at = srcFirst;
  TAtrRec a;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!AtrGetFrom(a, at, src)) return true;  // a damaged list is copied up to the damage
    // AtrAddTo overwrites the links in a with those of the target list, so the source's next
    // address has to be saved first.
    const TLglAddr next = a.next;
    if (!AtrAddTo(dst, a, first, last)) return false;
    at = next;
  }
  return true;
}

bool AtrCopyListLocal(const TLglAddr& first, const TLglAddr& /*last*/, TLglAddr& targetFirst,
                      TLglAddr& targetLast) {
  // The walk ends at a nil next address, so the source's last address is not needed.
  TPageFile* f = CurDwgFile();
  return AtrCopyList(f, first, f, targetFirst, targetLast);
}

void AtrNameFromMsg(PStr name, int16_t msg, PCStr suffix) {
  Str255 t;
  MsgSet(t, Str255::cap, msg);
  if (suffix) MsgAddStr(t, Str255::cap, StrView(suffix));
  // The limit covers message text and suffix together, so suffixes that differ only beyond it give
  // the same attribute name.
  StrFromView(name, kAtrNameLen, t.view().substr(0, kAtrNameLen));
}

// ---- "ID@" settings blocks -------------------------------------------------------------

bool IdBlockGet(int16_t n, void* buf, int size, uint8_t& version) {
  // Clearing first means a missing block reads as zeros, and so does the tail of a block stored
  // shorter than size. version is left alone when the block is missing.
  std::memset(buf, 0, size_t(size));
  ShortStr<kAtrNameLen> name;
  IdName(name, n);
  TAtrRec a;
  if (!AtrFind(DwgFileAttrFirst(), name, a) || a.kind != kAtrString || a.s.str[0] < 1) return false;
  version = a.s.str[1];
  // The length byte counts the version byte too: a 72-byte block is stored with length 73. Reading
  // it with size 74 copies 72 bytes and leaves the last 2 zero.
  int stored = a.s.str[0] - 1;
  std::memcpy(buf, a.s.str + 2, size_t(stored < size ? stored : size));
  return true;
}

bool DwgAttrPutBytes(PCStr name, const uint8_t* value, int len) {
  if (len < 0 || len > kAtrStringLen || !CurDwgFile()) return false;
  ShortStr<kAtrNameLen> key;
  StrFromView(key.b, kAtrNameLen, StrView(name).substr(0, kAtrNameLen));
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  TAtrRec a;
  const bool found = AtrFind(first, key, a) && a.kind == kAtrString;
  if (!found) {
    AtrInit(a, kAtrString);
    std::memcpy(a.name, key.b, size_t(key.len()) + 1);
  }
  // The old bytes are kept for the comparison below, which includes the length byte, so a value
  // that merely became shorter still counts as changed.
  uint8_t stored[sizeof a.s.str];
  std::memcpy(stored, a.s.str, sizeof stored);
  // Clears the whole field so that no bytes of a longer old value remain behind a shorter new one.
  std::memset(a.s.str, 0, sizeof a.s.str);
  a.s.str[0] = uint8_t(len);
  std::memcpy(a.s.str + 1, value, size_t(len));
  // A value that holds these bytes already is left alone: the header is
  // written often and its blocks rarely change.
  if (found && std::memcmp(stored, a.s.str, size_t(len) + 1) == 0) return true;
  if (found) return AtrUpdate(a);
  if (!AtrAdd(a, first, last)) return false;
  // An append moves last, and first too in an empty list, so the drawing must be given both again.
  // AtrUpdate above leaves them as they are.
  DwgSetFileAttrs(first, last);
  return true;
}

// On success the value is in atr.s.str, with its length in byte 0. A record of another kind under
// this name gives false, with atr filled from it.
bool DwgAttrGetBytes(PCStr name, TAtrRec& atr) {
  ShortStr<kAtrNameLen> key;
  StrFromView(key.b, kAtrNameLen, StrView(name).substr(0, kAtrNameLen));
  return CurDwgFile() && AtrFind(DwgFileAttrFirst(), key, atr) && atr.kind == kAtrString;
}

bool IdBlockPut(int16_t n, const void* buf, int size, uint8_t version) {
  if (size < 1 || size > kIdBlockMax || !CurDwgFile()) return false;
  ShortStr<kAtrNameLen> name;
  IdName(name, n);
  // One byte more than the data, for the version that goes in front.
  uint8_t value[kIdBlockMax + 1];
  value[0] = version;
  std::memcpy(value + 1, buf, size_t(size));
  return DwgAttrPutBytes(name, value, size + 1);
}

bool GetIdBlocks1to3(void* b1, void* b2, void* b3) {
  // Blocks and buffers are paired by position, and each buffer must have room for the size in its
  // row, since IdBlockGet clears that many bytes.
  static constexpr TBlockSpec s[] = {{kWallDimBlock1, 72}, {kWallDimBlock2, 68}, {kWallDimBlock3, 44}};
  void* const bufs[] = {b1, b2, b3};
  return GetBlocks(s, 3, bufs, 1);
}
bool PutIdBlocks1to3(const void* b1, const void* b2, const void* b3) {
  // These sizes must stay equal to those of the reader. IdBlockGet does not report a difference in
  // size: it cuts the data or leaves zeros at the end.
  static constexpr TBlockSpec s[] = {{kWallDimBlock1, 72}, {kWallDimBlock2, 68}, {kWallDimBlock3, 44}};
  const void* const bufs[] = {b1, b2, b3};
  return PutBlocks(s, 3, bufs, 1);
}
bool GetIdBlocks4to8(void* b4, void* b5, void* b6, void* b8) {
  static constexpr TBlockSpec s[] = {{kDefFileBlock4, 42}, {kDefFileBlock5, 78}, {kDefFileBlock6, 78}, {kDefFileBlock8, 35}};
  void* const bufs[] = {b4, b5, b6, b8};
  return GetBlocks(s, 4, bufs, 1);
}
bool PutIdBlocks4to8(const void* b4, const void* b5, const void* b6, const void* b8) {
  static constexpr TBlockSpec s[] = {{kDefFileBlock4, 42}, {kDefFileBlock5, 78}, {kDefFileBlock6, 78}, {kDefFileBlock8, 35}};
  const void* const bufs[] = {b4, b5, b6, b8};
  return PutBlocks(s, 4, bufs, 1);
}
bool GetIdBlock7(void* b7) {
  static constexpr TBlockSpec s[] = {{kOpeningSettingsBlock, 74}};
  void* const bufs[] = {b7};
  return GetBlocks(s, 1, bufs, 1);
}
bool PutIdBlock7(const void* b7) {
  static constexpr TBlockSpec s[] = {{kOpeningSettingsBlock, 74}};
  const void* const bufs[] = {b7};
  return PutBlocks(s, 1, bufs, 1);
}
bool GetIdBlocks9to18(void* b9, void* b10, void* b11, void* b18) {
  static constexpr TBlockSpec s[] = {{kRoomBlock9, 76}, {kRoomBlock10, 74}, {kRoomBlock11, 74}, {kRoomBlock18, 72}};
  void* const bufs[] = {b9, b10, b11, b18};
  // This group is stored as version 2; a block found with version 1 makes the result false.
  return GetBlocks(s, 4, bufs, 2);
}
bool PutIdBlocks9to18(const void* b9, const void* b10, const void* b11, const void* b18) {
  static constexpr TBlockSpec s[] = {{kRoomBlock9, 76}, {kRoomBlock10, 74}, {kRoomBlock11, 74}, {kRoomBlock18, 72}};
  const void* const bufs[] = {b9, b10, b11, b18};
  return PutBlocks(s, 4, bufs, 2);
}
bool GetIdBlock12(int16_t& value) {
  uint8_t b[2];
  uint8_t v = 0;
  bool ok = IdBlockGet(kHighlightBlock, b, 2, v) && v == 1;
  // Stored low byte first, whatever the machine's own order. The result tells a stored 0 from a
  // missing block, which also gives 0.
  value = ok ? GetLeI16(b) : 0;
  return ok;
}
bool PutIdBlock12(int16_t value) {
  uint8_t b[2];
  PutLeI16(b, value);
  return IdBlockPut(kHighlightBlock, b, 2, 1);
}
bool GetIdBlock13(void* b13) {
  static constexpr TBlockSpec s[] = {{kCeilingSettingsBlock, 12}};
  void* const bufs[] = {b13};
  return GetBlocks(s, 1, bufs, 1);
}
bool PutIdBlock13(const void* b13) {
  static constexpr TBlockSpec s[] = {{kCeilingSettingsBlock, 12}};
  const void* const bufs[] = {b13};
  return PutBlocks(s, 1, bufs, 1);
}
bool GetIdBlock14(void* b14) {
  static constexpr TBlockSpec s[] = {{kColumnSettingsBlock, 26}};
  void* const bufs[] = {b14};
  return GetBlocks(s, 1, bufs, 1);
}
bool PutIdBlock14(const void* b14) {
  static constexpr TBlockSpec s[] = {{kColumnSettingsBlock, 26}};
  const void* const bufs[] = {b14};
  return PutBlocks(s, 1, bufs, 1);
}
bool GetIdBlocks15and16(void* b15, void* b16) {
  static constexpr TBlockSpec s[] = {{kPlanLayerBlock15, 62}, {kPlanLayerBlock16, 40}};
  void* const bufs[] = {b15, b16};
  return GetBlocks(s, 2, bufs, 1);
}
bool PutIdBlocks15and16(const void* b15, const void* b16) {
  static constexpr TBlockSpec s[] = {{kPlanLayerBlock15, 62}, {kPlanLayerBlock16, 40}};
  const void* const bufs[] = {b15, b16};
  return PutBlocks(s, 2, bufs, 1);
}
bool GetIdBlock20(void* b20) {
  static constexpr TBlockSpec s[] = {{kWallDimBlock20, 20}};
  void* const bufs[] = {b20};
  return GetBlocks(s, 1, bufs, 1);
}
bool PutIdBlock20(const void* b20) {
  static constexpr TBlockSpec s[] = {{kWallDimBlock20, 20}};
  const void* const bufs[] = {b20};
  return PutBlocks(s, 1, bufs, 1);
}

bool TextStyleAttrGet(int16_t style, void* a47, void* b66) {
  if (style < 0 || style > 6) return false;
  // Each style owns two neighbouring block numbers: style 0 has kTextStyleFirstBlock and the one
  // after it, style 6 has those 12 and 13 above it.
  const TBlockSpec s[] = {{int16_t(kTextStyleFirstBlock + 2 * style), kTextStyleSizeA},
                          {int16_t(kTextStyleFirstBlock + 1 + 2 * style), kTextStyleSizeB}};
  void* const bufs[] = {a47, b66};
  return GetBlocks(s, 2, bufs, 1);
}

bool TextStyleAttrPut(int16_t style, const void* a47, const void* b66) {
  // The range check keeps the computed numbers within the 14 blocks of the seven styles; without
  // it another block could be overwritten.
  if (style < 0 || style > 6) return false;
  const TBlockSpec s[] = {{int16_t(kTextStyleFirstBlock + 2 * style), kTextStyleSizeA},
                          {int16_t(kTextStyleFirstBlock + 1 + 2 * style), kTextStyleSizeB}};
  const void* const bufs[] = {a47, b66};
  return PutBlocks(s, 2, bufs, 1);
}

// ---- Database links --------------------------------------------------------------------------

void AtrSetDbLink(TAtrRec& atr, PCStr table, PCStr second, PCStr key, int16_t recNo, int16_t kind) {
  atr.kind = kAtrDbLink;
  // The old link is cleared before the arguments are copied, so table, second and key must not
  // point into atr.db.
  std::memset(&atr.db, 0, sizeof atr.db);
  StrFromView(atr.db.dbName, 8, StrView(table));
  StrFromView(atr.db.dbExt, 8, StrView(second));
  StrFromView(atr.db.artName, 80, StrView(key));
  atr.db.artType = recNo;
  atr.db.dbType = kind;
}

bool EntSetDbLink(TEntRec& ent, PCStr table, PCStr second, int16_t kind, PCStr key, PCStr linkName) {
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, linkName);
  TAtrRec a;
  if (AtrFindFrom(ent.file, ent.firstAtr, name, a)) {
    // An attribute with this name becomes a link whatever its kind was, and AtrUpdate fits the
    // chain to it. The list's ends do not move, so the entity is not written.
    AtrSetDbLink(a, table, second, key, 0, kind);
    return AtrUpdate(a);
  }
  AtrInit(a, kAtrDbLink);
  std::memcpy(a.name, name.b, size_t(name.len()) + 1);
  AtrSetDbLink(a, table, second, key, 0, kind);
  if (!AtrAddTo(ent.file, a, ent.firstAtr, ent.lastAtr)) return false;
  // The entity's record holds the ends of its attribute list, so without this the new link could
  // not be reached after the entity is read again.
  return EntUpdateInPlace(ent);
}

bool EntGetDbLink(const TEntRec& ent, PCStr linkName, TAtrRec& atr) {
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, linkName);
  return AtrFindFrom(ent.file, ent.firstAtr, name, atr) && atr.kind == kAtrDbLink;
}

bool EntHasDbLink(const TEntRec& ent) {
  ShortStr<kAtrNameLen> prefix;
  DbLinkName(prefix, nullptr);
  TLglAddr at = ent.firstAtr;
  TAtrRec a;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    if (!AtrGetFrom(a, at, ent.file)) return false;
    // Compares just the prefix, so a link of any name counts; the attribute's kind is not looked
    // at.
    if (a.name[0] >= prefix.len() && std::memcmp(a.name + 1, prefix.b + 1, size_t(prefix.len())) == 0)
      return true;
    at = a.next;
  }
  return false;
}

bool EntDeleteDbLink(TEntRec& ent, PCStr linkName) {
  TAtrRec a;
  if (!EntGetDbLink(ent, linkName, a)) return false;
  if (!AtrDelete(a, ent.firstAtr, ent.lastAtr)) return false;
  // AtrDelete may have moved the list's ends in ent, so the entity is written again.
  return EntUpdateInPlace(ent);
}

bool DbLinkDefGet(PCStr linkName, PStr table, PStr ext, int16_t& recNo, PStr text) {
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, linkName);
  TAtrRec a;
  if (!AtrFind(DwgFileAttrFirst(), name, a) || a.kind != kAtrDbLink) {
    // On failure the three texts become empty and recNo 0, so callers can use them without looking
    // at the result.
    table[0] = ext[0] = text[0] = 0;
    recNo = 0;
    return false;
  }
  // Copies the length byte and the characters it counts; the caller's buffers must have room for
  // the longest stored text.
  std::memcpy(table, a.db.dbName, size_t(a.db.dbName[0]) + 1);
  std::memcpy(ext, a.db.dbExt, size_t(a.db.dbExt[0]) + 1);
  std::memcpy(text, a.db.artName, size_t(a.db.artName[0]) + 1);
  recNo = a.db.artType;
  return true;
}

bool DbLinkDefPut(PCStr linkName, PCStr table, PCStr ext, int16_t recNo, int16_t kind, PCStr text) {
  if (!CurDwgFile()) return false;
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, linkName);
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  TAtrRec a;
  if (AtrFind(first, name, a) && a.kind == kAtrDbLink) {
    // A negative kind keeps the stored one. It is read while the arguments are evaluated, before
    // AtrSetDbLink clears atr.db.
    AtrSetDbLink(a, table, ext, text, recNo, kind < 0 ? a.db.dbType : kind);
    return AtrUpdate(a);
  }
  AtrInit(a, kAtrDbLink);
  std::memcpy(a.name, name.b, size_t(name.len()) + 1);
  // A new link has no stored kind to keep, so a negative one becomes 0.
  AtrSetDbLink(a, table, ext, text, recNo, kind < 0 ? 0 : kind);
  if (!AtrAdd(a, first, last)) return false;
  DwgSetFileAttrs(first, last);
  return true;
}

bool SetDefaultDbLink(PCStr linkName, PCStr table, PCStr ext, int16_t recNo, PCStr text) {
  // Passing -1 lets an existing link keep its kind while the other values are replaced.
  return DbLinkDefPut(linkName, table, ext, recNo, -1, text);
}
