/*
 * Gives each import test a fresh scratch drawing and the means to look at what an import left in
 * it. SetUp builds the surroundings in the base class's scratch folder and redirects process-wide
 * state there; TearDown puts back what it replaced and closes the stores. Between the two, a test
 * runs an import and reads the result back through the list walkers, which return copies. Message
 * boxes never wait for a user: they are recorded and answered at once.
 */
#pragma once
// An open scratch drawing with undo journals, the registry and the program's
// folders in the scratch folder, a hatch pattern file, and the messages the
// import reads; the reader library is found beside the test program.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "shell/panelport.h"
#include "exchange/dxfimport.h"
#include "exchange/dxfsettings.h"
#include "exchange/importassign.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/defstore.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/polyvert.h"
#include "platform/ui/msgbox.h"

class ImportTest : public DrawingDbTest {
 protected:
  // The base SetUp comes first because every path below is built on dir_. An ASSERT that fails
  // here skips the remaining steps, yet gtest still calls TearDown.
  void SetUp() override {
    DrawingDbTest::SetUp();
    const char* old = getenv("XDG_CONFIG_HOME");
    hadXdg_ = old != nullptr;
    // The text is copied before setenv, since the pointer from getenv may no longer be valid after
    // the variable changes.
    savedXdg_ = old ? old : "";
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // The tests depend on some of these texts: the refusal of a DWG is recognised by "DXF" in the
    // status text, and the unit words "Palce" and "Milimetry" are passed to the unit factor test.
    std::map<int, std::string> m = DwgTexts(
        {{135, "plna"},        {136, "teckovana"},  {137, "carkovana"},  {138, "cerchovana"}, {294, "no extent"},
         {429, "SRAFY.PAT"},   {875, "layers"},     {876, "loading"},    {877, "entities"},   {957, " %"},
         {1008, "ready"},      {9744, "read"},      {132, " entity"},    {8931, " entities"}, {133, " entities"},
         {5041, "no room"},      {1325, ".chr"},      {1909, "read "},     {2092, "@SRAFA"},    {2093, "@SRAFALINIE"},
         {2099, "FONTFAKT.TXT"}, {2388, "import in "}, {2389, "Palce"},   {2390, "Metry"},     {2391, "Centimetry"},
         {2392, "Milimetry"},  {3627, "DXF in"},    {6744, "no layer"},  {6787, "TTF_STYL"},
         {6788, "TTF_FACE"},   {6789, "TTF_LOGFONT"},
         // The run's faults and closing lines.
         {7851, "full, kept "}, {7852, " of "}, {7853, "refused, kept "}, {7854, "ends before EOF"},
         {7855, "no number"},  {7856, "out of range"}, {7857, "broken"}, {7858, ", line "}, {7859, ", byte "},
         {7860, ". Keep ("},   {7861, ")?"},       {7862, "not loaded: "}, {7863, "damaged, kept "},
         {7864, "stopped, kept "}, {7865, "; pictures left: "},
         // Units, passed-over header values and the reader's texts.
         {7866, "no units, read in: "}, {7867, "from the file: "}, {7868, "; header values skipped: "},
         {7869, "no DXF"}, {7870, "DWG cannot be read; save as DXF"}, {7871, "cannot open: "},
         {7872, "cannot read: "}, {7873, "self insert: "}, {7874, "nested over: "}, {7875, "blocks over: "},
         {7876, "no file"}, {7877, "no space "}, {7878, "unreadable"}, {7879, "empty, no DXF"}, {7881, "; attributes lost: "}});
    ASSERT_TRUE(LoadTestMessages(dir_ / "import.msg", m, 9800));
    std::filesystem::create_directories(dir_ / "lang");
    std::filesystem::create_directories(dir_ / "fonts");
    SetConfigPath(5, (dir_ / "fonts").string());
    SetConfigPath(6, (dir_ / "lang").string());
    // The file name must match message 429. ANSI31 is one family of lines at 45 degrees, 3.175
    // apart; ANSI37 adds a second family at 135 degrees, which makes a cross hatch.
    std::ofstream(dir_ / "lang" / "SRAFY.PAT", std::ios::binary)
        << "*ANSI31,ANSI Iron\r\n45, 0,0, 0,3.175\r\n*ANSI37,ANSI Lead\r\n45, 0,0, 0,3.175\r\n135, 0,0, 0,3.175\r\n";
    ASSERT_EQ(Open("Import"), kDwgOk);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
    // File units read as 0.79375 mm: one file unit is one drawing unit.
    DxfRegSet("DXFIN_UNIT", "0.79375");
    PanelPortInstall();
    // The status outlives a single test, so it is reset; otherwise ShellInfo could return a text
    // left by an earlier import.
    ShellStatus() = TShellStatus{};
    oldBox_ = plat::SetMessageBoxHandler(&RecordBox);
    Boxes().clear();
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(oldBox_);
    SetImportAssignPort(nullptr);
    UndoJournalsClose();
    // The texts loaded the fonts table and its store on first use.
    FontTableFree();
    DefStoreClose();
    // An unset variable and an empty one both leave savedXdg_ empty; hadXdg_ tells them apart, so
    // an unset one is removed again and not set to "".
    if (hadXdg_)
      setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    DrawingDbTest::TearDown();
  }

