// Tests of the database commands' call stubs: command numbers, pending
// records and the fields each stub fills.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "kernel/database/records.h"
#include "testing/packed.h"

namespace {

// Something the loop held before the stub ran.
int g_earlier = 0;
// Just an address to compare with; nothing reads a record through it.
void* const kEarlier = &g_earlier;

// Records the stubs under test write; filled with a pattern first so that
// the fields a stub clears or leaves show.
struct Records {
  TSelectMsgArgRec selMsg;
  TSelectArgRec sel;
  TSelectLayerArgRec layer;
  TZoneArgRec zone;
  TSetNumberArgRec set;
  TValueTableArgRec table;
  TCutOpeningArgRec cut;
  TNumberArgRec number;
  TPointCoordArgRec coord;
  TLayerDeleteArgRec lyrDel;
  TLayerFileArgRec lyrFile;
  TFlagArgRec flag;
  TFileNameArgRec fileName;
  TPointTableArgRec pointTable;
  TPictureMaskArgRec mask;
  TPhotoConstructArgRec photo;
  TKeyArgRec key;
  TEntRec ent;
  TWallStartArgRec wall;
  TExportArgRec exportRec;

  // A field the stub clears then reads 0, and a byte it leaves alone still reads 0xA5. Zeroed
  // memory could not tell the two apart.
  Records() { std::memset(static_cast<void*>(this), 0xA5, sizeof(*this)); }
};

// Fills the caller's buffer and gives it back as the argument a stub takes. A second call with the
// same buffer overwrites the first text, so the buffer can serve one text at a time.
PCStr Text(const char* s, Str255& buf) {
  buf = s;
  return buf;
}

class DbStubs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both start with values no stub gives, so a stub that fails to set the result or the pending
    // record is noticed.
    CmdLoop().pending = kEarlier;
    result = -1;
  }
  // The loop's state outlives the test while the records are members of the fixture, so a pointer
  // left here would point at a destroyed object.
  void TearDown() override { CmdLoop().pending = nullptr; }

  Records r;
  int16_t result = -1;
};

