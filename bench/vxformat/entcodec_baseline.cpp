// The entity codec as it was written by hand before the per-kind field
// lists, one packer and one reader per kind, kept as the baseline that the
// codec benchmark measures the field-list codec against.
#include "bench/vxformat/entcodec_baseline.h"

#include <cstring>

#include "libs/vxformat/chunkview.h"
#include "libs/vxformat/entlayout.h"

namespace baseline {

namespace {

using vxcodec::As;
using vxcodec::GetV;
using vxcodec::PutV;


// Stores two points in one chunk, with one yes/no flag for each. Whatever non-zero value a flag
// has, it goes to the chunk as true, and GetPair gives it back as 1. Callers that have no flags
// leave both at the default 0.
void PutPair(TChunk& c, const TVec3& a, const TVec3& b, uint8_t fa = 0, uint8_t fb = 0) {
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  ChunkPutPointPair(c, pa, pb, fa != 0, fb != 0);
}
// Reverse of PutPair. The flag pointers may be null, which is how the kinds without per-point
// flags read their pairs; the points themselves are written in any case.
void GetPair(const TChunk& c, TVec3& a, TVec3& b, uint8_t* fa = nullptr, uint8_t* fb = nullptr) {
  float pa[3], pb[3];
  bool ba, bb;
  ChunkGetPointPair(c, pa, pb, ba, bb);
  a = TVec3{pa[0], pa[1], pa[2]};
  b = TVec3{pb[0], pb[1], pb[2]};
  if (fa) *fa = ba ? 1 : 0;
  if (fb) *fb = bb ? 1 : 0;
}

// A matrix takes two chunks that follow each other, c[0] and c[1], so a packer that passes c + 3
// needs c[3] and c[4] counted in ChunkCount.
void PutMat(const TMat4& m, TChunk* c) { ChunkPutMatrix(m.m, c[0], c[1], nullptr); }
void GetMat(const TChunk* c, TMat4& m) { ChunkGetMatrix(c[0], c[1], nullptr, m.m); }

// A short string of at most cap characters into a field of cap + 1 bytes.
void PutLStr(uint8_t* dst, const unsigned char* s, int cap) {
  // s[0] is the length byte. With cap 8 and a 12-character string, n is 8 and nine bytes are
  // written: the length 8 and the first 8 characters. The bytes after a shorter string are left as
  // they were, which here means zero, since Pack clears the chunks and PackSym its name buffer.
  int n = s[0] < cap ? s[0] : cap;
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, s + 1, size_t(n));
}
void GetLStr(unsigned char* dst, const uint8_t* src, int cap) {
  // The length byte comes from the stored data, so it is held to cap before the copy; a larger
  // value would run past both the field and dst. Bytes of dst after the text are not touched and
  // keep the zeros that Unpack put there.
  int n = src[0] < cap ? src[0] : cap;
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, src + 1, size_t(n));
}

// Stores the wall coordinates shared by the wall kinds. The main part goes to the kind's third
// chunk; Base and Hite go to the first eight bytes of the fourth, or nowhere when c4 is null. The
// chunk's kindByte is not set here: the callers that have a Kind write it themselves afterwards.
void PutWaCo(const TWaCo& w, TChunk& c3, TChunk* c4) {
  auto& a = As<TEntWaCoC3>(c3);
  a.IsArc = w.IsArc;
  a.Hinge = uint8_t(w.Hinge);
  a.Nx.set(w.Nx);
  a.Ny.set(w.Ny);
  a.Axis.set(w.Axis);
  a.Width.set(w.Width);
  a.Back.set(w.Back);
  a.Front.set(w.Front);
  if (c4) {  // Base and Hite open chunk 4 of every wall kind but the roof connection
    PutLeF32(c4->data, w.Base);
    PutLeF32(c4->data + 4, w.Hite);
  }
}
void GetWaCo(const TChunk& c3, const TChunk* c4, TWaCo& w) {
  // The defaults go in first, so a field of TWaCo that has no place in the chunks still holds a
  // defined value; the stored fields then replace theirs.
  WaCoInitDefault(w);
  const auto& a = As<TEntWaCoC3>(c3);
  w.IsArc = a.IsArc;
  w.Hinge = a.Hinge;
  w.Nx = a.Nx.get();
  w.Ny = a.Ny.get();
  w.Axis = a.Axis.get();
  w.Width = a.Width.get();
  w.Back = a.Back.get();
  w.Front = a.Front.get();
  if (c4) {
    w.Base = GetLeF32(c4->data);
    w.Hite = GetLeF32(c4->data + 4);
  } else {
    // With no fourth chunk given there is nothing stored for these two, so they are set to zero
    // whatever the defaults were.
    w.Base = w.Hite = 0.0f;
  }
}

// The rounding matters for a count of zero: DivTrunc(0 - 1, 3) is 0, not -1, so a curve with no
// points is counted as 4 chunks, the same as one with 1 to 3 points.
int DivTrunc(int a, int b) { return a / b; }  // C++ division rounds toward zero

// ---- Per kind ----------------------------------------------------------------------

void PackLine(const TEntData& e, TChunk* c) {
  auto& l = As<TEntLineC3>(c[2]);
  PutV(l.pt1, e.lin.pt1);
  PutV(l.pt2, e.lin.pt2);
}
void UnpackLine(const TChunk* c, TEntData& e) {
  const auto& l = As<TEntLineC3>(c[2]);
  e.lin.pt1 = GetV(l.pt1);
  e.lin.pt2 = GetV(l.pt2);
}

// Serves both VXEntLn3 and VXEntAuxLine. Here the six coordinates go one by one into fields of
// their own, where PackLine stores whole vectors; the two layouts are separate types and must not
// be mixed.
void PackLine3(const TEntData& e, TChunk* c) {
  auto& l = As<TEntLine3C3>(c[2]);
  l.x1.set(e.lin.pt1.x);
  l.y1.set(e.lin.pt1.y);
  l.x2.set(e.lin.pt2.x);
  l.y2.set(e.lin.pt2.y);
  l.z1.set(e.lin.pt1.z);
  l.z2.set(e.lin.pt2.z);
}
void UnpackLine3(const TChunk* c, TEntData& e) {
  const auto& l = As<TEntLine3C3>(c[2]);
  e.lin.pt1 = TVec3{l.x1.get(), l.y1.get(), l.z1.get()};
  e.lin.pt2 = TVec3{l.x2.get(), l.y2.get(), l.z2.get()};
}

// The direction has no field of its own: the sign of the stored radius carries it. Radius 2.5 with
// CCW 0 is stored as -2.5, and RadiusFromStored turns that back into CCW 0 and 2.5. This needs
// Radius itself not to be negative, or the sign would tell the wrong direction.
float StoredRadius(const TEntArcPart& a) { return a.CCW ? a.Radius : -a.Radius; }
// Sets both CCW and Radius from the one stored number: below zero gives CCW 0 and the positive
// size, anything else gives CCW 1 and the number as it stands.
void RadiusFromStored(float r, TEntArcPart& a) {
  a.CCW = r < 0.0f ? 0 : 1;
  a.Radius = r < 0.0f ? -r : r;
}

void PackCircle(const TEntData& e, TChunk* c) {
  auto& k = As<TEntCircleC3>(c[2]);
  k.cx.set(e.arc.Center.x);
  k.cy.set(e.arc.Center.y);
  k.radius.set(StoredRadius(e.arc));
  k.base.set(e.arc.base);
  k.hite.set(e.arc.hite);
}
void UnpackCircle(const TChunk* c, TEntData& e) {
  const auto& k = As<TEntCircleC3>(c[2]);
  // The base is read before the centre because the centre's z is not stored: it is taken from
  // e.arc.base on the line that builds Center.
  e.arc.base = k.base.get();
  e.arc.hite = k.hite.get();
  e.arc.Center = TVec3{k.cx.get(), k.cy.get(), e.arc.base};
  RadiusFromStored(k.radius.get(), e.arc);
}

void PackArc(const TEntData& e, TChunk* c) {
  auto& k = As<TEntArcC3>(c[2]);
  k.cx.set(e.arc.Center.x);
  k.cy.set(e.arc.Center.y);
  k.startang.set(e.arc.Startang);
  k.endang.set(e.arc.Endang);
  k.radius.set(StoredRadius(e.arc));
  k.base.set(e.arc.base);
  k.hite.set(e.arc.hite);
}
void UnpackArc(const TChunk* c, TEntData& e) {
  const auto& k = As<TEntArcC3>(c[2]);
  e.arc.base = k.base.get();
  e.arc.hite = k.hite.get();
  // As for the circle, z comes from the base height, so base must already have been read.
  e.arc.Center = TVec3{k.cx.get(), k.cy.get(), e.arc.base};
  e.arc.Startang = k.startang.get();
  e.arc.Endang = k.endang.get();
  RadiusFromStored(k.radius.get(), e.arc);
}

