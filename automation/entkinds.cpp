// The typed entity objects: one interface per group of entity kinds, each
// extending IQxEntity with the kind's own members. Every member reads the
// record afresh (TQxEntity::Read); setters write the changed copy back.
#include <cmath>
#include <deque>

#include "automation/qxobjects.h"
#include "kernel/database/entities.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"

namespace qx {

using aut::Fail;

namespace {

using TReadFn = std::function<void(const TEntRec&, TCall&)>;
using TEditFn = std::function<void(TEntRec&, const TCall&)>;

// Runs f on the record when the object has one.
aut::THandler R(TReadFn f) {
  // f is copied into the handler, because the handler lives on in an interface table after this
  // call has ended. For an object without a record f does not run and the outputs stay as they
  // were; a stale object throws out of Read.
  return [f](aut::TAutoObject& o, TCall& c) {
    TEntRec e;
    if (Self<TQxEntity>(o).Read(e)) f(e, c);
  };
}
// Changes the record copy with f and writes it back.
aut::THandler W(TEditFn f) {
  return [f](aut::TAutoObject& o, TCall& c) {
    // f edits a local copy, so an exception thrown in it leaves the stored record as it was.
    // Setters can therefore assign several fields and check them one after another: if the second
    // of two points is refused, the first is not stored either.
    TEntRec e;
    if (!Self<TQxEntity>(o).Read(e)) return;
    f(e, c);
    Self<TQxEntity>(o).Write(e);
  };
}

TVariant P(const TVec3& v) { return TVariant::Object(PointToObject(v)); }
// The point is taken by value because VecToClient converts in place. P hands a point on without
// this step, so exchanging P and Pcm in a member changes the numbers its callers get.
TVariant Pcm(TVec3 v) {
  TMeasureConv::VecToClient(v);
  return P(v);
}
// ToClient changes its argument, so the parameter serves as the working copy and the record's
// field stays untouched.
double Cm(double v) {
  TMeasureConv::ToClient(v);
  return v;
}
TVariant R8(float v) { return TVariant::R8(v); }
TVariant B(uint8_t v) { return TVariant::Bool(v != 0); }

// A point of a setter: read through the point's interface; a coordinate of
// implausible magnitude is refused before anything is stored.
TVec3 PointIn(const TCall& c, size_t n, const char* what) {
  // what names the parameter in the error text. The exception leaves before the caller's
  // assignment takes place, and under W this means that nothing is written.
  const TVec3 p = PointFromObject(c.Obj(n));
  if (!PointSane(p)) Fail(aut::E_INVALIDARG, std::string("nepřípustná souřadnice bodu ") + what);
  return p;
}
float RealIn(const TCall& c, size_t n, const char* what) {
  // The value is narrowed first and checked after, so the test sees the number that would be
  // stored.
  const float v = float(c.R8(n));
  if (!FloatSane(v)) Fail(aut::E_INVALIDARG, std::string("nepřípustná hodnota ") + what);
  return v;
}

// The class is chosen by the caller and not by the record's kind, so that the object has the
// interface its out parameter declares, as "QxSlab" for a hole.
TObj NewEntityAs(const TEntRec& e, std::string_view cls) { return WrapEntityAs(e, EntCadidText(e), cls); }

// A vertex object of a vertex list; nil when the vertex cannot be read.
TObj VertexObject(const TLglAddr& own, const TLglAddr& first, const TLglAddr& last) {
  TPolyvertRec v;
  // The vertex is read here just to prove that it can be; the object keeps the three addresses and
  // reads again when a member is called. A nil own address gives a nil object, which is how
  // Get_Next and Get_Prev show the end of a list.
  if (IsNil(own) || !PolyvertGet(v, own, first)) return nullptr;
  auto o = std::make_shared<TQxPolylineVertex>();
  o->own = own, o->first = first, o->last = last;
  return o;
}

// ---- Property tables of the dimension kinds ------------------------------------------------

template <class Part>
struct TProps {
  // Picks the kind's part of the record, for instance e.dim; the field pointers given to F, S and
  // the others then pick the field inside that part.
  Part TEntData::*part;
  std::vector<TMember>& m;