// Each call goes through a lambda of one common form that returns the address of the record it
// passed in. The loop must then hold that very address: the record stays the caller's, and it has
// to live until the command has read it.
TEST_F(DbStubs, EachStubNamesItsCommandAndItsRecord) {
  Str255 text;
  TVec3 pt{1, 2, 3};
  uint8_t byte = 0;
  struct Case {
    const char* name;
    std::function<void*(int16_t&)> call;  // the record the stub was given; nullptr: none
    int16_t command;
  } cases[] = {
      {"SelectEntities", [&](int16_t& v) { CallSelectEntities(7, nullptr, nullptr, v, r.selMsg); return &r.selMsg; }, 503},
      {"SelectEntsText", [&](int16_t& v) { CallSelectEntsText(Text("a", text), nullptr, nullptr, v, r.sel); return &r.sel; }, 502},
      {"SelectEntsTextPlain", [&](int16_t& v) { CallSelectEntsTextPlain(Text("a", text), nullptr, nullptr, v, r.sel); return &r.sel; }, 502},
      {"SelectLayer", [&](int16_t& v) { CallSelectLayer(1233, 0, r.layer, v); return &r.layer; }, 521},
      {"ZoneCmd", [&](int16_t& v) { CallZoneCmd(r.zone, v); return &r.zone; }, 1134},
      {"1117", [&](int16_t& v) { CallCmd1117(4, r.set, v); return &r.set; }, 1117},
      {"1136", [&](int16_t& v) { CallCmd1136(r.sel, v); return &r.sel; }, 1136},
      {"1137", [&](int16_t& v) { CallCmd1137(r.sel, v); return &r.sel; }, 1137},
      {"104", [&](int16_t& v) { CallCmd104(2, r.table, v); return &r.table; }, 104},
      {"391", [&](int16_t& v) { CallCmd391(&pt, &pt, &pt, &pt, &pt, &byte, 1, &byte, r.cut, v); return &r.cut; }, 391},
      {"395", [&](int16_t& v) { CallCmd395(21, r.number, v); return &r.number; }, 395},
      {"552", [&](int16_t& v) { CallCmd552(1, pt, r.coord, v); return &r.coord; }, 552},
      {"558", [&](int16_t& v) { CallCmd558(1, TLglAddr{3, 64}, r.lyrDel, v); return &r.lyrDel; }, 558},
      {"559", [&](int16_t& v) { CallCmd559(Text("A.VXL", text), 1, 0, v, r.lyrFile, 50); return &r.lyrFile; }, 559},
      {"584", [&](int16_t& v) { CallCmd584(1, r.flag, v); return &r.flag; }, 584},
      {"586", [&](int16_t& v) { CallCmd586(Text("CARY", text), r.fileName, v); return &r.fileName; }, 586},
      {"1086", [&](int16_t& v) { CallCmd1086(1, r.pointTable, v); return &r.pointTable; }, 1086},
      {"1087", [&](int16_t& v) { CallCmd1087(&byte, r.mask, v); return &r.mask; }, 1087},
      {"1090", [&](int16_t& v) { CallCmd1090(r.key, v); return &r.key; }, 1090},
      {"1096", [&](int16_t& v) { CallCmd1096(&byte, &byte, r.photo, v); return &r.photo; }, 1096},
      {"1126", [&](int16_t& v) { CallCmd1126(r.ent, r.ent, v); return &r.ent; }, 1126},
      {"1128", [&](int16_t& v) { CallCmd1128(0, r.number, v); return &r.number; }, 1128},
      {"3003", [&](int16_t& v) { CallCmd3003(118, r.number, v); return &r.number; }, 3003},
      {"3009", [&](int16_t& v) { CallCmd3009(0, r.number, v); return &r.number; }, 3009},
      {"3020", [&](int16_t& v) { CallCmd3020(Text("OUT.DXF", text), 14, r.exportRec, v); return &r.exportRec; }, 3020},
      {"WallOpeningCmd", [&](int16_t& v) { CallWallOpeningCmd(pt, 0, r.wall, v); return &r.wall; }, 1105},
  };
  for (const Case& c : cases) {
    // Neighbouring cases share a record, for example the two text selections. Without this reset
    // the address from the case before would hide a stub that sets nothing.
    CmdLoop().pending = kEarlier;
    int16_t v = -1;
    void* rec = c.call(v);
    EXPECT_EQ(v, c.command) << c.name;
    EXPECT_EQ(CmdLoop().pending, rec) << c.name;
  }
}

// A stub without a record writes the command number and leaves alone what the loop already holds.
// It does not clear it, so code that calls such a stub cannot count on an empty pending record
// afterwards.
TEST_F(DbStubs, StubsWithoutRecordLeaveThePendingRecord) {
  struct Case {
    // These stubs all have the same signature, so plain function pointers are enough here.
    void (*call)(int16_t&);
    int16_t command;
  } cases[] = {
      {CallCmd101, 101},   {CallCmd102, 102},   {CallCmd103, 103},   {CallCmd105, 105},   {CallCmd106, 106},
      {CallCmd107, 107},   {CallCmd108, 108},   {CallCmd330, 330},   {CallCmd351, 351},   {CallCmd392, 392},
      {CallCmd393, 393},   {CallCmd394, 394},   {CallCmd400, 400},   {CallCmd425, 425},   {CallCmd510, 510},
      {CallCmd512, 512},   {CallCmd515, 515},   {CallCmd519, 519},   {CallCmd526, 526},   {CallCmd535, 535},
      {CallCmd536, 536},   {CallCmd538, 538},   {CallCmd541, 541},   {CallCmd542, 542},   {CallCmd543, 543},
      {CallCmd544, 544},   {CallCmd546, 546},   {CallCmd547, 547},   {CallCmd548, 548},   {CallCmd555, 555},
      {CallCmd561, 561},   {CallCmd567, 567},   {CallCmd569, 569},   {CallCmd571, 571},   {CallCmd581, 581},
      {CallCmd582, 582},   {CallCmd589, 589},   {CallCmd1000, 1000}, {CallCmd1082, 1082}, {CallCmd1091, 1091},
      {CallCmd1094, 1094}, {CallCmd1099, 1099}, {CallCmd1109, 1109}, {CallCmd1111, 1111}, {CallCmd1123, 1123},
      {CallCmd1138, 1138}, {CallCmd1139, 1139}, {CallCmd1142, 1142}, {CallCmd3000, 3000}, {CallCmd3001, 3001},
      {CallCmd3010, 3010}, {CallCmd3011, 3011}, {CallCmd3012, 3012}, {CallCmd3021, 3021}, {CallCmd3023, 3023},
  };
  for (const Case& c : cases) {
    int16_t v = -1;
    c.call(v);
    EXPECT_EQ(v, c.command);
    EXPECT_EQ(CmdLoop().pending, kEarlier) << c.command;
  }
  // The general stub takes the number as an argument and treats the pending record the same way.
  CallCmd(1052, result);
  EXPECT_EQ(result, 1052);
  EXPECT_EQ(CmdLoop().pending, kEarlier);
}

