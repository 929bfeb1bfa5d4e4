// The screen, palette and quick-view built-ins: pixels and the palette on
// the work window's real driver (test palette), the settings they clamp,
// the display-list switch, the working selection set, the search by CADID
// and the palette files behind the confinement.
#include <filesystem>

#include "shell/gdtcall.h"
#include "shell/screenport.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/base/keys.h"
#include "kernel/base/palette.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/screenport.h"
#include "macro/sets/workset.h"
#include "macro/tests/confine_fixture.h"
#include "macro/vmhooks.h"
#include "pictures/picmacro.h"
#include "platform/gdi/gdi.h"

namespace {

using enum VmTable;

class PaletteBuiltinTest : public ConfinedBuiltinTest {
 protected:
  // The order matters: the device is started on the work window that the binding returned, and the
  // hooks are copied last, before a test replaces any of them.
  void SetUp() override {
    ConfinedBuiltinTest::SetUp();
    gdi::SetDesktopSize(320, 240);
    dev_ = GdtBindMainDevices("gfxdrv", "", 64, 48);
    ASSERT_TRUE(dev_.driverBound);
    ASSERT_GT(StartTestDevice(dev_.workWindow, 64, 48), 0);
    ScreenPortInstall();
    // The palette may exist already. Only one allocated here is marked as owned, so TearDown
    // doesn't free a palette that belongs to someone else.
    if (!Palette) {
      ASSERT_TRUE(PaletteAlloc());
      ownPalette_ = true;
    }
    hooks_ = VmHooks();
  }
  // The hooks go back first and the base fixture is torn down last, roughly the reverse of SetUp.
  // Without the restore, a test's recording hooks would stay active in later tests.
  void TearDown() override {
    VmHooks() = hooks_;
    if (ownPalette_) PaletteFree();
    ScreenPortRemove();
    SetCurrentDevice(nullptr);
    GdtCallReset();
    ConfinedBuiltinTest::TearDown();
  }
  // This reads through the built-in rather than the driver, so the drawing tests also check the
  // macro's own way of reading pixels.
  int16_t Pixel(int16_t x, int16_t y) {
    VmPushInt(x);
    VmPushInt(y);
    Call(C, 120);
    return VmPopInt16();
  }
  TMainDevices dev_{};
  TVmHooks hooks_;
  bool ownPalette_ = false;
};

TEST_F(PaletteBuiltinTest, PixelsBarsAndPaletteEntriesThroughTheDriver) {
  // The arguments are x, y and colour; the neighbour at (6, 6) must stay 0.
  for (int16_t v : {5, 6, 7}) VmPushInt(v);
  Call(C, 124);
  EXPECT_EQ(Pixel(5, 6), 7);
  EXPECT_EQ(Pixel(6, 6), 0);
  // The bar runs from (10, 10) to (20, 15) in colour 3. Column 15 lies inside it and column 21 is
  // the first beyond its right edge.
  for (int16_t v : {10, 10, 20, 15, 3}) VmPushInt(v);
  Call(B, 116);
  EXPECT_EQ(Pixel(15, 12), 3);
  EXPECT_EQ(Pixel(21, 12), 0);

  for (int16_t v : {200, 10, 20, 30}) VmPushInt(v);
  Call(C, 121);
  EXPECT_EQ(PaletteRed(200), 10);
  EXPECT_EQ(PaletteBlue(200), 30);
  const int32_t r = Var(2), g = Var(2), b = Var(2);
  VmPushInt(200);
  for (int32_t a : {r, g, b}) VmPushLong(a);
  Call(C, 129);
  EXPECT_EQ(VmPeekInt(r), 10);
  EXPECT_EQ(VmPeekInt(g), 20);
  EXPECT_EQ(VmPeekInt(b), 30);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());

