#include "tools/drawcopy/engine/repair.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

namespace drawcopy {

float FloatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

Limits Limits::Default() { return Limits{FloatFromBits(0x52EAA9F9), 1.0f, FloatFromBits(0x41490FDA)}; }

// The repair keeps the rule of the old copy tool on purpose: ASCII letters
// and only the three umlauts of code page 437, so repaired names compare as
// the drawings' old readers compared them.
void UpperName437(char* name, size_t size) {
  for (size_t i = 0; i < size && name[i]; ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (b == 0x81 || b == 0x84 || b == 0x94)
      b = plat::CharUpper(437, b);
    else if (b < 0x80)
      b = static_cast<unsigned char>(std::toupper(b));
    name[i] = static_cast<char>(b);
  }
}

const char* KindText(int kind) {
  static const char* const names[] = {
      "-- 00 --",    "VXEntLin",  "VXEntCrc",      "VXEntBez",      "VXEntArc",     "VXEntMrk",
      "VXEntEll",    "VXEntTxt",  "VXEntLn3",      "VXEntBsp",      "VXEntDim",     "VXEntSym",
      "-- 12 --",    "VXEntAr3",  "VXEntPly",      "VXEntPrp",      "VXEntCyl",     "VXEntCon",
      "VXEntCnt",    "VXEntTor",  "VXEntDom",      "VXEntSrf",      "VXEntBlk",     "VXEntSlb",
      "VXEntTrn",    "VXEntPln",  "VXEntRev",      "VXEntExt",      "VXEntVod",     "VXEntShl",
      "VXEntRoh",    "VXEntAuxLine", "VXEntWall",  "VXEntWallOpen", "VXEntWallJunc", "VXEntWallDim",
      "VXEntWallRoof", "VXEntDimLink"};
  return kind >= 0 && kind <= 37 ? names[kind] : "<Illegal>";
}

void Repair::FloatLine(int label, int component, float old, int fault, int c) {
  if (!Admits(label, component, fault)) return;
  char value[64];
  std::snprintf(value, sizeof value, "%g", static_cast<double>(old));
  const std::string comp = component ? log_.Table().Text(component) : std::string("-");
  log_.Write("(" + log_.Table().Text(label) + "/" + comp + ") " + value + " " + log_.Table().Text(fault), c);
}

void Repair::Float(int label, int component, float& v, int c) {
  const float old = v;
  if (!std::isfinite(v) || v > lim_.maxFloat) {
    v = lim_.replacement;
    FloatLine(label, component, old, 73, c);
  } else if (v < -lim_.maxFloat) {
    v = -lim_.replacement;
    FloatLine(label, component, old, 73, c);
  } else if (v != 0 && std::fabs(static_cast<double>(v)) * lim_.maxFloat < 1.0) {
    v = 0;
    FloatLine(label, component, old, 74, c);
  }
}

void Repair::Angle(int label, int component, float& v, int c) {
  const float old = v;
  const double turn = static_cast<double>(6.283185f);
  const double factor = 6.2831852;
  const double d = v;
  if (!std::isfinite(v)) {
    v = 0;
    FloatLine(label, component, old, 266, c);
  } else if (v > lim_.maxAngle) {
    v = d > 100000.0 ? 0.0f : static_cast<float>(d - std::floor(d / turn) * factor);
    FloatLine(label, component, old, 266, c);
  } else if (v < -lim_.maxAngle) {
    v = d < -100000.0 ? 0.0f : static_cast<float>(d + std::floor(std::fabs(d / turn)) * factor);
    FloatLine(label, component, old, 266, c);
  } else if (v != 0 && std::fabs(d) * lim_.maxFloat < 1.0) {
    v = 0;
    FloatLine(label, component, old, 74, c);
  }
}

void Repair::Int(int label, int32_t& v, int32_t low, int32_t high, int c) {
  if (v >= low && v <= high) return;
  const int32_t old = v;
  v = v > high ? high : low;
  if (Admits(label, 0, 153))
    log_.Write("(" + log_.Table().Text(label) + ") " + std::to_string(old) + " " + log_.Table().Text(153), c);
}

void Repair::Short(int label, int16_t& v, int16_t low, int16_t high, int c) {
  int32_t w = v;
  Int(label, w, low, high, c);
  v = static_cast<int16_t>(w);
}

void Repair::Bool(int label, int component, uint8_t& flag, int c) {
  if (flag <= 1) return;
  const int old = flag;
  flag = 0;
  if (Admits(label, component, 178)) {
    const std::string comp = component ? log_.Table().Text(component) : std::string("-");
    log_.Write("(" + log_.Table().Text(label) + "/" + comp + ") " + std::to_string(old) + " " + log_.Table().Text(178),
               c);
  }
}

// Points and matrices are packed records: their floats are repaired as values.
void Repair::Vec(int label, TVec3& p, int c) {
  float v[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) Float(label, 179 + i, v[i], c);
  p.x = v[0];
  p.y = v[1];
  p.z = v[2];
}

void Repair::Matrix(int label, TMat4& m, int c) {
  for (int i = 0; i < 16; ++i) {
    float v = m.m[i];
    Float(label, 0, v, c);
    m.m[i] = v;
  }
}

void Repair::WallCoord(int label, TWaCo& w, int c) {
  Bool(label, 182, w.IsArc, c);
  Float(label, 183, w.Nx, c);
  Float(label, 184, w.Ny, c);
  Float(label, 185, w.Axis, c);
  Float(label, 186, w.Width, c);
  Float(label, 187, w.Back, c);
  Float(label, 188, w.Front, c);
  Float(label, 189, w.Base, c);
  Float(label, 190, w.Hite, c);
}

void Repair::Name(int message, char* name, size_t size, int c) {
  std::string before(name, strnlen(name, size));
  UpperName437(name, size);
  if (before != std::string(name, strnlen(name, size))) log_.Message(message, c);
}

void Repair::NameChars(int message, char* name, size_t length, int c) {
  bool changed = false;
  for (size_t i = 0; i < length && name[i]; ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (b < 32 || b > 126) {
      name[i] = '_';
      changed = true;
    }
  }
  if (!changed) return;
  std::string now(name, strnlen(name, length));
  while (!now.empty() && now.back() == ' ') now.pop_back();
  log_.Message(message, c, {now});
}

void Repair::Polyvert(int label, VXPolyvertRec& v) {
  const std::string labelText = log_.Table().Text(label);
  if (v.kind != 0 && v.kind != 1) {
    log_.Message(10, kClassEntity, {labelText, static_cast<long long>(v.kind)});
    v.kind = 0;
  }
  Vec(516, v.point, kClassEntity);  // a packed point
  Float(517, label, v.bulge, kClassEntity);
  if (v.kind == 1 && std::fabs(v.bulge) < 1e-12f) {
    v.kind = 0;
    v.bulge = 0;
    log_.Message(11, kClassEntity, {labelText});
  }
}

// ---- Entity fields by kind ---------------------------------------------------

namespace {

enum class Op : uint8_t { Vec, Float, Angle, Matrix, Int, Wall, VecN, FloatN };

// One check of a kind: the field at off (within VXEntRec), a label, and for
// VecN the offset of the int32 count (or a fixed count), for Int the range,
// for FloatN the number of consecutive floats, labelled from label on (or
// with components from component on when labelStep is 0).
struct Check {
  Op op;
  int label;
  size_t off;
  int lo = 0, hi = 0;
  size_t countOff = 0;
  int count = 0;
  int component = 0;
  int labelStep = 1;
};

#define F(m) offsetof(VXEntRec, m)

Check V(int l, size_t o) { return {Op::Vec, l, o}; }
Check Fl(int l, size_t o) { return {Op::Float, l, o}; }
Check An(int l, size_t o) { return {Op::Angle, l, o}; }
Check Mx(int l, size_t o) { return {Op::Matrix, l, o}; }
Check In(int l, size_t o, int lo, int hi) { return {Op::Int, l, o, lo, hi}; }
Check Wc(int l, size_t o) { return {Op::Wall, l, o}; }
Check Vn(int l, size_t o, size_t countOff) { return {Op::VecN, l, o, 0, 0, countOff}; }
Check Vf(int l, size_t o, int n) { return {Op::VecN, l, o, 0, 0, 0, n}; }
Check Fn(int l, size_t o, int n, int component = 0) {
  return {Op::FloatN, l, o, 0, 0, 0, n, component, component ? 0 : 1};
}

struct KindChecks {
  int kinds[3];
  std::vector<Check> checks;
};

const std::vector<KindChecks>& KindTable() {
  static const std::vector<KindChecks> table = {
      {{1, 8, 31}, {V(77, F(lin.pt1)), V(77, F(lin.pt2))}},
      {{2}, {V(80, F(crc.Center)), Fl(81, F(crc.Radius)), Fl(82, F(crc.base)), Fl(83, F(crc.hite))}},
      {{3, 9}, {Vn(84, F(bez.control), F(bez.num)), Fl(85, F(bez.base)), Fl(86, F(bez.hite))}},
      {{4},
       {V(87, F(arc.Center)), Fl(88, F(arc.Radius)), An(89, F(arc.Startang)), An(90, F(arc.Endang)),
        Fl(91, F(arc.base)), Fl(92, F(arc.hite))}},
      {{5}, {V(78, F(mrk.mrkpnt)), V(79, F(mrk.mrkvec)), In(269, F(mrk.mrktyp), 0, 4), In(270, F(mrk.mrksiz), 0, 1024)}},
      {{6},
       {V(93, F(ell.cent)), V(94, F(ell.rads)), An(95, F(ell.ang1)), An(96, F(ell.ang2)), An(97, F(ell.ang3)),
        Fl(98, F(ell.base)), Fl(99, F(ell.hite))}},
      {{7},
       {V(100, F(txt.start)), Fl(101, F(txt.txtsiz)), An(102, F(txt.ang)), An(103, F(txt.slant)),
        Fl(104, F(txt.aspect)), Fl(105, F(txt.base)), Fl(106, F(txt.hite))}},
      {{10},
       {V(107, F(dim.dmpt1)),         V(108, F(dim.dmpt2)),          V(109, F(dim.dmpt3)),
        V(110, F(dim.dmtxtpt)),       Fl(111, F(dim.dmexo1)),        Fl(112, F(dim.dmexo2)),
        Fl(113, F(dim.dmexe)),        Fl(114, F(dim.dmdli)),         An(115, F(dim.dmang)),
        Fl(116, F(dim.dmdis)),        Fl(117, F(dim.dmovr)),         Fl(118, F(dim.dmfudge)),
        Fl(119, F(dim.dmtxtsz)),      Fl(120, F(dim.dmarrsz)),       Fl(121, F(dim.arratio)),
        An(122, F(dim.dmangl)),       Fl(123, F(dim.dmaspt)),        Fl(124, F(dim.dmtang)),
        Fl(125, F(dim.base)),         Fl(126, F(dim.hite)),          An(127, F(dim.dmslnt)),
        In(281, F(dim.dmlpts), 0, 9), In(282, F(dim.dmtxtwt), 0, 256), In(283, F(dim.dmtic), 0, 2),
        In(284, F(dim.dmtype), 0, 3), V(128, F(dim.frstpt)),         In(285, F(dim.ticwgt), 0, 256),
        Fl(129, F(dim.txtoff)),       Vn(130, F(dim.dmldrpt), F(dim.dmlpts)), Fl(131, F(dim.dmtolp)),
        Fl(132, F(dim.dmtolm))}},
      {{11}, {Mx(133, F(sym.modmat))}},
      {{13}, {Mx(134, F(ar3.modmat)), Fl(135, F(ar3.rad)), An(136, F(ar3.bang)), An(137, F(ar3.eang))}},
      {{14, 23}, {V(138, F(ply.thick)), In(175, F(ply.npnts), 0, 36), Vn(139, F(ply.poly), F(ply.npnts))}},
      {{16},
       {Mx(140, F(cyl.modmat)), In(271, F(cyl.division), 3, 36), Fl(141, F(cyl.rad)), Fl(142, F(cyl.len)),
        An(143, F(cyl.bang)), An(144, F(cyl.eang))}},
      {{17},
       {Mx(145, F(con.modmat)), In(272, F(con.division), 3, 36), Fl(146, F(con.rad)), V(147, F(con.cent)),
        An(148, F(con.bang)), An(149, F(con.eang))}},
      {{18},
       {In(150, F(cnt.cnpnt), 0, 36), V(151, F(cnt.ctang1)), V(151, F(cnt.ctang2)),
        Vn(152, F(cnt.cknot), F(cnt.cnpnt)), In(273, F(cnt.cdivs), 3, 36), Fl(274, F(cnt.cstiff))}},
      {{19},
       {Mx(154, F(tor.modmat)), In(275, F(tor.division1), 3, 36), In(275, F(tor.division2), 3, 36),
        Fl(155, F(tor.rad1)), Fl(155, F(tor.rad2)), An(156, F(tor.bang1)), An(156, F(tor.bang2)),
        An(157, F(tor.eang1)), An(157, F(tor.eang2))}},
      {{20},
       {Mx(158, F(dom.modmat)), In(276, F(dom.division1), 3, 36), In(276, F(dom.division2), 3, 36),
        Fl(159, F(dom.rad)), An(160, F(dom.bang1)), An(160, F(dom.bang2)), An(161, F(dom.eang1)),
        An(161, F(dom.eang2))}},
      {{21}, {Vf(162, F(srf.bez), 16), In(277, F(srf.sdiv), 3, 36), In(278, F(srf.tdiv), 3, 36)}},
      {{22}, {V(163, F(blk.spnt1)), V(163, F(blk.spnt2)), V(163, F(blk.spnt3)), V(163, F(blk.spnt4))}},
      {{24},
       {Mx(164, F(trn.modmat)), In(279, F(trn.division), 3, 36), Fl(165, F(trn.rad1)), Fl(165, F(trn.rad2)),
        V(166, F(trn.cent)), An(167, F(trn.bang)), An(168, F(trn.eang))}},
      {{25}, {Fl(169, F(pln.base)), Fl(170, F(pln.hite))}},
      {{26},
       {Mx(171, F(rev.modmat)), In(280, F(rev.division1), 3, 36), In(280, F(rev.division2), 3, 36),
        An(172, F(rev.bang)), An(173, F(rev.eang))}},
      {{28}, {V(138, F(ply.thick)), In(176, F(ply.npnts), 0, 36), Vn(177, F(ply.poly), F(ply.npnts))}},
      {{32}, {Wc(191, F(wall.Bound)), Fl(192, F(wall.FloorOffset)), Fl(193, F(wall.ExCenter))}},
      {{33}, {Wc(194, F(wopen.Bound)), Fl(195, F(wopen.Depth)), Fl(196, F(wopen.FloorOffset))}},
      {{34}, {Wc(197, F(junc.Bound)), Wc(198, F(junc.Surf))}},
      {{35},
       {Wc(199, F(wdim.Bound)), V(200, F(wdim.Normal)), V(201, F(wdim.ManPos)), Fn(202, F(wdim.InnerDist), 7),
        An(209, F(wdim.TextSlant)), Fn(210, F(wdim.TextWeight), 5), An(215, F(wdim.ManAngle)),
        Fn(216, F(wdim.Size), 7)}},
      {{36}, {Wc(223, F(roof.Bound)), Fn(224, F(roof.plane1), 4, 225)}},
  };
  return table;
}

#undef F

template <typename T>
T& At(VXEntRec& e, size_t off) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(&e) + off);
}

}  // namespace