TEST_F(DbStubs, SelectionRecordsGetTheirDefaults) {
  // The scan and the fence are passed on as addresses and never looked into, so any address will
  // do for the scan.
  TEntScan* scan = reinterpret_cast<TEntScan*>(&g_earlier);
  TVec3 fence[36];
  CallSelectEntities(-12, scan, fence, result, r.selMsg);
  EXPECT_EQ(Val(r.selMsg.prompt), -12);
  EXPECT_EQ(Val(r.selMsg.scan), scan);
  EXPECT_EQ(Val(r.selMsg.fence), fence);
  EXPECT_EQ(Val(r.selMsg.resultKind), 0);
  EXPECT_EQ(Val(r.selMsg.key), 0);
  EXPECT_EQ(Val(r.selMsg.x), 0.0f);
  EXPECT_EQ(Val(r.selMsg.z), 0.0f);
  // The two sets of options differ in the first byte alone: 1 for the selection by message number
  // and the one by text, 0 for the plain one.
  const uint8_t withKeys[4] = {1, 0, 0, 1}, plain[4] = {0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(r.selMsg.option, withKeys, 4), 0);

  Str255 text;
  CallSelectEntsText(Text("Vyber prvky", text), scan, fence, result, r.sel);
  EXPECT_EQ(r.sel.prompt.str(), "Vyber prvky");
  EXPECT_EQ(Val(r.sel.scan), scan);
  EXPECT_EQ(std::memcmp(r.sel.option, withKeys, 4), 0);
  // The same record is used again, with the first option still 1 from the call before, so finding
  // 0 shows that the plain stub writes the byte and does not just leave it.
  CallSelectEntsTextPlain(Text("Vyber", text), scan, fence, result, r.sel);
  EXPECT_EQ(r.sel.prompt.str(), "Vyber");
  EXPECT_EQ(std::memcmp(r.sel.option, plain, 4), 0);

  // No prompt text at all gives an empty prompt.
  CallSelectEntsText(nullptr, scan, fence, result, r.sel);
  EXPECT_TRUE(r.sel.prompt.empty());

  // The selection-mode machine runs on the record as the caller left it.
  r.sel.option[1] = 1;
  CallCmd1136(r.sel, result);
  EXPECT_EQ(Val(r.sel.option[1]), 1);
  EXPECT_EQ(Val(r.sel.scan), scan);
}

