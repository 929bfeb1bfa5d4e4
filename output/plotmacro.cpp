// The macro sub-commands of plot jobs.
#include "output/plotmacro.h"

#include <array>
#include <cstring>
#include <new>

#include "shell/callstubs.h"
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
int16_t SubPlotJobOpen(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TOpenState));
  if (mode == kModeEnter) {
    TOpenState& s = *new (state) TOpenState{};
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
      return kResultDone;
    }
    g_used[size_t(s.slot)] = true;
    s.args.job = &g_jobs[size_t(s.slot)];
    s.state = 1;
    int16_t result = kResultDone;
    CallWithRecord(341, &s.args, result);
    return result;
  }
  TOpenState& s = *static_cast<TOpenState*>(state);
  if (mode == kModeStep && s.state == 1) {
    if (s.args.result != 0) g_used[size_t(s.slot)] = false;
    WriteRecord(s.rec, s.args.result == 0 ? s.slot + 1 : 0, *s.args.job);
    VmPushWord(uint16_t(s.args.result));
  } else if (mode == kModeLeave && s.state == 1 && s.slot >= 0) {
    g_used[size_t(s.slot)] = false;
  }
  s.state = 0;
  return kResultDone;
}

// 2036 and 2046: var record R, var scan T, booleans kind1, option, colour,
// var points paperMin, paperMax, windowMin, windowMax, origin, real angle
// -> 342; R.
struct TRunState {
  int32_t state, rec;
  PlotRunArgs args;
};
int16_t SubRun(uint8_t mode, void* state) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TRunState));
  if (mode == kModeEnter) {
    TRunState& s = *new (state) TRunState{};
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
    if (!s.args.Job) return kResultDone;
    s.state = 1;
    int16_t result = kResultDone;
    CallWithRecord(342, &s.args, result);
    return result;
  }
  TRunState& s = *static_cast<TRunState*>(state);
  if (mode == kModeStep && s.state == 1 && s.args.Job) WriteRecord(s.rec, VmPeekLong(s.rec), *s.args.Job);
  s.state = 0;
  return kResultDone;
}
int16_t SubPlotJobRun(uint8_t mode, void* state, void*) { return SubRun(mode, state); }

// 2037: var record R -> 343; R.
struct TCloseState {
  int32_t state, rec;
  PlotJob* job;
};
int16_t SubPlotJobClose(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCloseState));
  if (mode == kModeEnter) {
    TCloseState& s = *new (state) TCloseState{};
    s.rec = VmPopLong();
    s.job = JobOf(s.rec);
    if (!s.job) return kResultDone;
    s.state = 1;
    int16_t result = kResultDone;
    CallWithRecord(343, s.job, result);
    return result;
  }
  TCloseState& s = *static_cast<TCloseState*>(state);
  if (mode == kModeStep && s.state == 1) {
    const int32_t h = VmPeekLong(s.rec);
    WriteRecord(s.rec, 0, *s.job);
    if (h >= 1 && h <= kJobs) g_used[size_t(h - 1)] = false;
  }
  s.state = 0;
  return kResultDone;
}

}  // namespace

void RegisterPlotMacroSubCommands() {
  VmRegisterSubCommand(kSubPlotJobOpen, OnHeap<SubPlotJobOpen>);
  VmRegisterSubCommand(kSubPlotJobRun, OnHeap<SubPlotJobRun>);
  VmRegisterSubCommand(kSubPlotJobClose, OnHeap<SubPlotJobClose>);
  VmRegisterSubCommand(kSubPlotJobRunAgain, OnHeap<SubPlotJobRun>);
}