void PackMark(const TEntData& e, TChunk* c) {
  auto& k = As<TEntMarkC3>(c[2]);
  PutV(k.mrkpnt, e.mrk.mrkpnt);
  PutV(k.mrkvec, e.mrk.mrkvec);
  k.mrktyp.set(e.mrk.mrktyp);
  k.mrksiz.set(e.mrk.mrksiz);
}
void UnpackMark(const TChunk* c, TEntData& e) {
  const auto& k = As<TEntMarkC3>(c[2]);
  e.mrk.mrkpnt = GetV(k.mrkpnt);
  e.mrk.mrkvec = GetV(k.mrkvec);
  e.mrk.mrktyp = k.mrktyp.get();
  e.mrk.mrksiz = k.mrksiz.get();
}

void PackEllipse(const TEntData& e, TChunk* c) {
  auto& k = As<TEntEllipseC3>(c[2]);
  k.cx.set(e.ell.cent.x);
  k.cy.set(e.ell.cent.y);
  k.rx.set(e.ell.rads.x);
  k.ry.set(e.ell.rads.y);
  k.ang1.set(e.ell.ang1);
  k.ang2.set(e.ell.ang2);
  k.ang3.set(e.ell.ang3);
  auto& k4 = As<TEntEllipseC4>(c[3]);
  k4.base.set(e.ell.base);
  k4.hite.set(e.ell.hite);
}
void UnpackEllipse(const TChunk* c, TEntData& e) {
  const auto& k = As<TEntEllipseC3>(c[2]);
  // Only x and y of the centre and the radii are stored, and both z values come back as zero.
  // Unlike circles and arcs, the centre does not take its z from the base, which stays in its own
  // field.
  e.ell.cent = TVec3{k.cx.get(), k.cy.get(), 0.0f};
  e.ell.rads = TVec3{k.rx.get(), k.ry.get(), 0.0f};
  e.ell.ang1 = k.ang1.get();
  e.ell.ang2 = k.ang2.get();
  e.ell.ang3 = k.ang3.get();
  const auto& k4 = As<TEntEllipseC4>(c[3]);
  e.ell.base = k4.base.get();
  e.ell.hite = k4.hite.get();
}

void PackCurve(const TEntData& e, TChunk* c) {
  auto& k = As<TEntCurveC3>(c[2]);
  k.num.set(e.bez.num);
  // Only a VXEntBsp curve has an order to keep. For VXEntBez a zero is stored, and UnpackCurve
  // sets zero for that kind without looking at the field.
  k.ordr.set(e.kind == VXEntBsp ? e.bez.ordr : 0);
  k.base.set(e.bez.base);
  k.hite.set(e.bez.hite);
  for (int i = 0; i < e.bez.num; ++i) {
    // Three points go in a chunk, x and y only, beginning with c[3]. Point 4 lands in c[3 + 1]
    // with 4 % 3 = 1, so its x is xy[2] and its y is xy[3]. ChunkCount must follow the same
    // three-to-a-chunk rule.
    auto& p = As<TEntCurvePts>(c[3 + i / 3]);
    p.xy[2 * (i % 3)].set(e.bez.control[i].x);
    p.xy[2 * (i % 3) + 1].set(e.bez.control[i].y);
  }
}
// Needs the chunks for the stored number of points to be there already: it has no count parameter
// and checks only that the points fit the array. Unpack tests the chunk count before the call.
bool UnpackCurve(const TChunk* c, TEntData& e) {
  const auto& k = As<TEntCurveC3>(c[2]);
  int num = k.num.get();
  if (num < 0 || num > kCurveMaxPoints) return false;
  e.bez.num = int16_t(num);
  e.bez.ordr = e.kind == VXEntBsp ? k.ordr.get() : 0;
  e.bez.base = k.base.get();
  e.bez.hite = k.hite.get();
  for (int i = 0; i < num; ++i) {
    const auto& p = As<TEntCurvePts>(c[3 + i / 3]);
    // z is not stored with the points; each takes the curve's base, which is why base is read
    // before the loop.
    e.bez.control[i] = TVec3{p.xy[2 * (i % 3)].get(), p.xy[2 * (i % 3) + 1].get(), e.bez.base};
  }
  return true;
}

void PackText(const TEntData& e, TChunk* c) {
  const TEntTextPart& t = e.text;
  auto& k = As<TEntTextC3>(c[2]);
  k.x.set(t.start.x);
  k.y.set(t.start.y);
  k.ang.set(t.ang);
  k.txtsiz.set(t.txtsiz);
  k.slant.set(t.slant);
  // The length is the string's own length byte, so it lies between 0 and 255. The characters
  // follow from c[4] on, without that byte.
  k.len.set(t.txt[0]);
  k.fontNum.set(t.fontNum);
  k.aspect.set(t.aspect);
  auto& k4 = As<TEntTextC4>(c[3]);
  PutLStr(k4.font, t.font, 8);
  k4.base.set(t.base);
  k4.hite.set(t.hite);
  k4.WinFontNum = t.WinFontNum;
  // Characters are spread over the chunks from c[4] on, kTextCharsPerChunk to a chunk: the
  // quotient picks the chunk and the remainder the place in it. UnpackText walks them in the same
  // way.
  for (int i = 0; i < t.txt[0]; ++i)
    As<TEntTextChars>(c[4 + i / kTextCharsPerChunk]).chars[i % kTextCharsPerChunk] = t.txt[1 + i];
  // The terminating zero falls in the zeroed chunks when there is room for it.
}
bool UnpackText(const TChunk* c, int count, TEntData& e) {
  TEntTextPart& t = e.text;
  const auto& k = As<TEntTextC3>(c[2]);
  int len = k.len.get();
  // The stored length is a wider number than the length byte it came from, so it is checked before
  // it is used as a loop limit and narrowed back into txt[0].
  if (len < 0 || len > 255) return false;
  // The same sum as in ChunkCount: 5 chunks are enough for an empty text and for up to
  // kTextCharsPerChunk characters, and one more is needed for each further chunkful begun. It has
  // to hold before the character loop reads c[4] and beyond.
  if (count < 5 + (len > 0 ? (len - 1) / kTextCharsPerChunk : 0)) return false;
  t.start = TVec3{k.x.get(), k.y.get(), 0.0f};
  t.ang = k.ang.get();
  t.txtsiz = k.txtsiz.get();
  t.slant = k.slant.get();
  t.fontNum = k.fontNum.get();
  t.aspect = k.aspect.get();
  const auto& k4 = As<TEntTextC4>(c[3]);
  GetLStr(t.font, k4.font, 8);
  t.base = k4.base.get();
  t.hite = k4.hite.get();
  t.WinFontNum = k4.WinFontNum;
  t.txt[0] = uint8_t(len);
  for (int i = 0; i < len; ++i)
    t.txt[1 + i] = As<TEntTextChars>(c[4 + i / kTextCharsPerChunk]).chars[i % kTextCharsPerChunk];
  return true;
}

// Keeps the lowest bit of a switch: 1 and 0xFF give 1, while 0 and 2 give 0. The dimension's
// on/off fields pass through it both when packed and when unpacked, so what comes back is 0 or 1.
uint8_t Bit0(int v) { return uint8_t(v & 1); }

