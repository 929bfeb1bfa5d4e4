// The object model's property lines, its attribute, layer and symbol
// definition objects and the entity objects by kind.
#include "automation/objmodel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "platform/text/numtext.h"

namespace qxm {

// Turns database records into lists of text lines of the form name#tag=value, where the tag tells
// the value's type. The formatters at the top build the lines, and the objects below hold a copy
// of an attribute, layer, symbol or entity record and list its fields through them. Attribute
// objects come from a factory keyed by the record's kind; they also write their values back and
// replace NaN values in a record. Entity objects share one class, and a table indexed by kind
// gives the class name, the family of shared lines and the lister for the rest. A record is read
// into its object before its properties are listed, since the lists come from the object's copy.
const char* const kPropTags[11] = {"p__", "pa_", "c__", "m__", "a__", "l__",
                                   "s__", "d__", "i__", "b__", "ba_"};
// Runs parallel to kPropTags: the same index gives a tag and its type name, so "d__" at 7 pairs
// with "TDouble". The formatters below spell their tags as literals, so a changed tag has to be
// changed there as well as in the table.
const char* const kPropKindNames[11] = {"TPoint",  "TPointArray", "TChar",    "TMatrix",
                                        "TBezier", "TLeaderPoint", "TString", "TDouble",
                                        "TInteger", "TBoolean",    "TBooleanArray"};

namespace {

// Nothing is escaped here: a name holding '#' or '=' would be split in the wrong place by
// SplitPropLine, while a value may hold both.
std::string Line(std::string_view name, const char* tag, std::string_view value) {
  std::string s(name);
  s += '#';
  s += tag;
  s += '=';
  s += value;
  return s;
}

std::string PointText(const TVec3& p) {
  return "(" + FmtReal(p.x) + "," + FmtReal(p.y) + "," + FmtReal(p.z) + ")";
}

// Joins the points with commas inside one outer pair of parentheses, so two points give
// "((0.00,0.00,0.00),(1.00,2.00,3.00))". The caller guarantees that p has n readable points;
// nothing is checked here.
std::string Points(const TVec3* p, int n) {
  std::string s = "(";
  for (int k = 0; k < n; ++k) {
    if (k) s += ',';
    TVec3 q = p[k];
    s += PointText(q);
  }
  return s + ")";
}

// A short string of the record (length byte first), cut to its capacity.
std::string Short(const unsigned char* s, int cap) {
  // The length byte can claim more than the field holds. With a capacity of 80, a length byte of
  // 200 yields 80 characters, which keeps the read inside the field.
  int n = s[0] > cap ? cap : s[0];
  return std::string(reinterpret_cast<const char*>(s + 1), size_t(n));
}
// Takes the full width with no search for an end, so padding, blanks or NUL bytes stay in the
// text. The field must be at least width bytes long.
std::string Fixed(const char* s, int width) { return std::string(s, size_t(width)); }

}  // namespace

// ---- Formatters --------------------------------------------------------------------------
std::string FmtReal(double v) {
  // Non-finite values become fixed words, so NumFixed sees finite numbers alone. A finite 2.5
  // comes out as "2.50"; anything past two decimals is lost in the text.
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  return plat::NumFixed(v, 2);  // the point is the separator whatever the locale
}
std::string FmtPropPoint(std::string_view name, double x, double y, double z) {
  return Line(name, "p__", "(" + FmtReal(x) + "," + FmtReal(y) + "," + FmtReal(z) + ")");
}
std::string FmtPropPoint(std::string_view name, const TVec3& p) { return FmtPropPoint(name, p.x, p.y, p.z); }
// A count of zero or less gives "()" and leaves p untouched, so p may then be null.
std::string FmtPropPointArray(std::string_view name, const TVec3* p, int n) {
  return Line(name, "pa_", n <= 0 ? "()" : Points(p, n));
}
std::string FmtPropChar(std::string_view name, char c) { return Line(name, "c__", std::string(1, c)); }
// Groups the 16 floats by a stride of four: the second group holds m[1], m[5], m[9] and m[13]. A
// reader that fills the array in plain sequence from this text would get the matrix transposed.
std::string FmtPropMatrix(std::string_view name, const float m[16]) {
  std::string s = "(";
  for (int c = 0; c < 4; ++c) {
    if (c) s += ',';
    s += "(" + FmtReal(m[c]) + "," + FmtReal(m[4 + c]) + "," + FmtReal(m[8 + c]) + "," + FmtReal(m[12 + c]) + ")";
  }
  return Line(name, "m__", s + ")");
}
// The count is fixed at 20, so p20 must point to that many points even when a curve uses fewer.
std::string FmtPropBezier(std::string_view name, const TVec3* p20) { return Line(name, "a__", Points(p20, 20)); }
// Needs nine readable points, for the same reason as the Bezier formatter needs its 20.
std::string FmtPropLeader(std::string_view name, const TVec3* p9) { return Line(name, "l__", Points(p9, 9)); }
std::string FmtPropString(std::string_view name, std::string_view s) { return Line(name, "s__", s); }
std::string FmtPropDouble(std::string_view name, double v) { return Line(name, "d__", FmtReal(v)); }
// The 64-bit parameter lets callers pass unsigned 32-bit counts without their turning negative.
std::string FmtPropInteger(std::string_view name, int64_t v) { return Line(name, "i__", std::to_string(v)); }
std::string FmtPropBoolean(std::string_view name, bool v) { return Line(name, "b__", v ? "TRUE" : "FALSE"); }
// Any nonzero byte counts as TRUE. As with the point array, n of zero or less gives "()" and flags
// is not read.
std::string FmtPropBooleanArray(std::string_view name, const uint8_t* flags, int n) {
  if (n <= 0) return Line(name, "ba_", "()");
  std::string s = "(";
  for (int k = 0; k < n; ++k) {
    if (k) s += ',';
    s += flags[k] ? "TRUE" : "FALSE";
  }
  return Line(name, "ba_", s + ")");
}

// Undoes Line: "Radius#d__=2.50" gives "Radius", "d__" and "2.50". The split is at the first '#'
// and the first '=', so later ones stay in the value: "note#s__=a=b" has the value "a=b". A line
// that lacks either sign, or has '=' ahead of '#', returns false and leaves the three outputs as
// they were. The tag is not compared with kPropTags.
bool SplitPropLine(std::string_view line, std::string& name, std::string& tag, std::string& value) {
  const size_t h = line.find('#'), e = line.find('=');
  if (h == std::string_view::npos || e == std::string_view::npos || e < h) return false;
  name = std::string(line.substr(0, h));
  tag = std::string(line.substr(h + 1, e - h - 1));
  value = std::string(line.substr(e + 1));
  return true;
}

// Starts the list for the derived classes, which call this first and append to the result.
// ClassName is virtual, so the line names the concrete class.
TPropList TQXObject::GetPropertyList() const { return {FmtPropString("Class", ClassName())}; }

// ---- Attributes ----------------------------------------------------------------------------
TAtrTextDefaults DrawingTextDefaults() {
  const TTextParamSet& p = DwgTextParams(0);
  return {p.size, p.slant, p.aspect};
}

// The lines common to all attribute kinds come first. AddOwnLines is the hook through which a kind
// appends its payload, so a new kind overrides that and not this method.
TPropList TAttribut::GetPropertyList() const {
  TPropList l = TQXObject::GetPropertyList();
  l.push_back(FmtPropInteger("typ", typ));
  l.push_back(FmtPropString("name", name));
  l.push_back(FmtPropBoolean("visible", visible));
  l.push_back(FmtPropInteger("state", state));
  l.push_back(FmtPropPoint("positn", positn[0], positn[1], positn[2]));
  l.push_back(FmtPropInteger("txtcolor", txtcolor));
  l.push_back(FmtPropDouble("txtsize", txtsize));
  l.push_back(FmtPropDouble("txtang", txtang));
  l.push_back(FmtPropDouble("txtslant", txtslant));
  l.push_back(FmtPropDouble("txtaspect", txtaspect));
  AddOwnLines(l);
  return l;
}

// Copies the fields shared by all kinds. The overrides call this first and then fetch their
// payload. typ is taken from the record without a check against the class, so the caller has to
// pair the object with a record of its kind.
void TAttribut::ReadFromAttribute(const TAtrRec& a) {
  typ = a.kind;
  name = Short(a.name, 12);
  visible = a.visible != 0;
  state = a.state;
  const TVec3 p = a.positn;
  positn[0] = p.x, positn[1] = p.y, positn[2] = p.z;
  txtcolor = a.txtcolor;
  txtsize = a.txtsize, txtang = a.txtang, txtslant = a.txtslant, txtaspect = a.txtaspect;
}

// Writes the shared fields into an existing record and leaves the rest of it alone, so the caller
// should pass one that was already read. Values narrow on the way: doubles become floats, state
// keeps its low 8 bits, and a name beyond 12 characters is cut.
void TAttribut::WriteToAttribute(TAtrRec& a) const {
  a.kind = int16_t(typ & 0xFFFF);
  StrFromView(a.name, 12, name.substr(0, 12));
  a.visible = uint8_t(visible);
  a.state = uint8_t(state);
  a.positn = {float(positn[0]), float(positn[1]), float(positn[2])};
  a.txtcolor = int16_t(txtcolor);
  a.txtsize = float(txtsize), a.txtang = float(txtang), a.txtslant = float(txtslant), a.txtaspect = float(txtaspect);
}

// Works on the record passed in and not on the object's own members, which stay unchanged. It
// looks for NaN alone; infinities pass through. The result tells whether anything was replaced, so
// the caller knows if the record needs storing.
bool TAttribut::RepairValues(TAtrRec& a, const TAtrTextDefaults& d) const {
  bool r = false;
  TVec3 p = a.positn;
  // One NaN coordinate resets the whole point: (5, NaN, 2) becomes (0, 0, 0), and the 5 and 2 are
  // not kept.
  if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
    a.positn = {0, 0, 0};
    r = true;
  }
  auto fix = [&r](float& v, float to) {
    if (std::isnan(v)) v = to, r = true;
  };
  // fix changes local copies through a reference, so all four must be stored back below or the
  // repairs would be lost. The angle falls back to 0, the other three to the drawing's defaults.
  float s = a.txtsize, g = a.txtang, sl = a.txtslant, as = a.txtaspect;
  fix(s, d.size), fix(g, 0), fix(sl, d.slant), fix(as, d.aspect);
  a.txtsize = s, a.txtang = g, a.txtslant = sl, a.txtaspect = as;
  return r;
}

