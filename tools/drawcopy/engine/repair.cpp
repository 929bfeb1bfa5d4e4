// Checks of the records a copy writes and their repairs, each logged under
// the record's class.
#include "tools/drawcopy/engine/repair.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"
#include "platform/text/trim.h"

namespace drawcopy {

// Copying the bytes yields the float with exactly this bit pattern, so the limits below do not
// depend on how a decimal constant is rounded.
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
  // The loop ends at the terminator or at size, whichever comes first, so a name that fills its
  // field without a zero byte is not read past its end.
  for (size_t i = 0; i < size && name[i]; ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    // These bytes are ü, ä and ö: "tür", stored as 74 81 72, becomes 54 9A 52. Other bytes from
    // 0x80 on match neither branch and stay unchanged.
    if (b == 0x81 || b == 0x84 || b == 0x94)
      b = plat::CharUpper(437, b);
    else if (b < 0x80)
      b = plat::CharUpper(plat::kAsciiCase, b);
    name[i] = static_cast<char>(b);
  }
}

// The position in the array is the entity kind, so the order must not change and the range test
// below must grow with the list. Kind 32 gives "VXEntWall", kind 38 gives "<Illegal>".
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

// Logs the value as it was before the repair, so callers keep a copy in old before they change the
// field. A component of 0 means the label alone names the field, and the line shows "-" in its
// place.
void Repair::FloatLine(int label, int component, float old, int fault, int c) {
  if (!Admits(label, component, fault)) return;
  // With a point as "%g" writes it under C, whatever the process's locale
  // (the copy dialog runs in the user's): the log reads the same from the
  // command line and from the dialog.
  const std::string value = plat::NumGeneral(static_cast<double>(old));
  const std::string comp = component ? log_.Table().Text(component) : std::string("-");
  log_.LogMessage("(" + log_.Table().Text(label) + "/" + comp + ") " + value + " " + log_.Table().Text(fault), c);
}

// The field is repaired whether or not the warning level lets FloatLine write its line. Level 0
// therefore gives the same copy as level 9, with a shorter log.
void Repair::FixFloat(int label, int component, float& v, int c) {
  const float old = v;
  // The isfinite test must come first: comparisons with NaN are false, so NaN would otherwise pass
  // every branch unrepaired. Both infinities end here as well, so minus infinity gets the positive
  // replacement.
  if (!std::isfinite(v) || v > lim_.maxFloat) {
    v = lim_.replacement;
    FloatLine(label, component, old, 73, c);
  } else if (v < -lim_.maxFloat) {
    // Finite values that are too low keep their sign, as the replacement is negated.
    v = -lim_.replacement;
    FloatLine(label, component, old, 73, c);
  } else if (v != 0 && std::fabs(static_cast<double>(v)) * lim_.maxFloat < 1.0) {
    // Clears values so small that their reciprocal would exceed maxFloat. If maxFloat were 1e12,
    // 1e-13 would give a product of 0.1 and become 0, while 1e-11 would give 10 and stay. The
    // product is formed in double, so it does not underflow as a float product might.
    v = 0;
    FloatLine(label, component, old, 74, c);
  }
}

// Takes whole turns off an angle beyond maxAngle in either direction. Angles within the limit are
// left as stored and are not brought into a single turn.
void Repair::FixAngle(int label, int component, float& v, int c) {
  const float old = v;
  // The number of turns is found with the float constant and the turns are taken off with the
  // longer one. Making the two equal would change the last digits of repaired angles.
  const double turn = static_cast<double>(6.283185f);
  const double factor = 6.2831852;
  const double d = v;
  if (!std::isfinite(v)) {
    // An angle that is not a number or is infinite has no usable remainder and becomes 0, where
    // FixFloat would put its replacement.
    v = 0;
    FloatLine(label, component, old, 266, c);
  } else if (v > lim_.maxAngle) {
    // If maxAngle is below 20, an angle of 20 holds floor(20 / 6.283185) = 3 turns, and 20 - 3 *
    // 6.2831852 leaves about 1.15. Above 100000 neighbouring floats lie about 0.008 or more apart,
    // so little of the angle is left to keep and it becomes 0.
    v = d > 100000.0 ? 0.0f : static_cast<float>(d - std::floor(d / turn) * factor);
    FloatLine(label, component, old, 266, c);
  } else if (v < -lim_.maxAngle) {
    // The floor is taken of the absolute value so that the result stays negative or zero: -20 also
    // holds 3 turns and becomes about -1.15. Flooring the signed quotient would count 4 turns.
    v = d < -100000.0 ? 0.0f : static_cast<float>(d + std::floor(std::fabs(d / turn)) * factor);
    FloatLine(label, component, old, 266, c);
  } else if (v != 0 && std::fabs(d) * lim_.maxFloat < 1.0) {
    // The same lower limit as in FixFloat, logged with the same fault text 74.
    v = 0;
    FloatLine(label, component, old, 74, c);
  }
}

