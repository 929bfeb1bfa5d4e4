// Tests of the symbol-library, databank, exchange, 3D and coordinate-input
// call stubs: command numbers, pending records, the fields each fills and
// the fields it leaves.
#include "shell/libstubs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "shell/cmdloop.h"
#include "kernel/base/globals.h"
#include "testing/packed.h"

namespace {

// Checks the call stubs by what they leave behind: the number in the reference argument, the
// pending pointer of the command loop and the bytes of the argument record. The fixture points
// pending at a marker before a test, so a stub without a record shows by leaving the marker in
// place. The records start out as 0xA5 bytes, so a field that a stub does not write still reads as
// that pattern.
int g_earlier = 0;
void* const kEarlier = &g_earlier;

// Filled with a pattern first so that left fields show.
struct Records {
  TPtrArgRec ptr;
  TPointOnlyArgRec point;
  TPtrPointArgRec ptrPoint;
  TByteArgRec byte;
  TThreeValuesTextArgRec three;
  TTextValuesArgRec textValues;
  TByteValueArgRec byteValue;
  TScanCopyArgRec scanCopy;
  TCmd1037ArgRec r1037;
  TScanOptionsArgRec scanOpts;
  TPointListArgRec pointList;
  TPointArgRec coord;
  // The cast to void* is there because compilers warn about a memset over a type with a
  // constructor. GoogleTest builds a new fixture for each test, so the pattern is fresh each time.
  Records() { std::memset(static_cast<void*>(this), 0xA5, sizeof(*this)); }
};

class LibStubs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    // Comes back as defaultMode in the coordinate input test. The globals must be allocated before
    // this write.
    KernelGlobals->PointInputDefault = 3;
    CmdLoop().pending = kEarlier;
  }
  void TearDown() override {
    // Pending may point into r, which is destroyed with the fixture, so it is cleared here.
    CmdLoop().pending = nullptr;
    KernelGlobalsFree();
  }
  Records r;
};

TEST_F(LibStubs, StubsWithoutRecordOnlySetTheNumber) {
  struct Case {
    void (*call)(int16_t&);
    int16_t command;
  } cases[] = {{CallCmd401, 401}, {CallCmd402, 402}, {CallCmd404, 404},   {CallCmd407, 407},
               {CallCmd412, 412}, {CallCmd413, 413}, {CallCmd417, 417},   {CallCmd419, 419},
               {CallCmd420, 420}, {CallCmd421, 421}, {CallCmd423, 423},   {CallCmd424, 424},
               {CallCmd591, 591}, {CallCmd592, 592}, {CallCmd593, 593},   {CallCmd602, 602},
               {CallCmd1001, 1001}, {CallCmd1103, 1103}};
  for (const Case& c : cases) {
    // -1 is none of the expected numbers, so a stub that does not write v fails.
    int16_t v = -1;
    c.call(v);
    EXPECT_EQ(v, c.command);
    EXPECT_EQ(CmdLoop().pending, kEarlier) << c.command;
  }
}

