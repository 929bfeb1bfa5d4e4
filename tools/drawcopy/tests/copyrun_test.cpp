// Whole copies from the command line: fixture drawings and symbol files made
// through the drawing-file library, damaged, copied by the drawcopy program,
// and the targets opened in the drawing program's database.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/interop/libdb_fixture.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"
#include "tools/drawcopy/engine/copyengine.h"
#include "tools/drawcopy/tests/testsupport.h"

namespace fs = std::filesystem;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Runs the program with argv (no shell) and input as its standard input;
// the exit code, and its output.
int RunProgram(const std::vector<std::string>& args, std::string* out, const std::string& input = "") {
  return RunDrawcopy(args, out, input);
}

VXEntRec Ent(int kind) {
  VXEntRec e;
  std::memset(&e, 0, sizeof e);
  EXPECT_TRUE(VXEntInit(&e, kind)) << kind;
  return e;
}

class CopyRun : public LibDbTest {
 protected:
  // The source and the prototype, new drawings saved by the program; the
  // source open for writing through the library.
  void OpenNewSource(int32_t* f) {
    NewDrawing("plan");
    NewDrawing("proto");
    *f = VXOpenVx3(PathOf("plan.vx6").c_str(), 4);
    ASSERT_GE(*f, 0);
  }
  // A drawing saved by the program, then filled through the library with
  // damaged records on its first layer.
  void MakeSource() {
    int32_t f = -1;
    ASSERT_NO_FATAL_FAILURE(OpenNewSource(&f));
    VXLyrRec l;
    ASSERT_TRUE(VXLyrFirst(&l, f));
    VXLyrSet(&l, f);
    VXEntRec line = Ent(1);
    line.lin.pt2 = TVec3{100, kNaN, 0};
    line.index = 5;
    ASSERT_FALSE(VXIsNil(VXEntAdd(&line, f)));
    VXEntRec circle = Ent(2);
    circle.crc.Radius = 1.0e13f;
    circle.index = 5;
    ASSERT_FALSE(VXIsNil(VXEntAdd(&circle, f)));
    VXEntRec marker = Ent(5);
    marker.mrk.mrktyp = 7;
    ASSERT_FALSE(VXIsNil(VXEntAdd(&marker, f)));
    VXEntRec text = Ent(7);
    std::strcpy(text.txt.txt, "Příliš");
    text.txt.aspect = 0;
    ASSERT_FALSE(VXIsNil(VXEntAdd(&text, f)));
    // A wall opening has no place in the main chain.
    VXEntRec opening = Ent(33);
    TLglAddr first, last;
    VXSetNil(&first);
    VXSetNil(&last);
    ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&opening, &first, &last, f)));
    // A slab with a line in its hole chain.
    VXEntRec slab = Ent(23);
    slab.ply.npnts = 3;
    slab.ply.poly[1] = TVec3{10, 0, 0};
    slab.ply.poly[2] = TVec3{0, 10, 0};
    ASSERT_FALSE(VXIsNil(VXEntAdd(&slab, f)));
    VXEntRec stray = Ent(1);
    TLglAddr hf = slab.ply.firstHole, hl = slab.ply.lastHole;
    ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&stray, &hf, &hl, f)));
    slab.ply.firstHole = hf;
    slab.ply.lastHole = hl;
    ASSERT_TRUE(VXEntUpdate(&slab, f));
    ASSERT_TRUE(VXCloseVx3(f));
    // Put the opening into the layer's chain after the slab by hand: the
    // slab's next link and the layer's last entity.
    f = VXOpenVx3(PathOf("plan.vx6").c_str(), 4);
    ASSERT_GE(f, 0);
    ASSERT_TRUE(VXLyrFirst(&l, f));
    VXEntRec s;
    ASSERT_TRUE(VXEntGet(&s, l.lastEnt, f));
    VXEntRec o;
    ASSERT_TRUE(VXEntGet(&o, first, f));
    s.next = o.own;
    ASSERT_TRUE(VXEntUpdate1(&s, f));
    o.prev = s.own;
    ASSERT_TRUE(VXEntUpdate1(&o, f));
    l.lastEnt = o.own;
    l.cnt += 1;
    ASSERT_TRUE(VXPutLyr(&l, f));
    ASSERT_TRUE(VXCloseVx3(f));
  }

  int Copy(const std::string& target, std::string* out, int level = 9) {
    return RunProgram({PathOf("plan.vx6"), PathOf(target.c_str()), "--level", std::to_string(level), "--prototype",
                       PathOf("proto.vx6")},
                      out);
  }
};

}  // namespace

