// Tests of reference drawings: attaching, finding, refusing, reloading and
// their highlight and layer attributes.
#include "kernel/database/xref.h"

#include <filesystem>
#include <memory>

#include "open_dwg_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "testing/tempdir.h"

namespace {

class XrefTest : public DwgTest {
 protected:
  void TearDown() override {
    // References are closed first, while the drawing and the folder's files are still there, then
    // the short names go, and the base class cleans up last.
    XrefCloseAll();
    names_.reset();
    DwgTest::TearDown();
  }
  // A file of the test's folder by the name an instance keeps (at most 63
  // characters, under a long temporary folder too).
  std::string Name(const std::string& leaf) {
    if (!names_) names_ = std::make_unique<ShortNames>(dir_.string(), 63);
    return (*names_)(leaf);
  }
  // The drawing file `leaf` made, by that name.
  std::string Drawing(const std::string& leaf) {
    MakeDrawingFile(leaf);
    return Name(leaf);
  }
  std::unique_ptr<ShortNames> names_;
  // Only puts the instance into the drawing; no file is opened until a test asks for it. The name
  // field holds 63 characters, so a longer path would be cut and not found.
  TEntRec AddInstance(const std::string& name) {
    TEntRec e;
    EntInit(e, VXEntXref);
    StrFromView(e.sym.symname, 63, name);
    TLineAttr pen{};
    pen.linetype = 1;
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    return e;
  }
  // `kind` decides whether `value` or `text` is used. Adding an attribute changes the chain ends
  // held in `e`, so the entity is stored again each time; `e` is a reference so that the next call
  // continues the same chain.
  void AddAtr(TEntRec& e, const char* name, int16_t kind, float value, const char* text = "") {
    TAtrRec a;
    AtrInit(a, kind);
    AtrSetName(a, name, int(std::strlen(name)));
    if (kind == kAtrInt) a.ival = int16_t(value);
    if (kind == kAtrReal) a.rl = value;
    if (kind == kAtrString) StrFromView(a.s.str, 80, text);
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
  }
};

TEST_F(XrefTest, AttachSharesOneFileAndDetachClosesItLast) {
  const std::string path = Drawing("plan.vx6");
  TEntRec a = AddInstance(path), b = AddInstance(path);
  ASSERT_TRUE(XrefOpenFile(a, ShortStr<1>(), false));
  ASSERT_TRUE(XrefOpenFile(b, ShortStr<1>(), false));
  EXPECT_EQ(a.sym.handle, b.sym.handle);
  EXPECT_EQ(XrefOpenCount(), 1);
  ASSERT_NE(XrefFile(a), nullptr);
  // A record read back has handle 0 and still finds its file by name.
  TEntRec c;
  ASSERT_TRUE(EntGet(c, a.own));
  EXPECT_EQ(c.sym.handle, 0);
  EXPECT_EQ(XrefFile(c), XrefFile(a));

  XrefCloseFile(a);
  EXPECT_EQ(a.sym.handle, 0);
  EXPECT_EQ(XrefOpenCount(), 1);  // b still shows it
  XrefCloseFile(b);
  EXPECT_EQ(XrefOpenCount(), 1);  // a's instance is still in the drawing
  // Closes the file although both instances are still in the drawing, unlike detaching them one by
  // one.
  XrefCloseAll();
  EXPECT_EQ(XrefOpenCount(), 0);
}

TEST_F(XrefTest, RelativeNamesFoundInTheGivenFolder) {
  MakeDrawingFile("site.vx6");
  // The folder in the stored name does not exist here. The second attempt succeeds because the
  // file's own name, without that folder, is looked for in the folder given.
  TEntRec e = AddInstance("old\\folder\\site.vx6");
  EXPECT_FALSE(XrefOpenFile(e, ShortStr<1>(), false));
  ASSERT_TRUE(XrefOpenFile(e, ShortStr<255>(dir_.string()), false));
  EXPECT_GT(e.sym.handle, 0);
}

TEST_F(XrefTest, MissingAndNonDrawingFilesAreRefusedAndReported) {
  std::ofstream(dir_ / "notes.txt") << "not a drawing";
  TEntRec bad = AddInstance(Name("notes.txt"));
  TEntRec gone = AddInstance(Name("gone.vx6"));
  AddInstance(Drawing("ok.vx6"));
  // The last argument decides about reporting: the same kind of failure is silent here and gives a
  // message below.
  EXPECT_FALSE(XrefOpenFile(bad, ShortStr<1>(), false));
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_FALSE(XrefOpenFile(gone, ShortStr<1>(), true));
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0], "missing " + Name("gone.vx6"));

  ui_.calls.clear();
  // One bad reference does not stop the rest: ok.vx6 is opened although the result is false. Both
  // failures share a single message, their names separated by a carriage return.
  EXPECT_FALSE(XrefOpenAll(true));
  EXPECT_EQ(XrefOpenCount(), 1);
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_NE(ui_.calls[0].find("notes.txt\r"), std::string::npos);
  EXPECT_NE(ui_.calls[0].find("gone.vx6"), std::string::npos);
}

