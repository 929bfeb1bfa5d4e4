// Symbol definitions with their bodies kept over a save and a reopen, symbol
// files and layer files written and read back, copies between files.
#include <cstring>
#include <filesystem>
#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/base/globals.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "libs/vxformat/filehdr.h"

namespace {

// Sends symbol definitions and layers through storage in three ways, by saving and reopening a
// drawing, by separate symbol and layer files, and by copying an entity out of another page file,
// and then checks counts, names and links. BuildDoor supplies the nested pair of definitions for
// the three symbol tests, while the layer test stores lines of its own. The current drawing is
// shared state behind Dwg() and CurDwgFile(), so a test closes or discards one drawing before it
// opens the next.
TLineAttr Pen() { return Dwg()->pen; }

// The x value also marks the line: the layer test recognises its fifth line by pt1.x being 4.
TEntRec Line(float x) {
  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = {x, 0, 0};
  e.lin.pt2 = {x, 100, 0};
  return e;
}

// A definition "DOOR" of two lines (one with an attribute) and a nested
// definition "HANDLE" used by an instance inside it.
void BuildDoor(TSymRec& door) {
  // HANDLE has to exist first, because the instance added at the end stores handle.own as its
  // link.
  TSymRec handle;
  ASSERT_TRUE(SymAppend(ShortStr<63>("HANDLE"), handle));
  ASSERT_TRUE(SymAddEnt(handle, Line(5), {5, 0, 0}, {5, 100, 0}));
  ASSERT_TRUE(SymAppend(ShortStr<63>("Door"), door));
  TEntRec a = Line(0);
  TAtrRec atr;
  AtrInit(atr, kAtrInt);
  AtrSetName(atr, "LEAF", 4);
  atr.ival = 2;
  // The line goes onto the current layer first. AtrAdd then changes the chain ends held in a, and
  // EntUpdate stores them before SymAddEnt takes the entity into the body together with its
  // attribute.
  ASSERT_TRUE(EntAdd(a, Pen(), DwgCurLayer()));
  ASSERT_TRUE(AtrAdd(atr, a.firstAtr, a.lastAtr));
  ASSERT_TRUE(EntUpdate(a));
  ASSERT_TRUE(SymAddEnt(door, a, {0, 0, 0}, {0, 100, 0}));
  // Leaves the current layer empty again. The reopen and copy tests depend on this: they take the
  // layer's firstEnt to be the instance they add later.
  ASSERT_TRUE(EntDelete(a));
  // The two corners passed with each entity widen the definition's extent. With x values 0, 90 and
  // 5 the largest is 90, which the reopen test expects in max.x.
  ASSERT_TRUE(SymAddEnt(door, Line(90), {90, 0, 0}, {90, 100, 0}));
  TEntRec inst;
  EntInit(inst, VXEntSym);
  StrFromView(inst.sym.symname, 63, "HANDLE");
  inst.sym.symdef = handle.own;
  ASSERT_TRUE(SymAddEnt(door, inst, {5, 0, 0}, {5, 100, 0}));
}

TEST_F(DrawingDbTest, SymbolsAreKeptOverSaveAndReopen) {
  ASSERT_EQ(Open("Symbols"), kDwgOk);
  TSymRec door;
  BuildDoor(door);
  // The refused append must leave door as it was, since door.own becomes the link of the instance
  // below.
  EXPECT_FALSE(SymAppend(ShortStr<63>("DOOR"), door));  // names are unique, any case
  TEntRec inst;
  EntInit(inst, VXEntSym);
  StrFromView(inst.sym.symname, 63, "Door");
  inst.sym.symdef = door.own;
  // Element 12 is the x shift of the matrix, so the instance stands 500 units to the right.
  inst.sym.modmat.m[12] = 500;
  ASSERT_TRUE(EntAdd(inst, Pen(), DwgCurLayer()));
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();

  // None of the records filled before this point are used again; everything checked below is read
  // from the reopened drawing.
  ASSERT_EQ(Open("Symbols"), kDwgOk);
  EXPECT_EQ(Dwg()->symbolCount, 2);
  const TLglAddr at = SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>("DOOR"));
  ASSERT_FALSE(IsNil(at));
  TSymRec d;
  ASSERT_TRUE(SymGet(d, at));
  // The count kept in the record and the one SymBodyCount gives must agree: two lines and the
  // HANDLE instance make 3.
  EXPECT_EQ(d.entCount, 3);
  EXPECT_EQ(SymBodyCount(CurDwgFile(), d), 3);
  EXPECT_EQ(d.max.x, 90.0f);
  TEntRec first;
  ASSERT_TRUE(EntGet(first, d.firstEnt));
  TAtrRec atr;
  ASSERT_TRUE(AtrFind(first.firstAtr, ShortStr<12>("LEAF"), atr));
  EXPECT_EQ(atr.ival, 2);
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  TEntRec back;
  ASSERT_TRUE(EntGet(back, l.firstEnt));
  EXPECT_TRUE(LglAddrEqual(back.sym.symdef, at));
  EXPECT_EQ(back.sym.modmat.m[12], 500.0f);