TEST_F(CopyRun, RepairedDrawingOpensInTheProgramWithTheRepairedValues) {
  MakeSource();
  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out), 0) << out;
  EXPECT_NE(out.find("drawcopy verze 3.4"), std::string::npos) << out;

  ASSERT_EQ(Open("copy"), kDwgOk);
  TLyrRec l;
  ASSERT_TRUE(GetLyr(Dwg()->firstLayer, l));
  std::vector<TEntRec> ents;
  for (TLglAddr a = l.firstEnt; !IsNil(a);) {
    TEntRec e;
    ASSERT_TRUE(EntGet(e, a));
    ents.push_back(e);
    a = e.next;
  }
  // line, circle, marker, text, slab; the opening is left out.
  ASSERT_EQ(ents.size(), 5u);
  EXPECT_EQ(ents[0].lin.pt2.y, 1.0f);
  EXPECT_EQ(std::fabs(ents[1].arc.Radius), 1.0f);
  EXPECT_EQ(ents[2].mrk.mrktyp, 4);
  EXPECT_EQ(ents[3].text.aspect, 1.0f);
  EXPECT_TRUE(IsNil(ents[4].ply.firstHole));
  EXPECT_NE(ents[0].index, ents[1].index);
  EXPECT_EQ(l.cnt, 5);
  CloseDrawingOnExit();

  const std::string log = ReadText(dir_ / "plan.err");
  for (const char* line : {
           "Chyba elementu      : ve fólii 'LAYER1' / (Bod čáry (2D, 3D, pomocné)/Hodnota Y) nan Reálné číslo neplatné (opraveno)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / (kružnice: poloměr/-) 1e+13 Reálné číslo neplatné (opraveno)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / (značka: typ) 7 Celé číslo neplatné (opraveno)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Poměr stran textu příliš malý (opraveno na 1.0)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Prvek 'VXEntLin' nalezen v řetězci otvorů (odstraněn)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Otvor ve zdi v hlavním řetězci prvků\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Vícenásobný index (5) v 'VXEntCrc'\n",
       })
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
  EXPECT_NE(out.find("V cíli chybí záznamů zdroje: 2"), std::string::npos) << out;
  // The whole log as reviewed.
  EXPECT_EQ(log, ReadText(fs::path(AD_TEST_DATA_DIR) / "damaged_plan.err"));
  EXPECT_FALSE(fs::exists(dir_ / "~copy.part.vx6"));
}

TEST_F(CopyRun, AtLevelThreeOnlyTheAdmittedLinesAreWritten) {
  MakeSource();
  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out, 3), 0) << out;
  const std::string log = ReadText(dir_ / "plan.err");
  EXPECT_EQ(log.find("Gleitkomma"), std::string::npos) << log;
  EXPECT_NE(log.find("Celé číslo neplatné"), std::string::npos) << log;
}

// A source in a folder nothing can be written into (made immutable, which
// holds for root too): the log goes beside the target and the closing line
// says where.
// A drawing in a folder whose name holds ".sm" is copied as the drawing it
// is: only the file's own name tells a symbol file.
TEST_F(CopyRun, ADrawingInAFolderNamedWithSmIsCopiedAsADrawing) {
  MakeSource();
  const fs::path folder = dir_ / "jan.smetana";
  fs::create_directories(folder);
  fs::rename(dir_ / "plan.vx6", folder / "plan.vx6");
  std::string out;
  ASSERT_EQ(RunProgram({(folder / "plan.vx6").string(), (folder / "kopie.vx6").string(), "--level", "9",
                        "--prototype", PathOf("proto.vx6")},
                       &out),
            0)
      << out;
  ASSERT_TRUE(fs::exists(folder / "kopie.vx6")) << out;
  const std::string log = ReadText(folder / "plan.err");
  EXPECT_NE(log.find("ve fólii 'LAYER1'"), std::string::npos) << log;
}

TEST_F(CopyRun, ASourceInAReadOnlyFolderLogsBesideTheTarget) {
  MakeSource();
  const fs::path locked = dir_ / "jen ke čtení";
  const fs::path out_dir = dir_ / "Příliš žluťoučký kůň";
  fs::create_directories(locked);
  fs::create_directories(out_dir);
  fs::rename(dir_ / "plan.vx6", locked / "plan.vx6");
  const std::string chattr = "chattr +i '" + locked.string() + "' 2>/dev/null";
  if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "no immutable folder here (chattr)";
  struct Unlock {
    std::string cmd;
    ~Unlock() { (void)std::system(cmd.c_str()); }
  } unlock{"chattr -i '" + locked.string() + "'"};
  if (std::ofstream(locked / "probe")) GTEST_SKIP() << "the immutable folder takes files";
  std::string out;
  ASSERT_EQ(RunProgram({(locked / "plan.vx6").string(), (out_dir / "kopie.vx6").string(), "--level", "9",
                        "--prototype", PathOf("proto.vx6")},
                       &out),
            0)
      << out;
  EXPECT_TRUE(fs::exists(out_dir / "kopie.vx6"));
  EXPECT_FALSE(fs::exists(locked / "plan.err"));
  const std::string log = ReadText(out_dir / "plan.err");
  EXPECT_NE(log.find("Celé číslo neplatné"), std::string::npos) << log;
  EXPECT_NE(out.find("Složka zdroje je jen pro čtení: protokol chyb je zapsán do " + (out_dir / "plan.err").string()),
            std::string::npos)
      << out;
  // Beside a writable source nothing changes.
  EXPECT_EQ(drawcopy::LogPathFor(PathOf("a.vx6"), (out_dir / "b.vx6").string(), nullptr), PathOf("a.err"));
}