// Lays a dimension over ten fixed chunks, c[2] to c[9] after the two header chunks, and adds
// leader points from c[10] on when the leader bit is set. The points keep only x and y; their z is
// rebuilt from the base height by UnpackDim.
void PackDim(const TEntData& e, TChunk* c) {
  const TEntDimPart& d = e.dim;
  auto& k3 = As<TEntDimC3>(c[2]);
  k3.pt1x.set(d.dmpt1.x);
  k3.pt1y.set(d.dmpt1.y);
  k3.pt2x.set(d.dmpt2.x);
  k3.pt2y.set(d.dmpt2.y);
  // The base height is stored several times: twice here, twice in the next chunk, and once each in
  // chunks 7 and 9. The copies take the places where the points' z values would be missed, but
  // reading uses the one in chunk 7, so that one must be written.
  k3.base1.set(d.base);
  k3.base2.set(d.base);
  k3.WinFont = d.WinFont;
  auto& k4 = As<TEntDimC4>(c[3]);
  k4.pt3x.set(d.dmpt3.x);
  k4.pt3y.set(d.dmpt3.y);
  k4.txtx.set(d.dmtxtpt.x);
  k4.txty.set(d.dmtxtpt.y);
  k4.base1.set(d.base);
  k4.base2.set(d.base);
  auto& k5 = As<TEntDimC5>(c[4]);
  k5.dmexo1.set(d.dmexo1);
  k5.dmexo2.set(d.dmexo2);
  k5.dmexe.set(d.dmexe);
  k5.dmdli.set(d.dmdli);
  k5.dmang.set(d.dmang);
  k5.dmdis.set(d.dmdis);
  k5.dmtolp.set(d.dmtolp);
  auto& k6 = As<TEntDimC6>(c[5]);
  k6.dmovr.set(d.dmovr);
  k6.dmfudge.set(d.dmfudge);
  k6.dmtxtsz.set(d.dmtxtsz);
  k6.dmarrsz.set(d.dmarrsz);
  k6.arratio.set(d.arratio);
  k6.dmangl.set(d.dmangl);
  k6.dmtolm.set(d.dmtolm);
  auto& k7 = As<TEntDimC7>(c[6]);
  k7.dmaspt.set(d.dmaspt);
  k7.dmtang.set(d.dmtang);
  k7.base.set(d.base);
  k7.hite.set(d.hite);
  k7.dmslnt.set(d.dmslnt);
  k7.dminc.set(d.dminc);
  k7.dmtm.set(d.dmtm);
  k7.dmtol.set(Bit0(d.dmtol));
  k7.dmlim.set(Bit0(d.dmlim));
  auto& k8 = As<TEntDimC8>(c[7]);
  k8.dmlpts.set(d.dmlpts);
  k8.dmtxtwt.set(d.dmtxtwt);
  k8.dmtic.set(d.dmtic);
  k8.dmtype.set(d.dmtype);
  k8.dmldr.set(Bit0(d.dmldr));
  k8.dmtih.set(Bit0(d.dmtih));
  k8.dmtoh.set(Bit0(d.dmtoh));
  k8.dmse1.set(Bit0(d.dmse1));
  k8.dmse2.set(Bit0(d.dmse2));
  k8.dmman.set(Bit0(d.dmman));
  k8.dmassoc.set(Bit0(d.dmassoc));
  k8.dmtad.set(Bit0(d.dmtad));
  auto& k9 = As<TEntDimC9>(c[8]);
  k9.frstx.set(d.frstpt.x);
  k9.frsty.set(d.frstpt.y);
  k9.nolftmk.set(Bit0(d.nolftmk));
  k9.nortmk.set(Bit0(d.nortmk));
  k9.ticwgt.set(d.ticwgt);
  k9.dinstd.set(Bit0(d.dinstd));
  k9.txtoff.set(d.txtoff);
  k9.txtclr.set(d.txtclr);
  k9.ticclr.set(d.ticclr);
  k9.base.set(d.base);
  PutLStr(As<TEntDimC10>(c[9]).dmfont, d.dmfont, 8);
  // Must agree with ChunkCount, which adds leader chunks on the same bit. Two points go in a
  // chunk: with dmlpts 5 the points use c[10], c[10], c[11], c[11] and c[12], and the count is 11
  // + 4 / 2 = 13. CountsFit has already held dmlpts to the array.
  if (d.dmldr & 1) {
    for (int i = 0; i < d.dmlpts; ++i) {
      auto& l = As<TEntDimLeader>(c[10 + i / 2]);
      l.xy[2 * (i % 2)].set(d.dmldrpt[i].x);
      l.xy[2 * (i % 2) + 1].set(d.dmldrpt[i].y);
    }
  }
}
void UnpackDim(const TChunk* c, TEntData& e) {
  TEntDimPart& d = e.dim;
  // Chunk 7 is read ahead of chunks 3 and 4 because it holds the base, which becomes the z of the
  // points built further down. Moving this block below them would give those points the zero that
  // Unpack left in d.base.
  const auto& k7 = As<TEntDimC7>(c[6]);
  d.base = k7.base.get();  // the one place the base height is read from
  d.hite = k7.hite.get();
  d.dmaspt = k7.dmaspt.get();
  d.dmtang = k7.dmtang.get();
  d.dmslnt = k7.dmslnt.get();
  d.dminc = k7.dminc.get();
  d.dmtm = k7.dmtm.get();
  d.dmtol = Bit0(k7.dmtol.get());
  d.dmlim = Bit0(k7.dmlim.get());
  const auto& k3 = As<TEntDimC3>(c[2]);
  d.dmpt1 = TVec3{k3.pt1x.get(), k3.pt1y.get(), d.base};
  d.dmpt2 = TVec3{k3.pt2x.get(), k3.pt2y.get(), d.base};
  d.WinFont = k3.WinFont;
  const auto& k4 = As<TEntDimC4>(c[3]);
  d.dmpt3 = TVec3{k4.pt3x.get(), k4.pt3y.get(), d.base};
  d.dmtxtpt = TVec3{k4.txtx.get(), k4.txty.get(), d.base};
  const auto& k5 = As<TEntDimC5>(c[4]);
  d.dmexo1 = k5.dmexo1.get();
  d.dmexo2 = k5.dmexo2.get();
  d.dmexe = k5.dmexe.get();
  d.dmdli = k5.dmdli.get();
  d.dmang = k5.dmang.get();
  d.dmdis = k5.dmdis.get();
  d.dmtolp = k5.dmtolp.get();
  const auto& k6 = As<TEntDimC6>(c[5]);
  d.dmovr = k6.dmovr.get();
  d.dmfudge = k6.dmfudge.get();
  d.dmtxtsz = k6.dmtxtsz.get();
  d.dmarrsz = k6.dmarrsz.get();
  d.arratio = k6.arratio.get();
  d.dmangl = k6.dmangl.get();
  d.dmtolm = k6.dmtolm.get();
  const auto& k8 = As<TEntDimC8>(c[7]);
  d.dmlpts = k8.dmlpts.get();
  d.dmtxtwt = k8.dmtxtwt.get();
  d.dmtic = k8.dmtic.get();
  d.dmtype = k8.dmtype.get();
  d.dmldr = Bit0(k8.dmldr.get());
  d.dmtih = Bit0(k8.dmtih.get());
  d.dmtoh = Bit0(k8.dmtoh.get());
  d.dmse1 = Bit0(k8.dmse1.get());
  d.dmse2 = Bit0(k8.dmse2.get());
  d.dmman = Bit0(k8.dmman.get());
  d.dmassoc = Bit0(k8.dmassoc.get());
  d.dmtad = Bit0(k8.dmtad.get());
  const auto& k9 = As<TEntDimC9>(c[8]);
  d.frstpt = TVec3{k9.frstx.get(), k9.frsty.get(), d.base};
  d.nolftmk = Bit0(k9.nolftmk.get());
  d.nortmk = Bit0(k9.nortmk.get());
  d.ticwgt = k9.ticwgt.get();
  d.dinstd = Bit0(k9.dinstd.get());
  d.txtoff = k9.txtoff.get();
  d.txtclr = k9.txtclr.get();
  d.ticclr = k9.ticclr.get();
  GetLStr(d.dmfont, As<TEntDimC10>(c[9]).dmfont, 8);
  if (d.dmldr) {
    // The stored count may be larger than the array, so the loop stops at kDimMaxLeaderPoints.
    // Unpack applies the same limit when it works out how many chunks must be there. A negative
    // count gives no points.
    int n = d.dmlpts < kDimMaxLeaderPoints ? d.dmlpts : kDimMaxLeaderPoints;
    for (int i = 0; i < n; ++i) {
      const auto& l = As<TEntDimLeader>(c[10 + i / 2]);
      d.dmldrpt[i] = TVec3{l.xy[2 * (i % 2)].get(), l.xy[2 * (i % 2) + 1].get(), d.base};
    }
  }
}

void PackSym(const TEntData& e, TChunk* c) {
  // The name is put together in a zeroed buffer of 64 bytes, one for the length and up to 63
  // characters, then spread over the chunks from c[2] on as one run. The zeros give the bytes
  // after a short name a fixed value.
  uint8_t name[64] = {0};
  PutLStr(name, e.sym.symname, 63);
  ChunksPutRun(c + 2, name, 64);
  auto& k6 = As<TEntSymC6>(c[5]);
  // One field serves two kinds: for VXEntSym it holds symdef, for VXEntXref the same bytes hold
  // the handle as a 32-bit number. The kind is therefore needed to read it back.
  if (e.kind == VXEntSym)
    k6.symdef.set(e.sym.symdef);
  else
    PutLeI32(k6.symdef.b, e.sym.handle);
  PutMat(e.sym.modmat, c + 6);
}
void UnpackSym(const TChunk* c, TEntData& e) {
  uint8_t name[64];
  ChunksGetRun(c + 2, name, 64);
  GetLStr(e.sym.symname, name, 63);
  // For VXEntXref the bytes of this field are a handle and not a symdef, so they must not be read
  // as one; symdef is set to nil instead.
  if (e.kind == VXEntSym)
    e.sym.symdef = As<TEntSymC6>(c[5]).symdef.get();
  else
    SetNil(e.sym.symdef);
  e.sym.handle = 0;  // a reference drawing is opened anew; the stored handle is stale
  GetMat(c + 6, e.sym.modmat);
}

