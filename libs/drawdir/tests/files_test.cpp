// Symbol, layer and drawing files: making, opening, headers, versions,
// settings blocks, the window record, and damaged files.
#include <cstring>
#include <string>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/testutil.h"
#include "libs/vxformat/settings.h"
#include "libs/vxformat/filehdr.h"

namespace {

using DrawdirSymLyr = StationTest;
using DrawdirDrawing = StationTest;

// Whether the library holds no file open: its table of ten open files takes
// ten new symbol files then, and refuses an eleventh.
bool NoFileLeftOpen(const std::string& folder) {
  std::vector<int32_t> open;
  int32_t f = 0;
  // The loop ends at the first refusal. With one file still open, nine probes would fit and the
  // tenth fail, so the count would be 9. An eleventh success would give 11, so exactly 10 also
  // confirms the size of the table.
  for (int i = 0; i < 11 && f >= 0; ++i) {
    // The probe files stay in the folder, and a later call opens the same names again, so mode 8
    // has to cope with a file that exists.
    f = VXOpenSm3((folder + "probe" + std::to_string(i) + ".sm6").c_str(), 8);
    if (f >= 0) open.push_back(f);
  }
  // The probes must be closed again, or the caller's next open would find the table full.
  for (int32_t g : open) VXCloseSm3(g);
  return open.size() == 10;
}

TEST_F(DrawdirSymLyr, NewSymbolFilesByVersion) {
  // The mode decides the version of a new file, and with it the place of the header: at byte 96
  // for version 500, at 64 for version 300.
  struct Case {
    int mode, version, headerAt;
    uint16_t word0;
  } cases[] = {{10, 500, 96, 0x00FF}, {8, 300, 64, 0x007F}};
  for (const Case& c : cases) {
    std::string name = Path("s" + std::to_string(c.mode) + ".sm5");
    int32_t f = VXOpenSm3(name.c_str(), c.mode);
    ASSERT_GE(f, 0);
    EXPECT_EQ(VXGetVersion(f), c.version);
    VXSm3Header h;
    ASSERT_TRUE(VXGetSymbolHeader(&h, f));
    EXPECT_TRUE(VXIsNil(h.firstEnt));
    EXPECT_EQ(h.numEnt, 0);
    // A symbol without entities has the widest extents here, not empty ones: from -200000 to
    // 200000.
    EXPECT_EQ(h.min.x, -200000.0f);
    EXPECT_EQ(h.max.z, 200000.0f);
    ASSERT_TRUE(VXCloseSm3(f));
    // The bytes are read after the close, because header changes reach the file at that point.
    std::vector<uint8_t> b = ReadBytes(name);
    ASSERT_EQ(b.size(), size_t(kPageSize));
    EXPECT_EQ(b[63], 0x1A);
    // The banner text takes 25 bytes from 32 on, so the digits of the version start at 57. Byte 63
    // ends the first 64 bytes.
    EXPECT_EQ(std::string(b.begin() + 32, b.begin() + 57), "Voxtrel symbol file. ver ");
    EXPECT_EQ(GetLeU16(b.data()), c.word0);
    // A nil address is stored with page 0xFFFF, so the first word of the header is enough to tell.
    EXPECT_EQ(GetLeU16(b.data() + c.headerAt), 0xFFFF);  // first entity nil
  }
}

TEST_F(DrawdirSymLyr, HeaderChangesReachTheFileAtCloseUnlessReadOnly) {
  std::string name = Path("s.sm6");
  int32_t f = VXOpenSm3(name.c_str(), 10);
  ASSERT_GE(f, 0);
  VXSm3Header h;
  ASSERT_TRUE(VXGetSymbolHeader(&h, f));
  h.firstSym = MakeLglAddr(1, 64);
  h.flags2[3] = 9;
  ASSERT_TRUE(VXPutSymbolHeader(&h, f));
  // The count is raised after the header is put, since h still carries numEnt 0. Two calls make
  // the 2 that is read back below.
  VXIncrementEntCount(f);
  VXIncrementEntCount(f);
  ASSERT_TRUE(VXSetSymbolExtents(1, 2, 3, 4, 5, 6, f));
  ASSERT_TRUE(VXCloseSm3(f));

  f = VXOpenSm3(name.c_str(), 6);
  ASSERT_GE(f, 0);
  VXSm3Header back;
  ASSERT_TRUE(VXGetSymbolHeader(&back, f));
  EXPECT_EQ(back.numEnt, 2);
  EXPECT_EQ(back.firstSym.page, 1);
  EXPECT_EQ(back.firstSym.offset, 64);
  EXPECT_EQ(back.flags2[3], 9);
  TVec3 mn, mx;
  ASSERT_TRUE(VXGetSymbolExtents(&mn, &mx, f));
  EXPECT_EQ(mn.y, 2.0f);
  EXPECT_EQ(mx.z, 6.0f);
  std::vector<uint8_t> before = ReadBytes(name);
  // In mode 6 the change may reach the header in memory, but the file has to keep its bytes
  // through the close.
  back.numEnt = 99;
  VXPutSymbolHeader(&back, f);
  ASSERT_TRUE(VXCloseSm3(f));
  EXPECT_EQ(ReadBytes(name), before);
}

TEST_F(DrawdirSymLyr, VersionsAreWrittenInPlace) {
  int32_t f = VXOpenSm3(Path("s.sm6").c_str(), 10);
  ASSERT_GE(f, 0);
  // The handle is a plain file descriptor, so lseek works on it. Reading or writing the version
  // must leave the file position where the caller had it.
  off_t pos = ::lseek(f, 123, SEEK_SET);
  EXPECT_EQ(VXSetVersion(f, 600), 1);
  EXPECT_EQ(::lseek(f, 0, SEEK_CUR), pos);
  EXPECT_EQ(VXGetVersion(f), 600);
  ASSERT_TRUE(VXCloseSm3(f));
  std::vector<uint8_t> b = ReadBytes(Path("s.sm6"));
  // The version is kept in hundredths and stored as text: 600 becomes 06.00.
  EXPECT_EQ(std::string(b.begin() + 57, b.begin() + 62), "06.00");
  // For a handle that is not open, the getter answers -1 and the setter 0.
  EXPECT_EQ(VXGetVersion(12345), -1);
  EXPECT_EQ(VXSetVersion(12345, 500), 0);
}

TEST_F(DrawdirSymLyr, SymbolFilesAboveVersion600AreRefused) {
  std::vector<uint8_t> page(kPageSize);
  SymFilePage0Init(page.data(), 600);
  // A sound first page of version 600 gets its digits changed to 06.50, that is 650, so the
  // version alone is the reason for the refusal.
  std::memcpy(page.data() + 57, "06.50", 5);
  WriteBytes(Path("new.sm6"), page);
  EXPECT_EQ(VXOpenSm3(Path("new.sm6").c_str(), 6), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 7);
  // The version is known only once the file has been opened, so a refusal has to give its place in
  // the table back.
  EXPECT_TRUE(NoFileLeftOpen(Path("")));
}

TEST_F(DrawdirSymLyr, NewLayerFiles) {
  int32_t f = VXOpenLayer(Path("walls.lyr").c_str(), "WALLS", 11);
  ASSERT_GE(f, 0);
  EXPECT_EQ(VXGetVersion(f), 500);
  VXLyrHeader h;
  ASSERT_TRUE(VXGetLyrHeader(&h, f));
  EXPECT_EQ(std::string(h.name, 8), "WALLS   ");
  EXPECT_EQ(h.setting8, 8);
  EXPECT_EQ(h.setting10, 24);
  EXPECT_EQ(h.point2.x, 1259.8425f);
  EXPECT_TRUE(VXIsNil(h.carried124));
  EXPECT_EQ(VXSetRohbauLyrBit(f, 1), 1);
  // The bit is looked for while the file is still open: unlike the header, it is written at once,
  // as value 2 in byte 63.
  EXPECT_EQ(ReadBytes(Path("walls.lyr"))[63], 2);
  EXPECT_EQ(VXSetRohbauLyrBit(f, 0), 1);
  EXPECT_EQ(ReadBytes(Path("walls.lyr"))[63], 0);
  h.extMax = TVec3{100, 200, 300};
  h.flag136 = 1;
  ASSERT_TRUE(VXPutLyrHeader(&h, f));
  ASSERT_TRUE(VXCloseLayer(f));
  std::vector<uint8_t> b = ReadBytes(Path("walls.lyr"));
  // The layer header starts at byte 64 of the file. Its bytes 137 to 159, behind flag136, must be
  // written as zeros and not as whatever lay in memory.
  for (int i = 64 + 137; i < 64 + 160; ++i) EXPECT_EQ(b[i], 0) << i;
  f = VXOpenLayer(Path("WALLS.LYR").c_str(), nullptr, 0);  // found without regard to case
  ASSERT_GE(f, 0);
  VXLyrHeader back;
  ASSERT_TRUE(VXGetLyrHeader(&back, f));
  EXPECT_EQ(back.extMax.y, 200.0f);
  EXPECT_EQ(back.flag136, 1);
  EXPECT_EQ(VXGetVersion(f), 500);
  EXPECT_TRUE(VXCloseLayer(f));
  // Mode 2 makes a layer file too, but of version 400 where mode 11 gives 500.
  int32_t old = VXOpenLayer(Path("old.lyr").c_str(), "X", 2);
  EXPECT_EQ(VXGetVersion(old), 400);
  EXPECT_TRUE(VXCloseLayer(old));
}

TEST_F(DrawdirSymLyr, UnknownModesAndMissingFiles) {
  EXPECT_EQ(VXOpenSm3(Path("x").c_str(), 9), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 3);
  // Each kind of file has its own modes: 3 opens a drawing but is unknown for a layer.
  EXPECT_EQ(VXOpenLayer(Path("x").c_str(), "X", 3), -1);
  // Mode 6 expects an existing file and reports error 4; it does not make one as modes 8 and 10
  // do.
  EXPECT_EQ(VXOpenSm3(Path("missing.sm6").c_str(), 6), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 4);
  EXPECT_EQ(VXOpenLayer(Path("missing.lyr").c_str(), "X", 1), -1);
  // A symbol file is not a layer file.
  int32_t s = VXOpenSm3(Path("s.sm6").c_str(), 10);
  ASSERT_TRUE(VXCloseSm3(s));
  EXPECT_EQ(VXOpenLayer(Path("s.sm6").c_str(), "X", 0), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 9);
}

// ---- Drawings -------------------------------------------------------------------------

TEST_F(DrawdirDrawing, OpensADrawingWrittenThroughTheFormatCore) {
  // The layer is kept at hand, so that the fields read through the library can be compared with
  // the values the format core wrote.
  TLyrData layer = SampleLayer("Walls");
  WriteBytes(Path("d.vx6"), MakeDrawing(1000, &layer));
  int32_t f = VXOpenVx3(Path("d.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  EXPECT_EQ(VXFileType(f), 2);
  EXPECT_EQ(VXGetVersion(f), 1000);
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_EQ(h.layerCount, 1);
  // Page 1, offset 32 is where the layer's first chunk lies; its next two follow at 64 and 96,
  // which the damage cases further down rely on.
  EXPECT_EQ(h.firstLayer.page, 1);
  EXPECT_EQ(h.firstLayer.offset, 32);
  EXPECT_TRUE(VXIsNil(h.firstView));
  EXPECT_TRUE(VXIsNil(h.firstAtr));
  EXPECT_EQ(h.symCount, 0);
  // The current layer, field by field.
  const VXLyrRec& l = h.curLayer;
  EXPECT_EQ(l.own.page, 1);
  EXPECT_EQ(std::string(l.name, 8), "Walls   ");
  EXPECT_EQ(l.owneratr, layer.owneratr);
  EXPECT_EQ(l.lyrByte, layer.lyrByte);
  EXPECT_EQ(l.num, layer.num);
  EXPECT_EQ(l.cnt, layer.cnt);
  EXPECT_EQ(l.Visible, layer.Visible);
  EXPECT_EQ(l.color, layer.color);
  EXPECT_EQ(l.gridorg.x, layer.gridorg.x);
  EXPECT_EQ(l.gridorg.y, layer.gridorg.y);
  EXPECT_EQ(l.showdivs.x, layer.showdivs.x);
  EXPECT_EQ(l.snapdivs.y, layer.snapdivs.y);
  EXPECT_EQ(l.lyrFlagB, layer.lyrFlagB);
  EXPECT_EQ(l.lyrCount, layer.lyrCount);
  EXPECT_EQ(l.lyrReal, layer.lyrReal);
  EXPECT_EQ(l.group, layer.group);
  EXPECT_EQ(l.min.z, layer.min.z);
  EXPECT_EQ(l.max.x, layer.max.x);
  EXPECT_EQ(l.max.z, layer.max.z);
  EXPECT_EQ(l.refpnt.y, layer.refpnt.y);
  EXPECT_EQ(l.lastindex, layer.lastindex);
  EXPECT_EQ(l.lyrVec.x, 0.0f);
  EXPECT_TRUE(VXCloseVx3(f));
  // The handle is dead after the close, and a call with it is refused.
  EXPECT_FALSE(VXGetVx3Info(&h, f));
}

TEST_F(DrawdirDrawing, HeaderIsWrittenAtCloseExceptInReadOnlyMode) {
  WriteBytes(Path("d.vx6"), MakeDrawing());
  std::vector<uint8_t> before = ReadBytes(Path("d.vx6"));
  int32_t f = VXOpenVx3(Path("d.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  h.symCount = 4;
  // Putting the header succeeds in mode 3 as well, because it changes the copy in memory. What the
  // mode prevents is the writing at close.
  ASSERT_TRUE(VXPutVx3Info(&h, f));
  ASSERT_TRUE(VXCloseVx3(f));
  EXPECT_EQ(ReadBytes(Path("d.vx6")), before);

  f = VXOpenVx3(Path("d.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  h.firstSym = h.lastSym = MakeLglAddr(2, 32);
  h.symCount = 1;
  h.firstAtr = MakeLglAddr(2, 64);
  h.lastAtr = MakeLglAddr(2, 96);
  h.viewCount = 2;
  // The current layer travels inside VXVx3Info, so changes to it are saved by the same put and
  // close.
  h.curLayer.color = 9;
  h.curLayer.lastindex = 1000;
  ASSERT_TRUE(VXPutVx3Info(&h, f));
  ASSERT_TRUE(VXCloseVx3(f));

  std::vector<uint8_t> after = ReadBytes(Path("d.vx6"));
  // Raw offsets are checked as well as the values read back, since a wrong place used by both
  // reader and writer would otherwise go unseen. An address is two 16-bit words: page at 1192,
  // offset at 1194.
  EXPECT_EQ(GetLeI16(after.data() + 2792), 1);
  EXPECT_EQ(GetLeU16(after.data() + 1192), 2);
  EXPECT_EQ(GetLeU16(after.data() + 1194), 64);
  EXPECT_EQ(GetLeI16(after.data() + 2006), 2);
  f = VXOpenVx3(Path("d.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  VXVx3Info back;
  ASSERT_TRUE(VXGetVx3Info(&back, f));
  EXPECT_EQ(back.symCount, 1);
  EXPECT_EQ(back.lastSym.offset, 32);
  EXPECT_EQ(back.lastAtr.offset, 96);
  EXPECT_EQ(back.curLayer.color, 9);
  EXPECT_EQ(back.curLayer.lastindex, 1000);
  EXPECT_TRUE(VXCloseVx3(f));
}

TEST_F(DrawdirDrawing, SettingsBlocksAndWindowRecordRoundTrip) {
  WriteBytes(Path("d.vx6"), MakeDrawing());
  std::vector<uint8_t> before = ReadBytes(Path("d.vx6"));
  int32_t f = VXOpenVx3(Path("d.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
  ASSERT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  // Putting back exactly what was read must not change a byte of the blocks, including the parts
  // no field name covers.
  ASSERT_TRUE(VXPutVx3VoxtVar(&v1, &v2, f));
  VXWindowRec w;
  ASSERT_TRUE(VXGetVx3WindowRec(&w, f));
  EXPECT_EQ(w.values[1], 1.5f);
  EXPECT_EQ(w.value12, 12);
  EXPECT_EQ(w.table2[3], 8.0f);
  EXPECT_EQ(std::string(w.names[17], 8), "NAME....");
  EXPECT_EQ(w.value302, -302);
  ASSERT_TRUE(VXPutVx3WindowRec(&w, f));
  ASSERT_TRUE(VXCloseVx3(f));
  std::vector<uint8_t> after = ReadBytes(Path("d.vx6"));
  // Just these two ranges are compared; the first begins at 256, where the first settings block
  // starts.
  EXPECT_TRUE(std::equal(before.begin() + 256, before.begin() + 2392, after.begin() + 256));
  EXPECT_TRUE(std::equal(before.begin() + 3072, before.begin() + 3426, after.begin() + 3072));

  // The view chain of the second record is the header's.
  f = VXOpenVx3(Path("d.vx6").c_str(), 3);
  ASSERT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  // RecordFieldOffset can answer with a negative number, so the offset is checked before it is
  // used as an index.
  int at = RecordFieldOffset(kSettingsBlock2, "firstView");
  ASSERT_GE(at, 0);
  VXVx3Info h;
  ASSERT_TRUE(VXGetVx3Info(&h, f));
  EXPECT_EQ(GetLeU16(v2.bytes + at), h.firstView.page);
  // The settings-block name at 1386 is written blank-padded.
  int name = RecordFieldOffset(kSettingsBlock1, "name1386");
  ASSERT_GE(name, 0);
  std::memcpy(v1.bytes + name, "ABC\0\0\0\0\0", 8);
  ASSERT_TRUE(VXCloseVx3(f));
  // The file was open in mode 3, which writes nothing, so it is opened again in mode 4. v1 and v2
  // are the caller's own memory and outlive the close.
  f = VXOpenVx3(Path("d.vx6").c_str(), 4);
  ASSERT_TRUE(VXPutVx3VoxtVar(&v1, &v2, f));
  ASSERT_TRUE(VXCloseVx3(f));
  // The vector from ReadBytes lives until the end of this statement, and the string has copied its
  // eight bytes by then.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ReadBytes(Path("d.vx6")).data()) + 256 + 1386, 8),
            "ABC     ");
}

// A station whose configuration names a template: PATHDEFAULT gives the folder and DEFAULTNAME the
// file, which together lead to Vorlagen/leer.vx6.
class DrawdirTemplate : public StationTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so it is called here, before Path and dir are used.
    StationTest::SetUp();
    std::filesystem::create_directories(Path("Vorlagen"));
    WriteBytes(Path("Vorlagen/leer.vx6"), MakeDrawing(1000));
    WriteCfg(dir, "! station\n[ROOT]\nVERSION = 6.1\nPATHDEFAULT = \"Vorlagen\"\nDEFAULTNAME = leer.vx6\n[EOF]\n");
  }
};

TEST_F(DrawdirTemplate, NewDrawingsComeFromTheTemplate) {
  // Mode 12 copies the template and sets the version to 500. Mode 5 below keeps the template's own
  // 1000.
  int32_t f = VXOpenVx3(Path("neu.vx6").c_str(), 12);
  ASSERT_GE(f, 0);
  EXPECT_EQ(VXGetVersion(f), 500);
  ASSERT_TRUE(VXCloseVx3(f));
  std::vector<uint8_t> made = ReadBytes(Path("neu.vx6"));
  std::vector<uint8_t> tpl = ReadBytes(Path("Vorlagen/leer.vx6"));
  ASSERT_EQ(made.size(), tpl.size());
  EXPECT_EQ(std::string(made.begin() + 63, made.begin() + 68), "05.00");
  // The five digits of the version are the one permitted difference. With the template's digits
  // copied over them, the rest can be compared whole.
  std::memcpy(made.data() + 63, tpl.data() + 63, 5);
  EXPECT_EQ(made, tpl);

  f = VXOpenVx3(Path("neu5.vx6").c_str(), 5);
  ASSERT_GE(f, 0);
  EXPECT_EQ(VXGetVersion(f), 1000);
  EXPECT_TRUE(VXCloseVx3(f));
}

TEST_F(DrawdirTemplate, AnExistingFileIsNotReplacedUnasked) {
  WriteBytes(Path("mine.vx6"), std::string("precious"));
  EXPECT_EQ(VXOpenVx3(Path("mine.vx6").c_str(), 12), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 36);
  EXPECT_EQ(ReadBytes(Path("mine.vx6")).size(), 8u);
  // The permission is given through a separate call without a handle, so it has to come before the
  // open it is meant for.
  VXSetTemplateReplace(1);
  int32_t f = VXOpenVx3(Path("mine.vx6").c_str(), 5);
  ASSERT_GE(f, 0);
  EXPECT_TRUE(VXCloseVx3(f));
  // Three pages is the size of the template, so the eight bytes of the old file are gone.
  EXPECT_EQ(ReadBytes(Path("mine.vx6")).size(), size_t(3 * kPageSize));
}

TEST_F(DrawdirTemplate, AMissingTemplateMakesNoFile) {
  std::filesystem::remove(Path("Vorlagen/leer.vx6"));
  EXPECT_EQ(VXOpenVx3(Path("neu.vx6").c_str(), 5), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 4);
  // The target must not appear when the copy cannot be made, not even as an empty file.
  EXPECT_FALSE(std::filesystem::exists(Path("neu.vx6")));
}

TEST_F(DrawdirDrawing, OtherKindsAreNotDrawings) {
  int32_t s = VXOpenSm3(Path("s.sm6").c_str(), 10);
  VXVx3Info h;
  EXPECT_FALSE(VXGetVx3Info(&h, s));
  EXPECT_FALSE(VXPutVx3Info(&h, s));
  EXPECT_TRUE(VXCloseSm3(s));
  // A symbol file does not open as a drawing: its banner differs.
  EXPECT_EQ(VXOpenVx3(Path("s.sm6").c_str(), 3), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 35);
  // The same file gives error 35 in mode 3 but 3 in mode 7, so the mode is judged before the
  // banner.
  EXPECT_EQ(VXOpenVx3(Path("s.sm6").c_str(), 7), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 3);
}

// Damaged drawings: each gives its error, never a crash or an exit, and
// leaves nothing open.
TEST_F(DrawdirDrawing, DamagedDrawingsGiveErrors) {
  // A drawing has its first layer address at byte 224 and the layer count at 232. The layer's
  // chunks start with their links, so writing at 64 in page 1 makes a loop and at 96 cuts the
  // chain. Offset 33 fails because chunks start at multiples of 32.
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    int32_t error;
  } cases[] = {
      {"truncated in the banner", [](std::vector<uint8_t>& f) { f.resize(40); }, 35},
      {"truncated before the chains", [](std::vector<uint8_t>& f) { f.resize(2000); }, 5},
      {"truncated in the layer", [](std::vector<uint8_t>& f) { f.resize(kPageSize + 100); }, 38},
      {"layer page out of range",
       [](std::vector<uint8_t>& f) { PutLeAddr(f.data() + 224, MakeLglAddr(77, 32)); }, 38},
      {"layer offset not a chunk",
       [](std::vector<uint8_t>& f) { PutLeAddr(f.data() + 224, MakeLglAddr(1, 33)); }, 38},
      {"looping layer chain",
       [](std::vector<uint8_t>& f) { PutLeAddr(f.data() + kPageSize + 64, MakeLglAddr(1, 32)); }, 33},
      {"layer chain ends early",
       [](std::vector<uint8_t>& f) { PutLeAddr(f.data() + kPageSize + 96, kNilAddr); }, 33},
      {"symbol chain out of range",
       [](std::vector<uint8_t>& f) { PutLeAddr(f.data() + 2788, MakeLglAddr(0x7000, 64)); }, 38},
      {"negative layer count", [](std::vector<uint8_t>& f) { PutLeI16(f.data() + 232, -1); }, 5},
      {"bad banner", [](std::vector<uint8_t>& f) { f[40] = 'X'; }, 35},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = MakeDrawing();
    c.damage(file);
    WriteBytes(Path("bad.vx6"), file);
    // Mode 4 could write, so comparing the bytes afterwards shows that a refused open does not
    // save a half-read header.
    EXPECT_EQ(VXOpenVx3(Path("bad.vx6").c_str(), 4), -1) << c.what;
    // The error is taken before NoFileLeftOpen runs, whose refused eleventh open sets an error of
    // its own.
    int32_t e = VXGetLastError(nullptr, 0);
    // A broken layer is reported as the current layer that cannot be read.
    EXPECT_TRUE(e == c.error || (c.error == 33 && e == 38)) << c.what << ": " << e;
    EXPECT_TRUE(NoFileLeftOpen(Path(""))) << c.what;
    EXPECT_EQ(ReadBytes(Path("bad.vx6")), file) << c.what;
  }
}

}  // namespace

// A drawing the page layer refuses for a cause of its own (here more than
// 4096 pages) is refused with that cause, not as a full table of files.
TEST_F(DrawdirDrawing, ADrawingOfTooManyPagesIsRefusedWithItsOwnCause) {
  WriteBytes(Path("d.vx6"), MakeDrawing());
  // Growing the file keeps its sound first pages, so one page beyond kMaxPages is the only thing
  // wrong with it.
  std::filesystem::resize_file(Path("d.vx6"), uintmax_t(kMaxPages + 1) * kPageSize);
  EXPECT_LT(VXOpenVx3(Path("d.vx6").c_str(), 3), 0);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 34);
}
