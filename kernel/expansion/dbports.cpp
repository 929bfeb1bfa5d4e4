// The drawing database behind the expansion port and the entity store.

#include "kernel/expansion/dbports.h"
#include "kernel/expansion/redraw/screenport.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/recio.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/database/xref.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/hatchrec.h"
#include "libs/vxformat/vertex.h"
#include "libs/vxformat/walldim.h"

namespace {

// Longest list a copy follows (guards against a damaged, circular chain).
constexpr int32_t kMaxList = 1000000;

// Word `word` of the first chunk of the record at a (1: next, 2: previous).
bool SetLink(TPageFile* f, const TLglAddr& a, int word, const TLglAddr& v) {
  if (!RecAddrUsable(f, a)) return false;
  TChunk* c = BlockPtr(f, a, true);
  if (!c) return false;
  ChunkPutAddr(*c, word, v);
  return true;
}

bool ReadVertex(TPageFile* f, const TLglAddr& at, TVertexData& v) {
  if (!f || IsNil(at) || !RecAddrUsable(f, at)) return false;
  const TChunk* c = BlockPtr(f, at, false);
  if (!c) return false;
  VertexUnpack(*c, v);
  // The address is set by hand after unpacking, so that a vertex changed later can be written back
  // to where it was read.
  v.own = at;
  return true;
}

// Copies a vertex list (one chunk each) into dst; on failure frees what it
// copied and gives false.
bool CopyVertices(TPageFile* src, const TLglAddr& srcFirst, TPageFile* dst, TLglAddr& first, TLglAddr& last) {
  // Both ends start as nil, which is also the successful result for an empty list.
  SetNil(first);
  SetNil(last);
  std::vector<TLglAddr> made;
  bool ok = true;
  TLglAddr at = srcFirst;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    TVertexData v;
    // An unreadable vertex ends the list here and counts as success, with the vertices copied so
    // far; only failures in the destination undo the copy.
    if (!ReadVertex(src, at, v)) break;
    // The source link must be saved before the vertex is relinked for its new place.
    const TLglAddr next = v.next;
    TLglAddr a;
    TChunk* c = nullptr;
    if (!BlockAlloc(dst, a, c) || !c) {
      ok = false;
      break;
    }
    // Recorded before anything else can fail, so that the cleanup also frees this block.
    made.push_back(a);
    v.next = kNilAddr;
    v.prev = last;
    VertexPack(v, *c);
    // The new vertex is written with a nil next link before its predecessor is pointed at it, so
    // the copied chain is properly ended after each step.
    if (!IsNil(last) && !SetLink(dst, last, 1, a)) {
      ok = false;
      break;
    }
    if (IsNil(first)) first = a;
    last = a;
    at = next;
  }
  if (!ok) {
    for (const TLglAddr& a : made) BlockFree(dst, a);
    SetNil(first);
    SetNil(last);
  }
  return ok;
}