bool Repair::Entity(VXEntRec& e) {
  const int c = kClassEntity;
  Int(524, e.color, 1, 255, c);
  Int(267, e.linetype, 1, 205, c);
  Int(268, e.width, 0, 256, c);
  Float(75, 0, e.factor, c);
  Float(76, 0, e.ovrshut, c);

  // A curve holds 20 control points at most: a larger count is a damaged
  // record, which is not read past its array and not written.
  if ((e.kind == 3 || e.kind == 9) && (e.bez.num < 0 || e.bez.num > 20)) {
    log_.Write("(" + log_.Table().Text(84) + ") " + std::to_string(e.bez.num) + " " + log_.Table().Text(41), c);
    return false;
  }
  if (e.kind == 11) Name(533, e.sym.symname, sizeof e.sym.symname, c);
  if (e.kind == 26 && e.rev.typ > 2) {
    const int old = e.rev.typ;
    e.rev.typ = 0;
    if (log_.Admits(174)) log_.Write(std::to_string(old) + " " + log_.Table().Text(174), c);
  }
  for (const KindChecks& k : KindTable()) {
    if (k.kinds[0] != e.kind && k.kinds[1] != e.kind && k.kinds[2] != e.kind) continue;
    for (const Check& ch : k.checks) {
      switch (ch.op) {
        case Op::Vec: Vec(ch.label, At<TVec3>(e, ch.off), c); break;
        case Op::Float: Float(ch.label, 0, At<float>(e, ch.off), c); break;
        case Op::Angle: Angle(ch.label, 0, At<float>(e, ch.off), c); break;
        case Op::Matrix: Matrix(ch.label, At<TMat4>(e, ch.off), c); break;
        case Op::Int: Int(ch.label, At<int32_t>(e, ch.off), ch.lo, ch.hi, c); break;
        case Op::Wall: WallCoord(ch.label, At<TWaCo>(e, ch.off), c); break;
        case Op::VecN: {
          // Counts are checked before this row, so they lie inside the array.
          int n = ch.countOff ? At<int32_t>(e, ch.countOff) : ch.count;
          for (int i = 0; i < n; ++i) Vec(ch.label, At<TVec3>(e, ch.off + i * sizeof(TVec3)), c);
          break;
        }
        case Op::FloatN:
          for (int i = 0; i < ch.count; ++i)
            Float(ch.label + i * ch.labelStep, ch.component ? ch.component + i : 0,
                  At<float>(e, ch.off + i * sizeof(float)), c);
          break;
      }
    }
    break;
  }
  return true;
}

