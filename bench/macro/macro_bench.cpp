// The macro machine's speed beside two interpreters a macro writer knows:
// the same three programs run on our machine (assembled with the macro
// assembler, loaded from a program file, run by the run loop) and, written
// the same way (while loops, the same variables), in Lua 5.4 and Python 3.
//
//   additions  10^6 turns of a loop that adds 1 to its counter and the
//              counter to a sum (reals); beside the same while loops, Lua's
//              and Python's own counting loops (for), which keep the counter
//              inside the interpreter
//   appends    10^6 appends of one character to a string variable, emptied
//              whenever it holds 200
//   mixed      10^4 turns of an outer loop over an array of 100 integers
//              (indexing, integer arithmetic, a comparison per element) and
//              a procedure call per turn
//
// Every side is timed in CPU time, so that other work on the machine moves
// none of them: Lua's loop by os.clock (the process's CPU time), Python's by
// time.process_time, our machine's load and run by the CPU time of the
// thread that runs it. Lua and Python time their own loop (the
// interpreter's start is left out); each is run five times. A missing
// interpreter leaves its column out with a line that says so. The ratios
// are printed at the end.
//
// The bench runs in a kernel session started as the program's headless
// work starts it (the station, the kernel's start steps, the commands the
// program registers, a new drawing of the station's defaults with its undo
// journals), and the additions run a second time the way Nastroje > Moduly
// runs a macro: its program file in the macro folder, its name queued,
// command 538 stepped through the command loop (choose, load, the run
// sub-command, close) with the program's loop host and input gate. That
// row's time is the command's, load and close included.
//
// A shipped macro runs the same way: the roof macro STRECHA (Moduly >
// Strechy) over a star of 199 corners, the user's input given from a queue
// through the program's gate as the work window gives it (queuedinput.h):
// a click on the star's edge, which builds the roof (199 faces and 399
// lines, one undo step), and Shift+F10, which ends the macro. The run must
// draw the roof the roof construction draws when it is called directly;
// that direct call is timed beside it. No outside program does this work
// (a roof of faces and lines written into a drawing with its undo step,
// picked by a click); the roof's computation is set against CGAL's
// skeleton by the roof benchmarks (bench/btlib, bench/roofgenx), so this
// row prints the macro's time against the direct call's, which shows what
// the macro machine, its built-in and command 538 add.
//
// The machine's break polls (every 4,096 steps, at most every 25 ms) run
// the window's message loop through the gate; a headless session has no
// toolkit, so that part of the window's run is not in it:
// window_module_time.sh beside this file times the additions in the real
// window.
//
//   build/bin/macro_bench

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/macro/queuedinput.h"
#include "bench/support/ratio_reporter.h"
#include "commands/edit2d/editcmds.h"
#include "commands/model3d/roofwork.h"
#include "kernel/base/ckern.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "macro/runmacro.h"
#include "macro/select/fileselect.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "shell/cmdloop.h"
#include "shell/cmdtext.h"
#include "shell/eventgate.h"
#include "shell/globalescape.h"
#include "shell/programhost.h"
#include "shell/startup.h"
#include "kernel/database/pagestore.h"
#include "libs/vxformat/progfile.h"
#include "macro/builtins.h"
#include "macro/machine.h"
#include "macro/program.h"
#include "macro/runloop.h"
#include "tools/vxxasm/vxxasm.h"

namespace {

struct TQuietErrors : IVmErrorSink {
  int count = 0;
  void RunError(int16_t, PCStr) override { ++count; }
} g_errors;

std::filesystem::path g_dir;
// The station's macro folder, where the shipped macros are (read before a
// benchmark points the macro folder at the scratch folder).
std::string g_shippedMacros;
// The boxes the loop host showed (its info line without a window).
int g_boxes = 0;
std::string g_lastBox;

// ---- The programs -------------------------------------------------------------------

// The additions, repeated `turns` times by an outer loop (once in the
// bench; window_module_time.sh runs more turns in the real window).
std::string AdditionsVxs(int turns) {
  return R"(
.entry main
i: .real 0
s: .real 0
k: .real 0
main:
  pushf 0.0
  store 4, k
outer:
  pushf 0.0
  store 4, i
  pushf 0.0
  store 4, s
loop:
  load 4, i
  pushf 1.0
  addf
  store 4, i
  load 4, s
  load 4, i
  addf
  store 4, s
  load 4, i
  pushf 1000000.0
  ltf
  jnz loop
  load 4, k
  pushf 1.0
  addf
  store 4, k
  load 4, k
  pushf )" + std::to_string(turns) + R"(.0
  ltf
  jnz outer
  halt
)";
}
const std::string kAdditionsVxs = AdditionsVxs(1);