// Copies a list of entity records (holes, inner polylines, wall parts) with
// their attributes and vertices; the parts of a wall point at the owner.
bool CopyEntityList(TPageFile* src, const TLglAddr& srcFirst, TPageFile* dst, const TLglAddr& owner,
                    TLglAddr& first, TLglAddr& last) {
  SetNil(first);
  SetNil(last);
  std::vector<TEntRec> made;
  bool ok = true;
  TLglAddr at = srcFirst;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    TEntRec in;
    if (!EntGetFrom(in, at, src)) break;
    // Starts as a full copy of the source record; the fields that hold addresses in the source
    // file are then cleared, since they mean nothing in the destination.
    TEntRec out = in;
    out.file = dst;
    SetNil(out.next);
    out.prev = last;
    SetNil(out.firstAtr);
    SetNil(out.lastAtr);
    SetNil(out.layer);
    out.ss = 0;
    // These fields are cleared for polylines alone. The vertices are copied further down, while an
    // inner polyline's own holes stay nil.
    if (in.kind == VXEntPln) {
      SetNil(out.pln.firstVert), SetNil(out.pln.lastVert);
      SetNil(out.pln.firstHole), SetNil(out.pln.lastHole);
    }
    TLglAddr head;
    if (!BlockChainAlloc(dst, head, EntBlockCount(out), true)) {
      ok = false;
      break;
    }
    out.own = head;
    // Attributes and vertices are copied before the record is stored, because the record has to
    // contain their new addresses. Linking from the predecessor comes last, when the record is
    // complete.
    bool stored = AtrCopyList(src, in.firstAtr, dst, out.firstAtr, out.lastAtr);
    if (stored && in.kind == VXEntPln)
      stored = CopyVertices(src, in.pln.firstVert, dst, out.pln.firstVert, out.pln.lastVert);
    if (in.kind == VXEntWallOpen) out.wopen.wall = owner;
    if (in.kind == VXEntWallJunc) out.junc.wall = owner;
    if (stored) stored = EntPutTo(out);
    if (stored && !IsNil(last)) stored = SetLink(dst, last, 1, out.own);
    if (!stored) {
      // This record is not yet in the list of finished ones, so its storage is freed here; the
      // cleanup below takes care of the earlier ones.
      EntFreeStorage(out);
      ok = false;
      break;
    }
    made.push_back(out);
    if (IsNil(first)) first = out.own;
    last = out.own;
    at = in.next;
  }
  if (!ok) {
    for (TEntRec& e : made) EntFreeStorage(e);
    SetNil(first);
    SetNil(last);
  }
  return ok;
}

// Copies a wall dimension's part chain (records of five chunks).
bool CopyWallDimChain(TPageFile* src, const TLglAddr& srcFirst, TPageFile* dst, TLglAddr& first, TLglAddr& last) {
  SetNil(first);
  SetNil(last);
  std::vector<TLglAddr> made;
  bool ok = true;
  TLglAddr at = srcFirst;
  for (int32_t i = 0; i < kMaxList && !IsNil(at); ++i) {
    // The buffer is one chunk longer than a part, so a chain that is too long also differs from
    // the expected count and ends the copy, as a short one does.
    TChunk c[kWallDimPartChunks + 1];
    if (RecChainRead(src, at, c, kWallDimPartChunks + 1) != kWallDimPartChunks) break;
    // Word 1 holds the next link and word 2 the previous one. The source's next is kept first,
    // because the same chunk is then relinked and written as the copy.
    const TLglAddr next = ChunkGetAddr(c[0], 1);
    ChunkPutAddr(c[0], 1, kNilAddr);
    ChunkPutAddr(c[0], 2, last);
    TLglAddr head;
    if (!BlockChainAlloc(dst, head, kWallDimPartChunks, true)) {
      ok = false;
      break;
    }
    made.push_back(head);
    // The predecessor is linked after the part itself is written, and both steps must succeed.
    if (!RecChainWrite(dst, head, c, kWallDimPartChunks) || (!IsNil(last) && !SetLink(dst, last, 1, head))) {
      ok = false;
      break;
    }
    if (IsNil(first)) first = head;
    last = head;
    at = next;
  }
  if (!ok) {
    for (const TLglAddr& a : made) BlockChainFree(dst, a);
    SetNil(first);
    SetNil(last);
  }
  return ok;
}

// A display-list pick identifier: the entity's page and offset.
uint32_t PickId(const TLglAddr& a) { return uint32_t(a.page) << 16 | a.offset; }