// Packs six solid kinds that share the part e.sol but differ in which of its fields they use. One
// chunk of measures is followed by the matrix in two chunks. Divisions are cut to a byte, so
// values from 0 to 255 come back unchanged.
void PackSolid(const TEntData& e, TChunk* c) {
  const TEntSolidPart& s = e.sol;
  // Index of the first matrix chunk. It is 3 for the kinds of 5 chunks; VXEntTrn puts its centre
  // in c[3] and moves the matrix to c[4] and c[5], which gives its 6. UnpackSolid must choose the
  // same index.
  int mat = 3;
  switch (e.kind) {
    case VXEntAr3: {
      auto& k = As<TEntAr3C3>(c[2]);
      k.rad.set(s.rad);
      k.bang.set(s.bang);
      k.eang.set(s.eang);
      k.division = uint8_t(s.division);
      k.clos = s.clos;
      break;
    }
    case VXEntCyl: {
      auto& k = As<TEntCylC3>(c[2]);
      k.rad.set(s.rad);
      k.len.set(s.len);
      k.bang.set(s.bang);
      k.eang.set(s.eang);
      k.division = uint8_t(s.division);
      k.clos = s.clos;
      break;
    }
    case VXEntCon: {
      auto& k = As<TEntConC3>(c[2]);
      k.rad.set(s.rad);
      k.bang.set(s.bang);
      k.eang.set(s.eang);
      // This kind has room for the centre in its measures chunk, so it needs no extra chunk as
      // VXEntTrn does.
      PutV(k.cent, s.cent);
      k.division = uint8_t(s.division);
      k.clos = s.clos;
      break;
    }
    case VXEntTor: {
      auto& k = As<TEntTorC3>(c[2]);
      k.rad1.set(s.rad1);
      k.rad2.set(s.rad2);
      k.bang1.set(s.bang1);
      k.bang2.set(s.bang2);
      k.eang1.set(s.eang1);
      k.eang2.set(s.eang2);
      k.division1 = uint8_t(s.division1);
      k.division2 = uint8_t(s.division2);
      k.clos = s.clos;
      break;
    }
    case VXEntDom: {
      auto& k = As<TEntDomC3>(c[2]);
      k.rad.set(s.rad);
      k.bang1.set(s.bang1);
      k.bang2.set(s.bang2);
      k.eang1.set(s.eang1);
      k.eang2.set(s.eang2);
      k.division1 = uint8_t(s.division1);
      k.division2 = uint8_t(s.division2);
      k.clos = s.clos;
      break;
    }
    default: {  // VXEntTrn
      auto& k = As<TEntTrnC3>(c[2]);
      k.rad1.set(s.rad1);
      k.rad2.set(s.rad2);
      k.bang.set(s.bang);
      k.eang.set(s.eang);
      k.division = uint8_t(s.division);
      k.clos = s.clos;
      // The pair chunk has two places and there is one point to store, so the centre is written in
      // both. UnpackSolid keeps the first.
      PutPair(c[3], s.cent, s.cent);
      mat = 4;
      break;
    }
  }
  PutMat(s.modmat, c + mat);
}
void UnpackSolid(const TChunk* c, TEntData& e) {
  TEntSolidPart& s = e.sol;
  // Follows PackSolid: the matrix starts at c[3] unless the default branch moves it to c[4].
  int mat = 3;
  switch (e.kind) {
    case VXEntAr3: {
      const auto& k = As<TEntAr3C3>(c[2]);
      s.rad = k.rad.get();
      s.bang = k.bang.get();
      s.eang = k.eang.get();
      s.division = k.division;
      s.clos = k.clos;
      break;
    }
    case VXEntCyl: {
      const auto& k = As<TEntCylC3>(c[2]);
      s.rad = k.rad.get();
      s.len = k.len.get();
      s.bang = k.bang.get();
      s.eang = k.eang.get();
      s.division = k.division;
      s.clos = k.clos;
      break;
    }
    case VXEntCon: {
      const auto& k = As<TEntConC3>(c[2]);
      s.rad = k.rad.get();
      s.bang = k.bang.get();
      s.eang = k.eang.get();
      s.cent = GetV(k.cent);
      s.division = k.division;
      s.clos = k.clos;
      break;
    }
    case VXEntTor: {
      const auto& k = As<TEntTorC3>(c[2]);
      s.rad1 = k.rad1.get();
      s.rad2 = k.rad2.get();
      s.bang1 = k.bang1.get();
      s.bang2 = k.bang2.get();
      s.eang1 = k.eang1.get();
      s.eang2 = k.eang2.get();
      s.division1 = k.division1;
      s.division2 = k.division2;
      s.clos = k.clos;
      break;
    }
    case VXEntDom: {
      const auto& k = As<TEntDomC3>(c[2]);
      s.rad = k.rad.get();
      s.bang1 = k.bang1.get();
      s.bang2 = k.bang2.get();
      s.eang1 = k.eang1.get();
      s.eang2 = k.eang2.get();
      s.division1 = k.division1;
      s.division2 = k.division2;
      s.clos = k.clos;
      break;
    }
    default: {
      const auto& k = As<TEntTrnC3>(c[2]);
      s.rad1 = k.rad1.get();
      s.rad2 = k.rad2.get();
      s.bang = k.bang.get();
      s.eang = k.eang.get();
      s.division = k.division;
      s.clos = k.clos;
      TVec3 again;
      // The second copy of the centre is read into a local and dropped.
      GetPair(c[3], s.cent, again);
      mat = 4;
      break;
    }
  }
  GetMat(c + mat, s.modmat);
}

// Stores a 4 by 4 net of control points after a chunk with the two division counts. kindNo is
// written as the constant VXEntSrf, and UnpackSurf does not read it.
void PackSurf(const TEntData& e, TChunk* c) {
  auto& k = As<TEntSrfC3>(c[2]);
  k.sdiv.set(e.srf.sdiv);
  k.tdiv.set(e.srf.tdiv);
  k.kindNo.set(VXEntSrf);
  // Each row of four points takes two chunks, two points in each. Row 0 uses c[3] and c[4], row 3
  // uses c[9] and c[10], which makes the 11 chunks of ChunkCount.
  for (int r = 0; r < 4; ++r) {
    PutPair(c[3 + 2 * r], e.srf.bez[4 * r], e.srf.bez[4 * r + 1]);
    PutPair(c[4 + 2 * r], e.srf.bez[4 * r + 2], e.srf.bez[4 * r + 3]);
  }
}
void UnpackSurf(const TChunk* c, TEntData& e) {
  const auto& k = As<TEntSrfC3>(c[2]);
  e.srf.sdiv = k.sdiv.get();
  e.srf.tdiv = k.tdiv.get();
  for (int r = 0; r < 4; ++r) {
    GetPair(c[3 + 2 * r], e.srf.bez[4 * r], e.srf.bez[4 * r + 1]);
    GetPair(c[4 + 2 * r], e.srf.bez[4 * r + 2], e.srf.bez[4 * r + 3]);
  }
}

// Four corner points in two pair chunks, c[2] and c[3]. The flags of the pairs are not used and
// stay 0.
void PackBox(const TEntData& e, TChunk* c) {
  PutPair(c[2], e.blk.spnt1, e.blk.spnt2);
  PutPair(c[3], e.blk.spnt3, e.blk.spnt4);
}
void UnpackBox(const TChunk* c, TEntData& e) {
  GetPair(c[2], e.blk.spnt1, e.blk.spnt2);
  GetPair(c[3], e.blk.spnt3, e.blk.spnt4);
}

void PackPoly(const TEntData& e, TChunk* c) {
  const TEntPolyPart& p = e.ply;
  auto& k = As<TEntPolyC3>(c[2]);
  k.npnts = uint8_t(p.npnts);
  k.convex = p.convex;
  k.slab = p.slab;
  k.firstHole.set(p.firstHole);
  PutV(k.thick, p.thick);
  k.lastHole.set(p.lastHole);
  // One chunk holds two vertices with their isln flags. For 5 vertices j runs from 0 to 2 and
  // fills c[3] to c[5], 6 chunks in all, as 3 + (5 + 1) / 2 says.
  for (int j = 0; 2 * j < p.npnts; ++j) {
    // With an odd count the second half carries the array slot after the last vertex.
    int b = 2 * j + 1;
    // When the vertex array is full and its size odd, b would point one past its end; a zero point
    // with flag 0 is stored instead.
    TVec3 second = b < kPolyMaxPoints ? p.poly[b] : TVec3{0, 0, 0};
    uint8_t fb = b < kPolyMaxPoints ? p.isln[b] : 0;
    PutPair(c[3 + j], p.poly[2 * j], second, p.isln[2 * j], fb);
  }
}
bool UnpackPoly(const TChunk* c, int count, TEntData& e) {
  TEntPolyPart& p = e.ply;
  const auto& k = As<TEntPolyC3>(c[2]);
  // The stored count is checked against the vertex array before anything uses it. Unpack makes the
  // same test first in order to answer kEntBadCount, so a false that reaches it from here means
  // too few chunks.
  if (k.npnts > kPolyMaxPoints) return false;
  p.npnts = k.npnts;
  p.convex = k.convex;
  p.slab = k.slab;
  p.firstHole = k.firstHole.get();
  p.thick = GetV(k.thick);
  p.lastHole = k.lastHole.get();
  // Must come before the loop, which reads one chunk for every two vertices, rounded up.
  if (count < 3 + (p.npnts + 1) / 2) return false;
  for (int j = 0; 2 * j < p.npnts; ++j)
    GetPair(c[3 + j], p.poly[2 * j], p.poly[2 * j + 1], &p.isln[2 * j], &p.isln[2 * j + 1]);
  return true;
}

