// Whole copies from the command line: fixture drawings and symbol files made
// through the drawing-file library, damaged, copied by the drawcopy program,
// and the targets opened in the drawing program's database.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/interop/libdb_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string ProgramPath() {
  char self[4096] = {0};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "drawcopy";
  return (fs::path(std::string(self, size_t(n))).parent_path() / "drawcopy").string();
}

// Runs the program with argv (no shell); the exit code, and its output.
int RunProgram(const std::vector<std::string>& args, std::string* out) {
  std::string outPath = (fs::temp_directory_path() / ("drawcopy_out_" + std::to_string(getpid()))).string();
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen(outPath.c_str(), "w", stdout);
    if (f) dup2(fileno(stdout), 2);
    std::vector<char*> argv;
    std::string prog = ProgramPath();
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(outPath);
  std::stringstream s;
  s << in.rdbuf();
  if (out) *out = s.str();
  fs::remove(outPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

VXEntRec Ent(int kind) {
  VXEntRec e;
  std::memset(&e, 0, sizeof e);
  EXPECT_TRUE(VXEntInit(&e, kind)) << kind;
  return e;
}

class CopyRun : public LibDbTest {
 protected:
  // A drawing saved by the program, then filled through the library with
  // damaged records on its first layer.
  void MakeSource() {
    NewDrawing("plan");
    NewDrawing("proto");
    int32_t f = VXOpenVx3(PathOf("plan.vx6").c_str(), 4);
    ASSERT_GE(f, 0);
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
  EXPECT_NE(out.find("drawcopy Version 3.4"), std::string::npos) << out;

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
           "Chyba elementu      : ve fólii 'LAYER1' / (Punkt in Linie (2D,3D,hilf)/Y-Wert) nan Gleitkomma Zahl "
           "unzulässig (korrigiert)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / (circle: radius/-) 1e+13 Gleitkomma Zahl unzulässig "
           "(korrigiert)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / (marker: type) 7 Festzahl unzulässig (korrigiert)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Text aspect zu klein (korrigiert auf 1.0)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Entity 'VXEntLin' in Lochkette gefunden (entfernt)\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Wandöffnung in Haupt-Entity-Kette\n",
           "Chyba elementu      : ve fólii 'LAYER1' / Mehrfacher Index (5) in 'VXEntCrc'\n",
       })
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
  EXPECT_NE(out.find("2 records of the source are not in the target"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir_ / "~copy.part.vx6"));
}

TEST_F(CopyRun, AtLevelThreeOnlyTheAdmittedLinesAreWritten) {
  MakeSource();
  std::string out;
  ASSERT_EQ(Copy("copy.vx6", &out, 3), 0) << out;
  const std::string log = ReadText(dir_ / "plan.err");
  EXPECT_EQ(log.find("Gleitkomma"), std::string::npos) << log;
  EXPECT_NE(log.find("Festzahl unzulässig"), std::string::npos) << log;
}

TEST_F(CopyRun, FatalConditionsEndWithOneAndLeaveNoTarget) {
  MakeSource();
  std::string out;
  // An unknown target extension.
  EXPECT_EQ(Copy("copy.vx7", &out), 1);
  EXPECT_NE(out.find("illegale Dateierweiterung"), std::string::npos) << out;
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

TEST_F(CopyRun, CommandLine) {
  std::string out;
  EXPECT_EQ(RunProgram({"--help"}, &out), 0);
  EXPECT_NE(out.find("usage: drawcopy SOURCE TARGET [--level N]"), std::string::npos);
  EXPECT_NE(out.find("Not in this version"), std::string::npos);
  EXPECT_EQ(RunProgram({"a.vx6"}, &out), 2);
  EXPECT_EQ(RunProgram({"a.vx6", "b.vx6", "--level", "12"}, &out), 2);
}