TEST_F(CopyRun, FatalConditionsEndWithOneAndLeaveNoTarget) {
  MakeSource();
  std::string out;
  // An unknown target extension.
  EXPECT_EQ(Copy("copy.vx7", &out), 1);
  EXPECT_NE(out.find("neplatná přípona souboru"), std::string::npos) << out;
  EXPECT_NE(out.find("Konflikt verzí!"), std::string::npos) << out;
  EXPECT_NE(out.find("Program bude ukončen!"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir_ / "copy.vx7"));
  // A missing source.
  EXPECT_EQ(RunProgram({PathOf("none.vx6"), PathOf("copy.vx6")}, &out), 1);
  EXPECT_NE(out.find("Soubor nelze načíst!"), std::string::npos) << out;
  // A missing prototype leaves an older target as it was.
  { std::ofstream(dir_ / "copy.vx6") << "older"; }
  EXPECT_EQ(RunProgram({PathOf("plan.vx6"), PathOf("copy.vx6"), "--prototype", PathOf("none.vx6")}, &out), 1);
  EXPECT_NE(out.find("Nenalezeny žádné vhodné prototypy!"), std::string::npos) << out;
  EXPECT_EQ(ReadText(dir_ / "copy.vx6"), "older");
  // A log that cannot be created.
  fs::create_directories(dir_ / "plan.err");
  EXPECT_EQ(Copy("copy2.vx6", &out), 1);
  EXPECT_NE(out.find("plan.err"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir_ / "copy2.vx6"));
}

// Every fatal end names its reason, and the reason follows the progress
// line it ended after, also with both outputs in one file: the last three
// lines are the box's text, the reason and "Program bude ukončen!".
TEST_F(CopyRun, EveryFatalEndSaysWhy) {
  MakeSource();
  { std::ofstream(dir_ / "text.vx6") << "no drawing at all"; }
  fs::create_directories(dir_ / "folder.vx6");
  const struct {
    std::vector<std::string> args;
    const char* box;
    const char* why;
  } cases[] = {
      {{PathOf("none.vx6"), PathOf("c.vx6")}, "Soubor nelze načíst!", "none.vx6: soubor neexistuje"},
      {{PathOf("text.vx6"), PathOf("c.vx6")}, "Soubor nelze načíst!", "text.vx6: soubor není výkres tohoto programu"},
      {{PathOf("folder.vx6"), PathOf("c.vx6")}, "Soubor nelze načíst!", "folder.vx6: je to složka, ne soubor"},
      {{PathOf("plan.vx6"), PathOf("c.vx6"), "--prototype", PathOf("none.vx6")}, "Nenalezeny žádné vhodné prototypy!",
       "none.vx6: soubor neexistuje"},
      {{PathOf("plan.vx6"), PathOf("c.vx5"), "--prototype", PathOf("plan.vx6")}, "Konflikt verzí!",
       "c.vx5: verze cíle 500 je nižší než verze zdroje 1000"},
      {{PathOf("plan.vx6"), PathOf("c.vx7"), "--prototype", PathOf("plan.vx6")}, "Konflikt verzí!",
       "c.vx7: přípona cíle neurčuje verzi (musí končit číslicí 3, 5 nebo 6)"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(RunProgram(c.args, &out), 1) << out;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 3u) << out;
    EXPECT_EQ(lines[lines.size() - 3], c.box) << out;
    EXPECT_NE(lines[lines.size() - 2].find(c.why), std::string::npos) << out;
    EXPECT_EQ(lines.back(), "Program bude ukončen!") << out;
    EXPECT_FALSE(fs::exists(dir_ / "c.vx6"));
  }
}

TEST_F(CopyRun, CommandLine) {
  std::string out;
  EXPECT_EQ(RunProgram({"--help"}, &out), 0);
  EXPECT_NE(out.find("Použití: drawcopy ZDROJ CÍL [--level N]"), std::string::npos);
  EXPECT_NE(out.find("-m ČÍSLO"), std::string::npos);
  EXPECT_EQ(RunProgram({"a.vx6"}, &out), 2);
  EXPECT_EQ(RunProgram({"a.vx6", "b.vx6", "--level", "12"}, &out), 2);
  EXPECT_EQ(RunProgram({"a.vx6", "b.vx6", "-q"}, &out), 2);
  EXPECT_NE(out.find("drawcopy: neznámá volba -q"), std::string::npos) << out;
  EXPECT_EQ(RunProgram({"a.vx6", "b.vx6", "-w"}, &out), 2);
  EXPECT_NE(out.find("potřebuje hodnotu"), std::string::npos) << out;
}