namespace {

// Sets typ at construction, so an object that has not read a record yet still writes and lists the
// kind its class stands for.
template <int Kind>
class TAttributOf : public TAttribut {
 public:
  TAttributOf() { typ = Kind; }
};

// Holds the payload as 32 bits but stores it in 16, so a value outside -32768..32767 does not
// survive a write and a later read.
class TAttributInt : public TAttributOf<0> {
 public:
  const char* ClassName() const override { return "TAttributInt"; }
  void ReadFromAttribute(const TAtrRec& a) override { TAttribut::ReadFromAttribute(a), value = a.ival; }
  void WriteToAttribute(TAtrRec& a) const override { TAttribut::WriteToAttribute(a), a.ival = int16_t(value); }
  int32_t value = 0;

 protected:
  void AddOwnLines(TPropList& l) const override { l.push_back(FmtPropInteger("int", value)); }
};

// The three kinds that hold one real: rl, Dis and Ang.
template <int Kind>
class TAttributReal : public TAttributOf<Kind> {
 public:
  // The one place that maps the kind to its record field; reading, writing and repairing all go
  // through it. Any Kind other than 1 or 3 lands on Ang, so the template is meant for 1, 3 and 4
  // alone.
  static float& Field(TAtrRec& a) { return Kind == 1 ? a.rl : Kind == 3 ? a.Dis : a.Ang; }
  const char* ClassName() const override { return Kind == 1 ? "TAttributRl" : Kind == 3 ? "TAttributDis" : "TAttributAng"; }
  void ReadFromAttribute(const TAtrRec& a) override {
    TAttribut::ReadFromAttribute(a);
    // Field takes a record it may change, hence the cast. Here the reference is read at once and
    // nothing is written through it.
    value = Field(const_cast<TAtrRec&>(a));
  }
  void WriteToAttribute(TAtrRec& a) const override { TAttribut::WriteToAttribute(a), Field(a) = float(value); }
  // The shared repair runs first and its result is kept in r, so the caller hears of a repair in
  // either part. A NaN payload becomes 0.
  bool RepairValues(TAtrRec& a, const TAtrTextDefaults& d) const override {
    bool r = TAttribut::RepairValues(a, d);
    if (std::isnan(Field(a))) Field(a) = 0, r = true;
    return r;
  }
  double value = 0;

