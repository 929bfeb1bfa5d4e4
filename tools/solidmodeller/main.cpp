// "solidmodeller JOBFILE": the solid modeller that the solid operations
// command of the drawing program starts. It reads the job (one value a line:
// the drawing file, the two solids' page and offset, the operation, the
// second result path, option, tolerance, third path, start mode, epsilon,
// smallest and largest size), reads the solids from the drawing and writes
// its answer as a layer file at the result path: the job file's folder and
// the result name beside it (the drawing program deletes a stale one first).
//
// Measuring (operation 11) of a solid made of faces is done here: the
// layer file's layer carries "kvrm_volflae" (volume in x, surface in y) and
// "kvrm_schwpkt" (the centre of gravity). The operations 1 to 3 are not
// part of this modeller: it says so and ends with status 3.
//
// Exit status: 0 done, 2 bad job, 3 operation not available, 4 the drawing
// or a solid cannot be read, 5 the result cannot be written.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "tools/solidmodeller/solidmeasure.h"

namespace {

constexpr int kLines = 14;
constexpr int kOperationMeasure = 11;
constexpr int kMaxMembers = 100000;
constexpr int kFaceMark = 101;  // the solid-face mark of a solid's polygons (user0)

bool ReadJob(const char* path, std::vector<std::string>& lines) {
  std::ifstream in(plat::OsPath(path), std::ios::binary);
  if (!in) return false;
  for (std::string line; lines.size() < kLines && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines.size() == kLines;
}

bool Number(const std::string& s, long& v) {
  char* end = nullptr;
  v = std::strtol(s.c_str(), &end, 10);
  return end && end != s.c_str() && *end == 0;
}

// The faces of the solid made of faces whose group starts at `at`.
bool ReadFaces(int32_t file, TLglAddr at, std::vector<TSolidFace>& faces) {
  VXEntRec e;
  for (int i = 0; i < kMaxMembers; ++i) {
    if (!VXEntGet(&e, at, file)) return false;
    if (e.kind != 14 || e.user0 != kFaceMark) return false;
    TSolidFace f;
    for (int32_t k = 0; k < e.ply.npnts && k < 36; ++k) f.points.push_back(e.ply.poly[k]);
    faces.push_back(f);
    if (e.last || VXIsNil(e.next)) return true;
    at = e.next;
  }
  return false;
}

void PointAttr(const char* name, TVec3 p, VXLyrHeader& h, int32_t file) {
  VXAtrRec a;
  VXAtrInit(&a, 5);
  std::snprintf(a.name, sizeof a.name, "%s", name);
  a.Pnt = p;
  VXAtrAdd(&a, &h.firstAtr, &h.lastAtr, file);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> job;
  if (argc != 2 || !ReadJob(argv[1], job)) {
    std::fprintf(stderr, "solidmodeller: usage: solidmodeller JOBFILE (a job of %d lines)\n", kLines);
    return 2;
  }
  long page = 0, offset = 0, operation = 0;
  if (!Number(job[1], page) || !Number(job[2], offset) || !Number(job[5], operation)) {
    std::fprintf(stderr, "solidmodeller: the job's solid or operation is not a number\n");
    return 2;
  }
  if (operation != kOperationMeasure) {
    std::fprintf(stderr, "solidmodeller: operation %ld is not available, only measuring (11)\n", operation);
    return 3;
  }
  // The result beside the job: the second result path less its extension.
  std::string result = job[6];
  const size_t dot = result.rfind('.');
  if (dot == std::string::npos) return 2;
  result.erase(dot);
  const std::string drawing = plat::AnsiToUtf8(job[0]);
  const int32_t file = VXOpenVx3(drawing.c_str(), 3);
  if (file < 0) {
    std::fprintf(stderr, "solidmodeller: the drawing %s cannot be opened\n", drawing.c_str());
    return 4;
  }
  std::vector<TSolidFace> faces;
  const TLglAddr at{uint16_t(page), uint16_t(offset)};
  const bool read = ReadFaces(file, at, faces);
  VXCloseVx3(file);
  if (!read) {
    std::fprintf(stderr, "solidmodeller: no solid made of faces at %ld:%ld\n", page, offset);
    return 4;
  }
  const TSolidMeasure m = MeasureFaces(faces);
  const std::string out = plat::AnsiToUtf8(result);
  const int32_t layer = VXOpenLayer(out.c_str(), "TELESO", 11);
  if (layer < 0) {
    std::fprintf(stderr, "solidmodeller: the result %s cannot be written\n", out.c_str());
    return 5;
  }
  VXLyrHeader h;
  bool ok = VXGetLyrHeader(&h, layer);
  if (ok) {
    PointAttr("kvrm_volflae", TVec3{float(m.volume), float(m.area), 0}, h, layer);
    PointAttr("kvrm_schwpkt", m.centre, h, layer);
    ok = VXPutLyrHeader(&h, layer);
  }
  ok = VXCloseLayer(layer) && ok;
  if (!ok) {
    std::fprintf(stderr, "solidmodeller: the result %s cannot be written\n", out.c_str());
    return 5;
  }
  return 0;
}
