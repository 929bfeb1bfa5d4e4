// Attribute, layer, view, symbol, vertex, wall-dimension part, selection-set
// and hatch codecs: byte fixtures, round trips and the cases that matter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/vxformat/attribute.h"
#include "libs/vxformat/hatchrec.h"
#include "libs/vxformat/layer.h"
#include "libs/vxformat/selset.h"
#include "libs/vxformat/symbol.h"
#include "libs/vxformat/vertex.h"
#include "libs/vxformat/view.h"
#include "libs/vxformat/walldim.h"

namespace {

// Chunk numbers start at 1 here, as in the layout tables of the headers, while the arrays start at
// 0. With 32-byte chunks, B(e, 4, 28) is byte 3 * 32 + 28 = 124 of the array.
uint8_t* B(TChunk* c, int chunk, int off) { return reinterpret_cast<uint8_t*>(&c[chunk - 1]) + off; }
// Reads a short string: byte 0 is the length and the characters follow without a terminator. The
// length is used as it stands, so trailing blanks show up in the result.
std::string Str(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// Writes the length and the characters only; bytes behind them keep their old content and the
// capacity of the field is not checked. The round trips by memcmp therefore need a field that was
// zeroed before.
void SetStr(unsigned char* s, const char* t) {
  s[0] = uint8_t(std::strlen(t));
  std::memcpy(s + 1, t, s[0]);
}
// The whole struct is zeroed first so that padding and the value fields a kind does not use
// compare equal in a memcmp. The next and previous addresses differ in page and offset, so swapped
// links would show.
TAtrData Atr(int kind, const char* name) {
  TAtrData a;
  std::memset(&a, 0, sizeof a);
  a.kind = int16_t(kind);
  AtrSetName(a, name, int(std::strlen(name)));
  a.next = TLglAddr{3, 0x40};
  a.prev = TLglAddr{4, 0x60};
  return a;
}

// ---- Attributes ------------------------------------------------------------------

TEST(AttributeCodec, FirstEntryBytes) {
  TAtrData a = Atr(kAtrInt, "AREA");
  a.ival = -7;
  a.state = 1;
  a.txtcolor = 5;  // not stored without a display entry
  TChunk e[kAtrMaxEntries];
  ASSERT_TRUE(AtrPack(a, e, kAtrMaxEntries));
  EXPECT_EQ(GetLeAddr(B(e, 1, 4)).offset, 0x40);
  EXPECT_EQ(GetLeAddr(B(e, 1, 8)).page, 4);
  // Bytes 13 and 14 hold the visible flag and the text colour. Both must be 0 for a hidden
  // attribute even though txtcolor was set to 5 above.
  EXPECT_EQ(*B(e, 1, 12), 0);
  EXPECT_EQ(*B(e, 1, 13), 0);
  EXPECT_EQ(*B(e, 1, 14), 0);
  EXPECT_EQ(*B(e, 1, 15), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(B(e, 1, 16)), 12), "AREA        ");
  EXPECT_EQ(GetLeI16(B(e, 1, 28)), -7);
  // A two-byte integer fills half of the value word; e was never cleared, so the packer itself has
  // to zero the other half.
  EXPECT_EQ(GetLeI16(B(e, 1, 30)), 0);
  TAtrData back;
  ASSERT_TRUE(AtrUnpack(e, 1, back));
  EXPECT_EQ(Str(back.name), "AREA");
  EXPECT_EQ(back.ival, -7);
  // The colour 5 is lost on purpose: without a display entry the reader has no source for it and
  // leaves 0.
  EXPECT_EQ(back.txtcolor, 0);
}

// On file a name is 12 characters padded with blanks and has no length byte, so the reader finds
// the length by dropping trailing blanks. A name of 13 characters loses its last one, and an empty
// name is stored as 12 blanks.
TEST(AttributeCodec, NamesAreCutAtTwelveCharacters) {
  struct Case {
    const char* given;
    const char* stored;
    const char* read;
  } cases[] = {{"ABCDEFGHIJKL", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
               {"ABCDEFGHIJKLM", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
               {"ID@", "ID@         ", "ID@"},
               {"", "            ", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    TAtrData a = Atr(kAtrReal, c.given);
    EXPECT_EQ(Str(a.name), c.read);
    // Going round AtrSetName leaves a length byte of 13 with only 12 characters behind it. AtrPack
    // must limit the length itself instead of relying on the setter.
    std::memset(a.name, 0, sizeof a.name);  // the packer cuts a longer name too
    a.name[0] = uint8_t(std::strlen(c.given));
    std::memcpy(a.name + 1, c.given, std::strlen(c.given) > 12 ? 12 : std::strlen(c.given));
    TChunk e[kAtrMaxEntries];
    ASSERT_TRUE(AtrPack(a, e, kAtrMaxEntries));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(B(e, 1, 16)), 12), c.stored);
    TAtrData back;
    ASSERT_TRUE(AtrUnpack(e, 1, back));
    EXPECT_EQ(Str(back.name), c.read);
  }
}

// The count is one first entry, the value entries and one more for the display data if visible.
// Kind 2 needs 3 value entries, hence 4 or 5. Kind 8 has a font entry and then text entries of 28
// bytes that begin with the length byte: length 26 gives 3 entries in all, but 27 already gives 4,
// although its 28 bytes just fill one entry.
TEST(AttributeCodec, EntryCountsByKind) {
  struct Case {
    int kind;
    int len;
    bool visible;
    int entries;
  } cases[] = {{0, 0, false, 1}, {1, 0, false, 1}, {3, 0, true, 2},  {4, 0, false, 1},
               {6, 0, false, 1}, {2, 0, false, 4}, {2, 0, true, 5},  {5, 0, false, 2},
               {7, 0, false, 2}, {8, 0, false, 3}, {8, 26, false, 3}, {8, 27, false, 4},
               {8, 60, false, 5}, {8, 60, true, 6}, {8, 80, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.len));
    TAtrData a = Atr(c.kind, "X");
    a.visible = c.visible;
    a.s.str[0] = uint8_t(c.len);
    EXPECT_EQ(AtrEntryCount(a), c.entries);
  }
  // 9 lies past the last kind. A count of 0 marks an unknown kind, and AtrPack refuses it rather
  // than writing a partial chain.
  TAtrData bad = Atr(9, "X");
  EXPECT_EQ(AtrEntryCount(bad), 0);
  TChunk e[kAtrMaxEntries];
  EXPECT_FALSE(AtrPack(bad, e, kAtrMaxEntries));
}

TEST(AttributeCodec, EveryKindRoundTrips) {
  for (int kind = 0; kind <= kAtrKindLast; ++kind)
    for (int visible = 0; visible < 2; ++visible) {
      SCOPED_TRACE(std::to_string(kind) + (visible ? " shown" : ""));
      TAtrData a = Atr(kind, "NAME");
      a.visible = uint8_t(visible);
      a.state = 1;
      // Display fields are set only for the visible pass. A hidden attribute does not store them,
      // so values here would come back as 0 and break the memcmp.
      if (visible) {
        a.positn = TVec3{1, 2, 3};
        a.txtcolor = 12;
        a.txtsize = 125.98f;
        a.txtang = 0.5f;
        a.txtslant = 0.1f;
        a.txtaspect = 0.8f;
      }
      switch (kind) {
        case kAtrInt: a.ival = 12345; break;
        case kAtrReal: a.rl = 1.25f; break;
        case kAtrDistance: a.Dis = 1259.8425f; break;
        case kAtrAngle: a.Ang = 3.1415925f; break;
        case kAtrAddress: a.addr = TLglAddr{3, 0x40}; break;
        case kAtrPoint: a.Pnt = TVec3{4, 5, 6}; break;
        case kAtrString:
          // The longest text: 80 characters and the length byte use all 81 bytes of the field.
          a.s.str[0] = 80;
          for (int i = 1; i <= 80; ++i) a.s.str[i] = uint8_t('0' + i % 10);
          break;
        case kAtrDbLink:
          SetStr(a.db.dbName, "ARTIKEL");
          SetStr(a.db.dbExt, "DBF");
          a.db.dbType = 2;
          // 200 needs the full unsigned byte; a reader that took the byte as signed would return
          // -56.
          a.db.artType = 200;
          SetStr(a.db.artName, "DOOR 900");
          break;
        case kAtrDynString:
          // 60 characters run over three text entries: 27 behind the length byte, then 28, then 5.
          a.s.str[0] = 60;
          for (int i = 1; i <= 60; ++i) a.s.str[i] = uint8_t('a' + i % 26);
          SetStr(a.s.font, "ROMAN");
          break;
      }
      TChunk e[kAtrMaxEntries];
      ASSERT_TRUE(AtrPack(a, e, kAtrMaxEntries));
      TAtrData back;
      ASSERT_TRUE(AtrUnpack(e, AtrEntryCount(a), back));
      // Compares the complete struct, padding included. Since back starts uninitialised, this
      // passes only if AtrUnpack sets every byte, also those of fields the kind does not use.
      EXPECT_EQ(std::memcmp(&back, &a, sizeof a), 0);
      EXPECT_FALSE(AtrUnpack(e, AtrEntryCount(a) - 1, back)) << "a short chain is refused";
    }
}

TEST(AttributeCodec, ValueBytesOfTheWiderKinds) {
  TChunk e[kAtrMaxEntries];
  // Kind 2: 81 bytes over entries 2-4 (28 + 28 + 25).
  TAtrData s = Atr(kAtrString, "S");
  // The pattern i + 1 makes each byte name its own position. It also puts 1 in the length byte,
  // which shows that all 81 bytes are stored whatever the length says.
  for (int i = 0; i < 81; ++i) s.s.str[i] = uint8_t(i + 1);
  ASSERT_TRUE(AtrPack(s, e, kAtrMaxEntries));
  EXPECT_EQ(*B(e, 2, 4), 1);
  // Index 28 is the first byte of the second value entry, so 29 is expected. The last one, index
  // 80, lands at 4 + (80 - 56) = 28 of entry 4.
  EXPECT_EQ(*B(e, 3, 4), 29);
  EXPECT_EQ(*B(e, 4, 28), 81);
  EXPECT_EQ(*B(e, 4, 29), 0);
  // Kind 7: numbers as bytes, the texts cut to 8, 3 and 16 and blank-padded.
  TAtrData d = Atr(kAtrDbLink, "DB");
  SetStr(d.db.dbName, "ARTIKEL");
  SetStr(d.db.dbExt, "DBFX");
  // Only the low byte fits on file, so 0x102 is stored and read back as 2.
  d.db.dbType = 0x102;
  d.db.artType = 7;
  SetStr(d.db.artName, "A VERY LONG ARTICLE NAME");
  ASSERT_TRUE(AtrPack(d, e, kAtrMaxEntries));
  EXPECT_EQ(*B(e, 1, 28), 2);
  EXPECT_EQ(*B(e, 1, 29), 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(B(e, 2, 4)), 8), "ARTIKEL ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(B(e, 2, 12)), 3), "DBF");
  // The extension takes bytes 12 to 14; the filler byte before the article name at 16 must be 0,
  // not a blank and not the cut-off X.
  EXPECT_EQ(*B(e, 2, 15), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(B(e, 2, 16)), 16), "A VERY LONG ARTI");
  TAtrData back;
  ASSERT_TRUE(AtrUnpack(e, 2, back));
  EXPECT_EQ(Str(back.db.dbExt), "DBF");
  EXPECT_EQ(Str(back.db.artName), "A VERY LONG ARTI");
  EXPECT_EQ(back.db.dbType, 2);
  // Kind 8: font in entry 2; length byte and 27 characters in entry 3.
  TAtrData y = Atr(kAtrDynString, "@RoomText");
  SetStr(y.s.font, "ROMAN");
  SetStr(y.s.str, "0123456789012345678901234567890");
  ASSERT_TRUE(AtrPack(y, e, kAtrMaxEntries));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(B(e, 2, 4)), 8), "ROMAN   ");
  // The length byte keeps the full 31 although only 27 characters fit in this entry. Character
  // index 26, a '6', ends it at byte 31 and index 27, a '7', opens entry 4 at byte 4.
  EXPECT_EQ(*B(e, 3, 4), 31);
  EXPECT_EQ(*B(e, 3, 31), '6');
  EXPECT_EQ(*B(e, 4, 4), '7');
  // Display entry after the value entries.
  y.visible = 1;
  y.txtcolor = 300;  // one byte stored
  y.txtaspect = 0.75f;
  ASSERT_TRUE(AtrPack(y, e, kAtrMaxEntries));
  EXPECT_EQ(*B(e, 1, 13), 1);
  // 300 is cut to its low byte, 44.
  EXPECT_EQ(*B(e, 1, 14), 300 & 0xFF);
  // First entry, font entry and two text entries come before it, so the display data is in entry
  // 5. Its place moves with the text length.
  EXPECT_EQ(GetLeF32(B(e, 5, 28)), 0.75f);
}