// Tangents share c[3] and the knots follow in pairs from c[4]. With 3 knots the pairs are (0, 1)
// and (2, 3), in c[4] and c[5], so 4 + (3 + 1) / 2 = 6 chunks.
void PackContour(const TEntData& e, TChunk* c) {
  const TEntContourPart& t = e.cnt;
  auto& k = As<TEntContourC3>(c[2]);
  k.cnpnt = uint8_t(t.cnpnt);
  k.cmode = uint8_t(t.cmode);
  k.cdivs = uint8_t(t.cdivs);
  k.cstiff.set(t.cstiff);
  PutPair(c[3], t.ctang1, t.ctang2);
  for (int j = 0; 2 * j < t.cnpnt; ++j) {
    int b = 2 * j + 1;
    // As for polygons, an odd count stores the array slot after the last knot as well, or a zero
    // point when that slot would be outside the array.
    PutPair(c[4 + j], t.cknot[2 * j], b < kContourMaxKnots ? t.cknot[b] : TVec3{0, 0, 0});
  }
}
bool UnpackContour(const TChunk* c, int count, TEntData& e) {
  TEntContourPart& t = e.cnt;
  const auto& k = As<TEntContourC3>(c[2]);
  if (k.cnpnt > kContourMaxKnots) return false;
  t.cnpnt = k.cnpnt;
  t.cmode = k.cmode;
  t.cdivs = k.cdivs;
  t.cstiff = k.cstiff.get();
  GetPair(c[3], t.ctang1, t.ctang2);
  // The tangents above are in the fixed part, which Unpack has already found to be there; the
  // knots depend on the count just read and are checked here.
  if (count < 4 + (t.cnpnt + 1) / 2) return false;
  for (int j = 0; 2 * j < t.cnpnt; ++j) GetPair(c[4 + j], t.cknot[2 * j], t.cknot[2 * j + 1]);
  return true;
}

void PackPline(const TEntData& e, TChunk* c) {
  const TEntPlinePart& p = e.pln;
  auto& k = As<TEntPlineC3>(c[2]);
  k.firstVert.set(p.firstVert);
  k.lastVert.set(p.lastVert);
  // Three switches share one byte: pclos is bit 0, Voids bit 1 and Cover bit 2. A closed polyline
  // with Cover and no Voids gives 1 + 4 = 5, and UnpackPline takes 1, 0 and 1 out of it. Any
  // non-zero value comes back as 1.
  k.flags = uint8_t((p.pclos ? 1 : 0) | (p.Voids ? 2 : 0) | (p.Cover ? 4 : 0));
  k.Typ = uint8_t(p.Typ);
  k.WinFontFlag = p.WinFontFlag;
  k.base.set(p.base);
  k.hite.set(p.hite);
  k.firstHole.set(p.firstHole);
  k.lastHole.set(p.lastHole);
}
void UnpackPline(const TChunk* c, TEntData& e) {
  TEntPlinePart& p = e.pln;
  const auto& k = As<TEntPlineC3>(c[2]);
  p.firstVert = k.firstVert.get();
  p.lastVert = k.lastVert.get();
  p.pclos = k.flags & 1;
  p.Voids = (k.flags >> 1) & 1;
  p.Cover = (k.flags >> 2) & 1;
  p.Typ = k.Typ;
  p.WinFontFlag = k.WinFontFlag;
  p.base = k.base.get();
  p.hite = k.hite.get();
  p.firstHole = k.firstHole.get();
  p.lastHole = k.lastHole.get();
}

void PackRev(const TEntData& e, TChunk* c) {
  const TEntRevPart& r = e.rev;
  auto& k = As<TEntRevC3>(c[2]);
  k.firstVert.set(r.firstVert);
  k.lastVert.set(r.lastVert);
  k.bang.set(r.bang);
  k.eang.set(r.eang);
  k.division1 = uint8_t(r.division1);
  k.division2 = uint8_t(r.division2);
  k.typ = uint8_t(r.typ);
  // The matrix fills c[3] and c[4], the last two of the 5 chunks.
  PutMat(r.modmat, c + 3);
}
void UnpackRev(const TChunk* c, TEntData& e) {
  TEntRevPart& r = e.rev;
  const auto& k = As<TEntRevC3>(c[2]);
  r.firstVert = k.firstVert.get();
  r.lastVert = k.lastVert.get();
  r.bang = k.bang.get();
  r.eang = k.eang.get();
  r.division1 = k.division1;
  r.division2 = k.division2;
  r.typ = k.typ;
  GetMat(c + 3, r.modmat);
}

void PackWall(const TEntData& e, TChunk* c) {
  PutWaCo(e.wall.Bound, c[2], &c[3]);
  // This layout lies over the same chunk in which PutWaCo has just put Base and Hite. Their first
  // eight bytes are shared ground: the fields written through k must stay clear of them.
  auto& k = As<TEntWallC4>(c[3]);
  k.firstChild.set(e.wall.firstChild);
  k.lastChild.set(e.wall.lastChild);
  k.FloorOffset.set(e.wall.FloorOffset);
  k.ExCenter.set(e.wall.ExCenter);
}
void UnpackWall(const TChunk* c, TEntData& e) {
  GetWaCo(c[2], &c[3], e.wall.Bound);
  const auto& k = As<TEntWallC4>(c[3]);
  e.wall.firstChild = k.firstChild.get();
  e.wall.lastChild = k.lastChild.get();
  e.wall.FloorOffset = k.FloorOffset.get();
  e.wall.ExCenter = k.ExCenter.get();
}

void PackWallOpen(const TEntData& e, TChunk* c) {
  PutWaCo(e.wopen.Bound, c[2], &c[3]);
  // kindByte lies in the chunk that PutWaCo fills but does not set, so the kind is added here.
  As<TEntWaCoC3>(c[2]).kindByte = uint8_t(e.wopen.Kind);
  auto& k = As<TEntWallOpenC4>(c[3]);
  k.Depth.set(e.wopen.Depth);
  k.wall.set(e.wopen.wall);
  k.FloorOffset.set(e.wopen.FloorOffset);
}
void UnpackWallOpen(const TChunk* c, TEntData& e) {
  GetWaCo(c[2], &c[3], e.wopen.Bound);
  e.wopen.Kind = As<TEntWaCoC3>(c[2]).kindByte;
  const auto& k = As<TEntWallOpenC4>(c[3]);
  e.wopen.Depth = k.Depth.get();
  e.wopen.wall = k.wall.get();
  e.wopen.FloorOffset = k.FloorOffset.get();
}

// Fills a fixed field of 8 characters that has neither a length byte nor a closing zero. A
// four-letter name ending in a zero byte is stored as its letters and four blanks; a name that
// uses the full 8 characters needs no zero.
void PutBlank8(char* dst, const char* src) {
  // Characters up to a zero byte, then blanks up to 8.
  int n = 0;
  while (n < 8 && src[n] != 0) ++n;
  PutBlankPadded(reinterpret_cast<uint8_t*>(dst), 8, src, n);
}

// Stores two sets of wall coordinates. Bound goes through PutWaCo; Surf is laid out by hand, its
// Base and Hite in chunk 4 and the rest in chunk 5. Surf.Width has no place in the chunks.
void PackWallJunc(const TEntData& e, TChunk* c) {
  const TEntWallJuncPart& j = e.junc;
  PutWaCo(j.Bound, c[2], &c[3]);
  As<TEntWaCoC3>(c[2]).kindByte = uint8_t(j.Kind);
  auto& k4 = As<TEntWallJuncC4>(c[3]);
  PutBlank8(k4.LyrNm, j.LyrNm);
  k4.Index.set(j.Index);
  k4.SurfBase.set(j.Surf.Base);
  k4.SurfHite.set(j.Surf.Hite);
  auto& k5 = As<TEntWallJuncC5>(c[4]);
  k5.SurfIsArc = j.Surf.IsArc;
  k5.SurfHinge = uint8_t(j.Surf.Hinge);
  k5.SurfNx.set(j.Surf.Nx);
  k5.SurfNy.set(j.Surf.Ny);
  k5.SurfAxis.set(j.Surf.Axis);
  k5.wall.set(j.wall);
  k5.SurfBack.set(j.Surf.Back);
  k5.SurfFront.set(j.Surf.Front);
}
void UnpackWallJunc(const TChunk* c, TEntData& e) {
  TEntWallJuncPart& j = e.junc;
  GetWaCo(c[2], &c[3], j.Bound);
  j.Kind = As<TEntWaCoC3>(c[2]).kindByte;
  const auto& k4 = As<TEntWallJuncC4>(c[3]);
  // The 8 characters are copied with their padding, so a short name comes back filled with blanks
  // and without a closing zero.
  std::memcpy(j.LyrNm, k4.LyrNm, 8);
  j.Index = k4.Index.get();
  // Surf is not read by GetWaCo, so it needs its own defaults before the stored fields are filled
  // in.
  WaCoInitDefault(j.Surf);
  j.Surf.Base = k4.SurfBase.get();
  j.Surf.Hite = k4.SurfHite.get();
  const auto& k5 = As<TEntWallJuncC5>(c[4]);
  j.Surf.IsArc = k5.SurfIsArc;
  j.Surf.Hinge = k5.SurfHinge;
  j.Surf.Nx = k5.SurfNx.get();
  j.Surf.Ny = k5.SurfNy.get();
  j.Surf.Axis = k5.SurfAxis.get();
  // The width of Surf is not stored and is set to zero, whatever value it had when packed.
  j.Surf.Width = 0.0f;
  j.wall = k5.wall.get();
  j.Surf.Back = k5.SurfBack.get();
  j.Surf.Front = k5.SurfFront.get();
}