// Moves a value to the nearer bound: with a range of 1 to 255, 300 becomes 255 and -4 becomes 1.
// Callers pass low not above high. Entity relies on this clamping for the point counts that later
// steer its loops.
void Repair::FixInt(int label, int32_t& v, int32_t low, int32_t high, int c) {
  if (v >= low && v <= high) return;
  const int32_t old = v;
  v = v > high ? high : low;
  // Asked only after the value is set, so the level decides about the line and not about the
  // repair.
  if (Admits(label, 0, 153))
    log_.LogMessage("(" + log_.Table().Text(label) + ") " + std::to_string(old) + " " + log_.Table().Text(153), c);
}

void Repair::FixShort(int label, int16_t& v, int16_t low, int16_t high, int c) {
  // FixInt needs an int32_t to refer to, so the value takes a detour through a wider copy.
  // Narrowing it back loses nothing, because both bounds are 16-bit values.
  int32_t w = v;
  FixInt(label, w, low, high, c);
  v = static_cast<int16_t>(w);
}

// Any byte other than 0 or 1 becomes 0: a flag of 255 is switched off, not read as true.
void Repair::FixBool(int label, int component, uint8_t& flag, int c) {
  if (flag <= 1) return;
  const int old = flag;
  flag = 0;
  if (Admits(label, component, 178)) {
    const std::string comp = component ? log_.Table().Text(component) : std::string("-");
    log_.LogMessage("(" + log_.Table().Text(label) + "/" + comp + ") " + std::to_string(old) + " " + log_.Table().Text(178),
               c);
  }
}

// Points and matrices are packed records: their floats are repaired as values.
void Repair::FixVec(int label, TVec3& p, int c) {
  float v[3] = {p.x, p.y, p.z};
  // Messages 179 to 181 name the coordinate, so a fault in the second float is logged under
  // component 180. Each coordinate is checked by itself, and one damaged value leaves the other
  // two as they were.
  for (int i = 0; i < 3; ++i) FixFloat(label, 179 + i, v[i], c);
  p.x = v[0];
  p.y = v[1];
  p.z = v[2];
}

// All sixteen elements are logged under the matrix's label with no component, so the log tells
// which matrix was repaired but not which element. A matrix full of bad values gives up to sixteen
// lines.
void Repair::FixMatrix(int label, TMat4& m, int c) {
  for (int i = 0; i < 16; ++i) {
    float v = m.m[i];
    FixFloat(label, 0, v, c);
    m.m[i] = v;
  }
}

// The label names the wall coordinate record and the components 182 to 190 its fields. KindTable
// can thus use one row entry for each such record, however many fields it has.
void Repair::FixWallCoord(int label, TWaCo& w, int c) {
  FixBool(label, 182, w.IsArc, c);
  FixFloat(label, 183, w.Nx, c);
  FixFloat(label, 184, w.Ny, c);
  FixFloat(label, 185, w.Axis, c);
  FixFloat(label, 186, w.Width, c);
  FixFloat(label, 187, w.Back, c);
  FixFloat(label, 188, w.Front, c);
  FixFloat(label, 189, w.Base, c);
  FixFloat(label, 190, w.Hite, c);
}

void Repair::FixName(int message, char* name, size_t size, int c) {
  // strnlen bounds the text by the field, since a damaged name may lack its terminator. The copy
  // is compared after the change, so a name already in capitals leaves no line in the log.
  std::string before(name, strnlen(name, size));
  UpperName437(name, size);
  if (before != std::string(name, strnlen(name, size))) log_.Message(message, c);
}

// A byte a layer or view name may hold: a character the drawing's code page
// shows. The written rule takes only the bytes 32 to 126 and puts '_' for
// every other; but the drawing program stores the names in its OEM code
// page, so a sound name with Czech letters ("Popis čar") would lose them in
// every copy. The letters and signs of that code page stay; control bytes,
// and bytes the code page does not map, are replaced.
static bool NameByte(unsigned char b) {
  // The byte must be unsigned here: as a signed char, letters from 0x80 on would be negative and
  // would fail the first test.
  if (b < 32 || b == 127) return false;
  if (b < 127) return true;
  const char16_t u = plat::ByteToUnicode(plat::OemCodePage(), b);
  // Besides the unmapped U+FFFD this refuses U+0080 to U+009F, which are control characters. In
  // code page 852 the byte 0x9F is č, U+010D, and so passes.
  return u >= 0xA0 && u != 0xFFFD;
}

// Replaces in place and never changes the length, so "A", byte 1, "B" becomes "A_B". However many
// bytes are replaced, one message is logged, and it carries the name after the repair.
void Repair::FixNameChars(int message, char* name, size_t length, int c) {
  bool changed = false;
  for (size_t i = 0; i < length && name[i]; ++i) {
    unsigned char b = static_cast<unsigned char>(name[i]);
    if (!NameByte(b)) {
      name[i] = '_';
      changed = true;
    }
  }
  if (!changed) return;
  std::string now(name, strnlen(name, length));
  // Only the copy for the log loses its trailing blanks; the name in the record keeps them.
  now.resize(plat::TrimTextRightOf(now, " ").size());
  log_.Message(message, c, {now});
}