 protected:
  void AddOwnLines(TPropList& l) const override {
    l.push_back(FmtPropDouble(Kind == 1 ? "rl" : Kind == 3 ? "Dis" : "Ang", value));
  }
};

// The text field holds 80 characters. Reading limits the length byte to that, and writing cuts a
// longer str, so 100 characters are stored as the first 80.
class TAttributStr : public TAttributOf<2> {
 public:
  const char* ClassName() const override { return "TAttributStr"; }
  void ReadFromAttribute(const TAtrRec& a) override { TAttribut::ReadFromAttribute(a), str = Short(a.s.str, 80); }
  void WriteToAttribute(TAtrRec& a) const override {
    TAttribut::WriteToAttribute(a);
    StrFromView(a.s.str, 80, str.substr(0, 80));
  }
  std::string str;

 protected:
  void AddOwnLines(TPropList& l) const override { l.push_back(FmtPropString("str", str)); }
};

class TAttributPnt : public TAttributOf<5> {
 public:
  const char* ClassName() const override { return "TAttributPnt"; }
  void ReadFromAttribute(const TAtrRec& a) override { TAttribut::ReadFromAttribute(a), value = a.Pnt; }
  void WriteToAttribute(TAtrRec& a) const override { TAttribut::WriteToAttribute(a), a.Pnt = value; }
  // Adds the payload point to the shared repair under the same rule as positn: a NaN in one
  // coordinate zeroes all three.
  bool RepairValues(TAtrRec& a, const TAtrTextDefaults& d) const override {
    bool r = TAttribut::RepairValues(a, d);
    const TVec3 p = a.Pnt;
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) a.Pnt = {0, 0, 0}, r = true;
    return r;
  }
  TVec3 value{};

 protected:
  void AddOwnLines(TPropList& l) const override { l.push_back(FmtPropPoint("Pnt", value)); }
};

// Reads, writes and lists no payload; the object carries the shared fields alone. Since
// WriteToAttribute leaves other fields alone, the payload already in the record is kept.
class TAttributAddr : public TAttributOf<6> {
 public:
  const char* ClassName() const override { return "TAttributAddr"; }
};

// The two short names are cut to 8 characters and art_name to 80 on writing. Both type numbers are
// 32 bits here and 16 bits in the record.
class TAttributDb : public TAttributOf<7> {
 public:
  const char* ClassName() const override { return "TAttributDb"; }
  void ReadFromAttribute(const TAtrRec& a) override {
    TAttribut::ReadFromAttribute(a);
    db_name = Short(a.db.dbName, 8), db_extension = Short(a.db.dbExt, 8);
    db_type = a.db.dbType, art_type = a.db.artType;
    art_name = Short(a.db.artName, 80);
  }
  void WriteToAttribute(TAtrRec& a) const override {
    TAttribut::WriteToAttribute(a);
    StrFromView(a.db.dbName, 8, db_name.substr(0, 8));
    StrFromView(a.db.dbExt, 8, db_extension.substr(0, 8));
    a.db.dbType = int16_t(db_type), a.db.artType = int16_t(art_type);
    StrFromView(a.db.artName, 80, art_name.substr(0, 80));
  }
  std::string db_name, db_extension, art_name;
  int32_t db_type = 0, art_type = 0;

 protected:
  void AddOwnLines(TPropList& l) const override {
    l.push_back(FmtPropString("db_name", db_name));
    l.push_back(FmtPropString("db_extension", db_extension));
    l.push_back(FmtPropInteger("db_type", db_type));
    l.push_back(FmtPropInteger("art_type", art_type));
    l.push_back(FmtPropString("art_name", art_name));
  }
};

// Uses the same 80-character text field as kind 2 and adds a font name of up to 8 characters.
// Neither string is checked by RepairValues, which handles numbers alone.
class TAttributDynstr : public TAttributOf<8> {
 public:
  const char* ClassName() const override { return "TAttributDynstr"; }
  void ReadFromAttribute(const TAtrRec& a) override {
    TAttribut::ReadFromAttribute(a);
    str = Short(a.s.str, 80), font = Short(a.s.font, 8);
  }
  void WriteToAttribute(TAtrRec& a) const override {
    TAttribut::WriteToAttribute(a);
    StrFromView(a.s.str, 80, str.substr(0, 80));
    StrFromView(a.s.font, 8, font.substr(0, 8));
  }
  std::string str, font;

 protected:
  void AddOwnLines(TPropList& l) const override {
    l.push_back(FmtPropString("str", str));
    l.push_back(FmtPropString("font", font));
  }
};

}  // namespace

