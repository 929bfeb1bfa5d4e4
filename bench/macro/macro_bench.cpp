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
// program registers), and the additions run a second time the way
// Nastroje > Moduly runs a macro: its program file in the macro folder, its
// name queued, command 538 stepped through the command loop (choose, load,
// the run sub-command, close) with the program's loop host and input gate.
// That row's time is the command's, load and close included. The window's
// gate pumps the toolkit's events at each break poll (every 4,096 steps);
// a headless session has no toolkit, so that part of the window's run is
// not in it.
//
//   build/bin/macro_bench

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/ratio_reporter.h"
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
// The boxes the loop host showed (its info line without a window).
int g_boxes = 0;
std::string g_lastBox;

// ---- The programs -------------------------------------------------------------------

const char* const kAdditionsVxs = R"(
.entry main
i: .real 0
s: .real 0
main:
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
  halt
)";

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

// Runs the command from a fresh command stack until it ends, as the loop
// runs it for the menu; false when it waits for input on the way (a macro
// that asks for something is not what this bench runs).
bool RunCommandToEnd(int16_t command) {
  CmdStackReset();
  TCmdLoopState& loop = CmdLoop();
  loop.drawingOpen = true;
  loop.pending = nullptr;
  loop.command = command;
  PushCommand(command);
  loop.running = true;
  while (loop.running) {
    StepCommand();
    if (loop.result == kResultWait) {
      loop.running = false;
      return false;
    }
    HandleCommandResult();
    if (loop.depth == 0) loop.running = false;
  }
  return true;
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
    const bool ended = RunCommandToEnd(kCmdRunMacro);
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

void BM_MachineAdditions(benchmark::State& s) { RunMachine(s, "ADDITIONS", kAdditionsVxs); }
void BM_MachineAppends(benchmark::State& s) { RunMachine(s, "APPENDS", kAppendsVxs); }
void BM_MachineMixed(benchmark::State& s) { RunMachine(s, "MIXED", kMixedVxs); }
BENCHMARK(BM_MachineAdditions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineAppends)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineMixed)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleAdditions)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  // The program's loop host on the program's input gate, as the main
  // window runs the command loop.
  TProgramLoopHost host(EventGateCreate());
  CmdLoopSetHost(&host);
  CmdLoopInit();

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
  });
  CmdLoopSetHost(nullptr);
  MacroMemoryFree();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