void PackWallRoof(const TEntData& e, TChunk* c) {
  // No fourth chunk is passed because the planes, the layer name and the index take it up. Base
  // and Hite of Bound are thus not stored, and GetWaCo, given null as well, returns them as zero.
  PutWaCo(e.roof.Bound, c[2], nullptr);
  auto& k = As<TEntWallRoofC4>(c[3]);
  k.plane1.set(e.roof.plane1);
  k.plane2.set(e.roof.plane2);
  k.plane3.set(e.roof.plane3);
  k.plane4.set(e.roof.plane4);
  PutBlank8(k.LyrNm, e.roof.LyrNm);
  k.Index.set(e.roof.Index);
}
void UnpackWallRoof(const TChunk* c, TEntData& e) {
  GetWaCo(c[2], nullptr, e.roof.Bound);
  const auto& k = As<TEntWallRoofC4>(c[3]);
  e.roof.plane1 = k.plane1.get();
  e.roof.plane2 = k.plane2.get();
  e.roof.plane3 = k.plane3.get();
  e.roof.plane4 = k.plane4.get();
  std::memcpy(e.roof.LyrNm, k.LyrNm, 8);
  e.roof.Index = k.Index.get();
}

// Gives the type words as an array that starts at Typ, so that UnpackWallDim can fill them in a
// loop. It rests on the fields lying in one unbroken row.
int16_t* WallDimTypes(TEntWallDimPart& d) { return &d.Typ; }
// The last word, Orientation, must begin 16 words of two bytes, that is 32 bytes, after Typ. A
// field added or removed between them stops the build here, rather than letting the loops over 17
// words read or write their neighbours.
static_assert(offsetof(TEntWallDimPart, Orientation) - offsetof(TEntWallDimPart, Typ) == 16 * 2,
              "the 17 type words follow each other");

void PackWallDim(const TEntData& e, TChunk* c) {
  const TEntWallDimPart& d = e.wdim;
  PutWaCo(d.Bound, c[2], &c[3]);
  auto& k4 = As<TEntWallDimC4>(c[3]);
  const int16_t* types = &d.Typ;
  // Each type word is cut to one byte and read back without a sign, so values from 0 to 255
  // survive the round trip.
  for (int i = 0; i < 17; ++i) k4.types[i] = uint8_t(types[i]);
  k4.WinFont = d.WinFont;
  auto& k5 = As<TEntWallDimC5>(c[4]);
  k5.nx.set(d.Normal.x);
  k5.ny.set(d.Normal.y);
  k5.mx.set(d.ManPos.x);
  k5.my.set(d.ManPos.y);
  k5.InnerDist.set(d.InnerDist);
  k5.PartsDist.set(d.PartsDist);
  k5.OuterDist.set(d.OuterDist);
  auto& k6 = As<TEntWallDimC6>(c[5]);
  k6.ExtDist.set(d.ExtDist);
  k6.ExtExtend.set(d.ExtExtend);
  k6.TextSize.set(d.TextSize);
  k6.TextRatio.set(d.TextRatio);
  k6.TextSlant.set(d.TextSlant);
  k6.TextWeight.set(d.TextWeight);
  k6.TextOffset.set(d.TextOffset);
  auto& k7 = As<TEntWallDimC7>(c[6]);
  k7.Overshut.set(d.Overshut);
  k7.DelimSize.set(d.DelimSize);
  k7.ArrowFactor.set(d.ArrowFactor);
  k7.ManAngle.set(d.ManAngle);
  PutLStr(k7.Font, d.Font, 8);
  auto& k8 = As<TEntWallDimC8>(c[7]);
  PutLStr(k8.BRHString, d.BRHString, 8);
  k8.firstPart.set(d.firstPart);
  k8.lastPart.set(d.lastPart);
  k8.firstInner.set(d.firstInner);
  k8.lastInner.set(d.lastInner);
  auto& k9 = As<TEntWallDimC9>(c[8]);
  // A limit of 7 characters means a field of 8 bytes with the length byte. The limits here must
  // equal those in UnpackWallDim; a longer string is cut without notice.
  PutLStr(k9.VertRecStr, d.VertRecStr, 7);
  PutLStr(k9.HorzRecStr, d.HorzRecStr, 7);
  PutLStr(k9.NormRecStr, d.NormRecStr, 7);
  auto& k10 = As<TEntWallDimC10>(c[9]);
  PutLStr(k10.VoidRecStr, d.VoidRecStr, 7);
  PutLStr(k10.LowRecStr, d.LowRecStr, 7);
  PutLStr(k10.HighRecStr, d.HighRecStr, 7);
  k10.WallIndex.set(d.WallIndex);
  auto& k11 = As<TEntWallDimC11>(c[10]);
  PutLStr(k11.CeilRecStr, d.CeilRecStr, 7);
  PutLStr(k11.FlorRecStr, d.FlorRecStr, 11);
  PutBlank8(k11.WallLyr, d.WallLyr);
  auto& k12 = As<TEntWallDimC12>(c[11]);
  k12.Size.set(d.Size);
  k12.ExtensionGap.set(d.ExtensionGap);
  // These fields are stored and read in spite of their names, so that unpacking gives back the
  // values that were packed.
  k12.UnusedMiddleExt.set(d.UnusedMiddleExt);
  k12.UnusedOuterExt.set(d.UnusedOuterExt);
  k12.UnusedOffsetMid.set(d.UnusedOffsetMid);
  k12.UnusedOffsetOut.set(d.UnusedOffsetOut);
  k12.UnusedManData.set(d.UnusedManData);
}
void UnpackWallDim(const TChunk* c, TEntData& e) {
  TEntWallDimPart& d = e.wdim;
  GetWaCo(c[2], &c[3], d.Bound);
  const auto& k4 = As<TEntWallDimC4>(c[3]);
  int16_t* types = WallDimTypes(d);
  for (int i = 0; i < 17; ++i) types[i] = k4.types[i];
  d.WinFont = k4.WinFont;
  const auto& k5 = As<TEntWallDimC5>(c[4]);
  // The direction and the position are kept as x and y only, and z comes back as zero.
  d.Normal = TVec3{k5.nx.get(), k5.ny.get(), 0.0f};
  d.ManPos = TVec3{k5.mx.get(), k5.my.get(), 0.0f};
  d.InnerDist = k5.InnerDist.get();
  d.PartsDist = k5.PartsDist.get();
  d.OuterDist = k5.OuterDist.get();
  const auto& k6 = As<TEntWallDimC6>(c[5]);
  d.ExtDist = k6.ExtDist.get();
  d.ExtExtend = k6.ExtExtend.get();
  d.TextSize = k6.TextSize.get();
  d.TextRatio = k6.TextRatio.get();
  d.TextSlant = k6.TextSlant.get();
  d.TextWeight = k6.TextWeight.get();
  d.TextOffset = k6.TextOffset.get();
  const auto& k7 = As<TEntWallDimC7>(c[6]);
  d.Overshut = k7.Overshut.get();
  d.DelimSize = k7.DelimSize.get();
  d.ArrowFactor = k7.ArrowFactor.get();
  d.ManAngle = k7.ManAngle.get();
  GetLStr(d.Font, k7.Font, 8);
  const auto& k8 = As<TEntWallDimC8>(c[7]);
  GetLStr(d.BRHString, k8.BRHString, 8);
  d.firstPart = k8.firstPart.get();
  d.lastPart = k8.lastPart.get();
  d.firstInner = k8.firstInner.get();
  d.lastInner = k8.lastInner.get();
  const auto& k9 = As<TEntWallDimC9>(c[8]);
  GetLStr(d.VertRecStr, k9.VertRecStr, 7);
  GetLStr(d.HorzRecStr, k9.HorzRecStr, 7);
  GetLStr(d.NormRecStr, k9.NormRecStr, 7);
  const auto& k10 = As<TEntWallDimC10>(c[9]);
  GetLStr(d.VoidRecStr, k10.VoidRecStr, 7);
  GetLStr(d.LowRecStr, k10.LowRecStr, 7);
  GetLStr(d.HighRecStr, k10.HighRecStr, 7);
  d.WallIndex = k10.WallIndex.get();
  const auto& k11 = As<TEntWallDimC11>(c[10]);
  GetLStr(d.CeilRecStr, k11.CeilRecStr, 7);
  GetLStr(d.FlorRecStr, k11.FlorRecStr, 11);
  std::memcpy(d.WallLyr, k11.WallLyr, 8);
  const auto& k12 = As<TEntWallDimC12>(c[11]);
  d.Size = k12.Size.get();
  d.ExtensionGap = k12.ExtensionGap.get();
  d.UnusedMiddleExt = k12.UnusedMiddleExt.get();
  d.UnusedOuterExt = k12.UnusedOuterExt.get();
  d.UnusedOffsetMid = k12.UnusedOffsetMid.get();
  d.UnusedOffsetOut = k12.UnusedOffsetOut.get();
  d.UnusedManData = k12.UnusedManData.get();
}