// ---- Layer -----------------------------------------------------------------------

TEST(LayerCodec, FiveChunksFieldByField) {
  TLyrData l;
  // Clearing the struct gives its padding and unset fields a known value, which the memcmp at the
  // end depends on.
  std::memset(&l, 0, sizeof l);
  l.next = TLglAddr{1, 0x20};
  l.prev = TLglAddr{2, 0x20};
  l.owneratr = 1;
  l.lyrByte = 9;
  l.num = 3;
  // More than 16 bits can hold, so a count stored in two bytes would fail.
  l.cnt = 70000;
  l.Visible = 1;
  l.color = 14;
  LyrSetName(l, "WALLS", 5);
  l.firstEnt = TLglAddr{5, 0x40};
  l.lastEnt = TLglAddr{6, 0x40};
  l.gridorg = TVec3{1, 2, 3};
  l.showdivs = TVec3{1259.8425f, 1259.8425f, 0};
  l.shw1divs = TVec3{6299.2124f, 6299.2124f, 0};
  l.snapdivs = TVec3{12.598425f, 12.598425f, 0};
  l.firstAtr = TLglAddr{7, 0x20};
  l.lastAtr = TLglAddr{8, 0x20};
  l.snapgrid = 1;
  l.lyrFlagB = 1;
  l.lyrFlagC = 1;
  l.lyrCount = 5;
  l.lyrReal = 0.5f;
  l.onoff = 1;
  l.group = 2;
  l.min = TVec3{-1, -2, -3};
  l.max = TVec3{10, 20, 30};
  l.refpnt = TVec3{4, 5, 6};
  l.lastindex = 99;
  TChunk c[kLyrChunks];
  LyrPack(l, c);
  EXPECT_EQ(*B(c, 1, 12), 1);
  EXPECT_EQ(*B(c, 1, 13), 9);
  EXPECT_EQ(GetLeI16(B(c, 1, 14)), 3);
  EXPECT_EQ(GetLeI32(B(c, 1, 16)), 70000);
  EXPECT_EQ(GetLeI16(B(c, 1, 22)), 14);
  EXPECT_EQ(GetLeAddr(B(c, 1, 28)).page, 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(B(c, 2, 4)), 8), "WALLS   ");
  EXPECT_EQ(GetLeF32(B(c, 2, 20)), 3);  // the grid origin's z is kept
  EXPECT_EQ(GetLeAddr(B(c, 2, 28)).page, 7);
  EXPECT_EQ(GetLeF32(B(c, 3, 12)), 6299.2124f);
  EXPECT_EQ(GetLeAddr(B(c, 3, 28)).page, 8);
  EXPECT_EQ(GetLeI16(B(c, 4, 10)), 5);
  EXPECT_EQ(GetLeF32(B(c, 4, 12)), 0.5f);
  EXPECT_EQ(GetLeI16(B(c, 4, 18)), 2);
  EXPECT_EQ(GetLeF32(B(c, 4, 28)), -3);
  // The upper corner is split on file: x and y stand at bytes 4 and 8, the reference point follows
  // from 12, and z comes only at 24. A codec that moved max as one vector would overwrite the
  // reference point.
  EXPECT_EQ(GetLeF32(B(c, 5, 8)), 20);
  EXPECT_EQ(GetLeF32(B(c, 5, 12)), 4);
  EXPECT_EQ(GetLeF32(B(c, 5, 24)), 30);
  EXPECT_EQ(GetLeI32(B(c, 5, 28)), 99);
  TLyrData back;
  LyrUnpack(c, back);
  EXPECT_EQ(std::memcmp(&back, &l, sizeof l), 0);
}

