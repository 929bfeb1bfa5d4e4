// The roof timber command against a stand-in roof library and a stand-in
// rafter plan dialog: the settings file, the bindings (a library without a
// needed entry is refused), the faces sent, and the members drawn.
#include "automation/rooftimber.h"

#include <fstream>
#include <sstream>

#include "automation/tests/qx_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "platform/sys/dynlib.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

std::vector<std::string>& Boxes() {
  static std::vector<std::string> b;
  return b;
}
int gBoxAnswer = plat::IDYES;
int RecordBox(const std::string& text, const std::string&, unsigned) {
  Boxes().push_back(text);
  return gBoxAnswer;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(SparrenIni, RoundTripKeepsEveryKey) {
  const std::string file = testing::TempDir() + "/Sparren_roundtrip.ini";
  std::remove(file.c_str());
  TRoofTimberSettings s;
  s.allg.DickeKonstruktion = 0.24;
  s.allg.EindeckungTransparent = 5;  // any non-zero flag is written as 1
  s.details.TraufDetailTyp = 3;
  s.details.GesimsNeigungStirn = 0.45;
  s.konst.MitFusspfetten = 1;
  s.abmes.KehlbohlenDicke = 0.0375;
  s.wallDistance = 0.125;
  s.purlinTop = 0.13;
  ASSERT_TRUE(RoofWriteSparrenIni(file, s));
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("EindeckungTransparent=1"), std::string::npos);
  EXPECT_NE(text.find("DickeKonstruktion=0.24"), std::string::npos);
  EXPECT_NE(text.find("[" + plat::Utf8ToAnsi("Obecně") + "]"), std::string::npos);
  EXPECT_NE(text.find("[Fusspfette]"), std::string::npos);
  plat::IniFile ini(file);
  EXPECT_EQ(ini.ReadSections().size(), 5u);
  EXPECT_EQ(ini.ReadSection("HolzAbmessungen").size(), 14u);

  TRoofTimberSettings r;
  ASSERT_TRUE(RoofReadSparrenIni(file, r));
  EXPECT_EQ(r.allg.DickeKonstruktion, 0.24);
  EXPECT_EQ(r.allg.EindeckungTransparent, 1);
  EXPECT_EQ(r.details.TraufDetailTyp, 3);
  EXPECT_EQ(r.details.GesimsNeigungStirn, 0.45);
  EXPECT_EQ(r.abmes.KehlbohlenDicke, 0.0375);
  EXPECT_EQ(r.wallDistance, 0.125);
  EXPECT_EQ(r.purlinTop, 0.13);

  // A flag written as 5 by hand reads as 1; a comma decimal is read; a value
  // that is no number stops the reading and names its key.
  plat::IniFile edit(file);
  edit.WriteString("HolzKonstruktion", "MitSparren", "5");
  edit.WriteString("Fusspfette", "WandAbstand", "0,3");
  ASSERT_TRUE(RoofReadSparrenIni(file, r));
  EXPECT_EQ(r.konst.MitSparren, 1);
  EXPECT_EQ(r.wallDistance, 0.3);
  edit.WriteString("HolzAbmessungen", "SparrenDicke", "tlustý");
  std::string bad;
  EXPECT_FALSE(RoofReadSparrenIni(file, r, &bad));
  EXPECT_EQ(bad, "SparrenDicke");
}