  TSymRec h;
  ASSERT_TRUE(SymGet(h, SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>("handle"))));
  // The deletion succeeds although the body of DOOR still has an instance of HANDLE.
  ASSERT_TRUE(SymDelete(h));
  EXPECT_EQ(Dwg()->symbolCount, 1);
  EXPECT_TRUE(IsNil(SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>("HANDLE"))));
}

TEST_F(DrawingDbTest, SymbolFileWrittenAndLoadedIntoAnotherDrawing) {
  ASSERT_EQ(Open("Source"), kDwgOk);
  TSymRec door;
  BuildDoor(door);
  const ShortStr<255> file((dir_ / "door.sm6").string());
  ASSERT_EQ(SymWriteFile(file, door), 0);
  // The folder "none" does not exist, which gives -3; a target that is there but cannot be
  // replaced gives -4 below.
  EXPECT_EQ(SymWriteFile(ShortStr<255>((dir_ / "none" / "x.sm6").string()), door), -3);
  // A target that cannot be replaced keeps what it was, and no temporary
  // file is left beside it.
  std::filesystem::create_directories(dir_ / "busy.sm6");
  EXPECT_EQ(SymWriteFile(ShortStr<255>((dir_ / "busy.sm6").string()), door), -4);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "busy.sm6"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "busy.sm6$"));
  // Writing over an existing symbol file replaces it whole.
  ASSERT_EQ(SymWriteFile(file, door), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "door.sm6$"));
  DiscardDrawing();

  // The new drawing has no definitions of its own, so DOOR and HANDLE can only come from the
  // symbol file.
  ASSERT_EQ(Open("Target"), kDwgOk);
  TSymRec loaded;
  ASSERT_TRUE(SymReadFile(file, ShortStr<63>(""), loaded));
  // Names carry their length in element 0 and their characters from element 1 on, hence the 4 here
  // and the comparison from name + 1.
  EXPECT_EQ(loaded.name[0], 4);
  EXPECT_EQ(std::memcmp(loaded.name + 1, "DOOR", 4), 0);
  EXPECT_EQ(SymBodyCount(CurDwgFile(), loaded), 3);
  EXPECT_EQ(loaded.entCount, 3);
  // The nested definition came along and the instance names it.
  const TLglAddr handle = SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>("HANDLE"));
  ASSERT_FALSE(IsNil(handle));
  TEntRec e;
  // BuildDoor adds the instance last, and loading keeps the order of the body, so lastEnt is the
  // instance.
  ASSERT_TRUE(EntGet(e, loaded.lastEnt));
  ASSERT_EQ(e.kind, VXEntSym);
  // The link must be HANDLE's address in this drawing; the address it had in the source drawing
  // means nothing here.
  EXPECT_TRUE(LglAddrEqual(e.sym.symdef, handle));
  // Loading again replaces the body, keeping the record.
  TSymRec again;
  ASSERT_TRUE(SymReadFile(file, ShortStr<63>(""), again));
  EXPECT_TRUE(LglAddrEqual(again.own, loaded.own));
  EXPECT_EQ(SymBodyCount(CurDwgFile(), again), 3);
  // Still DOOR and HANDLE: the second load adds no further record for either.
  EXPECT_EQ(Dwg()->symbolCount, 2);
  EXPECT_FALSE(SymReadFile(ShortStr<255>((dir_ / "missing.sm6").string()), ShortStr<63>(""), again));
}