void Repair::Layer(VXLyrRec& l, int sourceVersion) {
  const int c = kClassLayer;
  NameChars(538, l.name, sizeof l.name, c);
  Int(523, l.color, 1, 255, c);
  Bool(248, 0, l.owneratr, c);
  Int(249, l.num, -1, 10000, c);
  Bool(250, 0, l.Visible, c);
  Vec(251, l.gridorg, c);
  Vec(252, l.lyrVec, c);
  Vec(253, l.showdivs, c);
  Vec(254, l.shw1divs, c);
  Vec(255, l.snapdivs, c);
  Bool(256, 0, l.lyrFlagB, c);
  Bool(257, 0, l.lyrFlagC, c);
  Bool(258, 0, l.snapgrid, c);
  Int(259, l.lyrCount, 1, sourceVersion >= 600 ? 72 : 36, c);
  Angle(260, 0, l.lyrReal, c);
  Vec(263, l.min, c);
  Vec(264, l.max, c);
  Vec(265, l.refpnt, c);
}

void Repair::View(VXViewRec& v) {
  const int c = kClassView;
  NameChars(539, v.name, sizeof v.name - 1, c);
  Int(229, v.kind, 0, 8, c);
  Matrix(230, v.matrix1, c);
  Matrix(231, v.matrix2, c);
  Matrix(232, v.matrix3, c);
  Matrix(233, v.matrix4, c);
  Bool(234, 0, v.viewFlagA, c);
  Vec(235, v.viewVecA, c);
  Vec(236, v.viewVecB, c);
  Float(237, 0, v.panX, c);
  Float(238, 0, v.panY, c);
  Float(239, 0, v.zoom, c);
  Int(240, v.viewValue, 0, 18, c);
  Vec(241, v.viewVecC, c);
  Vec(242, v.viewVecD, c);
  Float(243, 0, v.viewReal, c);
  Bool(244, 0, v.viewFlagC, c);
  Bool(245, 0, v.viewFlagD, c);
  Bool(246, 0, v.viewFlagE, c);
}