// Unlike the attribute name, the name in memory is a plain run of 8 characters with no length
// byte, so it is padded in the struct already. The second call shows that blanks replace what the
// longer name left behind.
TEST(LayerCodec, NameIsCutAndPadded) {
  TLyrData l;
  std::memset(&l, 0, sizeof l);
  LyrSetName(l, "GROUNDFLOOR", 11);
  EXPECT_EQ(std::string(l.name, 8), "GROUNDFL");
  LyrSetName(l, "A1", 2);
  EXPECT_EQ(std::string(l.name, 8), "A1      ");
}

// ---- View ------------------------------------------------------------------------

TEST(ViewCodec, TenChunksFieldByField) {
  TViewData v;
  std::memset(&v, 0, sizeof v);
  v.next = TLglAddr{1, 0x20};
  v.kind = 3;
  v.clipFlag = 1;
  v.zoomLevel = 7;
  SetStr(v.name, "TOP");
  v.flag1 = 1;
  v.flag3 = 1;
  v.panX = 100;
  v.panY = -50;
  v.storedZoom = 2.5f;
  v.viewDist = 5000;
  v.lyrFirstBlock = TLglAddr{9, 0x20};
  v.lyrLastBlock = TLglAddr{9, 0x40};
  v.curLayer = TLglAddr{2, 0x60};
  v.clipMin = TVec3{-1, -1, -1};
  v.clipMax = TVec3{1, 1, 1};
  v.eye = TVec3{0, -1000, 500};
  v.target = TVec3{1, 1, 1};
  // Every element of a matrix gets its own value, and the two matrices differ in sign, so a
  // transposed, shifted or exchanged element is caught.
  for (int i = 0; i < 16; ++i) {
    v.M1.m[i] = float(i + 1);
    v.M2.m[i] = float(-i);
  }
  TChunk c[kViewChunks];
  ViewPack(v, c);
  EXPECT_EQ(*B(c, 1, 12), 3);
  EXPECT_EQ(*B(c, 1, 14), 1);
  EXPECT_EQ(*B(c, 1, 15), 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(B(c, 1, 16)), 8), "TOP     ");
  EXPECT_EQ(*B(c, 1, 24), 1);
  EXPECT_EQ(*B(c, 1, 27), 1);
  EXPECT_EQ(GetLeF32(B(c, 2, 12)), 2.5f);
  EXPECT_EQ(GetLeF32(B(c, 2, 16)), 5000);
  EXPECT_EQ(GetLeAddr(B(c, 2, 28)).offset, 0x60);
  EXPECT_EQ(GetLeF32(B(c, 3, 16)), 1);
  EXPECT_EQ(GetLeF32(B(c, 4, 8)), -1000);  // eye first
  // M1 holds i + 1, so 13 is element 12, the x translation; it sits right behind the link word of
  // the matrix's first chunk.
  EXPECT_EQ(GetLeF32(B(c, 5, 4)), 13);     // m12
  EXPECT_EQ(GetLeF32(B(c, 7, 16)), 16);    // m15 in the fourth-column chunk
  EXPECT_EQ(GetLeF32(B(c, 10, 4)), -3);    // M2's m3
  TViewData back;
  ViewUnpack(c, back);
  // The stored name has no length, so the reader cannot tell padding from text and always returns
  // length 8.
  EXPECT_EQ(Str(back.name), "TOP     ");  // read back with length 8
  // Puts the name back into its original form before the memcmp. The clearing is needed because
  // SetStr would leave the five blanks behind "TOP".
  std::memset(back.name, 0, sizeof back.name);
  SetStr(back.name, "TOP");
  EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
}