void Repair::FixPolyvert(int label, VXPolyvertRec& v) {
  const std::string labelText = log_.Table().Text(label);
  if (v.kind != 0 && v.kind != 1) {
    // Logged before the kind is reset, because the message shows the old value.
    log_.Message(10, kClassEntity, {labelText, static_cast<long long>(v.kind)});
    v.kind = 0;
  }
  FixVec(516, v.point, kClassEntity);  // a packed point
  // Here 517 is the label and the caller's label serves as the component, so the line still tells
  // which record the bulge belongs to.
  FixFloat(517, label, v.bulge, kClassEntity);
  // Must follow the FixFloat above, which has by now replaced NaN and set the smallest values to
  // 0. A kind 1 vertex with a bulge of 1e-13 then becomes kind 0 with bulge 0; one of 0.5 stays as
  // it is.
  if (v.kind == 1 && std::fabs(v.bulge) < 1e-12f) {
    v.kind = 0;
    v.bulge = 0;
    log_.Message(11, kClassEntity, {labelText});
  }
}

// ---- Entity fields by kind ---------------------------------------------------

namespace {

// Each value stands for one case in the switch of Repair::Entity and fixes the type the field is
// accessed as. A new value needs a case there, or its rows are passed over.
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

// Offsets count from the start of the whole entity record and not from the part for its kind,
// which is what At expects.
#define F(m) offsetof(VXEntRec, m)

Check V(int l, size_t o) { return {Op::Vec, l, o}; }
Check Fl(int l, size_t o) { return {Op::Float, l, o}; }
Check An(int l, size_t o) { return {Op::Angle, l, o}; }
Check Mx(int l, size_t o) { return {Op::Matrix, l, o}; }
Check In(int l, size_t o, int lo, int hi) { return {Op::Int, l, o, lo, hi}; }
Check Wc(int l, size_t o) { return {Op::Wall, l, o}; }
// The count is read from the record when the check runs, after the rows before it have been
// applied. The row that limits the count therefore has to stand earlier in the same list.
Check Vn(int l, size_t o, size_t countOff) { return {Op::VecN, l, o, 0, 0, countOff}; }
// Leaves countOff at 0, which Entity takes to mean that the fixed count n applies.
Check Vf(int l, size_t o, int n) { return {Op::VecN, l, o, 0, 0, 0, n}; }
// Without a component the label advances: Fn(202, ..., 7) logs its floats under 202 to 208. With
// one, the label stays and the component advances: Fn(224, ..., 4, 225) logs 224 with 225 to 228.
Check Fn(int l, size_t o, int n, int component = 0) {
  return {Op::FloatN, l, o, 0, 0, 0, n, component, component ? 0 : 1};
}

struct KindChecks {
  int kinds[3];
  std::vector<Check> checks;
};

// The table is built on the first call and kept. Kinds checked through the same fields share a
// row, as 1, 8 and 31 do through lin. A kind without a row, such as 15 or 37, gets only the common
// checks at the head of Entity. Within a row the order matters: ply.npnts is limited to 0 to 36
// before ply.poly is walked, so a stored count of 50 leads to 36 points.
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

// The cast checks nothing: T has to be the type of the field at off. The table ensures this by
// pairing each Op with fields of its type, so an In row must name a 32-bit integer.
template <typename T>
T& At(VXEntRec& e, size_t off) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(&e) + off);
}

}  // namespace