TEST_F(DbStubs, LayerAndZoneRecordsAreCleared) {
  // The two arguments differ, so swapping the prompt and the data would show. The other fields
  // come out cleared from the fill pattern.
  CallSelectLayer(0, 5, r.layer, result);
  EXPECT_EQ(Val(r.layer.prompt), 0);
  EXPECT_EQ(Val(r.layer.data), 5);
  EXPECT_EQ(Val(r.layer.status), 0);
  EXPECT_TRUE(IsNil(r.layer.layer));
  EXPECT_EQ(Val(r.layer.key), 0);

  // Both strings get a real text first, which the stub has to empty. The zone stub takes no values
  // apart from the record, so whatever the caller puts in these fields beforehand is lost.
  r.zone.zone = "Z01";
  r.zone.group = "CON";
  CallZoneCmd(r.zone, result);
  EXPECT_EQ(Val(r.zone.answer), 0);
  EXPECT_TRUE(r.zone.zone.empty());
  EXPECT_EQ(Val(r.zone.flag), 0);
  EXPECT_TRUE(r.zone.group.empty());
  EXPECT_EQ(Val(r.zone.key), 0);
}

// The point is copied when the flag is set. With flag 0 the record gets zeros, even though the
// caller passes a point.
TEST_F(DbStubs, PointCoordinatesShowOnlyAFlaggedPoint) {
  const TVec3 p{10, -20, 30};
  CallCmd552(1, p, r.coord, result);
  EXPECT_EQ(Val(r.coord.flag), 1);
  EXPECT_EQ(Val(r.coord.point.x), 10);
  EXPECT_EQ(Val(r.coord.point.y), -20);
  EXPECT_EQ(Val(r.coord.point.z), 30);

  // The record still holds 10, -20, 30 from the first call, so the zeros below prove that the stub
  // writes them and does not skip the point.
  CallCmd552(0, p, r.coord, result);
  EXPECT_EQ(Val(r.coord.flag), 0);
  EXPECT_EQ(Val(r.coord.point.x), 0);
  EXPECT_EQ(Val(r.coord.point.y), 0);
  EXPECT_EQ(Val(r.coord.point.z), 0);
}

// The record keeps the addresses of the points and of two of the flags, not their values. The
// caller's variables must therefore stay alive until the command has finished with them; only the
// ask flag is held by value.
TEST_F(DbStubs, CutOpeningRecordPointsAtTheCallersValues) {
  TVec3 p1{}, p2{}, p3{}, q1{}, q2{};
  uint8_t goOn = 0, cutDone = 0;
  TLglAddr before[6];
  // Takes a copy of the six line addresses as they stand, still the fill pattern, to compare byte
  // by byte after the call.
  std::memcpy(before, r.cut.lines, sizeof(before));
  CallCmd391(&p1, &p2, &p3, &q1, &q2, &goOn, 1, &cutDone, r.cut, result);
  EXPECT_EQ(Val(r.cut.p1), &p1);
  EXPECT_EQ(Val(r.cut.p2), &p2);
  EXPECT_EQ(Val(r.cut.p3), &p3);
  EXPECT_EQ(Val(r.cut.q1), &q1);
  EXPECT_EQ(Val(r.cut.q2), &q2);
  EXPECT_EQ(Val(r.cut.goOn), &goOn);
  EXPECT_EQ(Val(r.cut.ask), 1);
  EXPECT_EQ(Val(r.cut.cutDone), &cutDone);
  // The line addresses are the command's answer; the stub leaves them.
  EXPECT_EQ(std::memcmp(before, r.cut.lines, sizeof(before)), 0);
}

TEST_F(DbStubs, NamedFileRecords) {
  Str255 text;
  // This stub takes the result before the record and the percentage last, unlike its neighbours.
  // The zoom and clear flags get different values so that a swap would be seen.
  CallCmd559(Text("PATRO1.VXL", text), 1, 0, result, r.lyrFile, 75.0f);
  EXPECT_EQ(r.lyrFile.fileName.str(), "PATRO1.VXL");
  EXPECT_EQ(Val(r.lyrFile.zoom), 1);
  EXPECT_EQ(Val(r.lyrFile.clear), 0);
  EXPECT_EQ(Val(r.lyrFile.percentage), 75.0f);

  CallCmd3020(Text("/tmp/plan.dwg", text), 2000, r.exportRec, result);
  EXPECT_EQ(r.exportRec.fileName.str(), "/tmp/plan.dwg");
  EXPECT_EQ(Val(r.exportRec.version), 2000);

  // An empty name and no name at all give the same empty record field, so the command cannot tell
  // them apart.
  CallCmd586(Text("", text), r.fileName, result);
  EXPECT_TRUE(r.fileName.name.empty());
  CallCmd586(nullptr, r.fileName, result);
  EXPECT_TRUE(r.fileName.name.empty());
  CallCmd586(Text("CARY", text), r.fileName, result);
  EXPECT_EQ(r.fileName.name.str(), "CARY");
}