const char* const kAdditionsLua = R"(
local t = os.clock()
local i, s = 0, 0
while i < 1000000 do
  i = i + 1
  s = s + i
end
print(os.clock() - t)
)";

const char* const kAdditionsPy = R"(
import time
def run():
    i = 0
    s = 0
    while i < 1000000:
        i = i + 1
        s = s + i
t = time.process_time()
run()
print(time.process_time() - t)
)";

// The same additions as each language's own counting loop would have them
// (the loop counter kept by the interpreter).
const char* const kAdditionsForLua = R"(
local t = os.clock()
local s = 0
for i = 1, 1000000 do
  s = s + i
end
print(os.clock() - t)
)";

const char* const kAdditionsForPy = R"(
import time
def run():
    s = 0
    for i in range(1, 1000001):
        s = s + i
t = time.process_time()
run()
print(time.process_time() - t)
)";

// The string variable and the one-character string are passed with their
// words (capacity, 0, address): append (opcode 100), length (opcode 101).
const char* const kAppendsVxs = R"(
.entry main
n: .real 0
c: .str "x", 1
s: .str "", 200
main:
  pushf 0.0
  store 4, n
  pushb 0
  store 1, s
loop:
  pushi 200
  pushi 0
  pusha s
  pushi 1
  pushi 0
  pusha c
  op 100
  pushi 200
  pushi 0
  pusha s
  op 101
  pushi 200
  gei
  jz counted
  pushb 0
  store 1, s
counted:
  load 4, n
  pushf 1.0
  addf
  store 4, n
  load 4, n
  pushf 1000000.0
  ltf
  jnz loop
  halt
)";

const char* const kAppendsLua = R"(
local t = os.clock()
local n, s = 0, ""
while n < 1000000 do
  s = s .. "x"
  if #s >= 200 then s = "" end
  n = n + 1
end
print(os.clock() - t)
)";

const char* const kAppendsPy = R"(
import time
def run():
    n = 0
    s = ""
    while n < 1000000:
        s = s + "x"
        if len(s) >= 200:
            s = ""
        n = n + 1
t = time.process_time()
run()
print(time.process_time() - t)
)";

// arr[j] := (arr[j] + j) mod 7 for j = 0..99, then bump(k): total := total + k.
// bump's one real parameter lies below its frame's links, at frame - 12.
const char* const kMixedVxs = R"(
.entry main
k: .real 0
total: .real 0
j: .int 0
arr: .zeros 200
bump:
  load 4, total
  loadl 4, 0, -12
  addf
  store 4, total
  ret 4
main:
  pushf 0.0
  store 4, k
  pushf 0.0
  store 4, total
outer:
  pushi 0
  store 2, j
inner:
  pusha arr
  pushi 0
  pushi 99
  load 2, j
  index 2, 0
  loadi 2
  load 2, j
  addi
  pushi 7
  modi
  pusha arr
  pushi 0
  pushi 99
  load 2, j
  index 2, 0
  storei 2
  load 2, j
  pushi 1
  addi
  store 2, j
  load 2, j
  pushi 100
  lti
  jnz inner
  load 4, k
  call bump, 0
  load 4, k
  pushf 1.0
  addf
  store 4, k
  load 4, k
  pushf 10000.0
  ltf
  jnz outer
  halt
)";

const char* const kMixedLua = R"(
local t = os.clock()
local arr = {}
for x = 1, 100 do arr[x] = 0 end
local total = 0
local function bump(x) total = total + x end
local k = 0
while k < 10000 do
  local j = 0
  while j < 100 do
    arr[j + 1] = (arr[j + 1] + j) % 7
    j = j + 1
  end
  bump(k)
  k = k + 1