// Repairs the entity in place. True means it can be written; false means the caller must drop it,
// although its common fields may by then have been changed and logged.
bool Repair::Entity(VXEntRec& e) {
  const int c = kClassEntity;
  FixInt(524, e.color, 1, 255, c);
  FixInt(267, e.linetype, 1, 205, c);
  FixInt(268, e.width, 0, 256, c);
  FixFloat(75, 0, e.factor, c);
  FixFloat(76, 0, e.ovrshut, c);

  // A curve holds 20 control points at most: a larger count is a damaged
  // record, which is not read past its array and not written.
  if ((e.kind == 3 || e.kind == 9) && (e.bez.num < 0 || e.bez.num > 20)) {
    // Goes to LogMessage without asking Admits, so the loss of an entity is logged at every
    // warning level.
    log_.LogMessage("(" + log_.Table().Text(84) + ") " + std::to_string(e.bez.num) + " " + log_.Table().Text(41), c);
    return false;
  }
  // A symbol name is only put into capitals, by the same rule SymbolDef applies to the
  // definition's own name, so that the two still match after the repair.
  if (e.kind == 11) FixName(533, e.sym.symname, sizeof e.sym.symname, c);
  if (e.kind == 26 && e.rev.typ > 2) {
    const int old = e.rev.typ;
    // A type out of range goes back to 0; clamping as FixInt does would turn 7 into 2.
    e.rev.typ = 0;
    if (log_.Admits(174)) log_.LogMessage(std::to_string(old) + " " + log_.Table().Text(174), c);
  }
  for (const KindChecks& k : KindTable()) {
    if (k.kinds[0] != e.kind && k.kinds[1] != e.kind && k.kinds[2] != e.kind) continue;
    for (const Check& ch : k.checks) {
      switch (ch.op) {
        // The casts hand out references into the record itself, so each repair acts on the entity
        // that is about to be written.
        case Op::Vec: FixVec(ch.label, At<TVec3>(e, ch.off), c); break;
        case Op::Float: FixFloat(ch.label, 0, At<float>(e, ch.off), c); break;
        case Op::Angle: FixAngle(ch.label, 0, At<float>(e, ch.off), c); break;
        case Op::Matrix: FixMatrix(ch.label, At<TMat4>(e, ch.off), c); break;
        case Op::Int: FixInt(ch.label, At<int32_t>(e, ch.off), ch.lo, ch.hi, c); break;
        case Op::Wall: FixWallCoord(ch.label, At<TWaCo>(e, ch.off), c); break;
        case Op::VecN: {
          // Counts are checked before this row, so they lie inside the array.
          int n = ch.countOff ? At<int32_t>(e, ch.countOff) : ch.count;
          // With a count of 0 nothing is touched. For the curves, kinds 3 and 9, the limit of 20
          // comes from the test near the top of this method and not from a row of the table.
          for (int i = 0; i < n; ++i) FixVec(ch.label, At<TVec3>(e, ch.off + i * sizeof(TVec3)), c);
          break;
        }
        case Op::FloatN:
          for (int i = 0; i < ch.count; ++i)
            FixFloat(ch.label + i * ch.labelStep, ch.component ? ch.component + i : 0,
                  At<float>(e, ch.off + i * sizeof(float)), c);
          break;
      }
    }
    // The first matching row is the only one applied, so a kind listed in a second row would never
    // have that row checked.
    break;
  }
  return true;
}

// Repairs a layer record in place and has no way to refuse it. The log lines take their place from
// the log's layerName, which the caller has to set first, as kClassLayer lines print it.
void Repair::Layer(VXLyrRec& l, int sourceVersion) {
  const int c = kClassLayer;
  // The whole field is examined up to the first zero byte, its last byte included; View leaves out
  // the last byte of its name.
  FixNameChars(538, l.name, sizeof l.name, c);
  FixInt(523, l.color, 1, 255, c);
  FixBool(248, 0, l.owneratr, c);
  // -1 is a valid number here and passes unchanged; -2 would be raised to it.
  FixInt(249, l.num, -1, 10000, c);
  FixBool(250, 0, l.Visible, c);
  FixVec(251, l.gridorg, c);
  FixVec(252, l.lyrVec, c);
  FixVec(253, l.showdivs, c);
  FixVec(254, l.shw1divs, c);
  FixVec(255, l.snapdivs, c);
  FixBool(256, 0, l.lyrFlagB, c);
  FixBool(257, 0, l.lyrFlagC, c);
  FixBool(258, 0, l.snapgrid, c);
  // The upper limit follows the version of the source, not that of the copy: a count of 50 stays
  // in a drawing of version 600 or later and becomes 36 in an older one.
  FixInt(259, l.lyrCount, 1, sourceVersion >= 600 ? 72 : 36, c);
  FixAngle(260, 0, l.lyrReal, c);
  FixVec(263, l.min, c);
  FixVec(264, l.max, c);
  FixVec(265, l.refpnt, c);
}

// Works like Layer, but under kClassView, whose lines print the log's viewName; the caller sets
// that name first. The four matrices can give up to sixteen lines each if they are badly damaged.
void Repair::View(VXViewRec& v) {
  const int c = kClassView;
  // The last byte of the field is left out of the check, so it is neither replaced nor reported.
  FixNameChars(539, v.name, sizeof v.name - 1, c);
  FixInt(229, v.kind, 0, 8, c);
  FixMatrix(230, v.matrix1, c);
  FixMatrix(231, v.matrix2, c);
  FixMatrix(232, v.matrix3, c);
  FixMatrix(233, v.matrix4, c);
  FixBool(234, 0, v.viewFlagA, c);
  FixVec(235, v.viewVecA, c);
  FixVec(236, v.viewVecB, c);
  FixFloat(237, 0, v.panX, c);
  FixFloat(238, 0, v.panY, c);
  FixFloat(239, 0, v.zoom, c);
  FixInt(240, v.viewValue, 0, 18, c);
  FixVec(241, v.viewVecC, c);
  FixVec(242, v.viewVecD, c);
  FixFloat(243, 0, v.viewReal, c);
  FixBool(244, 0, v.viewFlagC, c);
  FixBool(245, 0, v.viewFlagD, c);
  FixBool(246, 0, v.viewFlagE, c);
}