// Answers the expansion's requests from the drawing database. Where a method shares its name with
// a database function, the leading :: is essential, as the method would otherwise hide it and call
// itself.
class TDbExpandPort final : public TNullExpandPort {
 public:
  // A visible text attribute (labels, kinds 2 and 8) as the text it shows:
  // a measure tag keeps only its value; the text lies at the attribute's
  // place with its size, angle, slant, aspect, font and colour.
  bool AtrToTextEnt(const TEntRec& owner, const TAtrData& a, TEntRec& text) override {
    if (a.kind != kAtrString && a.kind != kAtrDynString) return false;
    Str255 shown;
    BraceGroupStrip(ShortStr<80>(StrView(a.s.str)), shown);
    if (shown[0] == 0) return false;
    EntInit(text, VXEntTxt);
    text.file = owner.file;
    text.layer = owner.layer;
    // A text colour of 0 means the owner's colour.
    text.color = a.txtcolor ? a.txtcolor : owner.color;
    text.linetype = 1;
    text.text.start = a.positn;
    text.text.txtsiz = a.txtsize;
    text.text.ang = a.txtang;
    text.text.slant = a.txtslant;
    // A stored aspect of 0 would flatten the text, so it is taken as 1.
    text.text.aspect = a.txtaspect != 0 ? a.txtaspect : 1.0f;
    StrFromView(text.text.txt, 255, StrView(shown));
    // The drawing's font is the default; only a dynamic string that names a font of its own
    // replaces it.
    ShortStr<8> font = DwgTextParams(0).font;
    if (a.kind == kAtrDynString && a.s.font[0]) StrFromView(font, 8, StrView(a.s.font));
    // One byte more than the length is copied to take the terminating zero along.
    std::memcpy(text.text.font, font.b, size_t(font.len()) + 1);
    if (ITextFontPort* fonts = TextFontPort()) text.text.fontNum = fonts->FontIndex(font.b);
    return true;
  }
  void HidBeginFaces(const TEntRec& e) override { HidSceneBeginFaces(e); }
  void HidEndFaces() override { HidSceneEndFaces(); }
  void HidResetFaces() override { HidSceneResetFaces(); }
  void HidBeginEdges(const TEntRec& e) override { HidSceneBeginEdges(e); }
  void HidEndEdges() override { HidSceneEndEdges(); }
  void DplStart() override { ScreenPort().DplStart(); }
  void DplStop() override { ScreenPort().DplStop(); }
  // Setting and deleting must derive the identifier in the same way, or a deletion would not match
  // its entry.
  void DplSetPickId(const TLglAddr& id) override { ScreenPort().DplSetPickId(PickId(id)); }
  void DplDelPickId(const TLglAddr& id) override { ScreenPort().DplDelPickId(PickId(id)); }
  bool SymGetFrom(TDwgHandle file, const TLglAddr& def, TSymDefInfo& out) override {
    TSymRec s;
    if (!file || !::SymGetFrom(file, s, def)) return false;
    out.firstEnt = s.firstEnt;
    out.min = s.min;
    out.max = s.max;
    return true;
  }
  bool EntGetFrom(TDwgHandle file, const TLglAddr& at, TEntRec& out) override {
    return file && ::EntGetFrom(out, at, file);
  }
  bool AtrGetFrom(TDwgHandle file, const TLglAddr& at, TAtrData& out) override {
    TAtrRec a;
    if (!file || !::AtrGetFrom(a, at, file)) return false;
    out = a;
    return true;
  }
  bool HoleGetFrom(TDwgHandle file, const TLglAddr& at, TEntRec& out) override {
    return file && ::EntGetFrom(out, at, file);
  }
  bool LyrFirstFrom(TDwgHandle file, TLglAddr& first) override {
    if (!file) return false;
    first = LyrFirst(file);
    // A file without layers gives false, the same answer as no file.
    return !IsNil(first);
  }
  bool GetLyrFrom(TDwgHandle file, const TLglAddr& at, TLyrData& out) override {
    TLyrRec l;
    if (!file || !::GetLyrFrom(file, at, l)) return false;
    out = l;
    return true;
  }
  TPageFile* XrefFile(const TEntRec& instance) override { return ::XrefFile(instance); }
  bool XrefHasLayerAtr(const TEntRec& instance, const char name[8]) override {
    // The name is a fixed field of eight characters padded with blanks or zeros and may lack a
    // terminator. Trimming from the end turns "WALL" with four blanks into a length of 4, and a
    // blank name into 0.
    int n = 8;
    while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
    return ::XrefHasLayerAtr(instance, ShortStr<8>(std::string(name, size_t(n))));
  }
  bool EntHatchFound(const TEntRec& e) override {
    THatch h;
    return EntFindHatch(e, h);
  }
  bool EntHatchBoundary(const TEntRec& e) override {
    THatch h;
    // An entity without a hatch keeps its boundary; one with a hatch shows it only if the hatch
    // asks for it.
    return !EntFindHatch(e, h) || h.ShowBoundary != 0;
  }
  // The database function takes the point procedure before the line procedure, the reverse of the
  // order here. The unnamed byte is not used.
  void EntExpandHatch(TDrawOpts& o, const TEntRec& e, int16_t value, uint8_t, const TMat4& m, TExpLineProc line,
                      TExpPointProc point) override {
    ::EntExpandHatch(o, e, value, point, line, m);
  }
  void TriangulateToFaces(TDrawOpts& o, TPolygonProc proc, PkPolygon* handle, int maxCorners, const TEntRec& src,
                          const TMat4& m) override {
    if (!handle || !proc) return;
    // Lives on the stack and carries the addresses of the options and the matrix to the callback,
    // which receives it as its user pointer.
    TFacePieceRun run;
    FacePieceRunInit(run, o, proc, m, src);
    CKernTriangulate(handle, int16_t(maxCorners), FacePieceToProc, &run);
  }
  int16_t CheckUserBreak() override { return ::CheckUserBreak(); }
  void ReportDbError(int16_t code) override { ::ReportDbError(code); }
};