end
print(os.clock() - t)
)";

const char* const kMixedPy = R"(
import time
total = 0
def bump(x):
    global total
    total = total + x
def run():
    arr = [0] * 100
    k = 0
    while k < 10000:
        j = 0
        while j < 100:
            arr[j] = (arr[j] + j) % 7
            j = j + 1
        bump(k)
        k = k + 1
t = time.process_time()
run()
print(time.process_time() - t)
)";

// ---- Our machine ---------------------------------------------------------------------

// The CPU time of the calling thread, in seconds.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Assembles the source into a program file in the scratch folder; its path,
// empty when the source is refused.
std::string Assemble(const char* name, const char* source) {
  const TVxxAssembly a = VxxAssemble(source, name);
  if (!a.Ok()) {
    for (const TVxxAsmError& e : a.errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
    return {};
  }
  const std::string path = (g_dir / (std::string(name) + ".vxx")).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << ProgramFileFromImage(a.image);
  return path;
}

void RunMachine(benchmark::State& state, const char* name, const char* source) {
  const std::string path = Assemble(name, source);
  if (path.empty()) {
    state.SkipWithError("the program does not assemble");
    return;
  }
  for (auto _ : state) {
    const double t0 = ThreadCpuSeconds();
    if (MacroLoadChecked(Str255(path)) != MacroLoadResult::Ok) {
      state.SkipWithError("the program does not load");
      return;
    }
    int16_t result = 0;
    VmRunLoop(result);
    if (KernelGlobals->VmRunState != kVmHalted || g_errors.count) {
      state.SkipWithError("the program did not run to its halt");
      return;
    }
    state.SetIterationTime(ThreadCpuSeconds() - t0);
  }
  MacroClose();
}

// The additions through command 538: the program file in the macro folder
// under the name the command looks for, the name queued as a module's
// name is, the command run to its end.
void BM_ModuleAdditions(benchmark::State& state) {
  const TVxxAssembly a = VxxAssemble(kAdditionsVxs, "SCITANI");
  const std::filesystem::path folder = g_dir / "makra";
  std::filesystem::create_directories(folder);
  SetPath(4, folder.string() + "/");
  std::ofstream(folder / "SCITANI.VXX", std::ios::binary | std::ios::trunc) << ProgramFileFromImage(a.image);
  if (!a.Ok()) {
    state.SkipWithError("the program does not assemble");
    return;
  }
  for (auto _ : state) {
    const int errors = g_errors.count, boxes = g_boxes;
    const double t0 = ThreadCpuSeconds();
    NameStackPush("SCITANI");
    const bool ended = RunCommandWithInput(kCmdRunMacro, nullptr);
    const double t = ThreadCpuSeconds() - t0;
    // A refused program says why on the info line (a box here).
    if (!ended || g_errors.count != errors || g_boxes != boxes || KernelGlobals->VmMemOpen) {
      if (!g_lastBox.empty()) std::fprintf(stderr, "%s\n", plat::AnsiToUtf8(g_lastBox).c_str());
      state.SkipWithError("command 538 did not run the program to its end");
      return;
    }
    state.SetIterationTime(t);
  }
}

// ---- The shipped roof macro ------------------------------------------------------------

// The outline: a star of 199 corners (the most a roof outline takes),
// alternately 1,000 and 600 units from the centre, as the roof build's own
// bench has it.
std::vector<TVec3> StarCorners() {
  std::vector<TVec3> s;
  for (int i = 0; i < kRoofMaxOutline; ++i) {
    const double a = i * 2 * M_PI / kRoofMaxOutline, r = i % 2 ? 600 : 1000;
    s.push_back({float(r * std::cos(a)), float(r * std::sin(a)), 0});
  }
  return s;
}

// The current layer emptied and the star stored on it as a closed polyline.
TEntRec FreshOutline() {
  LyrEmpty(DwgCurLayer());
  TEntRec e;
  EntInit(e, VXEntPln);
  e.pln.pclos = 1;
  for (const TVec3& p : StarCorners()) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    PolyvertAddTo(v, e.pln.firstVert, e.pln.lastVert, CurDwgFile());
  }
  EntAdd(e, Dwg()->pen, DwgCurLayer());
  return e;
}