namespace {

enum class SettingCheck : uint8_t { Float, Angle, Short, Point, Matrix, None };

// The upper limit that is the value of NUM_SCALES just checked.
constexpr int16_t kUpToNumScales = -32768;

// A checked field of a settings block: its message (the label, which names
// the field), its name in the settings tables (libs/vxformat/settings.h) and
// the check.
struct SettingField {
  int message;
  const char* name;
  SettingCheck check;
  // Only Short rows use these. The float checks take their limits from lim_, and a None row is
  // skipped before its range is looked at.
  int16_t low, high;
};

using C = SettingCheck;

// Every checked field, in the order of the checks; a row of repeated fields
// (the ten saved views, the six picture colours) is checked whole before the
// next row. The format's description checks every field listed; FUZZY, SCALETYPE and
// PIXPLTDPI are listed but left unchecked: the drawing program keeps its
// pick aperture, its unit form and its raster resolution there in ranges of
// its own (a resolution of 300 and more, unit forms it adds), and a copy
// must not change a setting the user made in the program.
constexpr SettingField kSettingFields[] = {
    {287, "STRTYPE", C::Short, 0, 2}, {288, "DIMASZ", C::Float, 0, 0}, {289, "BOXCLR", C::Short, 0, 255},
    {290, "BOXSIZ", C::Short, 0, 2048}, {291, "DIMCEN", C::Float, 0, 0}, {292, "DIMEXO1", C::Float, 0, 0},
    {293, "DIMEXO2", C::Float, 0, 0}, {294, "DIMEXE", C::Float, 0, 0}, {295, "DIMDLI", C::Float, 0, 0},
    {296, "DIMTP", C::Float, 0, 0}, {297, "DIMTM", C::Float, 0, 0}, {298, "DMLNTYP", C::Short, 0, 3},
    {299, "DIMANGL", C::Angle, 0, 0}, {300, "DIMTIC", C::Short, 0, 2}, {301, "GRIDCLR", C::Short, 0, 255},
    {302, "GRD1CLR", C::Short, 0, 255}, {303, "GRID1SZ", C::Short, 0, 2048}, {304, "HTCHORG", C::Point, 0, 0},
    {305, "SYMBINC", C::Float, 0, 0}, {306, "CURSSIZ", C::Short, 0, 2048}, {307, "CHAMFRA", C::Float, 0, 0},
    {308, "CHAMFRB", C::Float, 0, 0}, {309, "WALLCLN", C::Short, 0, 2}, {310, "INPSTYL", C::Short, 0, 3},
    {311, "DIMMOVR", C::Float, 0, 0}, {312, "SYM_ENL", C::Point, 0, 0}, {313, "SYM_ROT", C::Angle, 0, 0},
    {314, "SELECT", C::Short, 0, 3}, {315, "DIMTXTSZ", C::Float, 0, 0}, {316, "DIMSTRDIS", C::Float, 0, 0},
    {317, "ARRTYPE", C::Short, 0, 2}, {318, "ARRATIO", C::Float, 0, 0}, {319, "FILRAD", C::Float, 0, 0},
    {320, "DOORANG", C::Float, 0, 0}, {321, "WALLWIDTH", C::Float, 0, 0}, {322, "DOORWIDTH", C::Float, 0, 0},
    {323, "WINDWIDTH", C::Float, 0, 0}, {324, "SMALLGRID", C::Short, 0, 2048}, {325, "SCROLL", C::Float, 0, 0},
    {326, "NUMDIVS", C::Short, 1, 1000}, {327, "HATCHMODE", C::Short, 1, 4}, {328, "HATCHSC", C::Float, 0, 0},
    {329, "HATCHANG", C::Angle, 0, 0}, {330, "BASEZ", C::Float, 0, 0}, {331, "HITEZ", C::Float, 0, 0},
    {332, "SCALEFACX", C::Float, 0, 0}, {333, "SCALEFACY", C::Float, 0, 0}, {334, "NUMSIDES", C::Short, 3, 3000},
    {335, "TEMPROT", C::Float, 0, 0}, {336, "ARROWSIZE", C::Float, 0, 0}, {337, "SNAPANGS", C::Short, 4, 72},
    {338, "JAMBWIDTH", C::Float, 0, 0}, {339, "ROTANG", C::Angle, 0, 0}, {340, "OUTSILL", C::Float, 0, 0},
    {341, "INSILL", C::Float, 0, 0}, {342, "GLSSTHK", C::Float, 0, 0}, {343, "TMPSTRX", C::Float, 0, 0},
    {344, "TMPSTRY", C::Float, 0, 0}, {345, "TXTANG", C::Angle, 0, 0}, {346, "TXTSIZ", C::Float, 0, 0},
    {347, "TXTWGT", C::Short, 0, 2048}, {348, "TXTSLNT", C::Angle, 0, 0}, {349, "TXTASPT", C::Float, 0, 0},
    {350, "REFPNT", C::Point, 0, 0}, {351, "FUZZY", C::None, 0, 2048}, {352, "SCALETYPE", C::None, 0, 9},
    {353, "LF_FACT", C::Float, 0, 0}, {354, "DELAY", C::Short, 0, 10}, {355, "F_DELAY", C::Short, 0, 1500},
    {356, "NUM_SCALES", C::Short, 0, 18}, {357, "WALL", C::Short, 0, 1}, {358, "OSNAP_NUM", C::Short, 1, 1024},
    {359, "SAVEVIEW_XR", C::Float, 0, 0}, {360, "SAVEVIEW_YR", C::Float, 0, 0},
    {361, "SAVEVIEW_SCALEI", C::Short, 0, kUpToNumScales},
    {363, "VWRHITE", C::Float, 0, 0}, {364, "VWRANGL", C::Angle, 0, 0}, {365, "ANGSTYL", C::Short, 0, 5},
    {366, "MINDIMM", C::Float, 0, 0}, {367, "AUTOMIS", C::Float, 0, 0}, {368, "AUTOSTY", C::Short, 0, 1},
    {369, "LYOUTX", C::Short, 1, 20}, {370, "LYOUTY", C::Short, 1, 20}, {371, "DOORHGT", C::Float, 0, 0},
    {372, "SILLHGT", C::Float, 0, 0}, {373, "HEADHGT", C::Float, 0, 0},
    {374, "PLT_SCALEI", C::Short, 0, kUpToNumScales}, {375, "PLT_XR", C::Float, 0, 0},
    {376, "PLT_YR", C::Float, 0, 0}, {377, "PLT_PAPERSIZE", C::Short, -1, 23}, {378, "PLTLIM_X", C::Float, 0, 0},
    {379, "PLTLIM_Y", C::Float, 0, 0}, {380, "DMTICWT", C::Short, 0, 2048}, {381, "DIM2LNS", C::Short, 0, 3},
    {382, "MAXDRAG", C::Short, 0, 999}, {383, "BOXSYM", C::Short, 0, 2048}, {384, "TMPSTRZ", C::Float, 0, 0},
    {385, "SCALEFACZ", C::Float, 0, 0}, {386, "HILITE_COLOR", C::Short, 1, 255},
    {387, "HILITE_WIDTH", C::Short, 0, 100}, {388, "DMTXTOFF", C::Float, 0, 0}, {389, "DMTXTWT", C::Short, 0, 1024},
    {390, "DMSLANT", C::Angle, 0, 0}, {391, "DMASPCT", C::Float, 0, 0}, {392, "ROTPLOT_ANG", C::Angle, 0, 0},
    {393, "ROTPLOT_CENT", C::Point, 0, 0},  // x and y only: a plan point on file
    {394, "CRCFACT", C::Float, 0, 0}, {395, "LASTDIST", C::Point, 0, 0},
    {396, "SYMFACT", C::Float, 0, 0}, {397, "DXFFACT", C::Float, 0, 0}, {398, "MULTIPEN", C::Short, 0, 2},
    {399, "SIGDIGITS", C::Short, 0, 3}, {400, "LINE_ENLG", C::Float, 0, 0}, {401, "LASTENLPT", C::Point, 0, 0},
    {402, "DIMTXTCLR", C::Short, 0, 255}, {403, "DIMTICCLR", C::Short, 0, 255}, {404, "DIMANGTP", C::Float, 0, 0},
    {405, "DIMANGTM", C::Float, 0, 0}, {406, "LASTROTPT", C::Point, 0, 0}, {407, "STARTANG", C::Angle, 0, 0},
    {408, "REGEN_ORDER", C::Short, 0, 2}, {409, "DL_FACT", C::Short, 1, 4}, {410, "FREEHANDTYP", C::Short, 0, 2},
    {411, "OFFSDIS", C::Float, 0, 0}, {412, "GLOBPARA", C::Point, 0, 0}, {413, "GLOBPERS", C::Point, 0, 0},
    {414, "TXTSIZMASK", C::Float, 0, 0}, {416, "CALIBRANG", C::Angle, 0, 0}, {417, "CALIBRCENT", C::Point, 0, 0},
    {418, "F3DSLABTHICK", C::Float, 0, 0}, {419, "POLYCUTCOLOR", C::Short, 0, 255},
    {420, "PIXPLTDPI", C::None, 0, 2400},

    {421, "VIEWMODE", C::Short, 0, 8}, {422, "CIRCLDIV1", C::Short, 3, 36}, {423, "CIRCLDIV2", C::Short, 3, 36},
    {424, "MINDIVS", C::Short, 3, 36}, {425, "SRCHTYPE", C::Short, 0, 4}, {426, "SLABTHICK", C::Float, 0, 0},
    {427, "CONTSTIFF", C::Float, 0, 0}, {428, "CYLRAD", C::Float, 0, 0}, {429, "CYLBANG", C::Angle, 0, 0},
    {430, "CYLEANG", C::Angle, 0, 0}, {431, "HPLYMODE", C::Short, 0, 3}, {432, "CONTINDX", C::Float, 0, 0},
    {433, "DOMBANG", C::Angle, 0, 0}, {434, "DOMEANG", C::Angle, 0, 0}, {435, "TORRADIUS", C::Float, 0, 0},
    {436, "TORBANG", C::Angle, 0, 0}, {437, "TOREANG", C::Angle, 0, 0}, {438, "ROOFSTYLE", C::Short, 0, 6},
    {439, "EDGEMODE", C::Short, 0, 2}, {440, "PLNEMODE", C::Short, 0, 3}, {441, "USERZ1", C::Float, 0, 0},
    {442, "USERZ2", C::Float, 0, 0}, {443, "SDIV", C::Short, 3, 36}, {444, "TDIV", C::Short, 3, 36},
    {445, "ROTMODE", C::Short, 0, 2}, {446, "ROTANGX", C::Angle, 0, 0}, {447, "ROTANGY", C::Angle, 0, 0},
    {448, "ROTANGZ", C::Angle, 0, 0}, {449, "ROTCTR", C::Point, 0, 0}, {450, "ENLFACT", C::Point, 0, 0},
    {451, "EXPLTYPE", C::Short, 1, 2}, {452, "ROTANGLE", C::Angle, 0, 0}, {453, "MARKMODE", C::Short, 0, 2},
    {454, "VPLYMODE", C::Short, 0, 1}, {455, "PERSDIS", C::Float, 0, 0}, {456, "TARG", C::Point, 0, 0},
    {457, "OBLQANG", C::Angle, 0, 0}, {458, "OBLQFACT", C::Float, 0, 0}, {459, "ZFLAG", C::Short, 1, 2},
    {460, "OBLQTYPE", C::Short, 0, 1}, {461, "PLANANG", C::Angle, 0, 0}, {462, "VIEWANG", C::Angle, 0, 0},
    {463, "PERSCENT", C::Point, 0, 0}, {464, "PERSEYE", C::Point, 0, 0}, {465, "HIDEFACT", C::Float, 0, 0},
    {466, "HIDETYPE", C::Short, 1, 205}, {467, "HIDECOLOR", C::Short, 1, 255}, {468, "CLIPMIN", C::Point, 0, 0},
    {469, "CLIPMAX", C::Point, 0, 0}, {470, "LINEMODE", C::Short, 1, 3}, {471, "BOXMODE", C::Short, 0, 1},
    {472, "CIRCMODE", C::Short, 0, 6}, {473, "POLYMODE", C::Short, 1, 2}, {474, "WALLMODE", C::Short, 1, 3},
    {475, "LASTEVIEW", C::Short, 0, 8}, {476, "PERSEYEZ", C::Float, 0, 0}, {477, "PERSCENZ", C::Float, 0, 0},
    {478, "VIEWCENT", C::Point, 0, 0}, {479, "TARGCLR", C::Short, 0, 255}, {480, "LYRVSIZE", C::Float, 0, 0},
    {481, "CONEANG", C::Angle, 0, 0}, {482, "REVTYPE", C::Short, 0, 2}, {483, "REVBANG", C::Angle, 0, 0},
    {484, "REVEANG", C::Angle, 0, 0}, {485, "HIDEWIDTH", C::Short, 0, 2048}, {486, "HIDEMODE", C::Short, 0, 2},
    {487, "CUBEMODE", C::Short, 0, 2}, {488, "CONTMODE", C::Short, 0, 2}, {489, "STRMODE", C::Short, 0, 2},
    {490, "HITHER", C::Float, 0, 0}, {491, "HOLEMODE", C::Short, 0, 2}, {492, "CONTZSOR", C::Short, 0, 3},
    {493, "CONTDIVS", C::Short, 3, 36}, {494, "PERSFACT", C::Float, 0, 0}, {495, "PERSWALK", C::Float, 0, 0},
    {496, "PERSTURN", C::Float, 0, 0}, {497, "PERSCMAT", C::Matrix, 0, 0}, {498, "INCLMODE", C::Short, 0, 1},
    {499, "STEPDIST", C::Float, 0, 0}, {500, "LOOKANG", C::Angle, 0, 0}, {501, "INPSTYL3", C::Short, 0, 5},
    {502, "LINE3MODE", C::Short, 0, 5}, {503, "DIMSCALE", C::Short, 0, 9}, {504, "HIDD_DIV_X", C::Short, 0, 20},
    {505, "HIDD_DIV_Y", C::Short, 0, 20}, {506, "PIC_BCKGRND_ON", C::Short, 0, 1}, {507, "LIGHTTYPE", C::Short, 0, 2},
    {508, "EDGETYPE", C::Short, 0, 3}, {509, "MIRROR_X1", C::Float, 0, 0}, {510, "MIRROR_Y1", C::Float, 0, 0},
    {511, "MIRROR_X2", C::Float, 0, 0}, {512, "MIRROR_Y2", C::Float, 0, 0}, {513, "PIXCOLORS", C::Short, 0, 255},
};
// Messages 287 to 513 are 227 numbers, and 362 and 415 have no row, which leaves 225. A row lost
// or added by mistake stops the build here.
static_assert(std::size(kSettingFields) == 225);

// Runs while compiling and compares each row with the settings tables. Settings can therefore use
// the result of SettingByName without a null test, and read each field with the width its check
// expects.
constexpr bool SettingFieldsNamed() {
  for (const SettingField& f : kSettingFields) {
    const int i = SettingIndexByName(f.name);
    if (i < 0) return false;
    const TSettingName* s = &vxsettings::kSettingNames[i];
    const bool floats = f.check == C::Float || f.check == C::Angle || f.check == C::Point || f.check == C::Matrix;
    // Works both ways: a float check on an integer field fails, and so does a Short or None row
    // that names a float field.
    if (floats != (s->type == TFieldType::F32)) return false;
    // A Point must have two or three values, and no other check may name such a field. The next
    // test ties Matrix to sixteen values in the same way.
    if ((f.check == C::Point) != (s->count == 2 || s->count == 3)) return false;
    if ((f.check == C::Matrix) != (s->count == 16)) return false;
  }
  return true;
}
static_assert(SettingFieldsNamed(), "every check names a settings field of its type");

}  // namespace