// The object comes back with its typ set but no record read. A kind outside 0..8 gives null, which
// callers must test. Kinds 1, 3 and 4 share one template because they differ in the field and the
// names alone.
std::unique_ptr<TAttribut> NewAttributObject(int kind) {
  switch (kind) {
    case 0: return std::make_unique<TAttributInt>();
    case 1: return std::make_unique<TAttributReal<1>>();
    case 2: return std::make_unique<TAttributStr>();
    case 3: return std::make_unique<TAttributReal<3>>();
    case 4: return std::make_unique<TAttributReal<4>>();
    case 5: return std::make_unique<TAttributPnt>();
    case 6: return std::make_unique<TAttributAddr>();
    case 7: return std::make_unique<TAttributDb>();
    case 8: return std::make_unique<TAttributDynstr>();
    default: return nullptr;
  }
}

// Reads the record once to learn its kind. If the read fails or the kind has no class, obj_ stays
// null and Check then returns false.
TObjAttributeChecker::TObjAttributeChecker(const TLglAddr& attribute) : addr_(attribute) {
  TAtrRec a;
  if (AtrGet(addr_, a)) obj_ = NewAttributObject(a.kind);
}

// Reads the record afresh, so it judges the values stored now and not those at construction. With
// writeBack false it works as a dry run: true means the record needs a repair, and the database is
// left as it is. False covers both a record without NaN and one that could not be read.
bool TObjAttributeChecker::Check(bool writeBack) {
  TAtrRec a;
  if (!obj_ || !AtrGet(addr_, a)) return false;
  // obj_ serves for its kind's RepairValues alone; it never reads the record, and the repair acts
  // on the local copy a.
  const bool repaired = obj_->RepairValues(a, DrawingTextDefaults());
  if (repaired && writeBack) AtrUpdate(a);
  return repaired;
}

// ---- Layers and symbol definitions --------------------------------------------------------------
void TLayer::ReadFromLayer(const TLyrRec& l) { rec = l; }

TPropList TLayer::GetPropertyList() const {
  TPropList l = TQXObject::GetPropertyList();
  l.push_back(FmtPropBoolean("owneratr", rec.owneratr));
  l.push_back(FmtPropInteger("num", rec.num));
  // The cast makes the count unsigned before it widens to 64 bits: a stored -1 is listed as
  // 4294967295. The entity count of a symbol below is treated the same way.
  l.push_back(FmtPropInteger("cnt", uint32_t(rec.cnt)));
  l.push_back(FmtPropBoolean("Visible", rec.Visible));
  l.push_back(FmtPropInteger("color", rec.color));
  // The name is a fixed 8-byte field without a length byte, so it is listed at full width with its
  // padding.
  l.push_back(FmtPropString("name", Fixed(rec.name, 8)));
  l.push_back(FmtPropPoint("gridorg", rec.gridorg));
  l.push_back(FmtPropPoint("showdivs", rec.showdivs));
  l.push_back(FmtPropPoint("shw1divs", rec.shw1divs));
  l.push_back(FmtPropPoint("snapdivs", rec.snapdivs));
  l.push_back(FmtPropBoolean("snapgrid", rec.snapgrid));
  l.push_back(FmtPropInteger("onoff", rec.onoff));
  l.push_back(FmtPropInteger("group", rec.group));
  l.push_back(FmtPropPoint("min", rec.min));
  l.push_back(FmtPropPoint("max", rec.max));
  l.push_back(FmtPropPoint("refpnt", rec.refpnt));
  l.push_back(FmtPropInteger("lastindex", rec.lastindex));
  return l;
}

void TSymbolDef::ReadFromSymbol(const TSymRec& s) { rec = s; }

// Two lines carry names that differ from their fields: "num" lists refCount and "cnt" lists
// entCount.
TPropList TSymbolDef::GetPropertyList() const {
  TPropList l = TQXObject::GetPropertyList();
  l.push_back(FmtPropString("name", Short(rec.name, 63)));
  l.push_back(FmtPropPoint("min", rec.min));
  l.push_back(FmtPropPoint("max", rec.max));
  l.push_back(FmtPropInteger("num", rec.refCount));
  l.push_back(FmtPropBoolean("refFlag", rec.refFlag));
  l.push_back(FmtPropInteger("cnt", uint32_t(rec.entCount)));
  l.push_back(FmtPropInteger("serialno", rec.serial));
  return l;
}