// Property: the 80-byte run of chunks 9-11 holds bytes 1..63 of the four
// material slots, then the 10-character field and seven zero bytes. The
// first byte of the slots, which the run starts behind, is kept in chunk 3
// byte 4, a place other readers leave alone, so that it is not lost.
constexpr int kPropRun = 80;

// Puts the six short codes of a property side by side in 10 characters: one each for dim and
// direc, then two each for block, level, zone and room at places 2, 4, 6 and 8. PropSetField10
// must use the same places.
void PropField10(const TEntPropPart& p, char* f) {
  f[0] = p.dim;
  f[1] = p.direc;
  std::memcpy(f + 2, p.block, 2);
  std::memcpy(f + 4, p.level, 2);
  std::memcpy(f + 6, p.zone, 2);
  std::memcpy(f + 8, p.room, 2);
}
void PropSetField10(TEntPropPart& p, const char* f) {
  p.dim = f[0];
  p.direc = f[1];
  std::memcpy(p.block, f + 2, 2);
  std::memcpy(p.level, f + 4, 2);
  std::memcpy(p.zone, f + 6, 2);
  std::memcpy(p.room, f + 8, 2);
}

void PackProp(const TEntData& e, TChunk* c) {
  const TEntPropPart& p = e.prp;
  As<TEntPropC3>(c[2]).material0 = p.material[0][0];
  for (int k = 0; k < 4; ++k) {
    auto& t = As<TEntPropTable>(c[3 + k]);
    // Entries 7 to 34 of the table fill four chunks of seven: the last one is 7 + 7 * 3 + 6 = 34.
    // Entry 35 goes into the next chunk, and entries 0 to 6 are not stored at all.
    for (int w = 0; w < 7; ++w) t.entries[w].set(p.table[7 + 7 * k + w]);
  }
  auto& k8 = As<TEntPropC8>(c[7]);
  k8.entry36.set(p.table[35]);
  k8.ent_num.set(int16_t(p.ent_num));
  PropField10(p, k8.field10);
  k8.x.set(p.prop_strt.x);
  k8.y.set(p.prop_strt.y);
  k8.z.set(p.prop_strt.z);
  uint8_t run[kPropRun] = {0};
  // Copies across the borders of the four material slots as one block, starting at the second byte
  // of the first slot. The slots must therefore lie together and make 64 bytes.
  std::memcpy(run, &p.material[0][1], 63);
  // The 10 characters take bytes 63 to 72 of the run, leaving 73 to 79 zero. They are a second
  // copy: UnpackProp reads the codes from chunk 8.
  PropField10(p, reinterpret_cast<char*>(run + 63));
  ChunksPutRun(c + 8, run, kPropRun);
  // Chunk 11 holds both the end of the run and this angle, so a longer kPropRun could reach into
  // it.
  As<TEntPropC11>(c[10]).prop_ang.set(p.prop_ang);
  auto& k12 = As<TEntPropC12>(c[11]);
  std::memcpy(k12.prop_str, p.prop_str, 24);
  k12.prop_size.set(p.prop_size);
}
void UnpackProp(const TChunk* c, TEntData& e) {
  TEntPropPart& p = e.prp;
  // The first seven entries have no place in the chunks, so they are set to nil rather than left
  // to the zeros of the cleared record.
  for (int i = 0; i < 7; ++i) SetNil(p.table[i]);
  for (int k = 0; k < 4; ++k) {
    const auto& t = As<TEntPropTable>(c[3 + k]);
    for (int w = 0; w < 7; ++w) p.table[7 + 7 * k + w] = t.entries[w].get();
  }
  const auto& k8 = As<TEntPropC8>(c[7]);
  p.table[35] = k8.entry36.get();
  p.ent_num = k8.ent_num.get();
  PropSetField10(p, k8.field10);
  p.prop_strt = TVec3{k8.x.get(), k8.y.get(), k8.z.get()};
  uint8_t run[kPropRun];
  ChunksGetRun(c + 8, run, kPropRun);
  p.material[0][0] = As<TEntPropC3>(c[2]).material0;
  std::memcpy(&p.material[0][1], run, 63);
  p.prop_ang = As<TEntPropC11>(c[10]).prop_ang.get();
  const auto& k12 = As<TEntPropC12>(c[11]);
  std::memcpy(p.prop_str, k12.prop_str, 24);
  p.prop_size = k12.prop_size.get();
}

void PackDimLink(const TEntData& e, TChunk* c) {
  auto& k = As<TEntDimLinkC3>(c[2]);
  PutBlank8(k.name, e.dlink.LyrNm);
  k.value.set(e.dlink.Index);
}
void UnpackDimLink(const TChunk* c, TEntData& e) {
  const auto& k = As<TEntDimLinkC3>(c[2]);
  std::memcpy(e.dlink.LyrNm, k.name, 8);
  e.dlink.Index = k.value.get();
}

// Checks the counts that the packers use as loop limits, before ChunkCount works with them. Text
// needs no case, as its length is a single byte. A dimension's leader count matters only when the
// leader bit is set, since otherwise no leader points are written.
bool CountsFit(const TEntData& e) {
  switch (e.kind) {
    case VXEntBez:
    case VXEntBsp: return e.bez.num >= 0 && e.bez.num <= kCurveMaxPoints;
    case VXEntDim:
      return !(e.dim.dmldr & 1) || (e.dim.dmlpts >= 0 && e.dim.dmlpts <= kDimMaxLeaderPoints);
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod: return e.ply.npnts >= 0 && e.ply.npnts <= kPolyMaxPoints;
    case VXEntCnt: return e.cnt.cnpnt >= 0 && e.cnt.cnpnt <= kContourMaxKnots;
    default: return true;
  }
}

}  // namespace

// Gives the number of chunks an entity takes, the two header chunks included. Pack clears this
// many and Unpack uses it for the smallest size of a kind, so it must change together with the
// packers. For counted kinds the count must already be within its limits.
int ChunkCount(const TEntData& e) {
  switch (e.kind) {
    case VXEntLin:
    case VXEntCrc:
    case VXEntArc:
    case VXEntMrk:
    case VXEntLn3:
    case VXEntPln:
    case VXEntAuxLine:
    case VXEntDimLink: return 3;
    case VXEntEll:
    case VXEntBlk:
    case VXEntWall:
    case VXEntWallOpen:
    case VXEntWallRoof: return 4;
    case VXEntAr3:
    case VXEntCyl:
    case VXEntCon:
    case VXEntTor:
    case VXEntDom:
    case VXEntRev:
    case VXEntWallJunc: return 5;
    case VXEntTrn:
    case VXEntRoh: return 6;
    case VXEntSym:
    case VXEntXref: return 8;
    case VXEntSrf: return 11;
    case VXEntPrp:
    case VXEntWallDim: return 12;
    case VXEntBez:
    // Seven points give 4 + 6 / 3 = 6 chunks: c[2] for the curve's own values and c[3] to c[5] for
    // the points.
    case VXEntBsp: return 4 + DivTrunc(e.bez.num - 1, 3);
    case VXEntTxt: return e.text.txt[0] == 0 ? 5 : 5 + (e.text.txt[0] - 1) / kTextCharsPerChunk;
    // Once the leader bit is set at least 11 chunks are taken, even with no points, because
    // DivTrunc(-1, 2) is 0.
    case VXEntDim: return (e.dim.dmldr & 1) ? 11 + DivTrunc(e.dim.dmlpts - 1, 2) : 10;
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod: return 3 + (e.ply.npnts + 1) / 2;
    case VXEntCnt: return 4 + (e.cnt.cnpnt + 1) / 2;
    default: return 2;  // 27, 29 and every code outside 1..37
  }
}