// Here k is 0.567, so zoom 8 is stored as 8 * 0.567 / 0.5 = 9.072. The comparisons allow for
// rounding because the way back multiplies and divides again.
TEST(ViewCodec, StoredZoom) {
  const float k = 1.2f * 0.4725f;  // SCALE_CORRECT 1.2
  struct Case {
    float zoom;
  } cases[] = {{1.0f}, {0.25f}, {8.0f}};
  for (const Case& c : cases) {
    float stored = ViewZoomToStored(c.zoom, k);
    EXPECT_FLOAT_EQ(stored, c.zoom * k / 0.5f);
    EXPECT_FLOAT_EQ(ViewZoomFromStored(stored, k), c.zoom);
  }
  // Gives about 0.88 and not 0, so a record whose zoom was never filled in still yields a usable
  // scale.
  EXPECT_FLOAT_EQ(ViewZoomFromStored(0.0f, k), 0.5f / k);  // a stored 0.0 counts as 1.0
}

TEST(ViewCodec, LayerListBlock) {
  TViewLyrBlock b;
  b.next = kNilAddr;
  b.prev = TLglAddr{4, 0x20};
  // Used slots come first and nil follows, so slot 2, at byte 8 + 2 * 4 = 16, is the first free
  // one.
  for (int i = 0; i < kViewLyrSlots; ++i) b.lyr[i] = i < 2 ? TLglAddr{uint16_t(10 + i), 0x20} : kNilAddr;
  TChunk c;
  ViewLyrBlockPack(b, c);
  const uint8_t* p = reinterpret_cast<uint8_t*>(&c);
  // This block has no separate link: the next block's address is the chunk's link word, and nil
  // there ends the list.
  EXPECT_EQ(GetLeU16(p), 0xFFFF);
  EXPECT_EQ(GetLeU16(p + 4), 4);
  EXPECT_EQ(GetLeU16(p + 8), 10);
  EXPECT_EQ(GetLeU16(p + 12), 11);
  EXPECT_EQ(GetLeU16(p + 16), 0xFFFF);
  TViewLyrBlock back;
  ViewLyrBlockUnpack(c, back);
  EXPECT_EQ(std::memcmp(&back, &b, sizeof b), 0);
}