namespace {

const char kCzech[] = "Příliš žluťoučký kůň úpěl ďábelské ódy";

VXAtrRec TextAttribute(const char* name, const std::string& utf8) {
  VXAtrRec a;
  VXAtrInit(&a, 2);
  std::snprintf(a.name, sizeof a.name, "%-12s", name);
  std::string oem = plat::Utf8ToOem(utf8);
  std::snprintf(a.s.str, sizeof a.s.str, "%s", oem.c_str());
  return a;
}

std::string AttributeText(const VXAtrRec& a) { return plat::OemToUtf8(std::string(a.s.str, strnlen(a.s.str, 81))); }

class CopyRunParts : public CopyRun {
 protected:
  // Symbols (one nested in another, defined after it), a reference to a
  // symbol nobody defines, a polyline with vertices, a wall with an
  // opening, attributes of each owner kind and a stored view.
  void MakeSource() {
    int32_t f = -1;
    ASSERT_NO_FATAL_FAILURE(OpenNewSource(&f));
    TLglAddr okno = VXSymCreate("okno", f);
    TLglAddr ram = VXSymCreate("RAM", f);
    ASSERT_FALSE(VXIsNil(okno));
    ASSERT_FALSE(VXIsNil(ram));
    VXSymRec s;
    ASSERT_TRUE(VXSymGet(&s, ram, f));
    VXEntRec line = Ent(1);
    line.lin.pt2 = TVec3{5, 5, 0};
    ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&line, &s.firstEnt, &s.lastEnt, f)));
    s.entCount = 1;
    ASSERT_TRUE(VXSymUpdate(&s, f));
    ASSERT_TRUE(VXSymGet(&s, okno, f));
    VXEntRec nested = Ent(11);
    std::strcpy(nested.sym.symname, "RAM");
    ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&nested, &s.firstEnt, &s.lastEnt, f)));
    s.entCount = 1;
    ASSERT_TRUE(VXSymUpdate(&s, f));
    VXAtrRec sa = TextAttribute("VYROBCE", kCzech);
    ASSERT_TRUE(VXAtrAdd2Sym(&s, &sa, f));

    VXLyrRec l;
    ASSERT_TRUE(VXLyrFirst(&l, f));
    VXLyrSet(&l, f);
    VXAtrRec la = TextAttribute("PODLAZI", kCzech);
    ASSERT_TRUE(VXAtrAdd2Lyr(&l, &la, f));
    VXAtrRec sys = TextAttribute("PROJEKT", kCzech);
    ASSERT_TRUE(VXAtrAdd2Sys(&sys, f));

    VXEntRec ref = Ent(11);
    std::strcpy(ref.sym.symname, "OKNO");
    ASSERT_FALSE(VXIsNil(VXEntAdd(&ref, f)));
    // A reference whose definition is gone.
    ASSERT_FALSE(VXIsNil(VXSymCreate("CHYBI", f)));
    VXEntRec missing = Ent(11);
    std::strcpy(missing.sym.symname, "CHYBI");
    ASSERT_FALSE(VXIsNil(VXEntAdd(&missing, f)));
    VXSymRec gone;
    ASSERT_TRUE(VXSymFind("CHYBI", &gone, f));
    ASSERT_TRUE(VXSymDelete(&gone, f));

    VXEntRec pl = Ent(25);
    ASSERT_FALSE(VXIsNil(VXEntAdd(&pl, f)));
    for (int i = 0; i < 3; ++i) {
      VXPolyvertRec v;
      VXPolyvertInit(&v);
      v.point = TVec3{float(i), float(i), 0};
      if (i == 1) {
        v.kind = 1;
        v.bulge = 1e-13f;
      }
      ASSERT_TRUE(VXPolyvertAdd(&v, &pl.pln.firstVert, &pl.pln.lastVert, f));
    }
    ASSERT_TRUE(VXEntUpdate(&pl, f));
    VXAtrRec ea = TextAttribute("MATERIAL", kCzech);
    ASSERT_TRUE(VXAtrAdd2Ent(&pl, &ea, f));

    VXEntRec wall = Ent(32);
    ASSERT_FALSE(VXIsNil(VXEntAdd(&wall, f)));
    VXEntRec opening = Ent(33);
    opening.wopen.wall = wall.own;
    opening.wopen.Depth = kNaN;
    ASSERT_FALSE(VXIsNil(VXEntAddNoLyr(&opening, &wall.wall.firstChild, &wall.wall.lastChild, f)));
    ASSERT_TRUE(VXEntUpdate(&wall, f));

    VXViewRec v;
    VXViewInit(&v, "POHLED");
    v.name[1] = '\x01';
    ASSERT_TRUE(VXViewAdd(&v, f));
    VXViewLyrNode node{l.own, nullptr};
    VXViewAddLyrList(&v, &node, f);
    ASSERT_TRUE(VXCloseVx3(f));
  }
};

}  // namespace