// What the roof drew on the current layer: its faces and its lines.
struct TDrawn {
  int faces = 0, lines = 0;
  bool operator==(const TDrawn&) const = default;
};
TDrawn Drawn() {
  TDrawn d;
  TLyrRec l;
  if (!GetLyr(DwgCurLayer(), l)) return d;
  TEntRec e;
  for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) {
    d.faces += e.kind == VXEntSlb;
    d.lines += e.kind == VXEntLn3;
  }
  return d;
}
TDrawn g_directRoof, g_macroRoof;

// The roof construction called directly over the star: the work the
// macro's built-in hands to it.
void BM_RoofBuildDirect(benchmark::State& state) {
  for (auto _ : state) {
    const TEntRec outline = FreshOutline();
    const double t0 = ThreadCpuSeconds();
    const int16_t r = RoofBuild(outline, kNilAddr, kNilAddr, 0);
    const double t = ThreadCpuSeconds() - t0;
    g_directRoof = Drawn();
    if (r != 0 || g_directRoof.faces < kRoofMaxOutline) {
      state.SkipWithError("the roof construction built no roof over the star");
      return;
    }
    state.SetIterationTime(t);
  }
}

// The shipped roof macro (STRECHA, Nastroje > Moduly > Strechy) as the menu
// runs it: its name queued, command 538 stepped through the command loop
// with the program's loop host and gate; the user's input from the queue:
// a click on the star's first edge (the roof is built, one undo step), then
// Shift+F10, which ends the macro. Its roof must be the direct one's.
void BM_ShippedRoofMacro(benchmark::State& state) {
  const std::string& from = g_shippedMacros;
  const std::filesystem::path folder = g_dir / "makra";
  std::filesystem::create_directories(folder);
  // The build names the shipped programs "STRECHA.vxx": found in any case.
  std::error_code failed;
  bool copied = false;
  for (const auto& f : std::filesystem::directory_iterator(from, failed)) {
    std::string name = f.path().filename().string();
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (name != "STRECHA.VXX") continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::ofstream out(folder / "STRECHA.VXX", std::ios::binary | std::ios::trunc);
    copied = bool(out << in.rdbuf());
  }
  SetPath(4, folder.string() + "/");
  if (!copied) {
    std::fprintf(stderr, "%s: STRECHA.VXX %s\n", from.c_str(), failed ? failed.message().c_str() : "chybí");
    state.SkipWithError("the shipped roof macro is not in the macro folder");
    return;
  }
  const std::vector<TVec3> star = StarCorners();
  const float x = (star[0].x + star[1].x) / 2, y = (star[0].y + star[1].y) / 2;
  for (auto _ : state) {
    FreshOutline();
    const int errors = g_errors.count, boxes = g_boxes;
    TQueuedInput input(*EventGate(), -1600, -1200, 4);
    input.Click(x, y).Key(kKeyShiftF10);
    const double t0 = ThreadCpuSeconds();
    NameStackPush("STRECHA");
    const bool ended = RunCommandWithInput(kCmdRunMacro, &input);
    const double t = ThreadCpuSeconds() - t0;
    g_macroRoof = Drawn();
    if (!ended || input.Left() || g_errors.count != errors || g_boxes != boxes || KernelGlobals->VmMemOpen) {
      if (!g_lastBox.empty()) std::fprintf(stderr, "%s\n", plat::AnsiToUtf8(g_lastBox).c_str());
      state.SkipWithError("command 538 did not run the roof macro to its end");
      return;
    }
    if (g_macroRoof.faces < kRoofMaxOutline || (g_directRoof.faces && !(g_macroRoof == g_directRoof))) {
      state.SkipWithError("the roof macro did not build the roof over the star");
      return;
    }
    state.SetIterationTime(t);
  }
  LyrEmpty(DwgCurLayer());
}

void BM_MachineAdditions(benchmark::State& s) { RunMachine(s, "ADDITIONS", kAdditionsVxs.c_str()); }
void BM_MachineAppends(benchmark::State& s) { RunMachine(s, "APPENDS", kAppendsVxs); }
void BM_MachineMixed(benchmark::State& s) { RunMachine(s, "MIXED", kMixedVxs); }
BENCHMARK(BM_MachineAdditions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineAppends)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineMixed)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleAdditions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoofBuildDirect)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShippedRoofMacro)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Lua and Python ------------------------------------------------------------------