// ---- Entities -----------------------------------------------------------------------------------
namespace {

// Selects the lines that GetPropertyList puts ahead of a kind's own: hite and base for k2D, modmat
// for k3D, the "Bound_" group for kWaCo, none for kPlain.
enum TFamily : uint8_t { kPlain, k2D, k3D, kWaCo };

// Adds lines; short names keep the per-kind listers one screen each.
struct TLines {
  // Refers to the caller's list and does not own it, so a TLines must not outlive that list.
  TPropList& l;
  void P(const char* n, const TVec3& v) { l.push_back(FmtPropPoint(n, v)); }
  void D(const char* n, double v) { l.push_back(FmtPropDouble(n, v)); }
  void I(const char* n, int64_t v) { l.push_back(FmtPropInteger(n, v)); }
  void B(const char* n, int v) { l.push_back(FmtPropBoolean(n, v != 0)); }
  void S(const char* n, std::string_view v) { l.push_back(FmtPropString(n, v)); }
  void C(const char* n, char v) { l.push_back(FmtPropChar(n, v)); }
  void M(const char* n, const TMat4& m) { l.push_back(FmtPropMatrix(n, m.m)); }
  // The prefix keeps two such groups in one list apart: a wall junction lists both "Bound_width"
  // and "Surf_width". The c_str() pointers come from temporaries that last to the end of their
  // statement, which is enough because the formatter copies the name.
  void WaCo(const char* prefix, const TWaCo& w) {
    const std::string p = prefix;
    B((p + "curved").c_str(), w.IsArc);
    D((p + "vecx").c_str(), w.Nx), D((p + "vecy").c_str(), w.Ny), D((p + "dis").c_str(), w.Axis);
    D((p + "width").c_str(), w.Width), D((p + "back").c_str(), w.Back), D((p + "front").c_str(), w.Front);
    D((p + "base").c_str(), w.Base), D((p + "hite").c_str(), w.Hite);
    I((p + "hinge").c_str(), w.Hinge);
  }
};

using TLister = void (*)(TLines&, const TEntData&);

void LineKind(TLines& o, const TEntData& e) { o.P("pt1", e.lin.pt1), o.P("pt2", e.lin.pt2); }
void PointKind(TLines& o, const TEntData& e) {
  o.P("mrkpnt", e.mrk.mrkpnt), o.P("mrkvec", e.mrk.mrkvec), o.I("mrktyp", e.mrk.mrktyp), o.I("mrksiz", e.mrk.mrksiz);
}
void ArcKind(TLines& o, const TEntData& e) {
  o.P("Center", e.arc.Center), o.D("Radius", e.arc.Radius), o.D("Startang", e.arc.Startang);
  o.D("Endang", e.arc.Endang), o.B("CCW", e.arc.CCW);
}
void CurveKind(TLines& o, const TEntData& e) {
  o.I("ordr", e.bez.ordr), o.I("num", e.bez.num);
  // Lists all 20 control points whatever num holds.
  o.l.push_back(FmtPropBezier("control", e.bez.control));
}
void EllipseKind(TLines& o, const TEntData& e) {
  o.P("cent", e.ell.cent), o.P("rads", e.ell.rads);
  o.D("ang1", e.ell.ang1), o.D("ang2", e.ell.ang2), o.D("ang3", e.ell.ang3);
}
void TextKind(TLines& o, const TEntData& e) {
  const TEntTextPart& t = e.text;
  // len is the raw length byte of txt. A byte cannot exceed 255, so the capacity of 255 used for
  // the text never shortens it and len matches the length of "txt".
  o.P("start", t.start), o.D("txtsiz", t.txtsiz), o.D("ang", t.ang), o.I("len", t.txt[0]);
  o.D("slant", t.slant), o.D("aspect", t.aspect), o.S("txt", Short(t.txt, 255)), o.S("font", Short(t.font, 8));
  o.I("fontNum", t.fontNum), o.I("WinFontNum", t.WinFontNum);
}
void DimKind(TLines& o, const TEntData& e) {
  const TEntDimPart& d = e.dim;
  o.P("dmpt1", d.dmpt1), o.P("dmpt2", d.dmpt2), o.P("dmpt3", d.dmpt3), o.P("dmtxtpt", d.dmtxtpt);
  // The tables here and below run in list order, so moving an entry moves its line in the output.
  const std::pair<const char*, float> reals[] = {
      {"dmexo1", d.dmexo1}, {"dmexo2", d.dmexo2}, {"dmexe", d.dmexe},     {"dmdli", d.dmdli},
      {"dmang", d.dmang},   {"dmdis", d.dmdis},   {"dmovr", d.dmovr},     {"dmfudge", d.dmfudge},
      {"dmtxtsz", d.dmtxtsz}, {"dmarrsz", d.dmarrsz}, {"arratio", d.arratio}, {"dmangl", d.dmangl},
      {"dmaspt", d.dmaspt}, {"dmtang", d.dmtang}, {"dmslnt", d.dmslnt}};
  for (const auto& [n, v] : reals) o.D(n, v);
  const std::pair<const char*, int16_t> ints[] = {{"dminc", d.dminc},     {"dmtm", d.dmtm},   {"dmlpts", d.dmlpts},
                                                  {"dmtxtwt", d.dmtxtwt}, {"dmtic", d.dmtic}, {"dmtype", d.dmtype}};
  for (const auto& [n, v] : ints) o.I(n, v);
  const std::pair<const char*, uint8_t> flags[] = {{"dmldr", d.dmldr}, {"dmtih", d.dmtih}, {"dmtoh", d.dmtoh},
                                                   {"dmse1", d.dmse1}, {"dmse2", d.dmse2}, {"dmman", d.dmman},
                                                   {"dmassoc", d.dmassoc}, {"dmtad", d.dmtad}};
  for (const auto& [n, v] : flags) o.B(n, v);
  o.P("frstpt", d.frstpt), o.B("nolftmk", d.nolftmk), o.B("nortmk", d.nortmk), o.I("ticwgt", d.ticwgt);
  o.B("dinstd", d.dinstd), o.D("txtoff", d.txtoff), o.S("dmfont", Short(d.dmfont, 8));
  // Lists all nine leader points, whether or not the dmldr flag is set.
  o.l.push_back(FmtPropLeader("dmldrpt", d.dmldrpt));
  o.D("dmtolp", d.dmtolp), o.D("dmtolm", d.dmtolm), o.B("dmtol", d.dmtol), o.B("dmlim", d.dmlim);
  o.I("txtclr", d.txtclr), o.I("ticclr", d.ticclr), o.I("WinFont", d.WinFont);
}
void SymbolKind(TLines& o, const TEntData& e) { o.S("symname", Short(e.sym.symname, 63)); }
void PropertyKind(TLines& o, const TEntData& e) {
  const TEntPropPart& p = e.prp;
  o.I("ent_num", p.ent_num);
  const char* mats[4] = {"material1", "material2", "material3", "material4"};
  // The four material names are 16-byte fields without a length byte, so their padding is listed
  // too.
  for (int k = 0; k < 4; ++k) o.S(mats[k], Fixed(reinterpret_cast<const char*>(p.material[k]), 16));
  o.C("dim", p.dim), o.C("direc", p.direc);
  o.S("block", Fixed(p.block, 2)), o.S("level", Fixed(p.level, 2)), o.S("zone", Fixed(p.zone, 2)), o.S("room", Fixed(p.room, 2));
  o.P("prop_strt", p.prop_strt), o.D("prop_ang", p.prop_ang), o.D("prop_size", p.prop_size);
  // The text ends at the first NUL or, if there is none, at the end of the array. A plain C string
  // conversion would run past a field that is filled completely.
  o.S("prop_str", std::string(p.prop_str, strnlen(p.prop_str, sizeof p.prop_str)));
}
void PolygonKind(TLines& o, const TEntData& e) {
  const TEntPolyPart& p = e.ply;
  // A count beyond the record's 36 vertices, which no sound record holds,
  // lists what the record has room for.
  const int n = p.npnts < 0 ? 0 : p.npnts > kPolyMaxPoints ? kPolyMaxPoints : p.npnts;
  // npnts lists the stored count, not the limited one. A stored 40 gives "npnts#i__=40" followed
  // by 36 points and 36 flags, so a reader should not size its arrays by this line.
  o.I("npnts", p.npnts), o.P("thick", p.thick), o.B("slab", p.slab), o.B("convex", p.convex);
  o.l.push_back(FmtPropPointArray("poly", p.poly, n));
  o.l.push_back(FmtPropBooleanArray("isln", p.isln, n));
}
void PolylineKind(TLines& o, const TEntData& e) {
  o.B("pclos", e.pln.pclos), o.B("Voids", e.pln.Voids), o.B("Cover", e.pln.Cover);
  o.I("Typ", e.pln.Typ), o.I("WinFontFlag", e.pln.WinFontFlag);
}
// This lister and the five after it all read e.sol and differ in which of its members they list.
// Cone and truncated cone add cent, the cylinder adds len, and dome and torus have two divisions
// and two angle pairs.
void Arc3DKind(TLines& o, const TEntData& e) {
  o.I("division", e.sol.division), o.D("rad", e.sol.rad), o.D("bang", e.sol.bang), o.D("eang", e.sol.eang);
  o.B("clos", e.sol.clos);
}
void ConeKind(TLines& o, const TEntData& e) {
  o.I("division", e.sol.division), o.D("rad", e.sol.rad), o.P("cent", e.sol.cent);
  o.D("bang", e.sol.bang), o.D("eang", e.sol.eang), o.B("clos", e.sol.clos);
}
void CylinderKind(TLines& o, const TEntData& e) {
  o.I("division", e.sol.division), o.D("rad", e.sol.rad), o.D("len", e.sol.len);
  o.D("bang", e.sol.bang), o.D("eang", e.sol.eang), o.B("clos", e.sol.clos);
}
void TruncKind(TLines& o, const TEntData& e) {
  o.I("division", e.sol.division), o.P("cent", e.sol.cent), o.D("rad1", e.sol.rad1), o.D("rad2", e.sol.rad2);
  o.D("bang", e.sol.bang), o.D("eang", e.sol.eang), o.B("clos", e.sol.clos);
}
void DomeKind(TLines& o, const TEntData& e) {
  o.I("division1", e.sol.division1), o.I("division2", e.sol.division2), o.D("rad", e.sol.rad);
  o.D("bang1", e.sol.bang1), o.D("bang2", e.sol.bang2), o.D("eang1", e.sol.eang1), o.D("eang2", e.sol.eang2);
  o.B("clos", e.sol.clos);
}
void TorusKind(TLines& o, const TEntData& e) {
  o.I("division1", e.sol.division1), o.I("division2", e.sol.division2), o.D("rad1", e.sol.rad1);
  o.D("rad2", e.sol.rad2), o.D("bang1", e.sol.bang1), o.D("bang2", e.sol.bang2);
  o.D("eang1", e.sol.eang1), o.D("eang2", e.sol.eang2), o.B("clos", e.sol.clos);
}
void BezSurfKind(TLines& o, const TEntData& e) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      char n[16];
      // Names count from 1 and the array from 0: r = 1, c = 2 gives "bez2x3" from bez[6]. The
      // longest name, with its NUL, takes 7 of the 16 bytes.
      std::snprintf(n, sizeof n, "bez%dx%d", r + 1, c + 1);
      o.P(n, e.srf.bez[r * 4 + c]);
    }
  o.I("sdiv", e.srf.sdiv), o.I("tdiv", e.srf.tdiv);
}
void SkewBoxKind(TLines& o, const TEntData& e) {
  o.P("spnt1", e.blk.spnt1), o.P("spnt2", e.blk.spnt2), o.P("spnt3", e.blk.spnt3), o.P("spnt4", e.blk.spnt4);
}
void ShellKind(TLines& o, const TEntData& e) { o.I("typ", e.shl.typ), o.P("min", e.shl.min), o.P("max", e.shl.max); }
void ContourKind(TLines& o, const TEntData& e) {
  const TEntContourPart& c = e.cnt;
  // Limits the knots to 0..kContourMaxKnots so the array is not overrun. As with polygons, the
  // cnpnt line still lists the count as stored.
  const int n = c.cnpnt < 0 ? 0 : c.cnpnt > kContourMaxKnots ? kContourMaxKnots : c.cnpnt;
  o.l.push_back(FmtPropPointArray("cknot", c.cknot, n));
  o.P("ctang1", c.ctang1), o.P("ctang2", c.ctang2), o.I("cnpnt", c.cnpnt), o.I("cmode", c.cmode);
  o.I("cdivs", c.cdivs), o.D("cstiff", c.cstiff);
}
void RevKind(TLines& o, const TEntData& e) {
  o.D("bang", e.rev.bang), o.D("eang", e.rev.eang), o.I("division1", e.rev.division1);
  o.I("division2", e.rev.division2), o.I("typ", e.rev.typ);
}
void RohbauKind(TLines& o, const TEntData& e) {
  const TEntRohbauPart& r = e.roh;
  o.I("rbart", r.rbart), o.P("rbFront1", r.rbFront1), o.P("rbFront2", r.rbFront2);
  o.P("rbBack1", r.rbBack1), o.P("rbBack2", r.rbBack2), o.D("rbDepth", r.rbDepth);
}
void WallKind(TLines& o, const TEntData& e) { o.D("FloorOffset", e.wall.FloorOffset), o.D("ExCenter", e.wall.ExCenter); }
void WallOpenKind(TLines& o, const TEntData& e) {
  o.I("Kind", e.wopen.Kind), o.D("Depth", e.wopen.Depth), o.D("FloorOffset", e.wopen.FloorOffset);
}
void WallJuncKind(TLines& o, const TEntData& e) {
  o.I("Kind", e.junc.Kind);
  // A second wall coordinate record, listed besides the "Bound_" one that GetPropertyList has
  // already added for this family.
  o.WaCo("Surf_", e.junc.Surf);
  o.S("LyrNm", Fixed(e.junc.LyrNm, 8)), o.I("Index", e.junc.Index);
}
void WallDimKind(TLines& o, const TEntData& e) {
  const TEntWallDimPart& w = e.wdim;
  const std::pair<const char*, int16_t> ints[] = {
      {"Typ", w.Typ}, {"MidType", w.MidType}, {"ExtDIN", w.ExtDIN}, {"InnerType", w.InnerType},
      {"PartsType", w.PartsType}, {"OuterType", w.OuterType}, {"ExtType", w.ExtType}, {"DelimType", w.DelimType},
      {"TextType", w.TextType}, {"WallAlign", w.WallAlign}, {"ManText", w.ManText}, {"WidthColor", w.WidthColor},
      {"HeightColor", w.HeightColor}, {"DelimColor", w.DelimColor}, {"BRHColor", w.BRHColor},
      {"RecessColor", w.RecessColor}, {"Orientation", w.Orientation}};
  for (const auto& [n, v] : ints) o.I(n, v);
  o.P("Normal", w.Normal), o.P("ManPos", w.ManPos);
  const std::pair<const char*, float> reals[] = {
      {"InnerDist", w.InnerDist}, {"PartsDist", w.PartsDist}, {"OuterDist", w.OuterDist}, {"ExtDist", w.ExtDist},
      {"ExtExtend", w.ExtExtend}, {"TextSize", w.TextSize}, {"TextRatio", w.TextRatio}, {"TextSlant", w.TextSlant},
      {"TextWeight", w.TextWeight}, {"TextOffset", w.TextOffset}, {"Overshut", w.Overshut},
      {"DelimSize", w.DelimSize}, {"ArrowFactor", w.ArrowFactor}, {"ManAngle", w.ManAngle}};
  for (const auto& [n, v] : reals) o.D(n, v);
  o.S("Font", Short(w.Font, 8)), o.S("BRHString", Short(w.BRHString, 8));
  const std::pair<const char*, const unsigned char*> recs[] = {
      {"VertRecStr", w.VertRecStr}, {"HorzRecStr", w.HorzRecStr}, {"NormRecStr", w.NormRecStr},
      {"VoidRecStr", w.VoidRecStr}, {"LowRecStr", w.LowRecStr},   {"HighRecStr", w.HighRecStr},
      {"CeilRecStr", w.CeilRecStr}, {"FlorRecStr", w.FlorRecStr}};
  // These eight strings have a capacity of 7 characters, one less than the font and BRHString
  // above.
  for (const auto& [n, v] : recs) o.S(n, Short(v, 7));
  o.S("WallLyr", Fixed(w.WallLyr, 8)), o.I("WallIndex", w.WallIndex);
  const std::pair<const char*, float> more[] = {
      {"Size", w.Size}, {"ExtensionGap", w.ExtensionGap}, {"UnusedMiddleExt", w.UnusedMiddleExt},
      {"UnusedOuterExt", w.UnusedOuterExt}, {"UnusedOffsetMid", w.UnusedOffsetMid},
      {"UnusedOffsetOut", w.UnusedOffsetOut}, {"UnusedManData", w.UnusedManData}};
  for (const auto& [n, v] : more) o.D(n, v);
  o.I("WinFont", w.WinFont);
}
void WallRoofKind(TLines& o, const TEntData& e) {
  o.D("plane1", e.roof.plane1), o.D("plane2", e.roof.plane2), o.D("plane3", e.roof.plane3), o.D("plane4", e.roof.plane4);
  o.S("LyrNm", Fixed(e.roof.LyrNm, 8)), o.I("Index", e.roof.Index);
}
void DimLinkKind(TLines& o, const TEntData& e) { o.S("LyrNm", Fixed(e.dlink.LyrNm, 8)), o.I("Index", e.dlink.Index); }