class RoofTimberTest : public QxDrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = QxDrawingTest::Messages();
    m[8840] = plat::Utf8ToOem("Nenalezena hladina ani plocha střechy");
    m[8841] = plat::Utf8ToOem("Plocha prvku má víc než 36 bodů");
    m[8842] = plat::Utf8ToOem("Nahradit prvky na hladině D-SPR?");
    m[8843] = plat::Utf8ToOem("Krovy nejsou k dispozici");
    m[8844] = plat::Utf8ToOem("Hodnota v souboru Sparren.ini není číslo:");
    return m;
  }
  void SetUp() override {
    QxDrawingTest::SetUp();
    static const TResourceString texts[] = {{2014, "Soubor \"%s\" nelze otevřít: Chyba %d"},
                                            {2015, "Funkce \"%s\" v \"%s\" nebyla nalezena."}};
    RegisterResourceStrings(texts, 2);
    CfgPathsInit(dir_.string());
    Boxes().clear();
    gBoxAnswer = plat::IDYES;
    oldBox_ = plat::SetMessageBoxHandler(RecordBox);
    roofLib_ = plat::LoadLibrary(DllPathFor("roofstandin.dll"));
    dlgLib_ = plat::LoadLibrary(DllPathFor("rafterstandin.dll"));
    ASSERT_TRUE(roofLib_ && dlgLib_) << plat::LibraryError();
    plat::GetProc<void (*)()>(roofLib_, "RoofStandinReset")();
    plat::GetProc<void (*)(int)>(dlgLib_, "RafterStandinAnswer")(1);
  }
  void TearDown() override {
    plat::FreeLibrary(roofLib_);
    plat::FreeLibrary(dlgLib_);
    plat::SetMessageBoxHandler(oldBox_);
    QxDrawingTest::TearDown();
  }
  std::string Log() { return plat::GetProc<const char* (*)()>(roofLib_, "RoofStandinLog")(); }

  // The roof face layer "STRECHA" (its "@ZONE6" holds "@@ROF@") with a face
  // of 4 corners and a slab of user value 5136.
  TLglAddr RoofFixture() {
    TLyrRec l;
    EXPECT_EQ(LyrAddNew(-1, l), 0);
    std::memcpy(l.name, "STRECHA ", 8);
    TAtrRec a;
    AtrInit(a, 2);
    StrFromView(a.name, 12, "@ZONE6");
    StrFromView(a.s.str, 80, "A@@ROF@B");
    EXPECT_TRUE(AtrAdd(a, l.firstAtr, l.lastAtr));
    EXPECT_TRUE(PutLyr(l));
    TEntRec face;
    EntInit(face, VXEntSlb);
    face.user0 = 5135;
    face.ply.npnts = 4;
    const TVec3 c[4] = {{0, 0, 3780}, {1260, 0, 3780}, {1260, 1260, 5040}, {0, 1260, 5040}};
    for (int k = 0; k < 4; ++k) face.ply.poly[k] = c[k];
    TEntRec other = face;
    EXPECT_TRUE(EntAdd(face, Dwg()->pen, l.own));
    face.user0 = 5135;  // the roof modelling's mark, set after the store
    EXPECT_TRUE(EntUpdate(face));
    EXPECT_TRUE(EntAdd(other, Dwg()->pen, l.own));
    other.user0 = 5136;
    EXPECT_TRUE(EntUpdate(other));
    return l.own;
  }
  // The polygons on "D-SPR".
  std::vector<TEntRec> Timber() {
    std::vector<TEntRec> out;
    TLglAddr at;
    if (!LyrFind(ShortStr<8>("D-SPR"), at)) return out;
    TLyrRec l;
    GetLyr(at, l);
    TEntRec e;
    for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) out.push_back(e);
    return out;
  }

  plat::LibHandle roofLib_ = nullptr, dlgLib_ = nullptr;
  plat::MessageBoxHandler oldBox_ = nullptr;
};