bool Have(const char* command) {
  const std::string probe = std::string("command -v ") + command + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// Runs the script with the interpreter; the seconds it printed, or a
// negative number when it did not run.
double RunScript(const char* interpreter, const std::string& path) {
  const std::string command = std::string(interpreter) + " " + path + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  double seconds = -1;
  if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
  return pclose(p) == 0 ? seconds : -1;
}

void RunInterpreter(benchmark::State& state, const char* interpreter, const char* file, const char* script) {
  const std::string path = (g_dir / file).string();
  std::ofstream(path, std::ios::trunc) << script;
  for (auto _ : state) {
    const double seconds = RunScript(interpreter, path);
    if (seconds < 0) {
      state.SkipWithError("the interpreter did not run the script");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void Register(const char* name, const char* interpreter, const char* file, const char* script) {
  benchmark::RegisterBenchmark(name, [=](benchmark::State& s) { RunInterpreter(s, interpreter, file, script); })
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
}

struct TColumn {
  const char* label;
  const char* prefix;
};

int g_argc = 0;
char** g_argv = nullptr;
int g_rc = 1;

// The benchmarks, run as the kernel session's work.
int Work() {
  if (!KernelGlobals->PageCache) PageCacheCreate();
  VmSetErrorSink(&g_errors);
  Str255 shipped;
  GetPath(4, shipped);
  g_shippedMacros = shipped.str();
  while (!g_shippedMacros.empty() && (g_shippedMacros.back() == '\\' || g_shippedMacros.back() == '/'))
    g_shippedMacros.pop_back();
  // The program's loop host on the program's input gate, as the main
  // window runs the command loop.
  TProgramLoopHost host(EventGateCreate());
  CmdLoopSetHost(&host);
  CmdLoopInit();
  // A new drawing of the station's defaults in the scratch folder, its undo
  // journals open as the program keeps them; clicks are taken as given
  // (the snap grid off).
  SetPath(kPathTemp, g_dir.string() + "/");
  DwgSetName(Str255(g_dir.string() + "/"), Str255("MAKRO"));
  const int16_t opened = Dwg() ? DwgOpenNamed(false) : int16_t(-1);
  if (opened != kDwgOk ||
      !UndoJournalsOpen(CurDwgFile(), (g_dir / "UNDO1.JNL").string(), (g_dir / "REDO1.JNL").string())) {
    std::fprintf(stderr, "výkres pro makro střechy nelze založit (kód %d)\n", opened);
    return 1;
  }
  // The view of the queued input: 4 units a pixel (the roof's tolerance).
  SetPixelSize(4);
  TLyrRec layer;
  if (GetLyr(DwgCurLayer(), layer)) {
    layer.snapgrid = 0;
    PutLyr(layer);
  }

  const bool lua = Have("lua5.4");
  const bool python = Have("python3");
  if (lua) {
    Register("BM_LuaAdditions", "lua5.4", "additions.lua", kAdditionsLua);
    Register("BM_LuaAdditionsFor", "lua5.4", "additions_for.lua", kAdditionsForLua);
    Register("BM_LuaAppends", "lua5.4", "appends.lua", kAppendsLua);
    Register("BM_LuaMixed", "lua5.4", "mixed.lua", kMixedLua);
  }
  if (python) {
    Register("BM_PythonAdditions", "python3", "additions.py", kAdditionsPy);
    Register("BM_PythonAdditionsFor", "python3", "additions_for.py", kAdditionsForPy);
    Register("BM_PythonAppends", "python3", "appends.py", kAppendsPy);
    Register("BM_PythonMixed", "python3", "mixed.py", kMixedPy);
  }

  g_rc = RunBenchmarksWithRatios(g_argc, g_argv, [&](const RatioReporter& r) {
    if (!lua) std::printf("Lua 5.4 není nainstalována (program lua5.4): sloupec Lua vynechán.\n");
    if (!python) std::printf("Python 3 není nainstalován (program python3): sloupec Python vynechán.\n");
    // Benchmark names as the reporter keeps them (the baselines' with their
    // fixed iterations and manual time).
    const auto base = [](const std::string& name) { return name + "/iterations:5/manual_time"; };
    const char* const work[][3] = {{"MachineAdditions", "Additions", "10^6 sčítání (stejné smyčky while)"},
                                   {"MachineAdditions", "AdditionsFor", "10^6 sčítání (smyčky for Lua a Pythonu)"},
                                   {"ModuleAdditions", "Additions",
                                    "10^6 sčítání jako modul z Nástroje > Moduly (příkaz 538)"},
                                   {"MachineAppends", "Appends", "10^6 připojení k řetězci"},
                                   {"MachineMixed", "Mixed", "smíšený program"}};
    std::printf("\nPoměry časů procesoru (kolikrát déle než Lua 5.4 / Python 3):\n");
    for (const auto& w : work) {
      const std::string machine = std::string("BM_") + w[0] + "/manual_time";
      const double l = r.Ratio(machine, base(std::string("BM_Lua") + w[1]));
      const double p = r.Ratio(machine, base(std::string("BM_Python") + w[1]));
      std::printf("  %s: makro / Lua 5.4 ", w[2]);
      if (l > 0) std::printf("%.1f", l);
      else std::printf("-");
      std::printf(", makro / Python 3 ");
      if (p > 0) std::printf("%.2f\n", p);
      else std::printf("-\n");
    }
    // No outside program builds this roof into a drawing: its faces and
    // lines, the undo step and the pick are this program's own. Beside it
    // stands the roof construction called directly, which shows what the
    // macro, its built-in and command 538 add to the work.
    const double roof = r.Ratio("BM_ShippedRoofMacro/manual_time", "BM_RoofBuildDirect/manual_time");
    std::printf("\nMakro STRECHA z Nástroje > Moduly nad hvězdou o %d vrcholech (%d ploch, %d čar střechy):\n",
                kRoofMaxOutline, g_macroRoof.faces, g_macroRoof.lines);
    std::printf("  makro / přímé volání konstrukce střechy ");
    if (roof > 0) std::printf("%.2f (srovnávací program téže práce není)\n", roof);
    else std::printf("-\n");
  });
  CmdLoopSetHost(nullptr);
  MacroMemoryFree();
  UndoJournalsClose();
  DiscardDrawing();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --additions-program=FILE [--turns=N]: the additions of N turns (1
  // unless told) assembled into FILE, for window_module_time.sh; nothing is
  // timed.
  if (argc >= 2 && std::string(argv[1]).rfind("--additions-program=", 0) == 0) {
    const std::string file = std::string(argv[1]).substr(20);
    const int turns = argc >= 3 && std::string(argv[2]).rfind("--turns=", 0) == 0 ? std::atoi(argv[2] + 8) : 1;
    const TVxxAssembly a = VxxAssemble(AdditionsVxs(turns < 1 ? 1 : turns), "SCITANI");
    if (!a.Ok()) return 1;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << ProgramFileFromImage(a.image);
    return std::ifstream(file).good() ? 0 : 1;
  }
  g_dir = std::filesystem::temp_directory_path() / ("macro_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(g_dir);
  g_argc = argc;
  g_argv = argv;
  // The commands the program registers before its start, as far as a macro
  // run needs them: the input, the macro and file-selection commands and
  // the global escape (the kernel's own come with its start).
  RegisterGlobalEscape();
  RegisterFileSelectCommands();
  RegisterInputCommands();
  RegisterMacroCommands();
  RegisterEditCommands();
  // No window: the cursor step is done, and the boxes the loop host shows
  // for the info line are counted, not shown (a box would wait for a hand).
  SetStartupStepProc(0, [] { return true; });
  plat::SetMessageBoxHandler([](const std::string& text, const std::string&, unsigned) -> int {
    ++g_boxes;
    g_lastBox = text;
    return plat::IDOK;
  });
  char* args[] = {argv[0], nullptr};
  const int started = ArchdeskHeadless(1, args, &Work);
  std::filesystem::remove_all(g_dir);
  if (started != 0) {
    std::fprintf(stderr, "jádro programu se nespustilo (kód %d)\n", started);
    return started;
  }
  return g_rc;
}
