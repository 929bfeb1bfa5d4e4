#pragma once
// The outside solid modeller: a program of its own that takes a job from a
// parameter file and answers with a layer file. The drawing program writes
// the job, stores the drawing and lets go of its work file, runs the
// modeller and takes the work file back.
//
// The modeller is found at the folder of the configuration key "PATHBIN"
// followed by the program name of message 2669. It is started directly with
// an argument vector (message 2670, when not empty, as a first argument,
// then the parameter file), never through a shell, and waited for with a
// time limit; the break key stops it. It succeeded when it ended with
// status 0 and wrote its result file afresh (a result left from an earlier
// run is deleted before it starts).
//
// Parameter file: one value a line, each ended by CR LF: the drawing file,
// the first and second solid's page and offset, the operation (1 to 3, 11
// measuring), the second result path, the option (1 to 4), the tolerance in
// metres, the third path, the start mode of outside programs, the epsilon
// choice (1 to 5), the smallest and the largest size of the solids in
// drawing units.

#include <cstdint>
#include <string>
#include <vector>

#include "libs/vxformat/lgladdr.h"

struct TEntRec;

struct TSolidJob {
  std::string drawingFile;  // platform texts
  TLglAddr first{}, second{};
  int16_t operation = 1;
  std::string secondResult;
  int16_t option = 1;
  float tolerance = 0;  // drawing units
  std::string thirdPath;
  int16_t startMode = 1;
  int16_t epsilon = 5;
  float smallest = 0, largest = 0;
};

// Where the modeller and its files are (platform texts).
struct TSolidPaths {
  std::string result;        // path-table entry 11 + message 2460: the layer file it writes
  std::string secondResult;  // the result path + message 308
  std::string params;        // entry 11 + message 2461
  std::string third;         // entry 11 + message 2501
  std::string program;       // "PATHBIN" + message 2669
  std::vector<std::string> args;  // message 2670 when not empty, then the parameter file
};
void SolidPathsBuild(TSolidPaths& p);

// The parameter file's text.
std::string SolidParamText(const TSolidJob& job);

// The run's outcome.
enum TSolidRun : int16_t {
  kSolidDone = 0,          // status 0 and a fresh result file
  kSolidNoParams = 1,      // the parameter file could not be written
  kSolidNoProgram = 2,     // the program is missing or cannot be run
  kSolidTimedOut = 3,      // it ran past the time limit and was stopped
  kSolidStopped = 4,       // the break key stopped it
  kSolidFailed = 5,        // it ended with another status
  kSolidNoResult = 6,      // it wrote no result file
  kSolidNoDrawing = 7,     // the drawing could not be stored or let go of
};
// Runs the job: the stale result deleted, the parameter file written, the
// drawing stored and its work file let go of, the modeller run for at most
// timeoutMs, the work file taken back. What went wrong is said on the info
// line in Czech (the program's path, its status). exitCode: the modeller's
// status when it ended.
TSolidRun SolidModellerRun(const TSolidPaths& paths, const TSolidJob& job, int timeoutMs, int* exitCode = nullptr);

// What the modeller's log says when it refused the operands or found no
// closed result (statuses 6 to 8), in the drawing's code page; empty when
// the log says nothing readable.
std::string SolidRefusalText(const std::string& logPath);

// The time limit of one run (five minutes).
constexpr int kSolidTimeLimitMs = 5 * 60 * 1000;

// | |b - a| - 2 pi | <= 1e-5.
bool IsFullTurn(float a, float b);
// Whether the modeller takes the solid as closed: 0 yes (skew boxes, slabs
// and face groups, whose members the caller checks, always), else the info
// message that says why not: 2466 an open cone, 2467 an open cylinder, 2468
// an open truncated cone, 2469 a dome without a full turn and a half turn,
// 2470 a torus without two full turns; -1 for a kind that is no solid.
int16_t SolidClosedMsg(const TEntRec& e);
