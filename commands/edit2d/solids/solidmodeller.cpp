// The outside solid modeller's job, run and result check (solidmodeller.h).
#include "commands/edit2d/solids/solidmodeller.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/records.h"
#include "kernel/database/dwginfo.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"

namespace {

constexpr int16_t kPathWork = 11;
constexpr int16_t kMsgResultFile = 2460, kMsgSecondSuffix = 308, kMsgParamFile = 2461, kMsgThirdFile = 2501,
                  kMsgProgram = 2669, kMsgProgramArg = 2670;
constexpr int16_t kPromptRunning = 2476;
// Our own: the program missing, out of time, stopped, a bad status, no result,
// the drawing not stored.
constexpr int16_t kInfoNoProgram = 8505, kInfoTimedOut = 8506, kInfoStopped = 8507, kInfoFailed = 8508,
                  kInfoNoResult = 8509, kInfoNoDrawing = 8510;
// The modeller's refusals (exit statuses 6 to 8, the reason in its log):
// the operand's lead-in, the reasons by fault number, the face number's.
constexpr int kExitRefused = 6, kExitOpen = 8;
constexpr int16_t kInfoFirstRefused = 8706, kInfoSecondRefused = 8707, kReasonFirst = 8708, kInfoEmpty = 8714,
                  kInfoResultOpen = 8715, kReasonFace = 8716, kReasonBadCorner = 8717,
                  kReasonDegenerate = 8803;
constexpr float kUnitMetres = 0.79375f / 1000;  // one drawing unit (1/32 inch) in metres

std::string Msg(int16_t n) {
  Str255 t;
  MsgSet(t, Str255::cap, n);
  return t.str();
}

// A message file text used as part of a file name (platform text).
std::string NamePart(int16_t n) { return plat::OemToChar(Msg(n)); }

std::string Real(float x) {
  Str255 t;
  RealToStr(t.b, x, Str255::cap);
  return t.str();
}

void Say(int16_t n, const std::string& tail = std::string()) {
  ShowInfoText(Str255(Msg(n) + plat::CharToOem(tail)));
}

bool BreakAsked() { return CheckUserBreak() != 0; }

// The whole text into a new file; false when it could not be written whole.
bool WriteText(const std::string& path, const std::string& text) { return plat::WriteFileAtomic(path, text); }

}  // namespace

void SolidPathsBuild(TSolidPaths& p) {
  Str255 work, bin;
  GetPath(kPathWork, work);
  GetCfgPath("PATHBIN", bin.b);
  p.result = work.str() + NamePart(kMsgResultFile);
  p.secondResult = p.result + NamePart(kMsgSecondSuffix);
  p.params = work.str() + NamePart(kMsgParamFile);
  p.third = work.str() + NamePart(kMsgThirdFile);
  p.program = bin.str() + NamePart(kMsgProgram);
  p.args.clear();
  const std::string lead = NamePart(kMsgProgramArg);
  if (!lead.empty()) p.args.push_back(lead);
  p.args.push_back(p.params);
}