// Gives entity operations access to the current drawing. Methods that work on that drawing test
// for it first and report failure, or a nil address, when none is open.
class TDbEntityStore final : public IEntityStore {
 public:
  bool GetLyr(const TLglAddr& at, TLyrRec& out) override { return CurDwgFile() && ::GetLyr(at, out); }
  bool PutLyr(const TLyrRec& l) override { return CurDwgFile() && ::PutLyr(l); }
  TLglAddr FirstLayer() override { return CurDwgFile() ? LyrFirst(CurDwgFile()) : kNilAddr; }
  TLglAddr CurrentLayer() override { return CurDwgFile() ? DwgCurLayer() : kNilAddr; }
  bool LyrIsUsable(const TLyrRec& l) override { return ::LyrIsUsable(l); }
  void LyrEndLastGroup(const TLglAddr& layer) override {
    if (CurDwgFile()) ::LyrEndLastGroup(layer);
  }

  bool EntGet(const TLglAddr& at, TEntRec& out) override { return CurDwgFile() && ::EntGet(out, at); }
  bool EntUpdate(TEntRec& e) override { return CurDwgFile() && ::EntUpdate(e); }
  bool EntAdd(TEntRec& e, const TLineAttr& pen, const TLglAddr& layer) override {
    return CurDwgFile() && ::EntAdd(e, pen, layer);
  }
  bool EntAddFrom(TEntRec& e, const TLglAddr& layer) override {
    TPageFile* dst = CurDwgFile();
    if (!dst) return false;
    // The entity's own file is the source of its lists; without one the current drawing is both
    // source and destination.
    return ::EntAddFrom(e.file ? e.file : dst, e, layer);
  }
  bool EntDelete(TEntRec& e) override { return CurDwgFile() && ::EntDelete(e); }