void PackHeader(const TEntData& e, TChunk& c1, TChunk& c2) {
  auto& h = As<TEntHdr1>(c1);
  h.next.set(e.next);
  h.prev.set(e.prev);
  h.kind = uint8_t(e.kind);
  h.color = uint8_t(e.color);
  h.linetype = uint8_t(e.linetype);
  h.width = uint8_t(e.width);
  h.attr = uint8_t(e.attr);
  h.visLvl = uint8_t(e.visLvl);
  h.WallIndex.set(e.WallIndex);
  h.ovrshut.set(e.ovrshut);
  h.factor.set(e.factor);
  h.lastWallIndex.set(e.lastWallIndex);
  // The three switches become bits of one word, so their exact values are lost: UnpackHeader gives
  // 1 for last and mark and 0xFF for hatched.
  h.flags.set(uint16_t((e.last ? kEntFlagLast : 0) | (e.mark ? kEntFlagMark : 0) |
                       (e.hatched ? kEntFlagHatched : 0)));
  auto& g = As<TEntHdr2>(c2);
  g.layer.set(e.layer);
  g.user0.set(e.user0);
  g.user1.set(e.user1);
  g.user2.set(e.user2);
  g.user3.set(e.user3);
  g.ss.set(e.ss);
  g.zero.set(0);
  g.firstAtr.set(e.firstAtr);
  g.lastAtr.set(e.lastAtr);
  g.index.set(e.index);
}

void UnpackHeader(const TChunk& c1, const TChunk& c2, TEntData& e) {
  const auto& h = As<TEntHdr1>(c1);
  e.next = h.next.get();
  e.prev = h.prev.get();
  e.kind = h.kind;
  e.color = h.color;
  e.linetype = h.linetype;
  e.width = h.width;
  e.attr = h.attr;
  e.visLvl = h.visLvl;
  e.WallIndex = h.WallIndex.get();
  e.ovrshut = h.ovrshut.get();
  e.factor = h.factor.get();
  e.lastWallIndex = h.lastWallIndex.get();
  uint16_t f = h.flags.get();
  e.last = (f & kEntFlagLast) ? 1 : 0;
  e.mark = (f & kEntFlagMark) ? 1 : 0;
  e.hatched = (f & kEntFlagHatched) ? 0xFF : 0;
  const auto& g = As<TEntHdr2>(c2);
  e.layer = g.layer.get();
  e.user0 = g.user0.get();
  e.user1 = g.user1.get();
  e.user2 = g.user2.get();
  e.user3 = g.user3.get();
  e.ss = g.ss.get();
  e.firstAtr = g.firstAtr.get();
  e.lastAtr = g.lastAtr.get();
  e.index = g.index.get();
}

// Writes the entity into c and returns kEntOk, or an error before c has been touched. The counts
// are checked first, since both ChunkCount and the packers rely on them, and the room next. The
// caller finds the number of chunks used with ChunkCount.
TEntCodecResult Pack(const TEntData& e, TChunk* c, int capacity) {
  if (!CountsFit(e)) return kEntBadCount;
  int n = ChunkCount(e);
  if (capacity < n) return kEntNoRoom;
  // The packers do not set every byte: unused point places, the tails of short strings and the
  // zero after a text are left to this clearing. Without it they would carry over whatever the
  // buffer held.
  std::memset(c, 0, sizeof(TChunk) * size_t(n));
  PackHeader(e, c[0], c[1]);
  switch (e.kind) {
    case VXEntLin: PackLine(e, c); break;
    case VXEntLn3:
    case VXEntAuxLine: PackLine3(e, c); break;
    case VXEntCrc: PackCircle(e, c); break;
    case VXEntArc: PackArc(e, c); break;
    case VXEntMrk: PackMark(e, c); break;
    case VXEntEll: PackEllipse(e, c); break;
    case VXEntBez:
    case VXEntBsp: PackCurve(e, c); break;
    case VXEntTxt: PackText(e, c); break;
    case VXEntDim: PackDim(e, c); break;
    case VXEntSym:
    case VXEntXref: PackSym(e, c); break;
    case VXEntAr3:
    case VXEntCyl:
    case VXEntCon:
    case VXEntTor:
    case VXEntDom:
    case VXEntTrn: PackSolid(e, c); break;
    case VXEntSrf: PackSurf(e, c); break;
    case VXEntBlk: PackBox(e, c); break;
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod: PackPoly(e, c); break;
    case VXEntCnt: PackContour(e, c); break;
    case VXEntPln: PackPline(e, c); break;
    case VXEntRev: PackRev(e, c); break;
    case VXEntWall: PackWall(e, c); break;
    case VXEntWallOpen: PackWallOpen(e, c); break;
    case VXEntWallJunc: PackWallJunc(e, c); break;
    case VXEntWallDim: PackWallDim(e, c); break;
    case VXEntWallRoof: PackWallRoof(e, c); break;
    case VXEntPrp: PackProp(e, c); break;
    case VXEntDimLink: PackDimLink(e, c); break;
    default: break;  // header only
  }
  return kEntOk;
}

// Checks in steps, each making the next read possible: two chunks for the header, a valid kind,
// the fixed chunks of that kind, then the stored counts. After an error e may already hold the
// header or some of the fields, so it should be used only with kEntOk.
TEntCodecResult Unpack(const TChunk* c, int count, TEntData& e) {
  // Fields that a kind does not store, and the unused parts of strings and arrays, get their zeros
  // here.
  std::memset(&e, 0, sizeof e);
  if (count < 2) return kEntShortChain;
  UnpackHeader(c[0], c[1], e);
  if (!EntKindValid(e.kind)) return kEntBadKind;
  // The fixed part of the kind must be there; counted parts are checked by
  // their readers against the stored count.
  TEntData probe{};
  // The probe has the kind and zero for its counts, so ChunkCount gives the least size: 4 for a
  // curve, 5 for a text, 10 for a dimension, 3 for a polygon. That is enough to read the stored
  // count itself.
  probe.kind = e.kind;
  if (e.kind == VXEntDim) probe.dim.dmldr = 0;
  if (count < ChunkCount(probe)) return kEntShortChain;
  switch (e.kind) {
    case VXEntLin: UnpackLine(c, e); break;
    case VXEntLn3:
    case VXEntAuxLine: UnpackLine3(c, e); break;
    case VXEntCrc: UnpackCircle(c, e); break;
    case VXEntArc: UnpackArc(c, e); break;
    case VXEntMrk: UnpackMark(c, e); break;
    case VXEntEll: UnpackEllipse(c, e); break;
    case VXEntBez:
    case VXEntBsp: {
      int num = As<TEntCurveC3>(c[2]).num.get();
      // A count outside the array is a bad count, and one that fits but needs more chunks than
      // given is a short chain; the order keeps the two answers apart. After both tests
      // UnpackCurve cannot fail, so its result is not looked at.
      if (num < 0 || num > kCurveMaxPoints) return kEntBadCount;
      if (count < 4 + DivTrunc(num - 1, 3)) return kEntShortChain;
      UnpackCurve(c, e);
      break;
    }
    case VXEntTxt: {
      int len = As<TEntTextC3>(c[2]).len.get();
      // UnpackText would refuse such a length too, but with the same false as for missing chunks.
      // Testing it here leaves kEntShortChain with one meaning.
      if (len < 0 || len > 255) return kEntBadCount;
      if (!UnpackText(c, count, e)) return kEntShortChain;
      break;
    }
    case VXEntDim: {
      const auto& k8 = As<TEntDimC8>(c[7]);
      int pts = k8.dmlpts.get();
      // Too many leader points are not an error, as they are for curves and polygons: the count is
      // cut to the limit, and only the chunks for the points that UnpackDim will read are asked
      // for.
      if (pts > kDimMaxLeaderPoints) pts = kDimMaxLeaderPoints;
      if ((k8.dmldr.get() & 1) && count < 11 + DivTrunc(pts - 1, 2)) return kEntShortChain;
      UnpackDim(c, e);
      break;
    }
    case VXEntSym:
    case VXEntXref: UnpackSym(c, e); break;
    case VXEntAr3:
    case VXEntCyl:
    case VXEntCon:
    case VXEntTor:
    case VXEntDom:
    case VXEntTrn: UnpackSolid(c, e); break;
    case VXEntSrf: UnpackSurf(c, e); break;
    case VXEntBlk: UnpackBox(c, e); break;
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod:
      if (As<TEntPolyC3>(c[2]).npnts > kPolyMaxPoints) return kEntBadCount;
      if (!UnpackPoly(c, count, e)) return kEntShortChain;
      break;
    case VXEntCnt:
      if (As<TEntContourC3>(c[2]).cnpnt > kContourMaxKnots) return kEntBadCount;
      if (!UnpackContour(c, count, e)) return kEntShortChain;
      break;
    case VXEntPln: UnpackPline(c, e); break;
    case VXEntRev: UnpackRev(c, e); break;
    case VXEntWall: UnpackWall(c, e); break;
    case VXEntWallOpen: UnpackWallOpen(c, e); break;
    case VXEntWallJunc: UnpackWallJunc(c, e); break;
    case VXEntWallDim: UnpackWallDim(c, e); break;
    case VXEntWallRoof: UnpackWallRoof(c, e); break;
    case VXEntPrp: UnpackProp(c, e); break;
    case VXEntDimLink: UnpackDimLink(c, e); break;
    default: break;  // 27, 29, 30: the header alone
  }
  return kEntOk;
}

}  // namespace baseline