// One row of the table below. The row's position is the kind, so a row inserted in the middle
// would shift all later kinds. A row with a name must have a lister too, because GetPropertyList
// calls it without a test.
struct TKindClass {
  const char* name;
  TFamily family;
  TLister lister;
};

// Indexed by kind 0..37; kinds without class have no name.
const TKindClass kKindClasses[38] = {
    {nullptr, kPlain, nullptr},
    {"TEntityLine", kPlain, LineKind},         {"TEntityCircle", k2D, ArcKind},
    {"TEntityBezier", k2D, CurveKind},         {"TEntityArc", k2D, ArcKind},
    {"TEntityPt", kPlain, PointKind},          {"TEntityEllipse", k2D, EllipseKind},
    {"TEntityChars", k2D, TextKind},           {"TEntityLine3", kPlain, LineKind},
    {"TEntityBSpline", k2D, CurveKind},        {"TEntityDisTxt", k2D, DimKind},
    {"TEntitySymbol", k3D, SymbolKind},        {nullptr, kPlain, nullptr},
    {"TEntityArc3D", k3D, Arc3DKind},          {"TEntityPolygon", kPlain, PolygonKind},
    {"TEntityProperty", kPlain, PropertyKind}, {"TEntityCylin3D", k3D, CylinderKind},
    {"TEntityCone3D", k3D, ConeKind},          {"TEntityContour", kPlain, ContourKind},
    {"TEntityTorus3d", k3D, TorusKind},        {"TEntityDome3D", k3D, DomeKind},
    {"TEntityBezsurf", kPlain, BezSurfKind},   {"TEntitySkewBox", kPlain, SkewBoxKind},
    {"TEntitySlab3D", kPlain, PolygonKind},    {"TEntityTrunc3D", k3D, TruncKind},
    {"TEntityPolyline", k2D, PolylineKind},    {"TEntityRevsurf", k3D, RevKind},
    {nullptr, kPlain, nullptr},                {"TEntityHole3d", kPlain, PolygonKind},
    {"TEntityShell", kPlain, ShellKind},       {"TEntityRohbau", k2D, RohbauKind},
    {"TEntityAuxline", kPlain, LineKind},      {"TEntityWall", kWaCo, WallKind},
    {"TEntityWallOpen", kWaCo, WallOpenKind},  {"TEntityWalljunc", kWaCo, WallJuncKind},
    {"TEntityWallDim", kWaCo, WallDimKind},    {"TEntityWallRoof", kWaCo, WallRoofKind},
    {"TEntityWallDimLink", kPlain, DimLinkKind},
};