TEST_F(RoofTimberTest, ComputesAndDrawsTheMembersOfTheRoofFaces) {
  RoofFixture();
  const TLglAddr before = [] {
    TLyrRec c;
    GetCurrentLyr(c);
    return c.own;
  }();
  RoofTimberCommand("roofstandin.dll", "rafterstandin.dll");
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
  const std::string log = Log();
  // The library's values with the command's defaults, then the dialog's
  // edit, go back before the faces; one face (5136 is no roof face), its
  // corners in metres 1 mm lower.
  EXPECT_NE(log.find("SetzeDatenDetails 1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("SetzeDatenHlzAbmes 0.140\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("NeueFlaeche 1"), log.rfind("NeueFlaeche 1")) << log;
  EXPECT_NE(log.find("SetzePunkt 1.0001 1.0001 3.9995\n"), std::string::npos) << log;
  EXPECT_NE(log.find("SetzePunkt 0.0000 0.0000 2.9994\n"), std::string::npos) << log;
  EXPECT_LT(log.find("BerechneHolzkonstruktion"), log.find("GetAnzahlBalken"));
  EXPECT_EQ(log.substr(log.size() - 24), "Schliessen\nDeleteHandle\n");

  // One member of one slab of 4 corners: two outlines and four sides, one
  // group, in colour 7, moved by (1, 2, 3) m.
  std::vector<TEntRec> t = Timber();
  ASSERT_EQ(t.size(), 6u);
  for (size_t k = 0; k < t.size(); ++k) {
    EXPECT_EQ(int(t[k].kind), VXEntPly);
    EXPECT_EQ(int(t[k].color), 7);
    EXPECT_EQ(int(t[k].last), k + 1 == t.size() ? 1 : 0) << k;
  }
  EXPECT_EQ(int(t[0].ply.npnts), 4);
  EXPECT_EQ(int(t[2].ply.npnts), 4);
  const TVec3 p = t[0].ply.poly[0];
  EXPECT_NEAR(p.x, 1000 / 0.79375, 0.01);
  EXPECT_NEAR(p.y, 2000 / 0.79375, 0.01);
  EXPECT_NEAR(p.z, 3000 / 0.79375, 0.01);
  const TVec3 a = t[1].ply.poly[0];
  EXPECT_NEAR(a.z, 3100 / 0.79375, 0.01);
  TLyrRec cur;
  GetCurrentLyr(cur);
  EXPECT_EQ(cur.own.page, before.page);
  EXPECT_EQ(cur.own.offset, before.offset);

  // The settings file holds every key with the dialog's values; the text
  // callback gave the dialog a length text.
  TRoofTimberSettings s;
  ASSERT_TRUE(RoofReadSparrenIni(SparrenIniPath(), s));
  EXPECT_EQ(s.abmes.SparrenBreite, 0.14);
  EXPECT_EQ(s.wallDistance, 0.2);
  EXPECT_NEAR(s.purlinTop, 0.13, 1e-12);
  EXPECT_FALSE(std::string(plat::GetProc<const char* (*)()>(dlgLib_, "RafterStandinText")()).empty());

  // A second run asks before it replaces the members; a no keeps them.
  gBoxAnswer = plat::IDNO;
  RoofTimberCommand("roofstandin.dll", "rafterstandin.dll");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(plat::OemToUtf8(plat::CharToOem(Boxes()[0])), "Nahradit prvky na hladině D-SPR?");
  EXPECT_EQ(Timber().size(), 6u);
  gBoxAnswer = plat::IDYES;
  RoofTimberCommand("roofstandin.dll", "rafterstandin.dll");
  EXPECT_EQ(Timber().size(), 6u);  // emptied, then drawn again
}

TEST_F(RoofTimberTest, CancelAndMissingFacesDrawNothing) {
  plat::GetProc<void (*)(int)>(dlgLib_, "RafterStandinAnswer")(0);
  RoofFixture();
  RoofTimberCommand("roofstandin.dll", "rafterstandin.dll");
  EXPECT_TRUE(Timber().empty());
  EXPECT_FALSE(std::ifstream(SparrenIniPath()).good());  // a cancel writes no settings
  EXPECT_EQ(Log().find("NeueFlaeche"), std::string::npos);

  // No layer holds roof faces: nothing is computed.
  plat::GetProc<void (*)(int)>(dlgLib_, "RafterStandinAnswer")(1);
  TRoofgen roof("roofstandin.dll");
  ASSERT_TRUE(roof.LoadDll() && roof.Complete());
  DACH_Struktur* handle = nullptr;
  // The fixture's face layer is there; a drawing without one answers 1.
  TLglAddr zone;
  ASSERT_TRUE(LyrFind(ShortStr<8>("STRECHA"), zone));
  TLyrRec l;
  GetLyr(zone, l);
  AtrDeleteAll(l.file, l.firstAtr, l.lastAtr);
  PutLyr(l);
  EXPECT_EQ(RoofComputeTimber(roof, nullptr, &handle), kRoofNoFaceLayer);
  if (handle) roof.DachOcxDeleteHandle(&handle);
}

TEST_F(RoofTimberTest, LibrariesLackingEntries) {
  RoofFixture();
  // Without a timber-list entry: one message, and the command still runs.
  RoofTimberCommand("roofstandin_nolist.dll", "rafterstandin.dll");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("DachOcxSortiereHolzliste"), std::string::npos) << Boxes()[0];
  EXPECT_EQ(Timber().size(), 6u);
  // Without the member entry the library is refused: nothing is called
  // through it and the user reads that the command is not available.
  Boxes().clear();
  TRoofgen partial("roofstandin_nobalken.dll");
  EXPECT_TRUE(partial.LoadDll());
  EXPECT_FALSE(partial.Complete());
  partial.UnloadDll();
  Boxes().clear();
  RoofTimberCommand("roofstandin_nobalken.dll", "rafterstandin.dll");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("DachOcxGetBalken"), std::string::npos);
  // A library that is not there at all.
  Boxes().clear();
  RoofTimberCommand("roofnowhere.dll", "rafterstandin.dll");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(RoofTimberTest, SlabsOverTheRecordsPointsAreRefused) {
  TLyrRec l;
  ASSERT_EQ(LyrAddNew(-1, l), 0);
  std::vector<float> pts(3 * 40, 0.0f);
  BalkenSlap s{};
  s.AnzahlPunkte = 40;
  s.PunkteA = pts.data();
  s.PunkteB = pts.data();
  EXPECT_FALSE(RoofDrawMemberSlabs(l.own, 1, &s));
  GetLyr(l.own, l);
  EXPECT_TRUE(IsNil(l.firstEnt));
}

TEST(RafterCallbacks, TextsOfLengths) {
  const char* empty = "";
  double v = 7;
  EXPECT_EQ(RafterTextToLen(&empty, &v), 0);
  EXPECT_EQ(RafterTextToLen(nullptr, &v), 0);
}

}  // namespace