TEST_F(LibStubs, EachStubNamesItsCommandAndItsRecord) {
  Str255 text("NAME");
  TVec3 pt{1, 2, 3};
  TEntScan scan;
  // A different fill from the 0xA5 of the records, so the comparison of scanCopy.scan below proves
  // that the scan was copied.
  std::memset(static_cast<void*>(&scan), 0x3C, sizeof scan);
  int target = 0;
  struct Case {
    // Makes the call and returns the address of the record that has to be pending afterwards.
    std::function<void*(int16_t&)> call;
    int16_t command;
  } cases[] = {
      {[&](int16_t& v) { CallCmd408(&target, r.ptr, v); return &r.ptr; }, 408},
      {[&](int16_t& v) { CallCmd415(pt, r.point, v); return &r.point; }, 415},
      {[&](int16_t& v) { CallCmd416(&target, pt, r.ptrPoint, v); return &r.ptrPoint; }, 416},
      {[&](int16_t& v) { CallCmd422(1, r.byte, v); return &r.byte; }, 422},
      {[&](int16_t& v) { CallCmd572(1, 2, 3, text, r.three, v); return &r.three; }, 572},
      {[&](int16_t& v) { CallCmd573(text, 9, 4, r.textValues, v); return &r.textValues; }, 573},
      {[&](int16_t& v) { CallCmd594(2, r.byte, v); return &r.byte; }, 594},
      {[&](int16_t& v) { CallCmd1007(1, 77, r.byteValue, v); return &r.byteValue; }, 1007},
      {[&](int16_t& v) { CallCmd1034(nullptr, scan, 1, 0, r.scanCopy, v); return &r.scanCopy; }, 1034},
      {[&](int16_t& v) { CallCmd1037(5, &target, text, r.r1037, v); return &r.r1037; }, 1037},
      {[&](int16_t& v) { CallCmd1074(nullptr, scan, 1, 2, 3, 4, 5, text, r.scanOpts, v); return &r.scanOpts; }, 1074},
      {[&](int16_t& v) { CallGetPointList(&target, 6, text, r.pointList, v); return &r.pointList; }, 1058},
      {[&](int16_t& v) { CallCoordInput(r.coord, v); return &r.coord; }, 1043},
  };
  for (const Case& c : cases) {
    // The case before left its own record pending. Two cases share r.byte, so the marker is put
    // back to keep an old pointer from passing as a new one.
    CmdLoop().pending = kEarlier;
    int16_t v = -1;
    void* rec = c.call(v);
    EXPECT_EQ(v, c.command);
    EXPECT_EQ(CmdLoop().pending, rec) << c.command;
  }
  // Fields filled and fields left.
  EXPECT_EQ(Val(r.ptrPoint.left), int16_t(0xA5A5));
  EXPECT_EQ(Val(r.ptrPoint.point.z), 3.0f);
  EXPECT_EQ(Val(r.byteValue.value), 77);
  EXPECT_EQ(std::memcmp(&r.scanCopy.scan, &scan, sizeof scan), 0);
  EXPECT_EQ(Val(r.scanCopy.a), 1);
  // The untouched bytes read as a signed number: 0xA5A5A5A5 is -1515870811, and the 16-bit 0xA5A5
  // is -23131. The casts keep both sides of the comparison signed.
  EXPECT_EQ(Val(r.r1037.left1), int32_t(0xA5A5A5A5));
  EXPECT_EQ(Val(r.r1037.left2), int16_t(0xA5A5));
  EXPECT_EQ(r.r1037.left3[63], 0xA5);
  EXPECT_EQ(StrStd(r.r1037.text), "NAME");
  // The call passes 1, 2, 3, 4, 5, and the last of them lands in b3.
  EXPECT_EQ(Val(r.scanOpts.b3), 5);
  EXPECT_EQ(StrStd(r.scanOpts.text), "NAME");
  EXPECT_EQ(Val(r.pointList.object), 6);
  // The record holds the caller's own pointer, not a copy of what it points to.
  EXPECT_EQ(static_cast<void*>(r.pointList.restart), static_cast<void*>(&target));
  EXPECT_EQ(Val(r.textValues.word), 4);
}

TEST_F(LibStubs, LongShortStringsAreCopiedWhole) {
  Str255 text(std::string(255, 'x'));
  int16_t v;
  CallCmd573(text, 1, 2, r.textValues, v);
  EXPECT_EQ(r.textValues.text[0], 255);
  // 256 bytes are the length byte and the 255 characters, the longest text a Str255 can hold.
  EXPECT_EQ(std::memcmp(r.textValues.text, text.b, 256), 0);
  EXPECT_EQ(Val(r.textValues.value), 1);
}

TEST_F(LibStubs, CoordinateInputSetsItsModeAndLeavesThePoint) {
  int16_t v;
  CallCoordInputMode(2, r.coord, v);
  EXPECT_EQ(v, 1043);
  EXPECT_EQ(Val(r.coord.resultKind), 0);
  EXPECT_EQ(Val(r.coord.mode), 4);
  EXPECT_EQ(Val(r.coord.defaultMode), 3);
  // The 2 passed in arrives as options, while mode is 4 and defaultMode is the 3 from the set-up.
  EXPECT_EQ(Val(r.coord.options), 2);
  EXPECT_EQ(Val(r.coord.keyCode), int16_t(0xA5A5));
  uint8_t pattern[sizeof(TVec3)];
  std::memset(pattern, 0xA5, sizeof pattern);
  EXPECT_EQ(std::memcmp(&r.coord.point, pattern, sizeof pattern), 0);
}

}  // namespace