// Gives null for numbers outside 0..37 and for the unnamed rows 0, 12 and 27. The pointer refers
// to the static table, so it stays valid and must not be freed.
const TKindClass* KindClass(int kind) {
  if (kind < 0 || kind > 37 || !kKindClasses[kind].name) return nullptr;
  return &kKindClasses[kind];
}

// The base and height of a 2D kind's own record part.
void BaseHite(const TEntData& e, float& base, float& hite) {
  switch (e.kind) {
    case VXEntCrc: case VXEntArc: base = e.arc.base, hite = e.arc.hite; break;
    case VXEntBez: case VXEntBsp: base = e.bez.base, hite = e.bez.hite; break;
    case VXEntEll: base = e.ell.base, hite = e.ell.hite; break;
    case VXEntTxt: base = e.text.base, hite = e.text.hite; break;
    case VXEntDim: base = e.dim.base, hite = e.dim.hite; break;
    case VXEntPln: base = e.pln.base, hite = e.pln.hite; break;
    case VXEntRoh: base = e.roh.base, hite = e.roh.hite; break;
    default: base = hite = 0; break;
  }
}

// Meant for the k3D family. Symbols and surfaces of revolution keep the matrix in their own parts;
// the remaining k3D kinds use e.sol, so this fallback would be wrong for a kind that does not.
const TMat4& ModMat(const TEntData& e) {
  if (e.kind == VXEntSym) return e.sym.modmat;
  if (e.kind == VXEntRev) return e.rev.modmat;
  return e.sol.modmat;
}