std::string SolidParamText(const TSolidJob& j) {
  const auto page = [](const TLglAddr& a) { return std::to_string(int16_t(a.page)); };
  const auto offset = [](const TLglAddr& a) { return std::to_string(int16_t(a.offset)); };
  // The paths go as the file system names them (UTF-8): the modeller is
  // another program, and a file name passes between programs as it is on
  // disk, never in a code page.
  const std::string lines[] = {
      plat::NativePath(j.drawingFile),
      page(j.first),
      offset(j.first),
      page(j.second),
      offset(j.second),
      std::to_string(j.operation),
      plat::NativePath(j.secondResult),
      std::to_string(j.option),
      Real(j.tolerance * kUnitMetres),
      plat::NativePath(j.thirdPath),
      std::to_string(j.startMode),
      std::to_string(j.epsilon),
      Real(j.smallest),
      Real(j.largest),
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::string SolidRefusalText(const std::string& logPath) {
  std::string bytes;
  if (!plat::ReadWholeFile(logPath, &bytes)) return std::string();
  std::istringstream log(bytes);
  int fault = 0, operand = -1, face = 0;
  if (!(log >> fault >> operand >> face)) return std::string();
  if (operand == 0) {
    if (fault == 7) return Msg(kInfoEmpty);
    if (fault == 8) return Msg(kInfoResultOpen);
    return std::string();
  }
  if ((operand != 1 && operand != 2) || ((fault < 1 || fault > 6) && fault != 9 && fault != 10)) return std::string();
  const int16_t reason = fault == 9    ? kReasonBadCorner
                         : fault == 10 ? kReasonDegenerate
                                       : int16_t(kReasonFirst + fault - 1);
  std::string t = Msg(operand == 1 ? kInfoFirstRefused : kInfoSecondRefused) + Msg(reason);
  if (face > 0) t += Msg(kReasonFace) + std::to_string(face);
  return t;
}

TSolidRun SolidModellerRun(const TSolidPaths& paths, const TSolidJob& job, int timeoutMs, int* exitCode) {
  // A result left from an earlier run must not pass for this one's.
  if (plat::FileExists(paths.result) && !plat::DeleteFile(paths.result)) {
    Say(kInfoNoResult, paths.result);
    return kSolidNoResult;
  }
  // Nor an earlier refusal for this one's.
  if (plat::FileExists(paths.third)) plat::DeleteFile(paths.third);
  if (!WriteText(paths.params, SolidParamText(job))) return kSolidNoParams;
  if (!plat::FileExists(paths.program)) {
    Say(kInfoNoProgram, paths.program);
    return kSolidNoProgram;
  }
  // The modeller reads the drawing from its work file.
  const Str255 none;
  if (CurDwgFile() && (!PutKeyTableAtrs() || !DwgHeaderPut() || !DwgReleaseFile(none))) {
    Say(kInfoNoDrawing);
    return kSolidNoDrawing;
  }
  PromptMsg(kPromptRunning);
  int status = -1;
  const int outcome = plat::RunProcessFor(paths.program, paths.args, std::string(), timeoutMs, &BreakAsked, &status);
  if (CurDwgFile() && !DwgHoldFile(none)) {
    Say(kInfoNoDrawing);
    return kSolidNoDrawing;
  }
  if (exitCode) *exitCode = status;
  switch (outcome) {
    case -1: Say(kInfoNoProgram, paths.program); return kSolidNoProgram;
    case 1: Say(kInfoTimedOut); return kSolidTimedOut;
    case 2: Say(kInfoStopped); return kSolidStopped;
    default: break;
  }
  if (status != 0) {
    const std::string why = status >= kExitRefused && status <= kExitOpen ? SolidRefusalText(paths.third) : "";
    if (!why.empty()) ShowInfoText(Str255(why));
    else Say(kInfoFailed, std::to_string(status));
    return kSolidFailed;
  }
  if (!plat::FileExists(paths.result)) {
    Say(kInfoNoResult, paths.result);
    return kSolidNoResult;
  }
  return kSolidDone;
}

bool IsFullTurn(float a, float b) {
  return std::fabs(std::fabs(double(b) - a) - 2 * std::numbers::pi) <= 1e-5;
}

int16_t SolidClosedMsg(const TEntRec& e) {
  const TEntSolidPart& p = e.sol;
  switch (e.kind) {
    case VXEntCon: return p.clos ? 0 : 2466;
    case VXEntCyl: return p.clos ? 0 : 2467;
    case VXEntTrn: return p.clos ? 0 : 2468;
    case VXEntDom:
      return IsFullTurn(p.bang1, p.eang1) && std::fabs(std::fabs(double(p.eang2) - p.bang2) - std::numbers::pi) <= 1e-5
                 ? 0
                 : 2469;
    case VXEntTor: return IsFullTurn(p.bang1, p.eang1) && IsFullTurn(p.bang2, p.eang2) ? 0 : 2470;
    case VXEntBlk:
    case VXEntSlb:
    case VXEntPly: return 0;
    default: return -1;
  }
}