  template <class Get, class Put>
  void Add(const char* name, int id, TParamType t, Get get, Put put, const char* iface = "") {
    // The tables outlive this builder: the handlers hold their own copies.
    Part TEntData::*pt = part;
    // A property takes two entries with the same name and id, the getter and then the setter. get
    // and put see just the part, while R and W around them read and store the whole record.
    m.push_back(PropGet(name, id, {Ret(t, iface)}, R([get, pt](const TEntRec& e, TCall& c) { c.result = get(e.*pt); })));
    m.push_back(PropPut(name, id, {TParam{"Value", t, TDir::In, iface}},
                        W([put, pt](TEntRec& e, const TCall& c) { put(e.*pt, c); })));
  }
  void F(const char* n, int id, float Part::*f) {
    // The setter captures the pointer n for its error text, so the name must live as long as the
    // table. The callers pass string literals, which do.
    Add(n, id, kR8, [f](const Part& p) { return R8(p.*f); },
        [f, n](Part& p, const TCall& c) { p.*f = RealIn(c, 0, n); });
  }
  void S(const char* n, int id, int16_t Part::*f) {
    Add(n, id, kI2, [f](const Part& p) { return TVariant::I2(p.*f); }, [f](Part& p, const TCall& c) { p.*f = c.I2(0); });
  }
  void L(const char* n, int id, int32_t Part::*f) {
    Add(n, id, kI4, [f](const Part& p) { return TVariant::I4(p.*f); }, [f](Part& p, const TCall& c) { p.*f = c.I4(0); });
  }
  void Flag(const char* n, int id, uint8_t Part::*f) {
    // A non-zero byte reads as true, and true is stored as 1, so writing back a value that was
    // read may normalise the byte.
    Add(n, id, kBool, [f](const Part& p) { return B(p.*f); },
        [f](Part& p, const TCall& c) { p.*f = c.Bool(0) ? 1 : 0; });
  }
  void Byte(const char* n, int id, uint8_t Part::*f) {
    Add(n, id, kU1, [f](const Part& p) { return TVariant::U1(p.*f); }, [f](Part& p, const TCall& c) { p.*f = c.U1(0); });
  }
  void Pt(const char* n, int id, TVec3 Part::*f) {
    Add(n, id, kObj, [f](const Part& p) { return P(p.*f); },
        [f, n](Part& p, const TCall& c) { p.*f = PointIn(c, 0, n); }, "IQxPoint");
  }
  template <size_t N>
  void Text(const char* n, int id, unsigned char (Part::*f)[N]) {
    // The field is a Pascal string whose byte 0 holds the length, so N bytes have room for N - 1
    // characters: an array of 81 takes 80. ToKernel is given that limit.
    Add(n, id, kStr, [f](const Part& p) { return TVariant::Str(FromKernel(PCStr(p.*f))); },
        [f](Part& p, const TCall& c) { ToKernel(c.Str(0), PStr(p.*f), int(N - 1)); });
  }
};

std::vector<TMember> DimMembers() {
  std::vector<TMember> m;
  // d keeps a reference to m and appends to it, so m must stay in place until the table is
  // complete.
  TProps<TEntDimPart> d{&TEntData::dim, m};
  using D = TEntDimPart;
  // The first two points have the ids 2001 and 2002; from the third point on the ids run from 12
  // to 55 in the order of the lines, and 56 and 57 belong to the leader methods below. A new row
  // needs an id that none of these uses.
  d.Pt("frstDimPoint", 2001, &D::dmpt1);
  d.Pt("scndDimPoint", 2002, &D::dmpt2);
  d.Pt("thrdDimPoint", 12, &D::dmpt3);
  d.Pt("TextPos", 13, &D::dmtxtpt);
  d.F("frstExtLineOffs", 14, &D::dmexo1);
  d.F("scndExtLineOffs", 15, &D::dmexo2);
  d.F("ExtLineExt", 16, &D::dmexe);
  d.F("DimLineIncr", 17, &D::dmdli);
  d.F("ang", 18, &D::dmang);
  d.F("lastAssocDist", 19, &D::dmdis);
  d.F("DimLineExt", 20, &D::dmovr);
  d.F("TextSize", 21, &D::dmtxtsz);
  d.F("ArrowSize", 22, &D::dmarrsz);
  d.F("ArrowRatio", 23, &D::arratio);
  d.F("AspectRatio", 24, &D::dmaspt);
  d.F("TextAngle", 25, &D::dmtang);
  d.F("base", 26, &D::base);
  d.F("hite", 27, &D::hite);
  d.F("TextSlant", 28, &D::dmslnt);
  d.S("Inc", 29, &D::dminc);
  d.S("NumLeaderPnts", 30, &D::dmlpts);
  d.S("TextWeight", 31, &D::dmtxtwt);
  d.S("ArrowType", 32, &D::dmtic);
  d.S("DimStyle", 33, &D::dmtype);
  d.Flag("hasLeader", 34, &D::dmldr);
  d.Flag("TextInsideHoriz", 35, &D::dmtih);
  d.Flag("TextOutsideHoriz", 36, &D::dmtoh);
  d.Flag("noExtLine1", 37, &D::dmse1);
  d.Flag("noExtLine2", 38, &D::dmse2);
  d.Flag("TextPlacedManually", 39, &D::dmman);
  d.Flag("assoc", 40, &D::dmassoc);
  d.Flag("TextAboveDimLine", 41, &D::dmtad);
  d.Pt("firstPt", 42, &D::frstpt);
  d.Flag("noLeftMark", 43, &D::nolftmk);
  d.Flag("noRightMark", 44, &D::nortmk);
  d.S("TicMarkWidth", 45, &D::ticwgt);
  d.Flag("DinStd", 46, &D::dinstd);
  d.F("TextOffsDist", 47, &D::txtoff);
  d.Text("font", 48, &D::dmfont);
  d.F("plusTolerance", 49, &D::dmtolp);
  d.F("negTolerance", 50, &D::dmtolm);
  d.Flag("Tolerances", 51, &D::dmtol);
  d.Flag("Limits", 52, &D::dmlim);
  d.S("TextClr", 53, &D::txtclr);
  d.S("TicClr", 54, &D::ticclr);
  d.Byte("DisWinFont", 55, &D::WinFont);
  m.push_back(Method("Get_LeaderPnt", 56, {In("Index", kI2), OutObj("LeaderPnt", "IQxPoint")},
                     R([](const TEntRec& e, TCall& c) {
                       const int16_t k = c.I2(0);
                       // The index counts from 1, so 1 reads dmldrpt[0]. An index outside the
                       // array gives no point and raises no error, where the setter refuses it.
                       if (k >= 1 && k <= kDimMaxLeaderPoints) c.Out(1) = P(e.dim.dmldrpt[k - 1]);
                     })));
  m.push_back(Method("Set_LeaderPnt", 57, {In("Index", kI2), InObj("LeaderPnt", "IQxPoint")},
                     W([](TEntRec& e, const TCall& c) {
                       const int16_t k = c.I2(0);
                       if (k < 1 || k > kDimMaxLeaderPoints) Fail(aut::E_INVALIDARG, "index mimo 1 až 9");
                       // The record stores the leader's points only: a slot
                       // beyond them would be lost on writing.
                       if (!e.dim.dmldr || k > e.dim.dmlpts)
                         Fail(aut::E_INVALIDARG, "kóta nemá odkazovou čáru s bodem " + std::to_string(k));
                       e.dim.dmldrpt[k - 1] = PointIn(c, 1, "LeaderPnt");
                     })));
  return m;
}

std::vector<TMember> WallDimMembers() {
  std::vector<TMember> m;
  TProps<TEntWallDimPart> d{&TEntData::wdim, m};
  using D = TEntWallDimPart;
  const std::pair<const char*, int16_t D::*> shorts[] = {
      {"typ", &D::Typ},           {"MidTyp", &D::MidType},         {"ExtDIN", &D::ExtDIN},
      {"InnerType", &D::InnerType}, {"PartsType", &D::PartsType},  {"OuterType", &D::OuterType},
      {"ExtType", &D::ExtType},   {"DelimType", &D::DelimType},    {"TextType", &D::TextType},
      {"WallAlign", &D::WallAlign}, {"ManText", &D::ManText},      {"WidthColor", &D::WidthColor},
      {"HeightColor", &D::HeightColor}, {"DelimColor", &D::DelimColor}, {"BRHColor", &D::BRHColor},
      {"RecessColor", &D::RecessColor}, {"Orientation", &D::Orientation}};
  // The ids are counted up in table order: the 17 shorts take 2401 to 2417, the two points 2418
  // and 2419, the 14 reals 2420 to 2433, the 10 texts 2434 to 2443 and the last four properties
  // 2444 to 2447. A row put in the middle would shift the ids of all that follow, so new rows
  // belong at the end.
  int id = 2401;
  // The array ends with this function, but the handlers copy both pointers of a row: the name is a
  // literal and the field pointer is a plain value.
  for (const auto& s : shorts) d.S(s.first, id++, s.second);
  d.Pt("Normal", id++, &D::Normal);
  d.Pt("ManPos", id++, &D::ManPos);
  const std::pair<const char*, float D::*> reals[] = {
      {"InnerDist", &D::InnerDist}, {"PartsDist", &D::PartsDist},   {"OuterDist", &D::OuterDist},
      {"ExtDist", &D::ExtDist},     {"ExtExtend", &D::ExtExtend},   {"TextSize", &D::TextSize},
      {"TextRatio", &D::TextRatio}, {"TextSlant", &D::TextSlant},   {"TextWeight", &D::TextWeight},
      {"TextOffset", &D::TextOffset}, {"Overshut", &D::Overshut},   {"DelimSize", &D::DelimSize},
      {"ArrowFactor", &D::ArrowFactor}, {"ManAngle", &D::ManAngle}};
  for (const auto& r : reals) d.F(r.first, id++, r.second);
  d.Text("font", id++, &D::Font);
  d.Text("BRHString", id++, &D::BRHString);
  d.Text("VertRecStr", id++, &D::VertRecStr);
  d.Text("HorzRecStr", id++, &D::HorzRecStr);
  d.Text("NormRecStr", id++, &D::NormRecStr);
  d.Text("VoidRecStr", id++, &D::VoidRecStr);
  d.Text("LowRecStr", id++, &D::LowRecStr);
  d.Text("HighRecStr", id++, &D::HighRecStr);
  d.Text("CeilRecStr", id++, &D::CeilRecStr);
  d.Text("FlorRecStr", id++, &D::FlorRecStr);
  // The layer name is a fixed field of 8 characters without a length byte:
  // the get gives all 8, the put fills up with blanks.
  d.Add("WallLyr", id++, kStr,
        [](const D& p) { return TVariant::Str(FromKernel(std::string_view(p.WallLyr, 8))); },
        [](D& p, const TCall& c) {
          // At most 8 characters are asked for. "EG" is stored as E, G and six blanks, so a
          // shorter name also wipes what the old one left behind.
          const std::string t = ToKernel(c.Str(0), 8);
          for (size_t k = 0; k < 8; ++k) p.WallLyr[k] = k < t.size() ? t[k] : ' ';
        });
  d.L("WallIndex", id++, &D::WallIndex);
  d.F("size", id++, &D::Size);
  d.F("ExtensionGap", id++, &D::ExtensionGap);
  return m;
}

// ---- Solids ---------------------------------------------------------------------------------

TVariant Mat(const TEntRec& e) { return TVariant::Object(MatrixToObject(e.sol.modmat)); }

std::vector<TMember> SlabMembers() {
  auto thickness = [](const TEntRec& e) {
    // thick is a point and not a length: its distance from the first corner is the thickness. A
    // corner at (0, 0, 0) and thick at (0, 3, 4) give the root of 9 + 16, that is 5 in internal
    // units, which Cm then converts.
    const TVec3& a = e.ply.poly[0];
    const double dx = double(e.ply.thick.x) - a.x, dy = double(e.ply.thick.y) - a.y,
                 dz = double(e.ply.thick.z) - a.z;
    return Cm(std::sqrt(dx * dx + dy * dy + dz * dz));
  };
  return {
      Method("Get_Thickness", 102, {Out("Value", kR8)},
             [thickness](aut::TAutoObject& o, TCall& c) {
               // Set before the read, so that a slab without a record answers 0. R would leave the
               // output alone in that case, which is why this handler is written out.
               c.Out(0) = TVariant::R8(0);
               TEntRec e;
               if (Self<TQxEntity>(o).Read(e)) c.Out(0) = TVariant::R8(thickness(e));
             }),
      Method("Get_PolygonPoint", 103, {In("Index", kI2), Out("x", kR8), Out("y", kR8), Out("z", kR8)},
             R([](const TEntRec& e, TCall& c) {
               const int16_t k = c.I2(0);
               // The index counts from 1 and has two upper limits: the polygon's own count and the
               // size of the array, so that a count larger than the array cannot lead beyond poly.
               // Outside them the three outputs stay as they were.
               if (k < 1 || k > e.ply.npnts || k > kPolyMaxPoints) return;
               const TVec3& p = e.ply.poly[k - 1];
               c.Out(1) = TVariant::R8(Cm(p.x)), c.Out(2) = TVariant::R8(Cm(p.y)), c.Out(3) = TVariant::R8(Cm(p.z));
             })),
      Method("Get_GeomData", 104,
             {Out("nPnts", kI2), OutObj("ptrans", "IQxPoint"), Out("close", kBool), Out("convex", kBool)},
             R([](const TEntRec& e, TCall& c) {
               const TVec3& a = e.ply.poly[0];
               c.Out(0) = TVariant::I2(e.ply.npnts);
               // This is the offset from the first corner to thick, the same difference whose
               // length Get_Thickness measures.
               c.Out(1) = Pcm(TVec3{e.ply.thick.x - a.x, e.ply.thick.y - a.y, e.ply.thick.z - a.z});
               c.Out(2) = B(e.ply.slab);
               c.Out(3) = B(e.ply.convex);
             })),
      Method("Get_FirstHole", 106, {OutObj("hole", "IQxSlab")},
             R([](const TEntRec& e, TCall& c) {
               TEntRec h;
               // The holes form a list that starts at firstHole; the following ones are reached by
               // calling Get_NextHole on the hole returned here.
               if (!IsNil(e.ply.firstHole) && EntGet(h, e.ply.firstHole)) c.Out(0) = TVariant::Object(NewEntityAs(h, "QxSlab"));
             })),
      Method("Get_NextHole", 107, {OutObj("hole", "IQxSlab")},
             R([](const TEntRec& e, TCall& c) {
               TEntRec h;
               // This follows the object's own next link, so the call belongs on a hole and not on
               // the slab around it. A nil link gives no object, which ends the walk.
               if (!IsNil(e.next) && EntGet(h, e.next)) c.Out(0) = TVariant::Object(NewEntityAs(h, "QxSlab"));
             })),
      Method("Get_Dimensions", 108, {Out("length", kR8), Out("width", kR8), Out("thickness", kR8), Out("ResultCode", kI2)},
             [thickness](aut::TAutoObject& o, TCall& c) {
               // Codes: 0 done, 1 no entity, 2 not four points, 3 not a rectangle. Code 1 is set
               // first and stands if the read finds nothing. With a code other than 0 the three
               // sizes are not set.
               c.Out(3) = TVariant::I2(1);
               TEntRec e;
               if (!Self<TQxEntity>(o).Read(e)) return;
               if (e.ply.npnts != 4) return void(c.Out(3) = TVariant::I2(2));
               const TVec3* p = e.ply.poly;
               // A row names a corner and its two neighbours: {1, 0, 2} is the angle at point 1
               // between the sides to points 0 and 2.
               const int corner[4][3] = {{0, 1, 3}, {1, 0, 2}, {2, 1, 3}, {3, 2, 0}};
               for (const auto& k : corner) {
                 const TVec3 &pc = p[k[0]], &pa = p[k[1]], &pb = p[k[2]];
                 const float ax = pa.x - pc.x, ay = pa.y - pc.y, az = pa.z - pc.z;
                 const float bx = pb.x - pc.x, by = pb.y - pc.y, bz = pb.z - pc.z;
                 const double la = std::sqrt(double(ax) * ax + double(ay) * ay + double(az) * az);
                 const double lb = std::sqrt(double(bx) * bx + double(by) * by + double(bz) * bz);
                 // A side of length zero has no direction; it counts as cosine 1, which the next
                 // test refuses, and the division by zero is avoided.
                 const double cosv = la * lb > 0 ? (double(ax) * bx + double(ay) * by + double(az) * bz) / (la * lb) : 1;
                 // Just acute corners fail here, and that is enough: the four angles of a
                 // quadrilateral add up to at most 360 degrees, so when none is below 90 all of
                 // them are 90, within the tolerance. The negated comparison also refuses a cosine
                 // that is not a number.
                 if (!(cosv < 1e-6)) return void(c.Out(3) = TVariant::I2(3));
               }
               auto dist = [](const TVec3& a, const TVec3& b) {
                 const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
                 return std::sqrt(dx * dx + dy * dy + dz * dz);
               };
               // Sides 0-1 and 0-3 meet at the first corner, so they are the rectangle's two
               // different sides, and the longer one goes out as the length. Corners (0,0), (3,0),
               // (3,5), (0,5) have d1 = 3 and d2 = 5, which gives length 5 and width 3 before Cm.
               const double d1 = dist(p[0], p[1]), d2 = dist(p[0], p[3]);
               c.Out(0) = TVariant::R8(Cm(d1 > d2 ? d1 : d2));
               c.Out(1) = TVariant::R8(Cm(d1 > d2 ? d2 : d1));
               c.Out(2) = TVariant::R8(thickness(e));
               c.Out(3) = TVariant::I2(0);
             }),
      Method("Set_Visibility", 109, {In("visible", kBool)},
             W([](TEntRec& e, const TCall& c) {
               // isln has one flag for each polygon point, and all of them get the same value. The
               // second limit keeps the loop inside the array.
               for (int k = 0; k < e.ply.npnts && k < kPolyMaxPoints; ++k) e.ply.isln[k] = c.Bool(0) ? 1 : 0;
             })),
  };
}

// The solid kinds share this shape of Get_GeomData. f fills the outputs by position, so a
// parameter added to outs needs its assignment at the same place in f. Without a record f does not
// run.
TMember SolidGeom(int id, std::vector<TParam> outs, TReadFn f) { return Method("Get_GeomData", id, std::move(outs), R(std::move(f))); }

}  // namespace

// ---- The interfaces ----------------------------------------------------------------------------

namespace {
// The typed interfaces live as long as the program (a deque keeps their
// addresses when it grows).
std::deque<TInterface>& TypedInterfaces() {
  static std::deque<TInterface> all;
  return all;
}
const TInterface* Make(const char* name, const char* help, std::vector<TMember> m) {
  // With IfEntity as the base, the common members such as CADID and Delete need no entry in m. The
  // pointer returned here is kept in a TEntityClass and used by each object of that class.
  TypedInterfaces().push_back(TInterface{name, help, &IfEntity(), std::move(m)});
  return &TypedInterfaces().back();
}

// The plan kinds: lines, arcs, splines, points, ellipses, texts, dimensions, symbols.
void AddPlanClasses(std::vector<TEntityClass>& v) {
  // The class names pushed here are the keys that ClassOfKind returns and WrapEntityAs searches
  // for; a name that is not found is wrapped as a plain QxEntity. The kind numbers in the help
  // texts decide nothing, the mapping itself is in ClassOfKind.
  v.push_back({"QxLine", Make("IQxLine", "line (1), auxline (31), line3 (8)",
                              {Method("Get_GeomData", 1101, {OutObj("pt1", "IQxPoint"), OutObj("pt2", "IQxPoint")},
                                      R([](const TEntRec& e, TCall& c) {
                                        c.Out(0) = P(e.lin.pt1);
                                        c.Out(1) = P(e.lin.pt2);
                                      })),
                               Method("Set_GeomData", 1102, {InObj("pt1", "IQxPoint"), InObj("pt2", "IQxPoint")},
                                      W([](TEntRec& e, const TCall& c) {
                                        e.lin.pt1 = PointIn(c, 0, "pt1");
                                        e.lin.pt2 = PointIn(c, 1, "pt2");
                                      }))})});
  v.push_back({"QxArc", Make("IQxArc", "circle (2), arc (4)",
                             {Method("Get_GeomData", 901,
                                     {OutObj("center", "IQxPoint"), Out("radius", kR8), Out("startAng", kR8),
                                      Out("endAng", kR8), Out("base", kR8), Out("hite", kR8), Out("arcCCW", kBool)},
                                     R([](const TEntRec& e, TCall& c) {
                                       c.Out(0) = P(e.arc.Center);
                                       // Radius, base and hite leave as stored, without Cm, unlike
                                       // the cylinder's radius and length.
                                       c.Out(1) = R8(e.arc.Radius), c.Out(2) = R8(e.arc.Startang);
                                       c.Out(3) = R8(e.arc.Endang), c.Out(4) = R8(e.arc.base);
                                       c.Out(5) = R8(e.arc.hite), c.Out(6) = B(e.arc.CCW);
                                     }))})});
  v.push_back({"QxSpline", Make("IQxSpline", "bspline (9), bezier (3)",
                                {Method("Get_GeomData", 1701, {Out("ordr", kI2), Out("num", kI2), Out("base", kR8), Out("hite", kR8)},
                                        R([](const TEntRec& e, TCall& c) {
                                          c.Out(0) = TVariant::I2(e.bez.ordr), c.Out(1) = TVariant::I2(e.bez.num);
                                          c.Out(2) = R8(e.bez.base), c.Out(3) = R8(e.bez.hite);
                                        })),
                                 // Control points count from 1 to num.
                                 Method("Get_ControlPoint", 1702, {In("Index", kI2), OutObj("cntlPnt", "IQxPoint")},
                                        R([](const TEntRec& e, TCall& c) {
                                          const int16_t k = c.I2(0);
                                          // num excludes points that are not in use, and
                                          // kCurveMaxPoints protects the array should num be
                                          // larger than it. Another index gives no point and no
                                          // error.
                                          if (k >= 1 && k <= e.bez.num && k <= kCurveMaxPoints) c.Out(1) = P(e.bez.control[k - 1]);
                                        }))})});
  v.push_back({"QxPt", Make("IQxPt", "point (5)",
                            {Method("Get_GeomData", 1001,
                                    {OutObj("pnt", "IQxPoint"), OutObj("vec", "IQxPoint"), Out("typ", kI2), Out("size", kI2)},
                                    R([](const TEntRec& e, TCall& c) {
                                      c.Out(0) = P(e.mrk.mrkpnt), c.Out(1) = P(e.mrk.mrkvec);
                                      c.Out(2) = TVariant::I2(e.mrk.mrktyp), c.Out(3) = TVariant::I2(e.mrk.mrksiz);
                                    })),
                             Method("Set_GeomData", 1002,
                                    {InObj("pnt", "IQxPoint"), InObj("vec", "IQxPoint"), In("typ", kI2), In("size", kI2)},
                                    W([](TEntRec& e, const TCall& c) {
                                      // Parameters 2 and 3 are taken as given, while the two
                                      // points must pass PointIn. The order of the four
                                      // assignments has no effect on the result, since a refused
                                      // point drops the whole copy.
                                      e.mrk.mrktyp = c.I2(2), e.mrk.mrksiz = c.I2(3);
                                      e.mrk.mrkpnt = PointIn(c, 0, "pnt");
                                      e.mrk.mrkvec = PointIn(c, 1, "vec");
                                    }))})});
  // Getter and setter are built from this one list behind the centre, so their parameters cannot
  // get out of step.
  const std::vector<TParam> ellParams = {Out("radius1", kR8), Out("radius2", kR8), Out("ang1", kR8), Out("ang2", kR8),
                                         Out("ang3", kR8),    Out("base", kR8),    Out("hite", kR8)};
  std::vector<TParam> ellOut = {OutObj("center", "IQxPoint")};
  ellOut.insert(ellOut.end(), ellParams.begin(), ellParams.end());
  std::vector<TParam> ellIn = {InObj("center", "IQxPoint")};
  // p is a copy, so its direction can be turned to In here while ellParams keeps its outputs. The
  // comma expression sets the direction and then hands p on.
  for (TParam p : ellParams) ellIn.push_back((p.dir = TDir::In, p));
  v.push_back({"QxEllipse", Make("IQxEllipse", "ellipse (6)",
                                 {Method("Get_GeomData", 801, ellOut,
                                         R([](const TEntRec& e, TCall& c) {
                                           c.Out(0) = P(e.ell.cent);
                                           // The array follows the order of ellParams, and the
                                           // centre takes parameter 0, so f[k] belongs to
                                           // parameter k + 1: f[2], which is ang1, goes to output
                                           // 3.
                                           const float f[7] = {e.ell.rads.x, e.ell.rads.y, e.ell.ang1, e.ell.ang2,
                                                               e.ell.ang3,   e.ell.base,   e.ell.hite};
                                           for (int k = 0; k < 7; ++k) c.Out(size_t(k + 1)) = R8(f[k]);
                                         })),
                                  Method("Set_GeomData", 802, ellIn,
                                         W([](TEntRec& e, const TCall& c) {
                                           e.ell.cent = PointIn(c, 0, "center");
                                           // These are pointers into the copy e, in the same order
                                           // as the getter's array. A field is assigned after
                                           // RealIn has accepted its value.
                                           float* f[7] = {&e.ell.rads.x, &e.ell.rads.y, &e.ell.ang1, &e.ell.ang2,
                                                          &e.ell.ang3,   &e.ell.base,   &e.ell.hite};
                                           for (int k = 0; k < 7; ++k) *f[k] = RealIn(c, size_t(k + 1), "ellipse");
                                         }))})});
  v.push_back({"QxChars", Make("IQxChars", "text (7)",
                               {Method("Get_GeomData", 1301,
                                       {OutObj("start", "IQxPoint"), Out("txtsiz", kR8), Out("ang", kR8), Out("len", kI2),
                                        Out("slant", kR8), Out("aspect", kR8), Out("txt", kStr), Out("base", kR8),
                                        Out("hite", kR8), Out("font", kStr), Out("fontNum", kI2), Out("WinFontNum", kU1)},
                                       [](aut::TAutoObject& o, TCall& c) {
                                         // An object without a record answers with a nil point and
                                         // two empty strings, so these are set before the read.
                                         // The numeric outputs are left alone in that case.
                                         c.Out(0) = TVariant::Object(nullptr);
                                         c.Out(6) = TVariant::Str({});
                                         c.Out(9) = TVariant::Str({});
                                         TEntRec e;
                                         if (!Self<TQxEntity>(o).Read(e)) return;
                                         const TEntTextPart& t = e.text;
                                         c.Out(0) = P(t.start), c.Out(1) = R8(t.txtsiz), c.Out(2) = R8(t.ang);
                                         // Byte 0 of the Pascal string is its length in the
                                         // kernel's own coding. The converted txt can be longer in
                                         // bytes, for instance with accented letters.
                                         c.Out(3) = TVariant::I2(int16_t(t.txt[0]));
                                         c.Out(4) = R8(t.slant), c.Out(5) = R8(t.aspect);
                                         c.Out(6) = TVariant::Str(FromKernel(PCStr(t.txt)));
                                         c.Out(7) = R8(t.base), c.Out(8) = R8(t.hite);
                                         c.Out(9) = TVariant::Str(FromKernel(PCStr(t.font)));
                                         c.Out(10) = TVariant::I2(t.fontNum), c.Out(11) = TVariant::U1(t.WinFontNum);
                                       })})});
  v.push_back({"QxDisTxt", Make("IQxDisTxt", "dimension (10)", DimMembers())});
  v.push_back({"QxSymbol",
               Make("IQxSymbol", "symbol (11)",
                    {Method("Get_Name", 1902, {Out("name", kStr)},
                            [](aut::TAutoObject& o, TCall& c) {
                              // Set before the read, so that a symbol object without a record
                              // answers with an empty name.
                              c.Out(0) = TVariant::Str({});
                              TEntRec e;
                              if (Self<TQxEntity>(o).Read(e)) c.Out(0) = TVariant::Str(FromKernel(PCStr(e.sym.symname)));
                            }),
                     Method("Get_ModMat", 1903, {Ret(kObj, "IQxMat4x4")},
                            R([](const TEntRec& e, TCall& c) { c.result = TVariant::Object(MatrixToObject(e.sym.modmat)); })),
                     // The matrix comes as Get_ModMat gives it (its translation
                     // row in centimetres) and is stored in internal units.
                     Method("Set_ModMat", 1904, {InObj("modMat", "IQxMat4x4")},
                            W([](TEntRec& e, const TCall& c) {
                              TMat4 m = MatrixFromObject(c.Obj(0));
                              // Elements 12 to 14 are the translation; the other thirteen are not
                              // converted. The conversion comes before the check, so FloatSane
                              // sees the values to be stored, and the record copy takes the matrix
                              // after all sixteen have passed.
                              for (int k = 12; k < 15; ++k) TMeasureConv::ToInternal(m.m[k]);
                              for (float f : m.m)
                                if (!FloatSane(f)) Fail(aut::E_INVALIDARG, "nepřípustná hodnota matice");
                              e.sym.modmat = m;
                            })),
                     Method("Get_SymbolDef", 12, {Ret(kObj, "IQxSymbolDef")},
                            R([](const TEntRec& e, TCall& c) {
                              auto d = std::make_shared<TQxSymbolDef>();
                              // The definition object gets just the address held by the symbol.
                              // Nothing is read from the definition at this point, so no error
                              // arises here if it cannot be read.
                              d->address = e.sym.symdef;
                              c.result = TVariant::Object(d);
                            }))})});
}

// The bodies: 3D arcs, slabs, cylinders, cones, contours, tori, domes, surfaces, skew boxes, truncated cones.
void AddBodyClasses(std::vector<TEntityClass>& v) {
  v.push_back({"QxArc3D", Make("IQxArc3D", "arc3d (13)",
                               {SolidGeom(601,
                                          {OutObj("modMat", "IQxMat4x4"), Out("arcdiv", kI2), Out("radius", kR8),
                                           Out("bAng", kR8), Out("eAng", kR8), Out("close", kBool)},
                                          [](const TEntRec& e, TCall& c) {
                                            c.Out(0) = Mat(e), c.Out(1) = TVariant::I2(e.sol.division);
                                            c.Out(2) = R8(e.sol.rad), c.Out(3) = R8(e.sol.bang), c.Out(4) = R8(e.sol.eang);
                                            c.Out(5) = B(e.sol.clos);
                                          })})});
  v.push_back({"QxSlab", Make("IQxSlab", "slab3d (23), hole3d (28), polygon (14)", SlabMembers())});
  v.push_back({"QxCylinder", Make("IQxCylinder", "cylinder (16)",
                                  {SolidGeom(201,
                                             {OutObj("modMat", "IQxMat4x4"), Out("cyldiv", kI2), Out("radius", kR8),
                                              Out("length", kR8), Out("bAng", kR8), Out("eAng", kR8), Out("close", kBool)},
                                             [](const TEntRec& e, TCall& c) {
                                               c.Out(0) = Mat(e), c.Out(1) = TVariant::I2(e.sol.division);
                                               // Radius and length are converted by Cm; the angles
                                               // are no lengths and leave as stored.
                                               c.Out(2) = TVariant::R8(Cm(e.sol.rad)), c.Out(3) = TVariant::R8(Cm(e.sol.len));
                                               c.Out(4) = R8(e.sol.bang), c.Out(5) = R8(e.sol.eang), c.Out(6) = B(e.sol.clos);
                                             })})});
  v.push_back({"QxCone", Make("IQxCone", "cone (17)",
                              {SolidGeom(301,
                                         {OutObj("modMat", "IQxMat4x4"), Out("conediv", kI2), Out("radius", kR8),
                                          OutObj("center", "IQxPoint"), Out("bAng", kR8), Out("eAng", kR8), Out("close", kBool)},
                                         [](const TEntRec& e, TCall& c) {
                                           c.Out(0) = Mat(e), c.Out(1) = TVariant::I2(e.sol.division);
                                           // Here the radius is given as stored, and the centre
                                           // goes through P, not Pcm. Code that compares cones
                                           // with cylinders has to allow for that.
                                           c.Out(2) = R8(e.sol.rad), c.Out(3) = P(e.sol.cent);
                                           c.Out(4) = R8(e.sol.bang), c.Out(5) = R8(e.sol.eang), c.Out(6) = B(e.sol.clos);
                                         })})});
  v.push_back({"QxContour",
               Make("IQxContour", "contour (18)",
                    {Method("Get_GeomData", 1801,
                            {OutObj("ang1", "IQxPoint"), OutObj("ang2", "IQxPoint"), Out("pnt", kI2), Out("mode", kI2),
                             Out("divs", kI2), Out("stiff", kR8)},
                            R([](const TEntRec& e, TCall& c) {
                              c.Out(0) = P(e.cnt.ctang1), c.Out(1) = P(e.cnt.ctang2);
                              c.Out(2) = TVariant::I2(e.cnt.cnpnt), c.Out(3) = TVariant::I2(e.cnt.cmode);
                              c.Out(4) = TVariant::I2(e.cnt.cdivs), c.Out(5) = R8(e.cnt.cstiff);
                            })),
                     Method("Get_Knot", 1802, {In("Index", kI2), OutObj("knot", "IQxPoint")},
                            R([](const TEntRec& e, TCall& c) {
                              const int16_t k = c.I2(0);
                              // Knots count from 1 to cnpnt, which Get_GeomData gives as output 2.
                              // The array size is the second limit, and another index yields no
                              // knot and no error.
                              if (k >= 1 && k <= e.cnt.cnpnt && k <= kContourMaxKnots) c.Out(1) = P(e.cnt.cknot[k - 1]);
                            }))})});
  v.push_back({"QxTorus", Make("IQxTorus", "torus (19)",
                               {SolidGeom(401,
                                          {OutObj("modMat", "IQxMat4x4"), Out("div1", kI2), Out("div2", kI2),
                                           Out("smallRad", kR8), Out("bigRad", kR8), Out("bAngSmall", kR8),
                                           Out("bAngBig", kR8), Out("eAngSmall", kR8), Out("eAngBig", kR8), Out("close", kBool)},
                                          [](const TEntRec& e, TCall& c) {
                                            c.Out(0) = Mat(e), c.Out(1) = TVariant::I2(e.sol.division1);
                                            c.Out(2) = TVariant::I2(e.sol.division2);
                                            // The record numbers the circles the other way round
                                            // than the outputs: rad2 is the small radius and rad1
                                            // the big one, so rad2 goes out first. The begin and
                                            // end angles follow the same rule, with suffix 2 for
                                            // the small circle; the two divisions keep their
                                            // order.
                                            c.Out(3) = R8(e.sol.rad2), c.Out(4) = R8(e.sol.rad1);
                                            c.Out(5) = R8(e.sol.bang2), c.Out(6) = R8(e.sol.bang1);
                                            c.Out(7) = R8(e.sol.eang2), c.Out(8) = R8(e.sol.eang1), c.Out(9) = B(e.sol.clos);
                                          })})});
  v.push_back({"QxDome", Make("IQxDome", "dome (20)",
                              {SolidGeom(501,
                                         {OutObj("modMat", "IQxMat4x4"), Out("div1", kI2), Out("div2", kI2), Out("radius", kR8),
                                          Out("bAng1", kR8), Out("bAng2", kR8), Out("eAng1", kR8), Out("eAng2", kR8),
                                          Out("close", kBool)},
                                         [](const TEntRec& e, TCall& c) {
                                           c.Out(0) = Mat(e), c.Out(1) = TVariant::I2(e.sol.division1);
                                           // Of the sizes here just the radius is converted. The
                                           // angles keep their numbering, unlike in the torus:
                                           // both begin angles go out first, then both end angles.
                                           c.Out(2) = TVariant::I2(e.sol.division2), c.Out(3) = TVariant::R8(Cm(e.sol.rad));
                                           c.Out(4) = R8(e.sol.bang1), c.Out(5) = R8(e.sol.bang2);
                                           c.Out(6) = R8(e.sol.eang1), c.Out(7) = R8(e.sol.eang2), c.Out(8) = B(e.sol.clos);
                                         })})});
  v.push_back({"QxBezSurf", Make("IQxBezSurf", "bezsurf (21)",
                                 {Method("Get_GeomData", 1501,
                                         {OutObj("GeomMat", "IQxPointMat"), Out("sdiv", kI2), Out("tdiv", kI2)},
                                         R([](const TEntRec& e, TCall& c) {
                                           // The whole grid leaves as one object, so there is no
                                           // method for a single point as the spline has.
                                           c.Out(0) = TVariant::Object(PointGridToObject(e.srf.bez));
                                           c.Out(1) = TVariant::I2(e.srf.sdiv), c.Out(2) = TVariant::I2(e.srf.tdiv);
                                         }))})});
  v.push_back({"QxSkewbox", Make("IQxSkewbox", "skewbox (22)",
                                 {Method("Get_GeomData", 701,
                                         {OutObj("pnt1", "IQxPoint"), OutObj("pnt2", "IQxPoint"), OutObj("pnt3", "IQxPoint"),
                                          OutObj("pnt4", "IQxPoint")},
                                         R([](const TEntRec& e, TCall& c) {
                                           // The four points go through Pcm and come in the
                                           // client's units, as the slab's points do.
                                           c.Out(0) = Pcm(e.blk.spnt1), c.Out(1) = Pcm(e.blk.spnt2);
                                           c.Out(2) = Pcm(e.blk.spnt3), c.Out(3) = Pcm(e.blk.spnt4);
                                         }))})});
  v.push_back({"QxTruncCone", Make("IQxTruncCone", "trunccone (24)",
                                   {SolidGeom(1201,
                                              {OutObj("modMat", "IQxMat4x4"), Out("trncdiv", kI2), OutObj("center", "IQxPoint"),
                                               Out("radius1", kR8), Out("radius2", kR8), Out("bAng", kR8), Out("eAng", kR8),
                                               Out("close", kBool)},
                                              [](const TEntRec& e, TCall& c) {
                                                c.Out(0) = Mat(e), c.Out(1) = TVariant::I2(e.sol.division);
                                                // rad1 and rad2 go out in the order of their
                                                // numbers, unlike in the torus, and both leave as
                                                // stored, without Cm.
                                                c.Out(2) = P(e.sol.cent), c.Out(3) = R8(e.sol.rad1), c.Out(4) = R8(e.sol.rad2);
                                                c.Out(5) = R8(e.sol.bang), c.Out(6) = R8(e.sol.eang), c.Out(7) = B(e.sol.clos);
                                              })})});
}

// Polylines, surfaces of revolution and the walls with their openings and dimensions.
void AddPolylineAndWallClasses(std::vector<TEntityClass>& v) {
  v.push_back({"QxPolyline",
               Make("IQxPolyline", "polyline (25)",
                    {Method("Get_FirstVertex", 1401, {OutObj("Value", "IQxPolylineVertex")},
                            R([](const TEntRec& e, TCall& c) {
                              // A vertex object carries its own address and that of the list's
                              // first vertex, because PolyvertGet is given both. The last address
                              // is nil for polylines; a surface of revolution passes a real one.
                              c.Out(0) = TVariant::Object(VertexObject(e.pln.firstVert, e.pln.firstVert, {0, 0}));
                            })),
                     Method("Get_LastVertex", 1402, {OutObj("Value", "IQxPolylineVertex")},
                            R([](const TEntRec& e, TCall& c) {
                              // Own address and first address differ here: the object stands on
                              // the last vertex but still belongs to the list that begins at
                              // firstVert, so Get_Prev can walk back from it.
                              c.Out(0) = TVariant::Object(VertexObject(e.pln.lastVert, e.pln.firstVert, {0, 0}));
                            })),
                     Method("Get_GeomData", 1403,
                            {Out("closed", kBool), Out("base", kR8), Out("hite", kR8), Out("hasVoids", kBool),
                             Out("hasCover", kBool), Out("typ", kI2)},
                            R([](const TEntRec& e, TCall& c) {
                              c.Out(0) = B(e.pln.pclos), c.Out(1) = R8(e.pln.base), c.Out(2) = R8(e.pln.hite);
                              c.Out(3) = B(e.pln.Voids), c.Out(4) = B(e.pln.Cover), c.Out(5) = TVariant::I2(e.pln.Typ);
                            })),
                     Method("Get_FirstHole", 1405, {OutObj("Value", "IQxSlab")},
                            R([](const TEntRec& e, TCall& c) {
                              TEntRec h;
                              // Voids is tested first: without that flag the address in firstHole
                              // is not followed, even if it is not nil. The next holes are reached
                              // through Get_NextHole of the hole returned.
                              if (e.pln.Voids && !IsNil(e.pln.firstHole) && EntGet(h, e.pln.firstHole))
                                c.Out(0) = TVariant::Object(NewEntityAs(h, "QxSlab"));
                            })),
                     Method("Get_LastHole", 1406, {OutObj("Value", "IQxSlab")},
                            R([](const TEntRec& e, TCall& c) {
                              TEntRec h;
                              if (e.pln.Voids && !IsNil(e.pln.lastHole) && EntGet(h, e.pln.lastHole))
                                c.Out(0) = TVariant::Object(NewEntityAs(h, "QxSlab"));
                            }))})});
  v.push_back({"QxRevSurf",
               Make("IQxRevSurf", "revsurf (26)",
                    {Method("Get_GeomData", 1601,
                            {Out("bAng", kR8), Out("eAng", kR8), OutObj("modMat", "IQxMat4x4"), Out("div1", kI2),
                             Out("div2", kI2), Out("revtype", kI2)},
                            R([](const TEntRec& e, TCall& c) {
                              c.Out(0) = R8(e.rev.bang), c.Out(1) = R8(e.rev.eang);
                              c.Out(2) = TVariant::Object(MatrixToObject(e.rev.modmat));
                              c.Out(3) = TVariant::I2(e.rev.division1), c.Out(4) = TVariant::I2(e.rev.division2);
                              c.Out(5) = TVariant::I2(e.rev.typ);
                            })),
                     Method("Get_FirstPVert", 1603, {OutObj("Value", "IQxPolylineVertex")},
                            R([](const TEntRec& e, TCall& c) {
                              // Both ends of the vertex list must be there. This line tests the
                              // last one, and VertexObject tests the first, which is the vertex's
                              // own address here.
                              if (IsNil(e.rev.lastVert)) return;
                              c.Out(0) = TVariant::Object(VertexObject(e.rev.firstVert, e.rev.firstVert, e.rev.lastVert));
                            })),
                     Method("Get_LastPVert", 1604, {OutObj("Value", "IQxPolylineVertex")},
                            R([](const TEntRec& e, TCall& c) {
                              // The mirror case of Get_FirstPVert: the own address is now
                              // lastVert, which VertexObject tests, so firstVert is left to be
                              // tested here.
                              if (IsNil(e.rev.firstVert)) return;
                              c.Out(0) = TVariant::Object(VertexObject(e.rev.lastVert, e.rev.firstVert, e.rev.lastVert));
                            }))})});
  v.push_back({"QxWall",
               Make("IQxWall", "wall (32)",
                    {Method("Get_GeomData", 2101,
                            {Out("width", kR8), Out("hite", kR8), Out("length", kR8), Out("angle", kR8), Out("radius", kR8),
                             Out("curved", kBool)},
                            [](aut::TAutoObject& o, TCall& c) {
                              // The defaults are set before the read, so a wall object without a
                              // record answers with zeros and "not curved".
                              for (size_t k = 0; k < 5; ++k) c.Out(k) = TVariant::R8(0);
                              c.Out(5) = TVariant::Bool(false);
                              TEntRec e;
                              if (!Self<TQxEntity>(o).Read(e)) return;
                              const TWaCo& w = e.wall.Bound;
                              float len = 0, ang = 0, rad = 0;
                              // The helpers report failure by their result. The value is then set
                              // back to 0, whatever the helper may have left in it, so one that
                              // fails does not spoil the other outputs.
                              if (!WallLength(e, len)) len = 0;
                              if (!WallAngle(e, ang)) ang = 0;
                              if (!WallArcRadius(e, rad)) rad = 0;
                              c.Out(0) = TVariant::R8(Cm(w.Width));
                              // The height is the difference of two levels and not Hite itself:
                              // Hite 2750 and Base 250 give 2500 before Cm. Widening Hite first
                              // makes the subtraction run in double.
                              c.Out(1) = TVariant::R8(Cm(double(w.Hite) - w.Base));
                              c.Out(2) = TVariant::R8(Cm(len));
                              // The angle is the one number of the five that is no length, so it
                              // is not converted.
                              c.Out(3) = TVariant::R8(ang);
                              c.Out(4) = TVariant::R8(Cm(rad));
                              c.Out(5) = B(w.IsArc);
                            }),
                     Method("Get_FirstWallEntity", 2102, {OutObj("Value", "IQxEntity")},
                            R([](const TEntRec& e, TCall& c) {
                              TEntRec p;
                              // The part is wrapped as a plain IQxEntity whatever its kind, as the
                              // parameter declares. The parts after it come through
                              // Get_NextEntity, which chooses the class by kind.
                              if (!IsNil(e.wall.firstChild) && EntGet(p, e.wall.firstChild))
                                c.Out(0) = TVariant::Object(WrapPlainEntity(p, EntCadidText(p)));
                            }))})});
  v.push_back({"QxWallOpen",
               Make("IQxWallOpen", "wallopening (33)",
                    {Method("Get_GeomData", 2201,
                            {Out("Oberkante", kR8), Out("Unterkante", kR8), Out("height", kR8), Out("Bruestung", kR8),
                             Out("length", kR8), Out("ObKantFertFussb", kR8), Out("AnschlTiefe", kR8)},
                            [](aut::TAutoObject& o, TCall& c) {
                              for (size_t k = 0; k < 7; ++k) c.Out(k) = TVariant::R8(0);
                              TEntRec e, wall;
                              // The levels below are measured from the base of the wall, so the
                              // wall's record is needed as well. If the object has no record, or
                              // its wall is nil or cannot be read, the seven zeros stay.
                              if (!Self<TQxEntity>(o).Read(e) || IsNil(e.wopen.wall) || !EntGet(wall, e.wopen.wall)) return;
                              const TWaCo& b = e.wopen.Bound;
                              const double wb = wall.wall.Bound.Base;
                              double v[7] = {};
                              // With a wall base of 100 and an opening from Base 190 to Hite 310,
                              // v[0] is 310 - 100 = 210. The lower edge, 190 - 100 = 90, goes to
                              // v[3] for Kind 3 and to v[1] for other kinds, and the one not
                              // chosen stays 0. v[2] is 310 - 190 = 120.
                              v[0] = double(b.Hite) - wb;
                              (e.wopen.Kind == 3 ? v[3] : v[1]) = double(b.Base) - wb;
                              v[2] = std::fabs(double(b.Hite) - b.Base);
                              // The distance between Front and Back does not go out directly:
                              // WaCoLen2Sek turns it into the length for the bounds b. fabs makes
                              // it irrelevant which of the two is larger.
                              v[4] = WaCoLen2Sek(b, float(std::fabs(double(b.Front) - b.Back)));
                              v[5] = e.wopen.FloorOffset;
                              v[6] = e.wopen.Depth;
                              // The values are collected in internal units and converted together
                              // here, so a value added to v needs no Cm of its own.
                              for (size_t k = 0; k < 7; ++k) c.Out(k) = TVariant::R8(Cm(v[k]));
                            }),
                     Method("Get_Wall", 2202, {OutObj("Value", "IQxWall")},
                            R([](const TEntRec& e, TCall& c) {
                              TEntRec w;
                              // The object is made as QxWall by name, in line with the declared
                              // IQxWall. An opening whose wall is nil or cannot be read gives no
                              // object.
                              if (!IsNil(e.wopen.wall) && EntGet(w, e.wopen.wall)) c.Out(0) = TVariant::Object(NewEntityAs(w, "QxWall"));
                            }))})});
  v.push_back({"QxWallDim", Make("IQxWallDim", "walldim (35)", WallDimMembers())});
}

std::vector<TEntityClass> BuildClasses() {
  std::vector<TEntityClass> v;
  AddPlanClasses(v);
  AddBodyClasses(v);
  AddPolylineAndWallClasses(v);
  return v;
}
}  // namespace

std::vector<TEntityClass> EntityClasses() {
  // The table is built once, at the first use; building it again would add a second set of
  // interfaces to TypedInterfaces. Callers get a copy of the vector, whose interface pointers stay
  // valid because the interfaces themselves are not copied.
  static const std::vector<TEntityClass> classes = BuildClasses();
  return classes;
}

namespace {
const char* ClassOfKind(int16_t kind) {
  // Several kinds can share a class, as 14, 23 and 28 do. A kind without a case, such as 12 or 34,
  // becomes QxEntity and offers the common members alone. A new typed kind needs a case here and,
  // under the same name, an entry in one of the Add functions.
  switch (kind) {
    case 1: case 8: case 31: return "QxLine";
    case 2: case 4: return "QxArc";
    case 3: case 9: return "QxSpline";
    case 5: return "QxPt";
    case 6: return "QxEllipse";
    case 7: return "QxChars";
    case 10: return "QxDisTxt";
    case 11: return "QxSymbol";
    case 13: return "QxArc3D";
    case 14: case 23: case 28: return "QxSlab";
    case 16: return "QxCylinder";
    case 17: return "QxCone";
    case 18: return "QxContour";
    case 19: return "QxTorus";
    case 20: return "QxDome";
    case 21: return "QxBezSurf";
    case 22: return "QxSkewbox";
    case 24: return "QxTruncCone";
    case 25: return "QxPolyline";
    case 26: return "QxRevSurf";
    case 32: return "QxWall";
    case 33: return "QxWallOpen";
    case 35: return "QxWallDim";
    default: return "QxEntity";
  }
}
}  // namespace

TObj WrapEntityAs(const TEntRec& e, const std::string& cadid, std::string_view className) {
  // The plain interface is the starting point and is replaced when the name is found in the table.
  // With two entries of the same name the later one would win, as the search does not stop at a
  // match.
  const TInterface* iface = &IfEntity();
  for (const TEntityClass& c : EntityClasses())
    if (className == c.className) iface = c.iface;
  // The ProgID follows the interface chosen and not the name asked for: an unknown name gives an
  // object that is QxEntity in both respects.
  auto o = std::make_shared<TQxEntity>(*iface, ProgIdOf(iface == &IfEntity() ? "QxEntity" : className));
  // Bind records address, index and layer of e. Without it the object would count as bound to
  // nothing and its members would do nothing.
  o->Bind(e, cadid);
  return o;
}

TObj WrapEntity(const TEntRec& e, const std::string& cadid) { return WrapEntityAs(e, cadid, ClassOfKind(e.kind)); }
TObj WrapPlainEntity(const TEntRec& e, const std::string& cadid) { return WrapEntityAs(e, cadid, "QxEntity"); }

// ---- Polyline vertices ----------------------------------------------------------------------------

const TInterface& IfPolylineVertex() {
  auto step = [](bool next) {
    // next is captured by value, because the parameter of step is gone by the time the handler
    // runs.
    return [next](aut::TAutoObject& o, TCall& c) {
      const TQxPolylineVertex& v = Self<TQxPolylineVertex>(o);
      TPolyvertRec r;
      // A vertex that is nil or cannot be read gives no output and no error.
      if (IsNil(v.own) || !PolyvertGet(r, v.own, v.first)) return;
      // The neighbour's address becomes the own address of a new object, while first and last are
      // handed on unchanged, so a walk stays within the list it began in. The object called does
      // not move; a nil neighbour yields a nil object.
      c.Out(0) = TVariant::Object(VertexObject(next ? r.next : r.prev, v.first, v.last));
    };
  };
  static const TInterface i{
      "IQxPolylineVertex", "", nullptr,
      {Method("Get_Next", 1, {OutObj("Value", "IQxPolylineVertex")}, step(true)),
       Method("Get_Prev", 2, {OutObj("Value", "IQxPolylineVertex")}, step(false)),
       Method("Get_GeomData", 9,
              {Out("shape", kI2), OutObj("pnt", "IQxPoint"), Out("bulge", kR8), Out("isLast", kBool), Out("Info", kI2)},
              [](aut::TAutoObject& o, TCall& c) {
                const TQxPolylineVertex& v = Self<TQxPolylineVertex>(o);
                TPolyvertRec r;
                // A vertex that can no longer be read leaves the outputs as they were. Entities
                // differ: their Read raises the stale error in that case.
                if (IsNil(v.own) || !PolyvertGet(r, v.own, v.first)) return;
                c.Out(0) = TVariant::I2(r.kind);
                // The point is converted to the client's units; the bulge after it leaves as
                // stored.
                c.Out(1) = Pcm(r.point);
                c.Out(2) = R8(r.bulge);
                c.Out(3) = B(r.last);
                c.Out(4) = TVariant::I2(r.tag);
              })}};
  return i;
}
// The constructor sets interface and ProgID. The addresses are filled in by VertexObject straight
// after, and the handlers above depend on them.
TQxPolylineVertex::TQxPolylineVertex() : TQxObject(IfPolylineVertex(), ProgIdOf("QxPolylineVertex")) {}

}  // namespace qx