namespace {

enum class SettingCheck : uint8_t { Float, Angle, Short };

// A checked field of a settings block: its message (the label, which names
// the field as the block's description does), the name under which the
// format's field table holds it, and the check.
struct SettingField {
  int block;
  int message;
  const char* field;
  SettingCheck check;
  int16_t low, high;
};

// The checked fields the format's tables name, in the blocks' order. The
// dimension settings are named there in their short form (DIMEXO1 is
// "dmexo1", DIMTP "dmtolp"); base and top height are BASEZ and HITEZ.
constexpr SettingField kSettingFields[] = {
    {1, 288, "dmarrsz", SettingCheck::Float, 0, 0},    // DIMASZ
    {1, 292, "dmexo1", SettingCheck::Float, 0, 0},     // DIMEXO1
    {1, 293, "dmexo2", SettingCheck::Float, 0, 0},     // DIMEXO2
    {1, 294, "dmexe", SettingCheck::Float, 0, 0},      // DIMEXE
    {1, 295, "dmdli", SettingCheck::Float, 0, 0},      // DIMDLI
    {1, 296, "dmtolp", SettingCheck::Float, 0, 0},     // DIMTP
    {1, 297, "dmtolm", SettingCheck::Float, 0, 0},     // DIMTM
    {1, 299, "dmangl", SettingCheck::Angle, 0, 0},     // DIMANGL
    {1, 300, "dmtic", SettingCheck::Short, 0, 2},      // DIMTIC
    {1, 311, "dmovr", SettingCheck::Float, 0, 0},      // DIMMOVR
    {1, 315, "dmtxtsz", SettingCheck::Float, 0, 0},    // DIMTXTSZ
    {1, 318, "arratio", SettingCheck::Float, 0, 0},    // ARRATIO
    {1, 330, "baseHeight", SettingCheck::Float, 0, 0}, // BASEZ
    {1, 331, "topHeight", SettingCheck::Float, 0, 0},  // HITEZ
    {1, 388, "txtoff", SettingCheck::Float, 0, 0},     // DMTXTOFF
    {1, 389, "dmtxtwt", SettingCheck::Short, 0, 1024}, // DMTXTWT
    {1, 390, "dmslnt", SettingCheck::Angle, 0, 0},     // DMSLANT
    {1, 391, "dmaspt", SettingCheck::Float, 0, 0},     // DMASPCT
    {1, 402, "txtclr", SettingCheck::Short, 0, 255},   // DIMTXTCLR
    {1, 403, "ticclr", SettingCheck::Short, 0, 255},   // DIMTICCLR
};

// Offset and type of a named field in the record form of a block (fields in
// file order without pad bytes); false when the table does not name it.
bool FindField(const TFieldTable& t, const char* name, int* offset, TFieldType* type) {
  int off = 0;
  for (int i = 0; i < t.count; ++i) {
    if (t.runs[i].name && std::strcmp(t.runs[i].name, name) == 0) {
      *offset = off;
      *type = t.runs[i].type;
      return true;
    }
    if (t.runs[i].type != TFieldType::Pad) off += RunBytes(t.runs[i]);
  }
  return false;
}

}  // namespace