TEST_F(DrawingDbTest, LayerFileRoundTrip) {
  ASSERT_EQ(Open("Layers"), kDwgOk);
  TLyrRec l;
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  LyrSetName(l, "FURN", 4);
  ASSERT_TRUE(PutLyr(l));
  for (int i = 0; i < 5; ++i) {
    TEntRec e = Line(float(i));
    ASSERT_TRUE(EntAdd(e, Pen(), l.own));
  }
  const ShortStr<255> file((dir_ / "furn.ly6").string());
  ASSERT_EQ(LyrSaveFile(l.own, file), 0);
  // The banner and the header both lie in the first 4096 bytes, so one page is enough for the
  // checks.
  std::vector<uint8_t> page(4096);
  {
    FILE* f = std::fopen((dir_ / "furn.ly6").c_str(), "rb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fread(page.data(), 1, 4096, f), 4096u);
    std::fclose(f);
  }
  EXPECT_EQ(LyrFileBannerCheck(page.data()), 600);
  // The name field is filled up with spaces: FURN takes four characters and four spaces follow.
  EXPECT_EQ(std::string(LyrFileHeaderOf(page.data())->name, 8), "FURN    ");

  TLyrRec target;
  ASSERT_EQ(LyrAddNew(-1, target), kLyrAddOk);
  // A lambda without captures can reach a local vector only if it is static. Static data outlives
  // one run of the test, so the vector is emptied before use.
  static std::vector<int32_t> created;
  created.clear();
  EntEventHookSet([](int16_t code, const TEntRec& e) {
    if (code == kEntEventCreated) created.push_back(e.index);
  });
  ASSERT_EQ(LyrLoadFile(file, target.own), 0);
  EntEventHookSet(nullptr);
  // LyrLoadFile was given only the layer's address, so the local record is read again before cnt
  // and lastEnt are used.
  ASSERT_TRUE(GetLyr(target.own, target));
  EXPECT_EQ(target.cnt, 5);
  // Every loaded entity has a number of its new layer, told as created.
  ASSERT_EQ(created.size(), 5u);
  for (size_t i = 0; i < created.size(); ++i) {
    EXPECT_NE(created[i], 0);
    if (i > 0) EXPECT_GT(created[i], created[i - 1]);
  }
  TEntRec e;
  ASSERT_TRUE(EntGet(e, target.lastEnt));
  // The lines were added with x from 0 to 4; finding 4 in the last one shows that their order was
  // kept.
  EXPECT_EQ(e.lin.pt1.x, 4.0f);
  EXPECT_TRUE(LglAddrEqual(e.layer, target.own)) << e.layer.page << ":" << e.layer.offset << " " << target.own.page << ":" << target.own.offset;
  EXPECT_EQ(LyrLoadFile(ShortStr<255>((dir_ / "nofile.ly6").string()), target.own), 2);
  ASSERT_EQ(DwgSave(), kDwgOk);
  EXPECT_EQ(LyrLoadFile(ShortStr<255>((dir_ / "layers.vxl").string()), target.own), -5);
  // A working-space layer is not written.
  TAtrRec ws;
  // The attribute's name marks the layer as a working space. LyrSaveFile finds the layer by its
  // address, so PutLyr must store the new chain ends first.
  AtrInit(ws, kAtrPoint);
  AtrSetName(ws, "@WORKSPAC6", 10);
  ASSERT_TRUE(AtrAdd(ws, l.firstAtr, l.lastAtr));
  ASSERT_TRUE(PutLyr(l));
  EXPECT_EQ(LyrSaveFile(l.own, file), -99);
  // Unless the layer-file switch allows it.
  KernelGlobals->LyrFileSwitch = 1;
  EXPECT_EQ(LyrSaveFile(l.own, file), 0);
  KernelGlobals->LyrFileSwitch = 0;
}

TEST_F(DrawingDbTest, CopyOfAnEntityFromAnotherFile) {
  ASSERT_EQ(Open("CopySrc"), kDwgOk);
  TSymRec door;
  BuildDoor(door);
  TEntRec inst;
  EntInit(inst, VXEntSym);
  StrFromView(inst.sym.symname, 63, "DOOR");
  inst.sym.symdef = door.own;
  ASSERT_TRUE(EntAdd(inst, Pen(), DwgCurLayer()));
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();

  ASSERT_EQ(Open("CopyDst"), kDwgOk);
  TPageFile* src = nullptr;
  ASSERT_TRUE(PageFileAlloc(src));
  // The source is opened as a plain page file beside the current drawing, which stays CopyDst.
  ASSERT_EQ(PageFileOpen(ShortStr<255>((dir_ / "copysrc.vx6").string()), src), kPfOk);
  TLyrRec sl;
  ASSERT_TRUE(GetLyrFrom(src, LyrFirst(src), sl));
  TEntRec in, out;
  // An address is only valid within its own file, so reads from the source name src explicitly.
  ASSERT_TRUE(EntGetFrom(in, sl.firstEnt, src));
  ASSERT_TRUE(EntCopyToLayer(src, in, out, 0, DwgCurLayer()));
  // The source is released before the checks, so the copied definition has to be complete in the
  // current drawing.
  PageFileFree(src);
  EXPECT_EQ(Dwg()->symbolCount, 2);  // DOOR and the HANDLE it uses
  TSymRec d;
  ASSERT_TRUE(SymGet(d, out.sym.symdef));
  EXPECT_EQ(SymBodyCount(CurDwgFile(), d), 3);
}

}  // namespace