TEST_F(CopyRunParts, SymbolsSubChainsAttributesAndViews) {
  MakeSource();
  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out), 0) << out;
  // The target opens in the program.
  ASSERT_EQ(Open("copy"), kDwgOk);
  CloseDrawingOnExit();

  int32_t f = VXOpenVx3(PathOf("copy.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  VXSymRec okno, ram;
  ASSERT_TRUE(VXSymFind("OKNO", &okno, f));
  ASSERT_TRUE(VXSymFind("RAM", &ram, f));
  VXEntRec e;
  ASSERT_TRUE(VXEntGet(&e, okno.firstEnt, f));
  ASSERT_EQ(e.kind, 11);
  EXPECT_TRUE(VXLglAddrEqual(e.sym.symdef, ram.own));
  VXAtrRec a;
  ASSERT_TRUE(VXAtrSymFind(&okno, "VYROBCE", &a, f));
  EXPECT_EQ(AttributeText(a), kCzech);

  VXLyrRec l;
  ASSERT_TRUE(VXLyrFirst(&l, f));
  ASSERT_TRUE(VXAtrLyrFind(&l, "PODLAZI", &a, f));
  EXPECT_EQ(AttributeText(a), kCzech);
  ASSERT_TRUE(VXAtrSysFind("PROJEKT", &a, f));
  EXPECT_EQ(AttributeText(a), kCzech);
  ASSERT_TRUE(VXAtrSysFind("drawcopy3.0 ", &a, f));
  EXPECT_EQ(a.Int, 1);

  std::vector<VXEntRec> ents;
  for (TLglAddr at = l.firstEnt; !VXIsNil(at) && VXEntGet(&e, at, f); at = e.next) ents.push_back(e);
  ASSERT_EQ(ents.size(), 3u);  // OKNO, the polyline, the wall; CHYBI is not defined
  EXPECT_EQ(ents[0].kind, 11);
  ASSERT_EQ(ents[1].kind, 25);
  VXPolyvertRec v;
  int n = 0;
  for (TLglAddr at = ents[1].pln.firstVert; !VXIsNil(at) && VXPolyvertGet(&v, at, f); at = v.next, ++n)
    EXPECT_EQ(v.kind, 0) << n;
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(VXAtrEntFind(&ents[1], "MATERIAL", &a, f));
  EXPECT_EQ(AttributeText(a), kCzech);
  ASSERT_EQ(ents[2].kind, 32);
  VXEntRec o;
  ASSERT_TRUE(VXEntGet(&o, ents[2].wall.firstChild, f));
  EXPECT_EQ(o.kind, 33);
  EXPECT_TRUE(VXLglAddrEqual(o.wopen.wall, ents[2].own));
  EXPECT_EQ(o.wopen.Depth, 1.0f);

  VXViewRec view;
  ASSERT_TRUE(VXViewGet(&view, VXViewFirst(f), f));
  EXPECT_STREQ(view.name, "P_HLED  ");
  EXPECT_EQ(VXViewNumLyrs(&view, f), 1);
  VXCloseVx3(f);

  const std::string log = ReadText(dir_ / "plan.err");
  EXPECT_NE(log.find("Chyba elementu      : ve fólii 'LAYER1' / Symbol 'CHYBI' nenalezen\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Chyba elementu      : ve fólii 'LAYER1' / lomená čára: vrchol : neplatná hodnota oblouku (narovnáno)\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Chyba pohledu       : (P\x01HLED) / Jméno pohledu obsahuje neplatné znaky (změněno na 'P_HLED')\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Chyba symbolu       : (okno) / Jméno definice symbolu upraveno (velká/malá písmena)\n"),
            std::string::npos)
      << log;

  // A second run from the copy counts on.
  ASSERT_EQ(RunProgram({PathOf("copy.vx6"), PathOf("again.vx6"), "--prototype", PathOf("proto.vx6")}, &out), 0) << out;
  f = VXOpenVx3(PathOf("again.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  ASSERT_TRUE(VXAtrSysFind("drawcopy3.0 ", &a, f));
  EXPECT_EQ(a.Int, 2);
  VXCloseVx3(f);
}

TEST_F(CopyRun, IndicesFoldedIntoOneBitAreDuplicatesOnlyWhenEqual) {
  int32_t f = -1;
  ASSERT_NO_FATAL_FAILURE(OpenNewSource(&f));
  VXLyrRec l;
  ASSERT_TRUE(VXLyrFirst(&l, f));
  VXLyrSet(&l, f);
  for (int32_t index : {8, 262136 + 8, 262136 + 8, 9}) {
    VXEntRec e = Ent(1);
    e.index = index;
    ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f)));
  }
  ASSERT_TRUE(VXCloseVx3(f));
  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out), 0) << out;
  const std::string log = ReadText(dir_ / "plan.err");
  EXPECT_EQ(log.find("Vícenásobný index (8)"), std::string::npos) << log;
  EXPECT_NE(log.find("Vícenásobný index (262144) v 'VXEntLin'"), std::string::npos) << log;
  EXPECT_NE(log.find("Upozornění          : Index 262144 opraven na "), std::string::npos) << log;

  ASSERT_EQ(Open("copy"), kDwgOk);
  TLyrRec tl;
  ASSERT_TRUE(GetLyr(Dwg()->firstLayer, tl));
  std::set<int32_t> seen;
  int n = 0;
  for (TLglAddr a = tl.firstEnt; !IsNil(a); ++n) {
    TEntRec e;
    ASSERT_TRUE(EntGet(e, a));
    EXPECT_TRUE(seen.insert(e.index).second) << e.index;
    a = e.next;
  }
  EXPECT_EQ(n, 4);
  CloseDrawingOnExit();
}

