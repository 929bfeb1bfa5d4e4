// Attributes of entities, layers and files, their text form; the layers of
// a drawing.
#include <cstring>
#include <string>

#include "libs/drawdir/tests/recfixture.h"
#include "libs/vxformat/entity.h"
#include "testing/packed.h"

namespace {

using DrawdirAttributes = RecordTest;
using DrawdirLayers = RecordTest;

// Writes attributes and layers into the fixture's open drawing f, reads them back and compares.
// Atr builds a record of a given kind and Text gives its printed form, which stands in for a
// comparison member by member. The layer tests follow the current layer between its copy in the
// header and its chunks, and reopen the drawing to see what was stored. Several tests damage a
// link on purpose; there LastError tells the reason, and equal UsedChunks counts before and after
// show that a failed call kept no chunk.
VXAtrRec Atr(int kind, const char* name) {
  VXAtrRec a;
  std::memset(&a, 0, sizeof a);
  VXAtrInit(&a, kind);
  std::strcpy(a.name, name);
  return a;
}

std::string Text(const VXAtrRec& a, int size = 256) {
  char buf[256];
  VXAtr2String(&a, buf, size);
  return buf;
}

TEST_F(DrawdirAttributes, EveryKindOnAnEntity) {
  VXEntRec e;
  VXEntInit(&e, VXEntLin);
  VXEntAdd(&e, f);
  std::vector<VXAtrRec> added;
  for (int kind = 0; kind <= 8; ++kind) {
    VXAtrRec a = Atr(kind, ("A" + std::to_string(kind)).c_str());
    switch (kind) {
      case 0: a.Int = -300; break;
      case 1: a.rl = 2.5f; break;
      case 2: std::strcpy(a.s.str, "eighty bytes as they stand"); break;
      // A metre: TextForms expects twice this value, 2519.685, to print as 2m.
      case 3: a.Dis = 1259.8425f; break;
      case 4: a.Ang = 1.5707963f; break;
      case 5: a.Pnt = TVec3{1259.8425f, 0, -1259.8425f}; break;
      case 6: a.addr = MakeLglAddr(3, 0x40); break;
      case 7:
        std::strcpy(a.db.db_name, "ROOMS");
        std::strcpy(a.db.db_extension, "DBF");
        std::strcpy(a.db.art_name, "Kitchen");
        a.db.db_type = 2;
        a.db.art_type = 5;
        break;
      case 8:
        std::strcpy(a.s.str, "dynamic text");
        std::strcpy(a.s.font, "ROMAN");
        a.visible = 1;
        a.txtcolor = 4;
        a.positn = TVec3{1, 2, 3};
        a.txtsize = 50;
        break;
    }
    ASSERT_TRUE(VXAtrAdd2Ent(&e, &a, f)) << kind;
    added.push_back(a);
  }
  VXAtrRec r;
  TLglAddr at = VXAtrEntFirst(&e);
  for (const VXAtrRec& a : added) {
    ASSERT_TRUE(VXAtrGet(&r, at, f));
    EXPECT_EQ(r.kind, a.kind);
    EXPECT_EQ(Text(r), Text(a)) << a.kind;
    at = VXAtrNext(r);
  }
  EXPECT_TRUE(VXIsNil(at));
  // r still holds the last attribute, of kind 8, whose visibility, colour and position the text
  // comparison does not cover.
  EXPECT_EQ(r.visible, 1);
  EXPECT_EQ(r.txtcolor, 4);
  EXPECT_EQ(Val(r.positn.z), 3.0f);
  EXPECT_TRUE(VXAtrVisible(&r));
  r.state = 1;
  EXPECT_FALSE(VXAtrVisible(&r));

  // Names: read back blank-padded to 12; found by their beginning.
  ASSERT_TRUE(VXAtrEntFind(&e, "A7", &r, f));
  EXPECT_STREQ(r.name, "A7          ");
  EXPECT_EQ(std::string(r.db.db_name), "ROOMS");
  // An empty name is the beginning of every name, so the first attribute is found; the lower-case
  // a7 below shows that case counts.
  ASSERT_TRUE(VXAtrEntFind(&e, "", &r, f));
  EXPECT_EQ(r.kind, 0);
  EXPECT_FALSE(VXAtrEntFind(&e, "a7", &r, f));
}

// Kind 8 is resolved under the name @RoomText: {dis:12|4.5 m} gives the part after the bar, while
// the same text under Other stays as it is. An angle of 3.1415925 prints as 180.000 after rounding
// to three places, and an unknown kind gives a text with its number.
TEST_F(DrawdirAttributes, TextForms) {
  struct Case {
    VXAtrRec a;
    const char* text;
  } cases[] = {
      {[] { auto a = Atr(0, "I"); a.Int = 42; return a; }(), "42"},
      {[] { auto a = Atr(3, "D"); a.Dis = 2519.685f; return a; }(), "           2m"},
      {[] { auto a = Atr(4, "W"); a.Ang = 3.1415925f; return a; }(), "180.000"},
      {[] { auto a = Atr(6, "P"); a.addr = MakeLglAddr(3, 0x40); return a; }(), "0003:0040"},
      {[] { auto a = Atr(8, "@RoomText"); std::strcpy(a.s.str, "{dis:12|4.5 m}"); return a; }(), "4.5 m"},
      {[] { auto a = Atr(8, "Other"); std::strcpy(a.s.str, "{dis:12|4.5 m}"); return a; }(), "{dis:12|4.5 m}"},
      {[] { auto a = Atr(8, "@RoomText"); std::strcpy(a.s.str, "{area:}|x"); return a; }(), ""},
      {[] { auto a = Atr(8, "@RoomText"); std::strcpy(a.s.str, "plain"); return a; }(), "plain"},
      {[] { auto a = Atr(9, "U"); return a; }(), "Unknown attribute type (9)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.a), c.text) << c.a.name;
  // Five bytes hold four characters and the terminator, so 0003:0040 ends before the colon.
  EXPECT_EQ(Text(cases[3].a, 5), "0003");  // the buffer's size holds
}

TEST_F(DrawdirAttributes, ChainsUpdatesAndFileAttributes) {
  VXAtrRec a = Atr(8, "NOTE");
  std::memset(a.s.str, 'n', 60);
  a.s.str[60] = 0;
  EXPECT_EQ(VXNumAtr(a), 5);
  a.visible = 1;
  EXPECT_EQ(VXNumAtr(a), 6);
  a.visible = 0;

  TLglAddr first = kNilAddr, last = kNilAddr;
  ASSERT_TRUE(VXAtrAdd(&a, &first, &last, f));
  EXPECT_TRUE(VXLglAddrEqual(first, last));
  EXPECT_TRUE(VXIsNil(a.next) && VXIsNil(a.prev));
  VXAtrRec b = Atr(0, "COUNT");
  ASSERT_TRUE(VXAtrAdd(&b, &first, &last, f));
  EXPECT_TRUE(VXLglAddrEqual(last, b.own));

  // An update keeps the stored links and grows the chain when it must.
  int used = UsedChunks();
  // False links on purpose: the update has to replace them by the stored ones, in the caller's
  // record too.
  a.next = a.prev = MakeLglAddr(2, 32);
  a.visible = 1;
  std::memset(a.s.str, 'm', 80);
  a.s.str[80] = 0;
  ASSERT_TRUE(VXAtrUpdate(&a, f));
  EXPECT_TRUE(VXLglAddrEqual(a.next, b.own));
  // With 60 characters the attribute took 5 chunks, and being visible adds one. As just one chunk
  // is added here, the 80 characters still fit into those six.
  EXPECT_EQ(UsedChunks(), used + 1);
  VXAtrRec r;
  ASSERT_TRUE(VXAtrGet(&r, first, f));
  EXPECT_EQ(std::strlen(r.s.str), 80u);
  EXPECT_EQ(r.visible, 1);

  // A last attribute that cannot be read: nothing linked, last unchanged,
  // no chunk left behind.
  TLglAddr f2 = first, bad = MakeLglAddr(50, 64);  // beyond the file
  used = UsedChunks();
  VXAtrRec c = Atr(1, "X");
  // bad takes the place of the last address; f2 is a copy, so first stays usable further down.
  EXPECT_FALSE(VXAtrAdd(&c, &f2, &bad, f));
  EXPECT_TRUE(VXLglAddrEqual(bad, MakeLglAddr(50, 64)));
  EXPECT_EQ(UsedChunks(), used);

  VXAtrRec sys = Atr(1, "SCALE");
  sys.rl = 50;
  ASSERT_TRUE(VXAtrAdd2Sys(&sys, f));
  ASSERT_TRUE(VXAtrSysFind("SCA", &r, f));
  EXPECT_EQ(r.rl, 50.0f);
  EXPECT_TRUE(VXIsNil(VXAtrSysFirst(1234)));

  VXAtrRec odd = Atr(12, "ODD");
  EXPECT_FALSE(VXAtrAdd(&odd, &first, &last, f));
  EXPECT_EQ(LastError(), 41);
}

TEST_F(DrawdirAttributes, ALoopingChainEndsTheSearch) {
  TLglAddr first = kNilAddr, last = kNilAddr;
  VXAtrRec a = Atr(0, "ONE"), b = Atr(0, "TWO");
  ASSERT_TRUE(VXAtrAdd(&a, &first, &last, f));
  ASSERT_TRUE(VXAtrAdd(&b, &first, &last, f));
  ASSERT_TRUE(VXAtrGet(&b, last, f));
  // Rewritten with its own links: TWO leads back to ONE.
  TChunk c = Chunk(b.own);
  // The first four bytes hold the next address, page then offset, each with its low byte first.
  // The raw chunk is changed because VXAtrUpdate would put the stored links back.
  c.data[0] = uint8_t(first.page);
  c.data[1] = uint8_t(first.page >> 8);
  c.data[2] = uint8_t(first.offset);
  c.data[3] = uint8_t(first.offset >> 8);
  PutChunk(b.own, c);
  VXEntRec e;
  VXEntInit(&e, VXEntLin);
  e.firstAtr = first;
  VXAtrRec r;
  EXPECT_FALSE(VXAtrEntFind(&e, "THREE", &r, f));
  EXPECT_EQ(LastError(), 40);
  // TWO is met before the chain closes, so the loop does not spoil this search; THREE has to go
  // round and ends with error 40.
  EXPECT_TRUE(VXAtrEntFind(&e, "TWO", &r, f));
}

// Twelve characters fill the stored name exactly, so it comes back without the blanks that shorter
// names get.
TEST_F(DrawdirAttributes, NamesAreCutAtTwelve) {
  TLglAddr first = kNilAddr, last = kNilAddr;
  VXAtrRec a = Atr(0, "");
  std::strcpy(a.name, "ABCDEFGHIJKL");
  ASSERT_TRUE(VXAtrAdd(&a, &first, &last, f));
  VXAtrRec r;
  ASSERT_TRUE(VXAtrGet(&r, first, f));
  EXPECT_STREQ(r.name, "ABCDEFGHIJKL");
  EXPECT_FALSE(VXAtrGet(&r, kNilAddr, f));
}

TEST_F(DrawdirLayers, CreateFindAndWalk) {
  EXPECT_EQ(VXNumLayer(f), 1);
  const char* names[] = {"Wall", "doors", "ROOF"};
  for (const char* n : names) {
    VXLyrRec l;
    VXLyrInit(&l, n);
    ASSERT_TRUE(VXLyrCreate(&l, f)) << n;
    // Numbers start at 0 with the layer already in the drawing, so the first one created here gets
    // 1 when the count is 2.
    EXPECT_EQ(l.num, VXNumLayer(f) - 1);
  }
  EXPECT_EQ(VXNumLayer(f), 4);
  VXLyrRec l;
  // Case does not count, and walls is expected to be found as well, though the layer created is
  // Wall.
  for (const char* want : {"wall", "WALL", "Doors", "roof", "walls"}) {
    EXPECT_TRUE(VXLyrFind(want, &l, f)) << want;
  }
  EXPECT_FALSE(VXLyrFind("attic", &l, f));
  char name[16];
  ASSERT_TRUE(VXLyrFind("doors", &l, f));
  VXGetLyrName(&l, name, sizeof name);
  EXPECT_STREQ(name, "doors   ");
  VXGetLyrName(&l, name, 4);
  EXPECT_STREQ(name, "doo");

  int n = 0;
  VXLyrRec w;
  // The same record is input and output of VXLyrNext; the four steps are the initial layer and the
  // three created ones.
  for (VXLyrFirst(&w, f); !VXLyrNil(&w); VXLyrNext(&w, &w, f)) ++n;
  EXPECT_EQ(n, 4);

  VXLyrInit(&l, "LONGERNAME");
  EXPECT_EQ(std::string(l.name, 8), "LONGERNA");
  VXLyrInit(&l, "abc");
  EXPECT_EQ(std::string(l.name, 8), "abc     ");
}

TEST_F(DrawdirLayers, TheCurrentLayerLivesInTheHeader) {
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  VXLyrRec cur;
  ASSERT_TRUE(VXGetLyr(h.curLayer.own, &cur, f));
  cur.color = 11;
  ASSERT_TRUE(VXPutLyr(&cur, f));
  VXLyrRec again;
  ASSERT_TRUE(VXGetLyr(cur.own, &again, f));
  EXPECT_EQ(again.color, 11);  // the header copy, not yet in the chain

  VXLyrRec other;
  VXLyrInit(&other, "OTHER");
  ASSERT_TRUE(VXLyrCreate(&other, f));
  VXLyrSet(&other, f);
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_TRUE(VXLglAddrEqual(h.curLayer.own, other.own));
  // The previous current layer's chunks got the header copy.
  ASSERT_TRUE(VXGetLyr(cur.own, &again, f));
  EXPECT_EQ(again.color, 11);
  // OTHER was linked while this layer was current, so the copy written back must carry that link;
  // otherwise the chain would end before OTHER.
  EXPECT_TRUE(VXLglAddrEqual(again.next, other.own));

  // Grid values keep x and y only.
  other.gridorg = TVec3{1, 2, 3};
  // The layer other has to stop being current first, so that VXPutLyr writes its chunks and not
  // the header copy.
  VXLyrSet(&cur, f);
  ASSERT_TRUE(VXPutLyr(&other, f));
  ASSERT_TRUE(VXGetLyr(other.own, &again, f));
  EXPECT_EQ(Val(again.gridorg.z), 0.0f);
  EXPECT_EQ(Val(again.gridorg.y), 2.0f);

  // Attributes of a layer: true only when added and written.
  VXAtrRec a = Atr(0, "FLOOR");
  a.Int = 2;
  ASSERT_TRUE(VXAtrAdd2Lyr(&other, &a, f));
  VXAtrRec r;
  ASSERT_TRUE(VXGetLyr(other.own, &again, f));
  ASSERT_TRUE(VXAtrLyrFind(&again, "FLOOR", &r, f));
  EXPECT_EQ(r.Int, 2);
  VXAtrRec odd = Atr(11, "BAD");
  EXPECT_FALSE(VXAtrAdd2Lyr(&other, &odd, f));
  VXLyrRec gone;
  VXLyrInit(&gone, "GONE");
  EXPECT_FALSE(VXAtrAdd2Lyr(&gone, &a, f));
}

// A drawing open for reading only still walks every layer's own entities:
// the layer given up has nothing to be written back.
TEST_F(DrawdirLayers, ADrawingOpenForReadingReachesEveryLayersEntities) {
  VXEntRec line;
  VXEntInit(&line, VXEntLin);
  ASSERT_FALSE(VXIsNil(VXEntAdd(&line, f)));
  VXLyrRec other;
  VXLyrInit(&other, "OTHER");
  ASSERT_TRUE(VXLyrCreate(&other, f));
  VXLyrSet(&other, f);
  VXEntRec circle;
  VXEntInit(&circle, VXEntCrc);
  ASSERT_FALSE(VXIsNil(VXEntAdd(&circle, f)));
  ASSERT_TRUE(VXCloseVx3(f));
  f = VXOpenVx3(Path("d.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  std::vector<int> firstKinds;
  VXLyrRec l;
  // VXLyrSet comes before VXEntFirst because the entities asked for are those of the current
  // layer. A layer without a readable first entity gives -1, and l takes over nx only after the
  // test for the end.
  for (bool on = VXLyrFirst(&l, f) && !VXLyrNil(&l); on;) {
    VXLyrSet(&l, f);
    VXEntRec e;
    const TLglAddr first = VXEntFirst(f);
    firstKinds.push_back(!VXIsNil(first) && VXEntGet(&e, first, f) ? int(e.kind) : -1);
    VXLyrRec nx;
    on = VXLyrNext(&l, &nx, f) && !VXLyrNil(&nx);
    l = nx;
  }
  // Stops the test before front and back are used on too short a list. The line went into the
  // first layer, the circle into OTHER.
  ASSERT_GE(firstKinds.size(), 2u);
  EXPECT_EQ(firstKinds.front(), int(VXEntLin));
  EXPECT_EQ(firstKinds.back(), int(VXEntCrc));
}

TEST_F(DrawdirLayers, ADrawingWithoutLayersGetsItsFirst) {
  VXCloseVx3(f);
  WriteBytes(Path("e.vx6"), MakeDrawingWithoutLayers());
  f = VXOpenVx3(Path("e.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  VXEntRec e;
  VXEntInit(&e, VXEntLin);
  EXPECT_TRUE(VXIsNil(VXEntAdd(&e, f)));  // no layer to hold it
  VXLyrRec l;
  VXLyrInit(&l, "FIRST");
  ASSERT_TRUE(VXLyrCreate(&l, f));
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_TRUE(VXLglAddrEqual(h.firstLayer, l.own));
  EXPECT_TRUE(VXLglAddrEqual(h.lastLayer, l.own));
  EXPECT_EQ(h.layerCount, 1);
  EXPECT_FALSE(VXIsNil(VXEntAdd(&e, f)));
  ASSERT_TRUE(VXCloseVx3(f));
  f = VXOpenVx3(Path("e.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  EXPECT_TRUE(VXLyrFind("first", &l, f));
  // The entity hangs on the new layer even after reopening: creating the first layer also made it
  // the one that receives entities.
  EXPECT_TRUE(VXLglAddrEqual(l.firstEnt, e.own));
}

TEST_F(DrawdirLayers, AnUnreadableLastLayerMakesNoLayer) {
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  h.lastLayer = MakeLglAddr(2, 64);  // a free chunk, no layer chain behind it
  ASSERT_TRUE(VXPutVx3Info(&h, f));
  int used = UsedChunks();
  VXLyrRec l;
  VXLyrInit(&l, "NEW");
  // A new layer has to be linked from the last one; when that cannot be read, the chunks taken are
  // given back and the count stays 1.
  EXPECT_FALSE(VXLyrCreate(&l, f));
  EXPECT_EQ(LastError(), 33);
  EXPECT_EQ(UsedChunks(), used);
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_EQ(h.layerCount, 1);
}

TEST_F(DrawdirLayers, LoopingChainsEndWithAnError) {
  VXLyrRec a, b;
  VXLyrInit(&a, "A");
  ASSERT_TRUE(VXLyrCreate(&a, f));
  VXLyrInit(&b, "B");
  ASSERT_TRUE(VXLyrCreate(&b, f));
  ASSERT_TRUE(VXGetLyr(b.own, &b, f));
  b.next = a.own;  // B leads back to A
  ASSERT_TRUE(VXPutLyr(&b, f));
  VXLyrRec l;
  EXPECT_FALSE(VXLyrFind("missing", &l, f));
  EXPECT_EQ(LastError(), 40);
  // B stands before the point where the chain turns back, so it is found despite the loop.
  EXPECT_EQ(VXLyrFind("B", &l, f), 1);
  // Other files are no drawings.
  EXPECT_EQ(VXNumLayer(999), -1);
  EXPECT_EQ(LastError(), 11);
}

}  // namespace