  // A hole is stored as an ordinary entity record, so the entity reader serves here too.
  bool HoleGet(const TLglAddr& at, TEntRec& out) override { return CurDwgFile() && ::EntGet(out, at); }
  bool HolePut(TEntRec& h) override {
    if (!CurDwgFile()) return false;
    if (!h.file) h.file = CurDwgFile();
    return EntPutTo(h);
  }
  bool VertGet(const TLglAddr& at, TVertexData& out) override { return ReadVertex(CurDwgFile(), at, out); }
  bool VertPut(const TVertexData& v) override {
    TPageFile* f = CurDwgFile();
    // Writes in place at the vertex's own address, so the vertex must have been read or allocated
    // before; a nil address is refused.
    if (!f || IsNil(v.own) || !RecAddrUsable(f, v.own)) return false;
    TChunk* c = BlockPtr(f, v.own, true);
    if (!c) return false;
    VertexPack(v, *c);
    return true;
  }
  bool AtrGet(const TLglAddr& at, TAtrRec& out) override { return CurDwgFile() && ::AtrGet(at, out); }
  bool AtrUpdate(const TAtrRec& a) override {
    // The update works on a copy, so the caller's record stays unchanged.
    TAtrRec copy = a;
    return CurDwgFile() && ::AtrUpdate(copy);
  }
  bool CopyList(TEntList list, TPageFile* from, const TLglAddr& first, const TLglAddr& last, const TLglAddr& owner,
                TLglAddr& outFirst, TLglAddr& outLast) override {
    (void)last;  // the lists are followed along their next links
    TPageFile* dst = CurDwgFile();
    // The results are nil before anything can fail, so a caller sees an empty list on the early
    // exits.
    SetNil(outFirst);
    SetNil(outLast);
    if (!dst) return false;
    // Without a source file the list is duplicated within the current drawing.
    TPageFile* src = from ? from : dst;
    // Chooses the copier by how the list is stored: single-chunk vertices, entity records, or wall
    // dimension parts of several chunks. The owner matters for the entity records alone.
    switch (list) {
      case TEntList::Vertices:
      case TEntList::Profile:
        return CopyVertices(src, first, dst, outFirst, outLast);
      case TEntList::Holes:
      case TEntList::InnerLoops:
      case TEntList::WallParts:
        return CopyEntityList(src, first, dst, owner, outFirst, outLast);
      case TEntList::WallDimParts:
      case TEntList::WallDimInner:
        return CopyWallDimChain(src, first, dst, outFirst, outLast);
      case TEntList::Attributes:
        if (AtrCopyList(src, first, dst, outFirst, outLast)) return true;
        // The other copiers undo a failed copy themselves; for attributes the part already copied
        // is deleted here.
        AtrDeleteAll(dst, outFirst, outLast);
        return false;
    }
    return false;
  }
  bool XrefOpenFile(TEntRec& e) override { return ::XrefOpenFile(e, ShortStr<1>(), false); }

  float TextWidth(const TEntRec& t) override { return TextCharWidthSum(t); }
  // The hatch attribute follows the entity: its angle and origin are
  // transformed, the scale and the hatch lines stay.
  void EntTransformHatch(TEntRec& e, const TMat4& m) override {
    TPageFile* f = e.file ? e.file : CurDwgFile();
    // An entity that is not hatched or has no attributes is left alone.
    if (!f || !e.hatched || IsNil(e.firstAtr)) return;
    ShortStr<255> text;
    MsgSet(text, 255, kMsgHatchAtr);
    // The attribute is looked up by at most the first 12 characters of the message text.
    ShortStr<12> name;
    StrFromView(name, 12, StrView(text));
    TAtrRec a;
    if (!AtrFindFrom(f, e.firstAtr, name, a)) return;
    THatch h;
    HatchFromAttr(a, h);
    float angle = h.Rotation.get();
    HatchAngleTransform(angle, m);
    h.Rotation.set(angle);
    // The origin is a position, so it takes the whole matrix including its shift, unlike the angle
    // above.
    const TVec3 o{h.Origin.x.get(), h.Origin.y.get(), h.Origin.z.get()};
    TVec3 q;
    MatrixTransform(o, m, q);
    h.Origin.x.set(q.x);
    h.Origin.y.set(q.y);
    h.Origin.z.set(q.z);
    HatchToAttr(a, h, false, reinterpret_cast<const char*>(&text[1]), text[0]);
    ::AtrUpdate(a);
  }

  TLineAttr CurrentPen() override {
    if (TOpenDrawing* d = Dwg()) return d->pen;
    // Without an open drawing a fixed pen is returned, so callers receive a usable value in either
    // case.
    return TLineAttr{1, 1, 1, 0, 314.96f, 0.0f};
  }