  // An index outside the palette stops the macro and changes nothing.
  for (int16_t index : {256, -1}) {
    // The loop variable is an int so that the index and the three components fit one list; each is
    // narrowed again when pushed.
    for (int v : {int(index), 1, 2, 3}) VmPushInt(int16_t(v));
    Call(C, 121);
    // Exactly one error is expected at each check, so errors from an earlier call must not carry
    // over into the next.
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex}) << index;
    VmPushInt(index);
    for (int32_t a : {r, g, b}) VmPushLong(a);
    Call(C, 129);
    EXPECT_EQ(Errors(), std::vector<int16_t>{kVmErrIndex}) << index;
  }
  // Cut to a byte, 256 would become entry 0, and the refused write would have left 1 in its red
  // component.
  EXPECT_EQ(PaletteRed(0), 0);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PaletteBuiltinTest, SettingsOutsideTheirRangeTakeTheirDefault) {
  // Each row is a setter, its getter, the value given and the value read back. The first pair
  // keeps 1 to 14 and turns everything else into 14; the second keeps -1 to 15 and turns
  // everything else into -1. Both ends of each range and the values just beyond them are tried, so
  // a comparison off by one fails here.
  struct Case {
    uint8_t set, get;
    int16_t given, kept;
  } cases[] = {
      {156, 157, 0, 14}, {156, 157, 1, 1}, {156, 157, 14, 14}, {156, 157, 15, 14}, {156, 157, -3, 14},
      {154, 155, 16, -1}, {154, 155, -1, -1}, {154, 155, 0, 0}, {154, 155, 15, 15}, {154, 155, -2, -1},
  };
  for (const Case& c : cases) {
    VmPushInt(c.given);
    Call(B, c.set);
    Call(B, c.get);
    EXPECT_EQ(VmPopInt16(), c.kept) << int(c.set) << " " << c.given;
  }
  // The last row set -2, which became -1, and the kernel side must see the same value as the
  // macro's getter.
  EXPECT_EQ(WorkSelSet(), -1);
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PaletteBuiltinTest, DisplayListSwitchChangesOnlyFromTheOtherState) {
  IScreenPort& s = ScreenPort();
  // The starting state is fixed at 1, so the first step, switching off, has nothing to change.
  // Switching on then gives 2, a repeat leaves it at 2, and switching off returns it to 1.
  s.SetDplMode(1);
  struct Step {
    bool on;
    int16_t after;
  } steps[] = {{false, 1}, {true, 2}, {true, 2}, {false, 1}};
  for (const Step& st : steps) {
    VmPushBool(st.on);
    Call(B, 136);
    Call(B, 135);
    EXPECT_EQ(VmPopInt16(), st.after) << st.on;
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PaletteBuiltinTest, EntityFoundOnANamedLayerByItsCadid) {
  TEntRec e = AddLine(CurLayer(), 3);
  // The identity is first set in the local record. The update then writes it to the database,
  // where the built-in searches.
  ASSERT_TRUE(EntAssignCadid(e));
  ASSERT_TRUE(EntUpdate(e));
  NewLayer("PRAZDNA");
  TLyrRec cur;
  ASSERT_TRUE(GetLyr(CurLayer(), cur));
  // The name is taken as eight bytes by count, without relying on a terminator.
  const std::string curName(reinterpret_cast<const char*>(cur.name), 8);
  // The answers are 0 for found, 3 when the layer exists but holds no such entity, and 1 when
  // there is no layer of that name. The empty layer is asked for an identity that does exist,
  // which proves that the search keeps to the named layer.
  struct Case {
    std::string layer;
    int32_t cadid;
    int16_t result;
  } cases[] = {{curName, e.index, 0}, {curName, e.index + 1, 3}, {"PRAZDNA", e.index, 3}, {"NENI", e.index, 1}};
  for (const Case& c : cases) {
    const int32_t ent = Var(kVmEntSize);
    VmPushLong(ent);
    PushStrVar(StrVar(c.layer));
    VmPushLong(c.cadid);
    Call(B, 132);
    EXPECT_EQ(VmPopInt16(), c.result) << c.layer << " " << c.cadid;
    if (c.result == 0) {
      EXPECT_EQ(Ent(ent).index, e.index);
    }
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

std::vector<std::string> g_written;
// The recorder stands in for the real writers: it reports success but touches no file, so the size
// of the list tells whether a write got through the confinement.
bool RecordWrite(const std::string& name) {
  g_written.push_back(name);
  return true;
}

TEST_F(PaletteBuiltinTest, PaletteFilesAreWrittenOnlyWhereAMacroMayWrite) {
  VmHooks().savePaletteFile = &RecordWrite;
  VmHooks().saveDisplayColours = &RecordWrite;
  g_written.clear();
  const std::string inside = (dir_ / "work" / "barvy.rgb").string();
  const std::string outsideFile = outside_ + "/barvy.rgb";
  // A file inside the work folder is written although the answer is no, so its writing can't
  // depend on the question. The same outside file is refused or written as the answer says. In the
  // last row the two ".." steps climb out of the test folder, so the path must be judged by where
  // it leads and not by how it begins.
  struct Case {
    uint8_t n;
    std::string file;
    bool answer, written;
  } cases[] = {{125, inside, false, true}, {126, inside, false, true}, {125, outsideFile, false, false},
               {125, outsideFile, true, true}, {126, dir_.string() + "/work/../../x.pal", false, false}};
  for (const Case& c : cases) {
    answer_ = c.answer;
    // An answer given for an earlier row must not count for the next one, as the same outside file
    // appears twice with opposite answers.
    MacroConfineReset();
    g_written.clear();
    VmPushLong(StrVar(c.file));
    Call(C, c.n);
    EXPECT_EQ(g_written.size(), c.written ? 1u : 0u) << c.file;
  }
  EXPECT_TRUE(StackEmpty());
}

}  // namespace

namespace {

// An icon bar of the test's own: its name and which buttons are down.
struct FakeIconBar {
  bool present = true;
  std::string name = "STENYPRO";
  // The index is the button's tag, counted from 0, and 1 means down, so only the middle button
  // starts pressed.
  std::vector<int> down = {0, 1, 0};
  std::vector<int> toggled;
  std::string loaded;
} g_bar;

class IconBarBuiltinTest : public PaletteBuiltinTest {
 protected:
  // The base SetUp has already saved the hooks, so its TearDown also undoes the replacements made
  // here. The bar is a global shared by these hooks and is reset so that no test sees another's
  // toggles.
  void SetUp() override {
    PaletteBuiltinTest::SetUp();
    g_bar = FakeIconBar{};
    VmHooks().iconBarName = [](std::string& n) {
      if (!g_bar.present) return false;
      n = g_bar.name;
      return true;
    };
    VmHooks().iconBarLoad = [](const std::string& n) { g_bar.loaded = n; };
    // The answer -1 stands for no such button, either because there is no bar or because the tag
    // is out of range.
    VmHooks().iconButtonDown = [](int tag) {
      return g_bar.present && tag >= 0 && tag < int(g_bar.down.size()) ? g_bar.down[size_t(tag)] : -1;
    };
    // The tag is recorded as well as the state flipped, because two toggles would cancel out and
    // leave no trace in the state alone.
    VmHooks().iconButtonToggle = [](int tag) {
      g_bar.toggled.push_back(tag);
      g_bar.down[size_t(tag)] ^= 1;
    };
  }
};

TEST_F(IconBarBuiltinTest, NameButtonsAndTheMenuList) {
  struct Name {
    bool present;
    int16_t cap;
    std::string expected;
  } names[] = {{true, 4, "STEN"}, {true, 255, "STENYPRO"}, {false, 255, ""}};
  for (const Name& c : names) {
    g_bar.present = c.present;
    // The variable starts with old text and a capacity: at 4 the name is cut to "STEN", and
    // without a bar the old text must be emptied rather than left standing.
    const int32_t s = StrVar("staré", c.cap);
    PushStrVar(s);
    Call(B, 125);
    EXPECT_EQ(Str(s), c.expected) << c.cap;
  }
  g_bar.present = true;
  // Buttons count from 1 in the macro; a toggle only when the state differs.
  const int32_t down = Var(1);
  // Button 2 of the macro is tag 1, the one that starts down.
  VmPushInt(2);
  VmPushLong(down);
  Call(B, 129);
  EXPECT_EQ(VmPeekByte(down), 1);
  // The button is already down, so the first request does nothing, the second toggles it and the
  // third finds it up. Exactly one toggle of tag 1 is recorded.
  for (bool want : {true, false, false}) {
    VmPushInt(2);
    VmPushBool(want);
    Call(B, 130);
  }
  EXPECT_EQ(g_bar.toggled, std::vector<int>{1});
  PushStrVar(StrVar("OKNA"));
  Call(B, 126);
  EXPECT_EQ(g_bar.loaded, "OKNA");

  // The menu list: nothing while icon pages are off; the current entry at once.
  for (uint8_t flag : {uint8_t(0), uint8_t(1)}) {
    KernelGlobals->IconPageFlag = flag;
    KernelGlobals->IconPageCurrent = 3;
    VmPushLong(StrVar((dir_ / "work" / "chybi.lst").string()));
    VmPushInt(3);
    VmPushInt(0);
    Call(B, 163);
    EXPECT_EQ(VmPopBool(), flag == 1);
  }
  KernelGlobals->IconPageFlag = 0;
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PaletteBuiltinTest, AScreenRectangleSavedAsABitmapComesBackElsewhereAsItIsAndFitted) {
  // The six colours all differ, so a picture that is mirrored, upside down or shifted can't pass
  // by chance.
  const int16_t colours[2][3] = {{7, 12, 1}, {4, 2, 14}};
  for (int16_t y = 0; y < 2; ++y)
    for (int16_t x = 0; x < 3; ++x) {
      for (int16_t v : {int16_t(10 + x), int16_t(10 + y), colours[y][x]}) VmPushInt(v);
      Call(C, 124);
    }
  // The name of the file carries Czech text; its extension becomes ".bmp".
  const std::string base = (dir_ / "work").string() + "/" + plat::Utf8ToOem("Příliš žluťoučký kůň");
  // Both corners belong to the rectangle: columns 10 to 12 and rows 10 to 11 make a picture of 3
  // by 2.
  for (int16_t v : {10, 10, 12, 11, 0}) VmPushInt(v);
  VmPushLong(StrVar(base + ".pof"));
  Call(B, 62);
  EXPECT_EQ(VmPopInt16(), 0);
  // The macro passes the name in the OEM code page, but on disk it must appear as Unicode, so the
  // check converts it back.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(plat::OemToUtf8(base) + ".bmp")));
  const int32_t w = Var(2), h = Var(2);
  VmPushLong(StrVar(base + ".bmp"));
  VmPushLong(w);
  VmPushLong(h);
  Call(B, 60);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(VmPeekInt(w), 3);
  EXPECT_EQ(VmPeekInt(h), 2);
  for (int16_t v : {30, 20, 0}) VmPushInt(v);
  // The name is given without an extension here, and the picture is still found.
  VmPushLong(StrVar(base));
  Call(B, 61);
  EXPECT_EQ(VmPopInt16(), 0);
  for (int16_t y = 0; y < 2; ++y)
    for (int16_t x = 0; x < 3; ++x) EXPECT_EQ(Pixel(int16_t(30 + x), int16_t(20 + y)), colours[y][x]) << x << "," << y;
  // B63: the picture at a window position, c the device's colour count and
  // d the pixel scale for rows and columns: at scale 2 each pixel is two by
  // two, the picture upright above its lower-left pixel (a, b); scale 0 is
  // 1; a missing file shows nothing and answers -1.
  RegisterPictureMacroBuiltins();
  const auto atWindow = [&](const std::string& file, int16_t x, int16_t y, int16_t scale) {
    for (int16_t v : {x, y, int16_t(256)}) VmPushInt(v);
    VmPushLong(StrVar(file));
    VmPushBool(false);  // own palette
    VmPushInt(scale);
    VmPushBool(false);  // transparent
    Call(B, 63);
    return VmPopInt16();
  };
  // At scale 2 the picture is 6 wide and 4 high. With its lower-left pixel at (40, 33) it covers
  // columns 40 to 45 and rows 30 to 33, which is why the comparison below starts at (40, 30).
  EXPECT_EQ(atWindow(base + ".bmp", 40, 33, 2), 0);  // the lower-left pixel
  const auto seen = [&](int16_t x0, int16_t y0, int k) {
    std::vector<int16_t> v;
    for (int16_t y = 0; y < 2 * k; ++y)
      for (int16_t x = 0; x < 3 * k; ++x) v.push_back(Pixel(int16_t(x0 + x), int16_t(y0 + y)));
    return v;
  };
  std::vector<int16_t> want2, want1;
  const std::vector<int16_t> one = seen(10, 10, 1);  // the rectangle the bitmap was saved from
  // Each source pixel is repeated in both directions. For x = 5, y = 3 the index is (3 / 2) x 3 +
  // 5 / 2 = 5, the last of the six.
  for (int16_t y = 0; y < 4; ++y)
    for (int16_t x = 0; x < 6; ++x) want2.push_back(one[size_t((y / 2) * 3 + x / 2)]);
  EXPECT_EQ(seen(40, 30, 2), want2);
  EXPECT_EQ(Pixel(46, 30), 0) << "nothing beyond twice the width";
  EXPECT_EQ(Pixel(40, 34), 0) << "nothing beyond twice the height";
  // Two rows ending at row 11 begin at row 10, so the unscaled copy is compared from (50, 10).
  EXPECT_EQ(atWindow(base + ".bmp", 50, 11, 0), 0);
  EXPECT_EQ(seen(50, 10, 1), one);
  EXPECT_EQ(atWindow(base + "_chybi.bmp", 40, 30, 2), -1);

  // A missing file gives -1 and zero sizes; a file outside the drawing's
  // folders is asked for and, refused, not written.
  VmPokeInt(w, 9);
  VmPushLong(StrVar(base + "_chybi.bmp"));
  VmPushLong(w);
  VmPushLong(h);
  Call(B, 60);
  EXPECT_EQ(VmPopInt16(), -1);
  EXPECT_EQ(VmPeekInt(w), 0);
  for (int16_t v : {10, 10, 12, 11, 0}) VmPushInt(v);
  VmPushLong(StrVar(outside_ + "/obraz"));
  Call(B, 62);
  EXPECT_EQ(VmPopInt16(), -1);
  // The count covers the whole test, so none of the earlier reads and writes in the work folder
  // raised a question.
  EXPECT_EQ(asked_, 1);
  EXPECT_FALSE(std::filesystem::exists(outside_ + "/obraz.bmp"));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PaletteBuiltinTest, AMenuKeySequenceGoesInFrontOfTheKeyRing) {
  KeyBufClear();
  // The ring is emptied first, so that only the sequence and the one key typed ahead can come out.
  KeyBufPut(500);  // typed ahead: read after the sequence
  PushStrVar(StrVar("A^F2^S0^ab^T^$      "));
  Call(B, 128);
  std::vector<int16_t> keys;
  while (KeyBufWaiting()) keys.push_back(KeyBufGet());
  // The leading "A" and the trailing blanks yield no key. "^F2" and "^S0" give one code each,
  // plain letters pass as they are, "^T" is Tab (9) and "^$" is Enter (13). The typed key 500
  // comes last although it was put in first.
  EXPECT_EQ(keys, (std::vector<int16_t>{316, 349, 'a', 'b', 9, 13, 500}));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