// The wall coordinate record leads every wall kind's part.
const TWaCo& Bound(const TEntData& e) { return e.wall.Bound; }

}  // namespace

const char* EntityClassName(int kind) {
  const TKindClass* k = KindClass(kind);
  return k ? k->name : nullptr;
}

// Sets the kind in both places, since ClassName and the table lookup go by ObjKind while BaseHite
// and ModMat go by rec.kind.
TEntity::TEntity(int kind) { ObjKind = kind, rec.kind = int16_t(kind); }

const char* TEntity::ClassName() const {
  const char* n = EntityClassName(ObjKind);
  // The fallback keeps a null from reaching FmtPropString, which would build a string view from
  // it.
  return n ? n : "TEntity";
}

void TEntity::ReadFromEntity(const TEntRec& e) {
  rec = e;
  // The object keeps the kind it was made with, even if the record has another. Its lister then
  // reads the copied data as its own kind, so the caller should pass a matching record, as
  // NewEntityObject does.
  rec.kind = int16_t(ObjKind);
}

// List order is the class line, the lines common to all entities, the family's lines, then the
// kind's own.
TPropList TEntity::GetPropertyList() const {
  TPropList l = TQXObject::GetPropertyList();
  TLines o{l};
  const TEntData& e = rec;
  o.B("last", e.last), o.I("linetype", e.linetype), o.I("width", e.width), o.D("factor", e.factor);
  o.D("ovrshut", e.ovrshut), o.I("attr", e.attr), o.I("color", e.color), o.I("visLvl", e.visLvl);
  o.I("user0", e.user0), o.I("user1", e.user1), o.I("user2", e.user2), o.I("user3", e.user3), o.I("ss", e.ss);
  o.I("index", e.index), o.I("WallIndex", e.WallIndex), o.I("lastWallIndex", e.lastWallIndex);
  o.B("hatched", e.hatched);
  const TKindClass* k = KindClass(ObjKind);
  // A kind without a class has no lister, so its list ends with the common lines.
  if (!k) return l;
  if (k->family == k2D) {
    float base, hite;
    BaseHite(e, base, hite);
    o.D("hite", hite), o.D("base", base);
  } else if (k->family == k3D) {
    o.M("modmat", ModMat(e));
  } else if (k->family == kWaCo) {
    o.WaCo("Bound_", Bound(e));
  }
  k->lister(o, e);
  return l;
}

// The check comes first so that a kind without a class gives null and not a bare TEntity. The kind
// comes from the record itself, so object and data match.
std::unique_ptr<TEntity> NewEntityObject(const TEntRec& e) {
  if (!KindClass(e.kind)) return nullptr;
  auto o = std::make_unique<TEntity>(e.kind);
  o->ReadFromEntity(e);
  return o;
}

// An empty list means that the record could not be read or that its kind has no class; the two
// cases look alike to the caller.
TPropList EntityPropertyList(const TLglAddr& addr) {
  TEntRec e;
  if (!EntGet(e, addr)) return {};
  std::unique_ptr<TEntity> o = NewEntityObject(e);
  return o ? o->GetPropertyList() : TPropList{};
}

}  // namespace qxm