  // The list is static because the handler is a static function without a test object. It is
  // therefore shared by all tests of the process, and SetUp clears it.
  static std::vector<std::string>& Boxes() {
    static std::vector<std::string> b;
    return b;
  }
  // Questions are answered No, other boxes OK.
  static int RecordBox(const std::string& text, const std::string&, unsigned flags) {
    Boxes().push_back(text);
    // The mask keeps the button set and drops the icon and other flags. Only MB_YESNOCANCEL gets
    // IDNO.
    return (flags & 0xF) == plat::MB_YESNOCANCEL ? plat::IDNO : plat::IDOK;
  }

  static std::string ShellInfo() { return ShellStatus().info; }
  static std::string Fixture(const std::string& name) {
    return std::filesystem::weakly_canonical(std::string(AD_SOURCE_DIR) + "/libs/dwgdxfr/tests/data/" + name)
        .string();
  }
  std::string Local(const std::string& name) { return (dir_ / name).string(); }

  // Every layer of the drawing, in list order.
  std::vector<TLyrRec> Layers() {
    // The walk ends at a nil address or at the first record that cannot be read, so a broken chain
    // shows up as a shorter list, not as a failure.
    std::vector<TLyrRec> out;
    TLyrRec l;
    for (TLglAddr a = Dwg()->firstLayer; !IsNil(a) && GetLyr(a, l); a = l.next) out.push_back(l);
    return out;
  }
  TLglAddr LayerNamed(const std::string& name) {
    // The result of LyrFind is not looked at; callers test the returned address with IsNil.
    TLglAddr at;
    SetNil(at);
    LyrFind(ShortStr<80>(name), at);
    return at;
  }
  // Every entity of every layer.
  std::vector<TEntRec> All() {
    std::vector<TEntRec> out;
    for (const TLyrRec& l : Layers())
      for (const TEntRec& e : Entities(l.own)) out.push_back(e);
    return out;
  }
  std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : All())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  // The attribute of an entity's list by name (nullopt: none).
  bool Attr(const TEntRec& e, const std::string& name, TAtrRec& a) {
    return AtrFind(e.firstAtr, ShortStr<12>(name), a);
  }
  // Reads the polyline part without checking the kind, so pass only VXEntPln entities, as the
  // tests do by testing the kind first.
  std::vector<TPolyvertRec> Vertices(const TEntRec& pl) {
    std::vector<TPolyvertRec> out;
    TPolyvertRec v;
    for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, pl.pln.firstVert); a = v.next)
      out.push_back(v);
    return out;
  }
  std::vector<TSymRec> Symbols() {
    std::vector<TSymRec> out;
    TSymRec s;
    for (TLglAddr a = SymFirst(); !IsNil(a) && SymGet(s, a); a = s.next) out.push_back(s);
    return out;
  }
  // Follows the symbol's own entity chain in its stored order, which the nested block test relies
  // on when it expects the instance at index 0.
  std::vector<TEntRec> Body(const TSymRec& s) {
    std::vector<TEntRec> out;
    TEntRec e;
    for (TLglAddr a = s.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) out.push_back(e);
    return out;
  }

 private:
  std::string savedXdg_;
  bool hadXdg_ = false;
  plat::MessageBoxHandler oldBox_ = nullptr;
};

// Each axis is checked on its own and a miss does not end the test. Near 9000, neighbouring floats
// are about 0.001 apart, as much as the default tolerance, so large coordinates need a wider one,
// such as the 1 used for the drawing's box.
inline void ExpectNear(const TVec3& p, float x, float y, float z, const char* what, float tol = 1e-3f) {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
  EXPECT_NEAR(p.z, z, tol) << what;
}