TEST_F(CopyRun, SymbolFileWithDamagedExtents) {
  const std::string source = PathOf("okno.sm5");
  int32_t f = VXOpenSm3(source.c_str(), 10);
  ASSERT_GE(f, 0);
  VXEntRec e = Ent(2);
  e.crc.Radius = kNaN;
  ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f)));
  VXSm3Header h;
  ASSERT_TRUE(VXGetSymbolHeader(&h, f));
  h.max.y = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(VXPutSymbolHeader(&h, f));
  ASSERT_TRUE(VXCloseSm3(f));

  std::string out;
  ASSERT_EQ(RunProgram({source, PathOf("kopie.sm5"), "--level", "4"}, &out), 0) << out;
  f = VXOpenSm3(PathOf("kopie.sm5").c_str(), 6);
  ASSERT_GE(f, 0);
  ASSERT_TRUE(VXGetSymbolHeader(&h, f));
  EXPECT_EQ(h.max.y, 1.0f);
  VXEntRec c;
  ASSERT_TRUE(VXEntGet(&c, VXEntFirst(f), f));
  EXPECT_EQ(c.kind, 2);
  EXPECT_EQ(std::fabs(c.crc.Radius), 1.0f);
  EXPECT_TRUE(VXIsNil(c.next));
  VXCloseSm3(f);
  const std::string log = ReadText(dir_ / "okno.err");
  EXPECT_NE(log.find("Chyba hlavičky symbolu: (Maximum rozsahu/Hodnota Y) inf Reálné číslo neplatné (opraveno)\n"),
            std::string::npos)
      << log;
  // A version-5 symbol file does not go into a version-3 one.
  EXPECT_EQ(RunProgram({source, PathOf("kopie.sm3")}, &out), 1);
  EXPECT_NE(out.find("Konflikt verzí!"), std::string::npos) << out;
}

// The source is found as the platform finds names, without regard to case,
// and its whole size bounds the chain checks: the log is the same.
TEST_F(CopyRun, ASourceNamedInAnotherCaseIsReadWhole) {
  MakeSource();
  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out), 0) << out;
  const std::string lower = ReadText(dir_ / "plan.err");
  ASSERT_EQ(RunProgram({PathOf("PLAN.VX6"), PathOf("copy2.vx6"), "--level", "9", "--prototype", PathOf("proto.vx6")},
                       &out),
            0)
      << out;
  // The log's name finds the one on disk too, and is written anew.
  EXPECT_FALSE(fs::exists(dir_ / "PLAN.err"));
  EXPECT_EQ(ReadText(dir_ / "plan.err"), lower);
}

TEST_F(CopyRun, CzechFileNamesEndToEnd) {
  MakeSource();
  const std::string source = PathOf("Příliš žluťoučký kůň.vx6");
  fs::copy_file(PathOf("plan.vx6"), source);
  std::string out;
  ASSERT_EQ(RunProgram({source, PathOf("úpěl ďábelské ódy.vx6"), "--prototype", PathOf("proto.vx6")}, &out), 0)
      << out;
  EXPECT_NE(out.find("otevírám soubor : " + source), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir_ / "úpěl ďábelské ódy.vx6"));
  EXPECT_TRUE(fs::exists(dir_ / "Příliš žluťoučký kůň.err"));
}

// The whole test text as the names of source and target (the target in a
// folder of Czech name), with the short options.
TEST_F(CopyRun, CzechFileNamesWithTheShortOptions) {
  MakeSource();
  const std::string name = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const std::string source = PathOf((name + ".vx6").c_str());
  fs::copy_file(PathOf("plan.vx6"), source);
  fs::create_directories(dir_ / "kůň");
  const std::string target = (dir_ / "kůň" / (name + ".vx6")).string();
  std::string out;
  ASSERT_EQ(RunProgram({"-w", "9", "-si", source, "-d", PathOf("proto.vx6"), target}, &out), 0) << out;
  EXPECT_NE(out.find("otevírám soubor : " + source), std::string::npos) << out;
  EXPECT_NE(out.find("vytvářím soubor : " + target), std::string::npos) << out;
  EXPECT_EQ(out.find("kopíruji systémové atributy"), std::string::npos) << out;  // -s
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(fs::exists(dir_ / (name + ".err")));
}

// -c asks on the console before each layer, as the box asks (the layer's
// name, " : " and "Kopírovat fólii? "): "n" passes the layer over, "a"
// (ano) copies it, and so does the older "j"; without an answer (the input
// ends) nothing is copied. Each layer of the copy has its indices checked
// under the progress line "Kontroluji indexy fólie : " and its name.
TEST_F(CopyRun, ConfirmingLayersOnTheConsole) {
  MakeSource();
  for (const char* answer : {"n\n", "a\n", "j\n", ""}) {
    std::string out;
    const std::string target = std::string("copy_") + (*answer ? answer[0] : 'x') + ".vx6";
    ASSERT_EQ(RunProgram({"-c", PathOf("plan.vx6"), PathOf(target.c_str()), "-d", PathOf("proto.vx6")}, &out,
                         answer),
              0)
        << out;
    EXPECT_NE(out.find("LAYER1 : Kopírovat fólii? "), std::string::npos) << out;
    const bool copied = out.find("Fólie : LAYER1...") != std::string::npos;
    if (copied) {
      EXPECT_NE(out.find("\nKontroluji indexy fólie : LAYER1\n"), std::string::npos) << out;
    }
    EXPECT_EQ(copied, answer[0] == 'a' || answer[0] == 'j') << answer << out;
  }
}