void Repair::Settings(VXVoxtVar1& v1, VXVoxtVar2& v2) {
  const int c = kClassSettings;
  // Holds until the NUM_SCALES row has been checked and equals that row's own upper limit. The
  // rows marked kUpToNumScales must come later in the table, or they would be measured against 18
  // instead of the drawing's number.
  int16_t numScales = 18;
  for (const SettingField& f : kSettingFields) {
    if (f.check == C::None) continue;
    const TSettingName& s = *SettingByName(f.name);
    const TFieldTable& table = s.block == 1 ? kSettingsBlock1 : kSettingsBlock2;
    uint8_t* bytes = s.block == 1 ? v1.bytes : v2.bytes;
    const int size = s.block == 1 ? int(sizeof v1.bytes) : int(sizeof v2.bytes);
    const int width = FieldTypeSize(s.type);
    for (int r = 0; r < s.repeat; ++r) {
      // The tables give places in the file, so the step to the r-th repeat is added before the
      // translation to a place in the record.
      const int at = FileToRecordOffset(table, s.at + r * s.stride);
      // A field that has no place in the record, or would reach past the end of its block, is
      // skipped without a log line. A point of three floats needs 12 bytes from at on.
      if (at < 0 || at + s.count * width > size) continue;
      uint8_t* p = bytes + at;
      if (f.check == C::Short) {
        // The blocks are plain bytes, so values are taken out and put back through the
        // little-endian helpers. This works at odd addresses and on a processor of either byte
        // order.
        int16_t v = GetLeI16(p);
        FixShort(f.message, v, f.low, f.high == kUpToNumScales ? numScales : f.high, c);
        PutLeI16(p, v);
        // The offset alone could also occur in block 2, hence the test of the block. The value is
        // taken after its repair: a stored 40 becomes 18, and with 12 scales a SAVEVIEW_SCALEI of
        // 15 is later lowered to 12.
        if (s.at == SettingByName("NUM_SCALES")->at && s.block == 1) numScales = v;
        continue;
      }
      // The count comes from the settings table: one value for a plain float or angle, two or
      // three for a point and sixteen for a matrix. Matrix values take the last branch and are all
      // logged under the same message.
      for (int k = 0; k < s.count; ++k) {
        float v = GetLeF32(p + 4 * k);
        if (f.check == C::Angle)
          FixAngle(f.message, 0, v, c);
        else if (f.check == C::Point)
          FixFloat(f.message, 179 + k, v, c);  // X, Y, Z value
        else
          FixFloat(f.message, 0, v, c);
        // Written back in every case; a value that needed no repair is simply stored again.
        PutLeF32(p + 4 * k, v);
      }
    }
  }
}

// The name is only put into capitals and keeps its other characters, unlike layer and view names.
// Entity treats the names in symbol entities in the same way, so a change to one has to be made to
// both.
void Repair::SymbolDef(VXSymRec& s) {
  FixName(534, s.name, sizeof s.name, kClassSymbol);
  // The corners are arrays here and not TVec3, so the loops do what FixVec does, with the same
  // components 179 to 181 for the coordinates.
  for (int i = 0; i < 3; ++i) FixFloat(535, 179 + i, s.min[i], kClassSymbol);
  for (int i = 0; i < 3; ++i) FixFloat(536, 179 + i, s.max[i], kClassSymbol);
}

// Lines of this class have a head of their own and no name in brackets, so the caller need not set
// symbolName for them.
void Repair::SymbolHeader(VXSm3Header& h) {
  FixVec(518, h.min, kClassSymbolHeader);
  FixVec(519, h.max, kClassSymbolHeader);
}

}  // namespace drawcopy