TEST_F(XrefTest, ReloadReadsTheFileAgainOrKeepsOrDropsIt) {
  const std::string path = Drawing("a.vx6");
  TEntRec e = AddInstance(path);
  ASSERT_TRUE(XrefOpenAll());
  // The result counts the references that could not be read again, so 0 means that all were
  // reloaded.
  EXPECT_EQ(XrefReloadAll(false), 0);
  EXPECT_NE(XrefFile(e), nullptr);

  // Replaced on disk by something that is no drawing.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  // With true, a failed reload is counted but the copy already loaded stays open; with false, the
  // reference is dropped.
  EXPECT_EQ(XrefReloadAll(true), 1);
  EXPECT_EQ(XrefOpenCount(), 1);
  EXPECT_EQ(XrefReloadAll(false), 1);
  EXPECT_EQ(XrefOpenCount(), 0);
  EXPECT_EQ(XrefFile(e), nullptr);
}

TEST_F(XrefTest, HighlightAndLayerAttributes) {
  // The file is never opened in this test: highlight and layers are read from the instance's
  // attributes alone.
  TEntRec e = AddInstance(MakeDrawingFile("h.vx6"));
  // Starting at 9 shows that the call itself writes the zeros when the instance has no attributes.
  uint8_t on = 9;
  int16_t colour = 9, lt = 9;
  float spacing = 9;
  XrefGetHilite(e, on, colour, spacing, lt);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(colour, 0);

  AddAtr(e, "XREF-HILITE", kAtrInt, 1);
  AddAtr(e, "XREF-COLOR", kAtrInt, 12);
  AddAtr(e, "XREF-LTYPE", kAtrInt, 3);
  AddAtr(e, "XREF-SPACING", kAtrReal, 2.5f);
  AddAtr(e, "XREF-LAYER", kAtrString, 0, " walls ");
  // A second attribute of the same name: every layer listed must be found, not just the first.
  // This one is longer than a layer name, so its first eight characters, ROOFLAYE, are what
  // matches.
  AddAtr(e, "XREF-LAYER", kAtrString, 0, "ROOFLAYER1");
  XrefGetHilite(e, on, colour, spacing, lt);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(colour, 12);
  EXPECT_EQ(lt, 3);
  EXPECT_FLOAT_EQ(spacing, 2.5f);

  // Letter case and surrounding blanks do not count, so " walls " matches both WALLS and "walls
  // ". An empty layer name matches nothing.
  struct Case {
    const char* layer;
    bool has;
  } cases[] = {{"WALLS", true}, {"walls   ", true}, {"ROOFLAYE", true}, {"DOORS", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(XrefHasLayerAtr(e, ShortStr<8>(c.layer)), c.has) << c.layer;
}

TEST_F(XrefTest, InsertKeyGoesToTheInputGate) {
  // Only a key is passed on; no reference is attached by this call itself.
  PostXrefInsert();
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0], "key 8133");
}

}  // namespace