TEST_F(DbStubs, SmallRecordsHoldTheirArguments) {
  CallCmd104(1, r.table, result);
  EXPECT_EQ(Val(r.table.kind), 1);
  CallCmd3003(118, r.number, result);
  EXPECT_EQ(Val(r.number.number), 118);
  CallCmd584(0, r.flag, result);
  EXPECT_EQ(Val(r.flag.flag), 0);

  // The file slot comes first and the layer address second; the three numbers differ, so each is
  // seen to reach its own field.
  CallCmd558(2, TLglAddr{7, 96}, r.lyrDel, result);
  EXPECT_EQ(Val(r.lyrDel.layer.page), 7);
  EXPECT_EQ(Val(r.lyrDel.layer.offset), 96);
  EXPECT_EQ(Val(r.lyrDel.fileSlot), 2);

  // The table's answer is the table command's to write.
  CallCmd1086(1, r.pointTable, result);
  EXPECT_EQ(Val(r.pointTable.pickMode), 1);
  // 0xA5 is the fill pattern, so the stub has not touched this byte. A caller must not read the
  // answer before the command has run.
  EXPECT_EQ(Val(r.pointTable.answer), 0xA5);

  // Two separate variables, so that the record shows which address went where. As with command
  // 391, the variables themselves must outlive the call.
  uint8_t mask = 3, single = 0;
  CallCmd1087(&mask, r.mask, result);
  EXPECT_EQ(Val(r.mask.mask), &mask);
  CallCmd1096(&mask, &single, r.photo, result);
  EXPECT_EQ(Val(r.photo.mask), &mask);
  EXPECT_EQ(Val(r.photo.single), &single);

  // The point is passed as a temporary, which is gone after this statement, so the record has to
  // hold its values and not its address.
  CallWallOpeningCmd(TVec3{5, 6, 0}, 1, r.wall, result);
  EXPECT_EQ(Val(r.wall.point.x), 5);
  EXPECT_EQ(Val(r.wall.point.y), 6);
  EXPECT_EQ(Val(r.wall.flag), 1);
}

// The entity is taken over by value, so the caller may change or reuse its own record before the
// command runs, unlike the stubs that keep addresses.
TEST_F(DbStubs, IdentifyRecordReceivesACopyOfTheEntity) {
  TEntRec ent{};
  ent.kind = 32;
  ent.ss = 0x0104;
  ent.layer = TLglAddr{2, 32};
  ent.index = 4711;
  CallCmd1126(ent, r.ent, result);
  EXPECT_EQ(Val(r.ent.kind), 32);
  EXPECT_EQ(Val(r.ent.ss), 0x0104);
  EXPECT_TRUE(LglAddrEqual(r.ent.layer, TLglAddr{2, 32}));
  EXPECT_EQ(Val(r.ent.index), 4711);
  ent.ss = 0;  // a copy, not a reference
  EXPECT_EQ(Val(r.ent.ss), 0x0104);
}

// The loop has room for one result and one pending record, and each stub overwrites them without a
// queue. After 584 and then 395 the first command is lost, so a step should end with the stub it
// means to run.
TEST_F(DbStubs, TheLastStubOfAStepWins) {
  CallCmd584(1, r.flag, result);
  CallCmd395(9, r.number, result);
  EXPECT_EQ(result, 395);
  EXPECT_EQ(CmdLoop().pending, &r.number);
  // A command without a record changes only the result.
  CallCmd107(result);
  EXPECT_EQ(result, 107);
  EXPECT_EQ(CmdLoop().pending, &r.number);
}

}  // namespace