// ---- Symbol definition -----------------------------------------------------------

TEST(SymbolCodec, SixChunksAndTheName) {
  TSymData s;
  std::memset(&s, 0, sizeof s);
  std::string name(63, 'x');
  // The marks sit where the name crosses a chunk border. Chunk 4 holds the length byte and 27
  // characters, so index 27 opens chunk 5; 28 more bring index 55 to chunk 6, whose last 8
  // characters end at byte 11.
  name[0] = 'D';
  name[27] = 'E';  // first character of chunk 5
  name[55] = 'F';  // first character of chunk 6
  SetStr(s.name, name.c_str());
  s.next = TLglAddr{1, 0x20};
  s.lastAtr = TLglAddr{6, 0x20};
  s.min = TVec3{-1, -2, -3};
  s.max = TVec3{1, 2, 3};
  s.refFlag = 1;
  s.refCount = 4;
  s.entCount = 123456;
  s.serial = 7;
  TChunk c[kSymChunks];
  SymPack(s, c);
  EXPECT_EQ(GetLeAddr(B(c, 1, 24)).page, 6);
  EXPECT_EQ(*B(c, 1, 28), 1);
  EXPECT_EQ(GetLeI16(B(c, 1, 30)), 4);
  EXPECT_EQ(GetLeI32(B(c, 2, 4)), 123456);
  EXPECT_EQ(*B(c, 2, 8), 7);
  EXPECT_EQ(GetLeF32(B(c, 3, 24)), 3);
  EXPECT_EQ(*B(c, 4, 4), 63);
  EXPECT_EQ(*B(c, 4, 5), 'D');
  EXPECT_EQ(*B(c, 5, 4), 'E');
  EXPECT_EQ(*B(c, 6, 4), 'F');
  EXPECT_EQ(*B(c, 6, 12), 0);
  TSymData back;
  SymUnpack(c, back);
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
}