  void DrawEnt(TEntRec& e, int16_t value, uint8_t flag) override { ::DrawEnt(e, value, flag); }
  void SelSetAdd(TEntRec& e, int16_t set) override { ::SelSetAdd(set, e); }
  void ReportAddFailed() override { ::ReportAddFailed(); }
  void InfoMsg(int16_t n) override {
    // Without a user interface port the message is dropped silently.
    if (IDbUiPort* ui = DbUi()) ui->InfoMsg(n, ShortStr<1>());
  }
  void ShowInfoMsg(int16_t n) override { ::ShowInfoMsg(n); }
  void SetGaugeUsedColour(bool on) override { ::SetGaugeUsedColour(on); }
  bool SymLookup(PCStr name, TLglAddr& def) override {
    TPageFile* f = CurDwgFile();
    if (!f) return false;
    def = SymFindFrom(f, SymFirst(), name);
    return !IsNil(def);
  }
};

TDbExpandPort& PortInstance() {
  // Built on first use and kept until the program ends, so references handed out stay valid and
  // refer to the same object.
  static TDbExpandPort port;
  return port;
}
TDbEntityStore& StoreInstance() {
  static TDbEntityStore store;
  return store;
}

}  // namespace

void HatchAngleTransform(float& angle, const TMat4& m) {
  TVec3 d;
  float w;
  // The hatch direction is transformed as a vector with fourth coordinate 0, which keeps the
  // matrix's shift out of the result.
  MatrixTransform4(TVec3{std::cos(angle), std::sin(angle), 0.0f}, 0.0f, m, d, w);
  // The arc cosine covers the upper half, the arc sine the lower right quarter with negative
  // angles, and the last case the lower left quarter. A direction of (-0.6, -0.8) gives pi +
  // 0.927, about 4.07 radians; the results lie between -pi/2 and 3 pi/2.
  if (d.y >= 0.0f)
    angle = float(ArcCos(d.x));
  else if (d.x >= 0.0f)
    angle = float(ArcSin(d.y));
  else
    angle = float(std::numbers::pi - ArcSin(d.y));
}

void FacePieceRunInit(TFacePieceRun& run, TDrawOpts& o, TPolygonProc proc, const TMat4& m, const TEntRec& src) {
  // Options and matrix are kept as pointers, so both must outlast the run.
  run.o = &o;
  run.proc = proc;
  run.m = &m;
  FaceInit(run.face, src);
  // Cleared as raw bytes first; the kind and the nil addresses are set afterwards, since the
  // clearing would wipe them.
  std::memset(&run.normals, 0, sizeof run.normals);
  run.normals.kind = VXEntPly;
  SetNil(run.normals.own);
  SetNil(run.normals.ply.firstHole);
  SetNil(run.normals.ply.lastHole);
}

int32_t FacePieceToProc(int32_t count, const float* points, const uint8_t* flags, void* user) {
  auto& run = *static_cast<TFacePieceRun*>(user);
  // Pieces with fewer than three corners or without points are skipped, with the same return value
  // as a delivered piece.
  if (count < 3 || !points) return 0;
  // Further corners are cut off, because the face record has room for kPolyMaxPoints.
  const int n = count > kPolyMaxPoints ? kPolyMaxPoints : int(count);
  run.face.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) {
    // The coordinates come packed in threes: corner 2 is read from places 6, 7 and 8.
    run.face.ply.poly[i] = TVec3{points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    // Without flags each edge is marked with 1.
    run.face.ply.isln[i] = flags ? flags[i] : 1;
  }
  // The same face record is filled again for the next piece, so what the procedure wants to keep
  // it must copy during the call.
  run.proc(*run.o, run.face, run.normals, 0, *run.m);
  return 0;
}

IExpandPort& DbExpandPort() { return PortInstance(); }
IEntityStore& DbEntityStore() { return StoreInstance(); }
