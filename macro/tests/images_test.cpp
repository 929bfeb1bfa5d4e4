// Record images read back from machine memory, where a macro may have
// written anything: a text's length byte or a point count beyond its field
// is cut to the field and stops the run with the bad-memory error.
#include <cstddef>
#include <functional>

#include "macro/tests/builtin_fixture.h"

namespace {

class RecordImageTest : public BuiltinTest {};

struct ImageCase {
  const char* what;
  int size;                    // the image's width
  int16_t kind;                // written at offset 0 (entity and attribute kinds)
  size_t at;                   // the length byte or count in the image
  int width;                   // 1: a length byte, 2: a 16-bit count
  int hostile;                 // the value the macro writes there
  std::function<int(int32_t)> read;  // peeks the image, gives the value read
  int expected;                // the value cut to the field
};

TEST_F(RecordImageTest, TextsAndCountsBeyondTheirFieldsAreCutAndStopTheRun) {
  const auto ent = [](auto field) {
    return [field](int32_t at) {
      TEntRec e;
      VmPeekEnt(at, e);
      return field(e);
    };
  };
  const auto atr = [](auto field) {
    return [field](int32_t at) {
      TAtrRec a;
      VmPeekAtr(at, a);
      return field(a);
    };
  };
  const ImageCase cases[] = {
      {"text font", kVmEntSize, 7, offsetof(TEntData, text.font), 1, 255,
       ent([](const TEntRec& e) { return int(e.text.font[0]); }), 8},
      {"dimension font", kVmEntSize, 10, offsetof(TEntData, dim.dmfont), 1, 200,
       ent([](const TEntRec& e) { return int(e.dim.dmfont[0]); }), 8},
      {"dimension leader points", kVmEntSize, 10, offsetof(TEntData, dim.dmlpts), 2, 5000,
       ent([](const TEntRec& e) { return int(e.dim.dmlpts); }), kDimMaxLeaderPoints},
      {"symbol reference name", kVmEntSize, 11, offsetof(TEntData, sym.symname), 1, 255,
       ent([](const TEntRec& e) { return int(e.sym.symname[0]); }), 63},
      {"polygon points", kVmEntSize, 14, offsetof(TEntData, ply.npnts), 2, 30000,
       ent([](const TEntRec& e) { return int(e.ply.npnts); }), kPolyMaxPoints},
      {"negative polygon points", kVmEntSize, 23, offsetof(TEntData, ply.npnts), 2, -7,
       ent([](const TEntRec& e) { return int(e.ply.npnts); }), 0},
      {"curve points", kVmEntSize, 9, offsetof(TEntData, bez.num), 2, 21,
       ent([](const TEntRec& e) { return int(e.bez.num); }), kCurveMaxPoints},
      {"contour knots", kVmEntSize, 18, offsetof(TEntData, cnt.cnpnt), 2, 99,
       ent([](const TEntRec& e) { return int(e.cnt.cnpnt); }), kContourMaxKnots},
      {"wall dimension floor text", kVmEntSize, 35, offsetof(TEntData, wdim.FlorRecStr), 1, 12,
       ent([](const TEntRec& e) { return int(e.wdim.FlorRecStr[0]); }), 11},
      {"wall dimension recess text", kVmEntSize, 35, offsetof(TEntData, wdim.CeilRecStr), 1, 8,
       ent([](const TEntRec& e) { return int(e.wdim.CeilRecStr[0]); }), 7},
      {"attribute name", kVmAtrSize, 0, offsetof(TAtrData, name), 1, 13,
       atr([](const TAtrRec& a) { return int(a.name[0]); }), kAtrNameLen},
      {"attribute string", kVmAtrSize, 2, offsetof(TAtrData, s.str), 1, 81,
       atr([](const TAtrRec& a) { return int(a.s.str[0]); }), kAtrStrLen},
      {"attribute font", kVmAtrSize, 8, offsetof(TAtrData, s.font), 1, 9,
       atr([](const TAtrRec& a) { return int(a.s.font[0]); }), 8},
      {"article name", kVmAtrSize, 7, offsetof(TAtrData, db.artName), 1, 255,
       atr([](const TAtrRec& a) { return int(a.db.artName[0]); }), 80},
      {"symbol definition name", kVmSymSize, -1, offsetof(TSymData, name), 1, 64,
       [](int32_t at) {
         TSymRec s;
         VmPeekSym(at, s);
         return int(s.name[0]);
       },
       kSymNameLen},
      {"view name", kVmViewSize, -1, offsetof(TViewData, name), 1, 9,
       [](int32_t at) {
         TViewRec v;
         VmPeekView(at, v);
         return int(v.name[0]);
       },
       8},
  };
  for (const ImageCase& c : cases) {
    const int32_t at = Var(c.size);
    if (c.kind >= 0) VmPokeInt(at, c.kind);
    // A sound image reads back as it is.
    EXPECT_EQ(c.read(at), 0) << c.what;
    EXPECT_TRUE(Errors().empty()) << c.what;
    if (c.width == 1) VmPokeByte(at + int32_t(c.at), uint8_t(c.hostile));
    else VmPokeInt(at + int32_t(c.at), int16_t(c.hostile));
    EXPECT_EQ(c.read(at), c.expected) << c.what;
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrBadCode}) << c.what;
  }
}

}  // namespace