// ---- Vertex, wall-dimension part, selection set ----------------------------------

TEST(VertexCodec, OneChunk) {
  TVertexData v{};
  v.next = TLglAddr{3, 0x20};
  v.prev = kNilAddr;
  v.kind = 1;
  v.tag = -2;
  v.bulge = 1.0f;
  v.point = TVec3{10, 20, 30};
  TChunk c;
  // The fill pattern exposes any byte that VertexPack leaves unwritten, above all in the link
  // word, which has no member in TVertexData.
  std::memset(&c, 0xAA, sizeof c);
  VertexPack(v, c);
  const uint8_t* p = reinterpret_cast<uint8_t*>(&c);
  EXPECT_EQ(GetLeU16(p), 0xFFFF);
  EXPECT_EQ(GetLeU16(p + 2), 0);
  EXPECT_EQ(p[12], 1);
  EXPECT_EQ(p[13], 0);
  EXPECT_EQ(GetLeI16(p + 14), -2);
  EXPECT_EQ(GetLeF32(p + 16), 1.0f);
  EXPECT_EQ(GetLeF32(p + 28), 30);
  TVertexData back;
  VertexUnpack(c, back);
  EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
}

TEST(WallDimPartCodec, FiveChunksAndPlanPoints) {
  // Slot values are built from the slot index: x is 10 * i, the angle i / 4 and the flag i + 1.
  // The expected numbers below thus tell which slot was written: 10 and 0.25 belong to index 1, 40
  // to index 4.
  TWallDimPartData p;
  std::memset(&p, 0, sizeof p);
  p.next = TLglAddr{1, 0x20};
  p.EdgeFar = 1;
  p.EdgeNear = 2;
  p.Bottom = 3;
  p.Top = 4;
  p.PartKind = 5;
  p.Shown = 1;
  p.CrossOffset = 6;
  p.DepthShift = 7;
  for (int i = 0; i < kSlotCount; ++i) {
    p.slotOfs[i] = TVec3{float(10 * i), float(10 * i + 1), 5};  // z = 5 is not stored
    p.slotAng[i] = float(i) / 4;
    p.textFlags[i] = int16_t(i + 1);
  }
  p.RecessKind = 18;
  p.PartDepth = -9;
  p.PartCadid = 1001;
  p.StopCadid = 1002;
  p.FloorLevel = 11;
  for (int i = 0; i < 4; ++i) p.extra[i] = float(20 + i);
  TChunk c[kWallDimPartChunks];
  WallDimPartPack(p, c);
  EXPECT_EQ(GetLeF32(B(c, 1, 24)), 4);
  EXPECT_EQ(GetLeI16(B(c, 1, 28)), 5);
  EXPECT_EQ(GetLeI16(B(c, 1, 30)), 1);
  EXPECT_EQ(GetLeF32(B(c, 2, 4)), 6);
  EXPECT_EQ(GetLeF32(B(c, 2, 20)), 7);
  EXPECT_EQ(GetLeF32(B(c, 2, 24)), 10);  // slot D x
  EXPECT_EQ(GetLeF32(B(c, 3, 4)), 0.25f);
  EXPECT_EQ(GetLeF32(B(c, 4, 4)), 40);
  EXPECT_EQ(GetLeI16(B(c, 4, 16)), 1);
  // The recess kind follows the five text flags directly: 16 + 5 * 2 = 26.
  EXPECT_EQ(GetLeI16(B(c, 4, 26)), 18);
  EXPECT_EQ(GetLeF32(B(c, 4, 28)), -9);
  EXPECT_EQ(GetLeI32(B(c, 5, 8)), 1002);
  EXPECT_EQ(GetLeF32(B(c, 5, 28)), 23);
  TWallDimPartData back;
  WallDimPartUnpack(c, back);
  // Single fields are checked instead of a memcmp because the record does not come back identical:
  // z turns from 5 to 0, and the zero link turns into nil.
  EXPECT_EQ(back.slotOfs[kSlotS].z, 0);
  EXPECT_EQ(back.slotOfs[kSlotS].y, 31);
  EXPECT_EQ(back.PartCadid, 1001);
  EXPECT_EQ(back.textFlags[kSlotC], 5);
  EXPECT_TRUE(IsNil(back.link));
}