void Repair::Settings(VXVoxtVar1& v1, VXVoxtVar2& v2) {
  const int c = kClassSettings;
  for (const SettingField& f : kSettingFields) {
    const TFieldTable& table = f.block == 1 ? kSettingsBlock1 : kSettingsBlock2;
    uint8_t* bytes = f.block == 1 ? v1.bytes : v2.bytes;
    const int size = f.block == 1 ? int(sizeof v1.bytes) : int(sizeof v2.bytes);
    int at = 0;
    TFieldType type{};
    if (!FindField(table, f.field, &at, &type)) continue;
    if (f.check == SettingCheck::Short) {
      if (type != TFieldType::I16 || at + 2 > size) continue;
      int16_t v = GetLeI16(bytes + at);
      Short(f.message, v, f.low, f.high, c);
      PutLeI16(bytes + at, v);
    } else {
      if (type != TFieldType::F32 || at + 4 > size) continue;
      float v = GetLeF32(bytes + at);
      if (f.check == SettingCheck::Float)
        Float(f.message, 0, v, c);
      else
        Angle(f.message, 0, v, c);
      PutLeF32(bytes + at, v);
    }
  }
}

void Repair::SymbolDef(VXSymRec& s) {
  Name(534, s.name, sizeof s.name, kClassSymbol);
  for (int i = 0; i < 3; ++i) Float(535, 179 + i, s.min[i], kClassSymbol);
  for (int i = 0; i < 3; ++i) Float(536, 179 + i, s.max[i], kClassSymbol);
}

void Repair::SymbolHeader(VXSm3Header& h) {
  Vec(518, h.min, kClassSymbolHeader);
  Vec(519, h.max, kClassSymbolHeader);
}

}  // namespace drawcopy
