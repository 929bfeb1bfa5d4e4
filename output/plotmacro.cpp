// The macro sub-commands of plot jobs.
#include "output/plotmacro.h"

#include <array>
#include <cstring>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/heapframe.h"
#include "macro/machine.h"
#include "macro/subcmds.h"
#include "output/plotcmd.h"
#include "output/plotjob.h"
#include "output/plotrun.h"

namespace {

// The sub-commands by number (the macro's call numbers).
enum : int16_t {
  kSubPlotJobOpen = 2035,      // open a plot job (command 341)
  kSubPlotJobRun = 2036,       // plot a scan into the job (command 342)
  kSubPlotJobClose = 2037,     // close the job (command 343)
  kSubPlotJobRunAgain = 2046,  // the same as 2036
};

constexpr int kJobRecSize = 431;
constexpr int kJobs = 4;
std::array<PlotJob, kJobs> g_jobs;
std::array<bool, kJobs> g_used{};

PlotJob* JobOf(int32_t rec) {
  const int32_t h = VmPeekLong(rec);
  return h >= 1 && h <= kJobs && g_used[size_t(h - 1)] ? &g_jobs[size_t(h - 1)] : nullptr;
}

void WriteRecord(int32_t rec, int32_t handle, const PlotJob& job) {
  uint8_t r[kJobRecSize] = {};
  std::memcpy(r + 0, &handle, 4);
  std::memcpy(r + 4, &job.Status, 2);
  std::memcpy(r + 6, &job.LastX, 4);
  std::memcpy(r + 10, &job.LastY, 4);
  r[14] = job.ToFile;
  VmPoke(r, rec, kJobRecSize);
}

// 2035: int second, int first, real width, real height, boolean toFile,
// string name, int copies, var record R -> 341; R; pushes the start result.
struct TOpenState {
  int32_t state, rec, slot;
  TJobOpenArgs args;
};
constexpr TCmdFrame<TOpenState> kPlotJobOpen{
    kSubPlotJobOpen, "opens a plot job",
    [](TOpenState& s) {
      s = TOpenState{};
      s.rec = VmPopLong();
      s.args.copies = VmPopInt16();
      VmPopStr(s.args.fileName.b, 255);
      s.args.toFile = VmPopBool() ? 1 : 0;
      s.args.sheetH = VmPopReal();
      s.args.sheetW = VmPopReal();
      s.args.firstValue = VmPopInt16();
      s.args.strokeValue = VmPopInt16();
      s.slot = -1;
      for (int i = 0; i < kJobs && s.slot < 0; ++i)
        if (!g_used[size_t(i)]) s.slot = i;
      if (s.slot < 0) {  // every job in use: the start fails
        VmPushWord(uint16_t(kPlotJobTarget));
        return;
      }
      g_used[size_t(s.slot)] = true;
      s.args.job = &g_jobs[size_t(s.slot)];
      s.state = 1;
    },
    [](TOpenState& s) {
      if (s.state == 1) {
        if (s.args.result != 0) g_used[size_t(s.slot)] = false;
        WriteRecord(s.rec, s.args.result == 0 ? s.slot + 1 : 0, *s.args.job);
        VmPushWord(uint16_t(s.args.result));
      }
      return true;
    },
    [](TOpenState& s, int16_t& result) { CallWithRecord(341, &s.args, result); },
    [](TOpenState& s) {
      if (s.state == 1 && s.slot >= 0) g_used[size_t(s.slot)] = false;
    }};

// 2036 and 2046: var record R, var scan T, booleans kind1, option, colour,
// var points paperMin, paperMax, windowMin, windowMax, origin, real angle
// -> 342; R.
struct TRunState {
  int32_t state, rec;
  PlotRunArgs args;
};
// 2036 and 2046 are one row: the same frame under either number.
constexpr TCmdFrame<TRunState> kPlotJobRun{
    kSubPlotJobRun, "plots a scan into the job",
    [](TRunState& s) {
      s = TRunState{};
      s.args.Angle = VmPopReal();
      s.args.Origin = VmPeekPoint(VmPopLong());
      s.args.WindowMax = VmPeekPoint(VmPopLong());
      s.args.WindowMin = VmPeekPoint(VmPopLong());
      s.args.PaperMax = VmPeekPoint(VmPopLong());
      s.args.PaperMin = VmPeekPoint(VmPopLong());
      s.args.ColourOn = VmPopBool() ? 1 : 0;
      s.args.Option = VmPopBool() ? 1 : 0;
      s.args.KindIs1 = VmPopBool() ? 1 : 0;
      VmPopLong();  // the scan: the run walks the layers that are on
      s.rec = VmPopLong();
      s.args.Job = JobOf(s.rec);
      if (s.args.Job) s.state = 1;
    },
    [](TRunState& s) {
      if (s.state == 1 && s.args.Job) WriteRecord(s.rec, VmPeekLong(s.rec), *s.args.Job);
      return true;
    },
    [](TRunState& s, int16_t& result) { CallWithRecord(342, &s.args, result); }};

// 2037: var record R -> 343; R.
struct TCloseState {
  int32_t state, rec;
  PlotJob* job;
};
constexpr TCmdFrame<TCloseState> kPlotJobClose{
    kSubPlotJobClose, "closes the job",
    [](TCloseState& s) {
      s = TCloseState{};
      s.rec = VmPopLong();
      s.job = JobOf(s.rec);
      if (s.job) s.state = 1;
    },
    [](TCloseState& s) {
      if (s.state == 1) {
        const int32_t h = VmPeekLong(s.rec);
        WriteRecord(s.rec, 0, *s.job);
        if (h >= 1 && h <= kJobs) g_used[size_t(h - 1)] = false;
      }
      return true;
    },
    [](TCloseState& s, int16_t& result) { CallWithRecord(343, s.job, result); }};

}  // namespace

void RegisterPlotMacroSubCommands() {
  VmRegisterSubCommand(kSubPlotJobOpen, OnHeap<CmdFrameHandler<kPlotJobOpen>>);
  VmRegisterSubCommand(kSubPlotJobRun, OnHeap<CmdFrameHandler<kPlotJobRun>>);
  VmRegisterSubCommand(kSubPlotJobClose, OnHeap<CmdFrameHandler<kPlotJobClose>>);
  VmRegisterSubCommand(kSubPlotJobRunAgain, OnHeap<CmdFrameHandler<kPlotJobRun>>);
}