TEST(SelSetCodec, BlockOfSevenSlots) {
  TChunk c;
  // Starts from garbage so that the empty test proves SelSetBlockInit sets the slots itself.
  std::memset(&c, 0x55, sizeof c);
  SelSetBlockInit(c);
  EXPECT_TRUE(SelSetBlockEmpty(c));
  // Filling only the last slot checks that the empty test looks at all seven and does not stop at
  // the first nil one. Slot 6 lies at 4 + 6 * 4 = 28.
  SelSetBlockOf(c).slot[6].set(TLglAddr{9, 0x40});
  EXPECT_FALSE(SelSetBlockEmpty(c));
  const uint8_t* p = reinterpret_cast<uint8_t*>(&c);
  EXPECT_EQ(GetLeU16(p), 0xFFFF);
  EXPECT_EQ(GetLeU16(p + 28), 9);
  EXPECT_EQ(GetLeU16(p + 30), 0x40);
}

// ---- Hatch records -----------------------------------------------------------------

TEST(HatchCodec, RecordsAsStringAttributes) {
  THatch h;
  // The pattern marks bytes that HatchInit does not touch. They travel with the record, so the
  // later memcmp covers them as well.
  std::memset(&h, 0xEE, sizeof h);
  HatchInit(h);
  EXPECT_EQ(h.pad9, 0xEE);  // pad bytes are left
  h.Rotation.set(0.5f);
  h.Colour.set(3);
  TAtrData a;
  HatchToAttr(a, h, true, "HATCH", 5);
  EXPECT_EQ(a.kind, kAtrString);
  EXPECT_EQ(Str(a.name), "HATCH");
  EXPECT_EQ(a.s.str[0], 36);
  // Through the attribute codec and back.
  TChunk e[kAtrMaxEntries];
  ASSERT_TRUE(AtrPack(a, e, kAtrMaxEntries));
  // The record is carried as the characters of a string value: the length byte gives its 36 bytes
  // and the record itself begins one byte later.
  EXPECT_EQ(*B(e, 2, 4), 36);
  EXPECT_EQ(*B(e, 2, 5), 8);  // the pattern name's length byte
  TAtrData read;
  ASSERT_TRUE(AtrUnpack(e, 4, read));
  THatch back;
  HatchFromAttr(read, back);
  EXPECT_EQ(std::memcmp(&back, &h, sizeof h), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back.Pattern + 1), back.Pattern[0]), "Undefine");

  // A short value keeps the defaults for the missing tail.
  read.s.str[0] = 20;
  // Zeroes the bytes behind the shortened length. ShowBoundary 1 and Scale 1.0 can then only come
  // from the defaults, while the rotation of 0.5 lies within the 20 bytes that still count.
  std::memset(read.s.str + 21, 0, 60);
  HatchFromAttr(read, back);
  EXPECT_EQ(back.ShowBoundary, 1);
  EXPECT_EQ(back.Colour.get(), 0);
  EXPECT_EQ(back.Scale.get(), 1.0f);
  EXPECT_EQ(back.Rotation.get(), 0.5f);

  THatchLine l;
  std::memset(&l, 0, sizeof l);
  l.LineAngle.set(0.785f);
  l.DashCount.set(9);  // out of range: written as 0
  l.Dashes[0].set(5);
  l.PenDown[0] = 1;
  TAtrData la;
  HatchLineToAttr(la, l, true, "HATCHLINE_LONG", 14);
  // The correction is made in the caller's record as well as in the attribute, which is why the
  // memcmp against l further down still holds.
  EXPECT_EQ(l.DashCount.get(), 0);
  EXPECT_EQ(Str(la.name), "HATCHLINE_LO");
  EXPECT_EQ(la.s.str[0], 60);
  ASSERT_TRUE(AtrPack(la, e, kAtrMaxEntries));
  ASSERT_TRUE(AtrUnpack(e, 4, read));
  THatchLine lb;
  HatchLineFromAttr(read, lb);
  EXPECT_EQ(std::memcmp(&lb, &l, sizeof l), 0);
  // Index 1 + 28 is byte 28 of the record, as str[0] is the length. The reader checks the count on
  // its own, since a stored value need not come from HatchLineToAttr.
  read.s.str[1 + 28] = 7;  // a stored count of 7 reads as 0
  HatchLineFromAttr(read, lb);
  EXPECT_EQ(lb.DashCount.get(), 0);
}

}  // namespace