// The options of the settings dialog, through the engine itself.
TEST_F(CopyRunParts, OptionsOfARun) {
  MakeSource();
  int32_t f = VXOpenVx3(PathOf("plan.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  ASSERT_FALSE(VXIsNil(VXSymCreate("NIKDO", f)));
  ASSERT_TRUE(VXCloseVx3(f));
  const drawcopy::MessageTable& table = Messages();
  std::vector<std::string> progress;
  int asked = 0;
  drawcopy::CopyEngine engine(
      table, [&](const std::string& s) { progress.push_back(s); },
      [&](const std::string&) {
        ++asked;
        return false;
      });
  auto run = [&](const char* target, uint8_t flags, const std::string& onlyLayer = {}) {
    drawcopy::RunOptions o;
    o.source = PathOf("plan.vx6");
    o.target = PathOf(target);
    o.prototype = PathOf("proto.vx6");
    o.flags = flags;
    o.onlyLayer = onlyLayer;
    progress.clear();
    return engine.Run(o);
  };

  // -u: what nothing references is left out; a definition referenced only
  // from inside another one is kept.
  run("u.vx6", drawcopy::kOnlyReferenced | drawcopy::kNoSystemAttrs | drawcopy::kNoEntityAttrs);
  f = VXOpenVx3(PathOf("u.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  VXSymRec s;
  VXAtrRec a;
  EXPECT_TRUE(VXSymFind("OKNO", &s, f));
  EXPECT_TRUE(VXSymFind("RAM", &s, f));
  EXPECT_FALSE(VXSymFind("NIKDO", &s, f));
  EXPECT_FALSE(VXAtrSysFind("PROJEKT", &a, f));
  VXLyrRec l;
  ASSERT_TRUE(VXLyrFirst(&l, f));
  VXEntRec e;
  bool polylineAttribute = false;
  for (TLglAddr at = l.firstEnt; !VXIsNil(at) && VXEntGet(&e, at, f); at = e.next)
    if (e.kind == 25) polylineAttribute = VXAtrEntFind(&e, "MATERIAL", &a, f);
  EXPECT_FALSE(polylineAttribute);
  VXCloseVx3(f);

  // -c answered No: the layer gets nothing.
  run("c.vx6", drawcopy::kConfirmLayers);
  EXPECT_EQ(asked, 1);
  f = VXOpenVx3(PathOf("c.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  ASSERT_TRUE(VXLyrFirst(&l, f));
  EXPECT_TRUE(VXIsNil(l.firstEnt));
  EXPECT_TRUE(VXSymFind("NIKDO", &s, f));
  VXCloseVx3(f);

  // A layer the source lacks: symbols only, no views.
  run("l.vx6", 0, "CHYBI");
  EXPECT_NE(std::find(progress.begin(), progress.end(), "nenalezeno"), progress.end());
  f = VXOpenVx3(PathOf("l.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  EXPECT_TRUE(VXIsNil(VXViewFirst(f)));
  EXPECT_TRUE(VXSymFind("OKNO", &s, f));
  VXCloseVx3(f);
}

// A layer whose last index is below the indices of its entities: the
// target's layer takes the largest one, with a line per raise, and running
// indices given later don't repeat them.
TEST_F(CopyRun, TheLastIndexRisesToTheEntitiesIndices) {
  int32_t f = -1;
  ASSERT_NO_FATAL_FAILURE(OpenNewSource(&f));
  VXLyrRec l;
  ASSERT_TRUE(VXLyrFirst(&l, f));
  VXLyrSet(&l, f);
  for (int32_t index : {2, 40, 17}) {
    VXEntRec e = Ent(1);
    e.index = index;
    ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f)));
  }
  ASSERT_TRUE(VXCloseVx3(f));
  f = VXOpenVx3(PathOf("plan.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  ASSERT_TRUE(VXLyrFirst(&l, f));
  l.lastindex = 1;
  ASSERT_TRUE(VXPutLyr(&l, f));
  ASSERT_TRUE(VXCloseVx3(f));

  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out), 0) << out;
  const std::string log = ReadText(dir_ / "plan.err");
  size_t lines = 0;
  for (size_t at = log.find("Poslední index opraven"); at != std::string::npos;
       at = log.find("Poslední index opraven", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u) << log;  // 2 and 40; 17 is below 40

  f = VXOpenVx3(PathOf("copy.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  ASSERT_TRUE(VXLyrFirst(&l, f));
  EXPECT_EQ(l.lastindex, 40);
  VXLyrSet(&l, f);
  VXEntRec e = Ent(1);
  ASSERT_TRUE(VXEntGet(&e, l.firstEnt, f));
  ASSERT_TRUE(VXSetIndex(&e, l.own, f));
  EXPECT_EQ(e.index, 41);
  VXCloseVx3(f);
}

namespace {

// Makes a view record that is no stored view (outside the header's chain)
// and makes it working view `slot` of the open drawing f.
TLglAddr AddWorkingView(int32_t f, int slot, const char* name, float panX) {
  VXViewRec v;
  VXViewInit(&v, name);
  v.panX = panX;
  v.zoom = 2.0e12f;  // repaired by the view rules on the way
  EXPECT_TRUE(VXViewAdd(&v, f));
  VXVx3Info h;
  EXPECT_TRUE(VXGetVx3Info(&h, f));
  VXSetNil(&h.firstView);
  VXSetNil(&h.lastView);
  h.viewCount = 0;
  EXPECT_TRUE(VXPutVx3Info(&h, f));
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
  EXPECT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  const int at = FileToRecordOffset(kSettingsBlock2, kS2WorkViews) + 4 * slot;
  PutLeU16(v2.bytes + at, v.own.page);
  PutLeU16(v2.bytes + at + 2, v.own.offset);
  EXPECT_TRUE(VXPutVx3VoxtVar(&v1, &v2, f));
  return v.own;
}

TLglAddr WorkingView(int32_t f, int slot) {
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
  EXPECT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  const int at = FileToRecordOffset(kSettingsBlock2, kS2WorkViews) + 4 * slot;
  return TLglAddr{GetLeU16(v2.bytes + at), GetLeU16(v2.bytes + at + 2)};
}

}  // namespace

// The scale count is cut at the first empty scale of the window record, and
// the working views go into the target's records: the target keeps its own
// address where it has one, and gets a new record outside its stored-view
// chain where it has none.
TEST_F(CopyRun, ScaleListCutAndWorkingViews) {
  int32_t f = -1;
  ASSERT_NO_FATAL_FAILURE(OpenNewSource(&f));
  AddWorkingView(f, 0, "PRACE0", 5.0f);
  AddWorkingView(f, 1, "PRACE1", 6.0f);
  VXVoxtVar1 v1;
  VXVoxtVar2 v2;
  ASSERT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  const int numScales = FileToRecordOffset(kSettingsBlock1, SettingByName("NUM_SCALES")->at);
  PutLeI16(v1.bytes + numScales, 10);
  ASSERT_TRUE(VXPutVx3VoxtVar(&v1, &v2, f));
  VXWindowRec w;
  ASSERT_TRUE(VXGetVx3WindowRec(&w, f));
  for (int i = 0; i < 18; ++i) w.table1[i] = float(i + 1);
  w.table1[6] = 1e-30f;
  ASSERT_TRUE(VXPutVx3WindowRec(&w, f));
  ASSERT_TRUE(VXCloseVx3(f));
  // The prototype has working view 0 only.
  f = VXOpenVx3(PathOf("proto.vx6").c_str(), 4);
  ASSERT_GE(f, 0);
  const TLglAddr target0 = AddWorkingView(f, 0, "CIL0", 1.0f);
  ASSERT_TRUE(VXCloseVx3(f));

  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out), 0) << out;
  f = VXOpenVx3(PathOf("copy.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  ASSERT_TRUE(VXGetVx3VoxtVar(&v1, &v2, f));
  EXPECT_EQ(GetLeI16(v1.bytes + numScales), 6);
  EXPECT_TRUE(VXLglAddrEqual(WorkingView(f, 0), target0));
  const TLglAddr target1 = WorkingView(f, 1);
  EXPECT_FALSE(VXIsNil(target1));
  EXPECT_TRUE(VXIsNil(WorkingView(f, 2)) && VXIsNil(WorkingView(f, 3)));
  VXViewRec view;
  ASSERT_TRUE(VXViewGet(&view, target0, f));
  EXPECT_STREQ(view.name, "PRACE0  ");
  EXPECT_EQ(view.panX, 5.0f);
  EXPECT_EQ(view.zoom, 1.0f);
  EXPECT_TRUE(VXIsNil(view.next) && VXIsNil(view.prev) && VXIsNil(view.lyrFirst));
  ASSERT_TRUE(VXViewGet(&view, target1, f));
  EXPECT_STREQ(view.name, "PRACE1  ");
  EXPECT_EQ(view.panX, 6.0f);
  EXPECT_TRUE(VXIsNil(view.next) && VXIsNil(view.prev) && VXIsNil(view.lyrFirst));
  EXPECT_TRUE(VXIsNil(VXViewFirst(f)));
  EXPECT_EQ(VXNumViews(f), 0);
  VXCloseVx3(f);
  ASSERT_EQ(Open("copy"), kDwgOk);
  CloseDrawingOnExit();

  const std::string log = ReadText(dir_ / "plan.err");
  EXPECT_NE(log.find("Chyba VXP hlavičky  : Seznam měřítek zkrácen\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Chyba pohledu       : (pracovní pohled 0) / "), std::string::npos) << log;
  EXPECT_NE(log.find("Chyba pohledu       : (pracovní pohled 1) / "), std::string::npos) << log;
  EXPECT_EQ(log.find("pracovní pohled 2"), std::string::npos) << log;
}
