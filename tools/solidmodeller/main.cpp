// "solidmodeller JOBFILE": the solid modeller that the solid operations
// command of the drawing program starts. It reads the job (one value a line:
// the drawing file, the two solids' page and offset, the operation, the
// second result path, option, tolerance, third path, start mode, epsilon,
// smallest and largest size), reads the solids from the drawing (solids
// made of faces, their faces with openings split into faces without; skew
// boxes; slabs, with or without openings; cylinders, cones, tori, domes and
// truncated cones cut into plane facets by the program's face generators,
// no chord further than the tolerance from the true surface) and writes
// its answer as a layer file at the result path: the job file's folder and
// the result name beside it (the drawing program deletes a stale one first).
//
// Measuring (operation 11) of a solid made of faces: the layer file's layer
// carries "kvrm_volflae" (volume in x, surface in y) and "kvrm_schwpkt"
// (the centre of gravity). The operations 1 difference, 2 intersection and
// 3 union of two solids: the layer file holds the resulting
// solid, its faces as one group of polygons with the solid-face mark. The
// distance within which points are one follows the epsilon choice (line
// 12) and the solids' largest size (line 14); the tolerance (line 9, in
// metres) bounds the facets' chords; the option (line 8) changes nothing.
//
// When an operand is no closed solid (or its radii, lengths or matrix give
// no volume: fault 10), or the result is empty or cannot be
// closed, the modeller writes no result and puts the reason into the third
// path (line 10, the log) as one line "fault operand face": the fault
// number of the geometry core, the operand (1, 2, or 0 for the result) and
// the face counted from 1 (0 for none). The drawing program shows it.
//
// Exit status: 0 done, 2 bad job, 3 operation not available, 4 the drawing
// or a solid cannot be read, 5 the result cannot be written, 6 an operand is
// no closed solid of plane faces, 7 the result is empty, 8 the result could
// not be closed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/geomcore/solidfaces.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "tools/solidmodeller/solidfacets.h"
#include "platform/text/numtext.h"

namespace drawdir {
void EntToData(const VXEntRec& r, TEntData& d);  // the library's record as the format's
}

namespace {

constexpr int kLines = 14;
constexpr int kOperationMeasure = 11;
enum : int { kExitRefused = 6, kExitEmpty = 7, kExitOpen = 8 };
constexpr int kMaxMembers = 100000;
constexpr int kFaceMark = 101;  // the solid-face mark of a solid's polygons (user0)
constexpr int kKindPolygon = 14, kKindSkewBox = 22, kKindSlab = 23;

bool ReadJob(const char* path, std::vector<std::string>& lines) {
  // The argument comes as the system's own (UTF-8) name.
  std::string text;
  if (!plat::ReadWholeFileNative(plat::ResolveNoCase(plat::SlashPath(path)), &text)) return false;
  // Lines end at LF, a CR before it dropped; the last may have none.
  for (size_t at = 0; lines.size() < kLines && at < text.size();) {
    const size_t eol = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, eol - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = eol + 1;
  }
  return lines.size() == kLines;
}

bool Number(const std::string& s, long& v) {
  char* end = nullptr;
  v = std::strtol(s.c_str(), &end, 10);
  return end && end != s.c_str() && *end == 0;
}

constexpr int kMaxHoles = 4096;  // a longer hole chain is taken as damaged

// The openings of a polygon or slab, each as its ring of corners; false when
// one cannot be read.
bool ReadHoles(int32_t file, const VXEntRec& e, std::vector<std::vector<TVec3>>& holes) {
  TLglAddr at = e.ply.firstHole;
  for (int n = 0; !VXIsNil(at); ++n) {
    VXEntRec h;
    if (n == kMaxHoles || !VXEntGet(&h, at, file)) return false;
    holes.emplace_back(h.ply.poly, h.ply.poly + std::clamp<int32_t>(h.ply.npnts, 0, 36));
    at = h.next;
  }
  return true;
}

// How reading a solid ended: its faces, an entity that cannot be read (or
// is no solid), or a solid refused for its shape (the check says why).
enum class TRead { kFaces, kUnreadable, kRefused };

// The faces of the solid at `at`: a solid made of faces (its group starts
// there; faces with openings are split into faces without), a skew box, a
// slab (with or without openings), or a cylinder, cone, torus, dome or
// truncated cone cut into facets within the chord tolerance.
TRead ReadFaces(int32_t file, TLglAddr at, double tolerance, std::vector<TSolidFace>& faces, TSolidCheck& why,
                VXEntRec* first = nullptr) {
  VXEntRec e;
  if (!VXEntGet(&e, at, file)) return TRead::kUnreadable;
  if (first) *first = e;
  std::vector<std::vector<TVec3>> holes;
  if (e.kind == kKindSkewBox) {
    faces = SkewBoxFaces(e.blk.spnt1, e.blk.spnt2, e.blk.spnt3, e.blk.spnt4);
    return TRead::kFaces;
  }
  if (e.kind == kKindSlab) {
    if (!ReadHoles(file, e, holes)) return TRead::kUnreadable;
    const std::vector<TVec3> outline(e.ply.poly, e.ply.poly + std::clamp<int32_t>(e.ply.npnts, 0, 36));
    faces = holes.empty() ? SlabFaces(outline.data(), int(outline.size()), e.ply.thick)
                          : SlabWithHolesFaces(outline, holes, e.ply.thick);
    if (faces.empty()) {
      why = {TSolidFault::kShortFace, 0};
      return TRead::kRefused;
    }
    return TRead::kFaces;
  }
  if (e.kind != kKindPolygon) {
    TEntData data;
    drawdir::EntToData(e, data);
    const TFacetsResult r = CurvedSolidFaces(data, tolerance, faces);
    if (r == TFacetsResult::kNotCurved) return TRead::kUnreadable;
    if (r == TFacetsResult::kDegenerate) {
      why = {TSolidFault::kDegenerate, -1};
      return TRead::kRefused;
    }
    return TRead::kFaces;
  }
  for (int i = 0; i < kMaxMembers; ++i) {
    if (i > 0 && !VXEntGet(&e, at, file)) return TRead::kUnreadable;
    if (e.kind != kKindPolygon || e.user0 != kFaceMark) return TRead::kUnreadable;
    const std::vector<TVec3> outline(e.ply.poly, e.ply.poly + std::clamp<int32_t>(e.ply.npnts, 0, 36));
    holes.clear();
    if (!ReadHoles(file, e, holes)) return TRead::kUnreadable;
    if (holes.empty()) {
      faces.push_back({outline});
    } else if (!SplitFaceWithHoles(outline, holes, faces)) {
      why = {TSolidFault::kShortFace, i};
      return TRead::kRefused;
    }
    if (e.last || VXIsNil(e.next)) return TRead::kFaces;
    at = e.next;
  }
  return TRead::kUnreadable;
}

void PointAttr(const char* name, TVec3 p, VXLyrHeader& h, int32_t file) {
  VXAtrRec a;
  VXAtrInit(&a, 5);
  std::snprintf(a.name, sizeof a.name, "%s", name);
  a.Pnt = p;
  VXAtrAdd(&a, &h.firstAtr, &h.lastAtr, file);
}


// The reason of a refusal as the log's one line.
void WriteLog(const std::string& path, const TSolidCheck& check, int operand) {
  plat::WriteFileAtomic(path, std::to_string(int(check.fault)) + ' ' + std::to_string(operand) + ' ' +
                                 std::to_string(check.face + 1) + "\r\n");
}

bool ReadNumber(const std::string& s, double& v) {
  char* end = nullptr;
  v = plat::NumStrtod(s.c_str(), &end);
  return end && end != s.c_str();
}

// The result solid as one group of polygons with the solid-face mark, drawn
// with the pen of the first operand.
bool WriteSolid(int32_t layer, const std::vector<TSolidFace>& faces, const VXEntRec& pen) {
  for (size_t i = 0; i < faces.size(); ++i) {
    VXEntRec e;
    if (!VXEntInit(&e, kKindPolygon)) return false;
    e.linetype = pen.linetype, e.width = pen.width, e.factor = pen.factor, e.ovrshut = pen.ovrshut;
    e.attr = pen.attr, e.color = pen.color, e.visLvl = pen.visLvl;
    const TSolidFace& f = faces[i];
    e.ply.npnts = int32_t(f.points.size());
    for (size_t k = 0; k < f.points.size() && k < 36; ++k) {
      e.ply.poly[k] = f.points[k];
      e.ply.isln[k] = 1;
    }
    e.user0 = kFaceMark;
    e.last = i + 1 == faces.size() ? 1 : 0;
    if (VXIsNil(VXEntAdd(&e, layer))) return false;
  }
  return true;
}

}  // namespace

// What --help prints (the manual page, packaging/man/solidmodeller.1, is
// checked against it).
const char kHelp[] =
    "Použití: solidmodeller SOUBOR_ÚLOHY\n"
    "Modelář těles, kterého spouští příkaz operací s tělesy kreslicího programu:\n"
    "přečte úlohu (14 řádků), tělesa z výkresu a zapíše výsledek jako soubor hladin.\n"
    "  -h, --help       vypíše tuto nápovědu a skončí\n"
    "Návratové kódy: 0 v pořádku, 2 chybná úloha, 3 operace není k dispozici,\n"
    "4 výkres nebo těleso nelze přečíst, 5 výsledek nelze zapsat, 6 operand není\n"
    "uzavřené těleso z rovinných ploch, 7 výsledek je prázdný, 8 výsledek nelze\n"
    "uzavřít.\n";

int main(int argc, char** argv) {
  std::vector<std::string> job;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc != 2 || !ReadJob(argv[1], job)) {
    // The messages of this program were English; whoever starts it by hand
    // reads them in Czech.
    std::fprintf(stderr, "solidmodeller: použití: solidmodeller SOUBOR_ÚLOHY (úloha o %d řádcích)\n", kLines);
    return 2;
  }
  long page = 0, offset = 0, page2 = 0, offset2 = 0, operation = 0, epsilonChoice = 5;
  if (!Number(job[1], page) || !Number(job[2], offset) || !Number(job[3], page2) || !Number(job[4], offset2) ||
      !Number(job[5], operation)) {
    std::fprintf(stderr, "solidmodeller: těleso nebo operace úlohy není číslo\n");
    return 2;
  }
  if (!Number(job[11], epsilonChoice)) epsilonChoice = 5;
  const bool measure = operation == kOperationMeasure;
  if (!measure && (operation < 1 || operation > 3)) {
    std::fprintf(stderr, "solidmodeller: operace %ld není k dispozici (1 až 3, 11)\n", operation);
    return 3;
  }
  // The result beside the job: the second result path less its extension.
  std::string result = job[6];
  const size_t dot = result.rfind('.');
  if (dot == std::string::npos) return 2;
  result.erase(dot);
  // The job's paths are file names as they are on disk (UTF-8), as every
  // name one program hands another; the drawing-file library takes platform
  // texts, and the messages show the names as they are.
  const int32_t file = VXOpenVx3(plat::FromNativePath(job[0]).c_str(), 3);
  if (file < 0) {
    std::fprintf(stderr, "solidmodeller: výkres %s nelze otevřít\n", job[0].c_str());
    return 4;
  }
  std::vector<TSolidFace> faces, second;
  const TLglAddr at{uint16_t(page), uint16_t(offset)}, at2{uint16_t(page2), uint16_t(offset2)};
  // The chord tolerance comes in metres; the drawing counts in units of 0.79375 mm.
  double tolerance = 0;
  if (!ReadNumber(job[8], tolerance) || !std::isfinite(tolerance)) tolerance = 0;
  tolerance = std::fabs(tolerance) * 1000 / 0.79375;
  VXEntRec pen;
  TSolidCheck why;
  TRead read = ReadFaces(file, at, tolerance, faces, why, &pen);
  int refused = read == TRead::kRefused ? 1 : 0;
  if (read == TRead::kFaces && !measure) {
    read = ReadFaces(file, at2, tolerance, second, why);
    if (read == TRead::kRefused) refused = 2;
  }
  VXCloseVx3(file);
  if (read == TRead::kUnreadable) {
    std::fprintf(stderr, "solidmodeller: na adrese %ld:%ld ani %ld:%ld není těleso\n", page, offset, page2, offset2);
    return 4;
  }
  if (refused) {
    WriteLog(plat::FromNativePath(job[9]), why, refused);
    std::fprintf(stderr, "solidmodeller: těleso %d není uzavřené (chyba %d)\n", refused, int(why.fault));
    return kExitRefused;
  }
  std::vector<TSolidFace> solid;
  if (!measure) {
    double largest = 0;
    if (!ReadNumber(job[13], largest)) largest = 0;
    double coordinate = 0;
    for (const auto* set : {&faces, &second})
      for (const TSolidFace& f : *set)
        for (const TVec3& p : f.points)
          coordinate = std::max({coordinate, double(std::fabs(p.x)), double(std::fabs(p.y)), double(std::fabs(p.z))});
    const double eps = SolidEpsilon(int(epsilonChoice), largest > 0 ? largest : 1, coordinate);
    TSolidBoolResult r = SolidBoolean(faces, second, TSolidOp(operation), eps);
    if (r.check.fault != TSolidFault::kNone) {
      WriteLog(plat::FromNativePath(job[9]), r.check, r.refused);
      std::fprintf(stderr, "solidmodeller: %s (chyba %d, plocha %d)\n",
                   r.refused ? "operand není uzavřené těleso z rovinných ploch"
                   : r.check.fault == TSolidFault::kEmptyResult ? "výsledek je prázdný"
                                                                : "výsledek nelze uzavřít",
                   int(r.check.fault), r.check.face + 1);
      return r.refused ? kExitRefused : r.check.fault == TSolidFault::kEmptyResult ? kExitEmpty : kExitOpen;
    }
    solid = std::move(r.faces);
  }
  const std::string& out = result;  // for the messages
  const int32_t layer = VXOpenLayer(plat::FromNativePath(result).c_str(), "TELESO", 11);
  if (layer < 0) {
    std::fprintf(stderr, "solidmodeller: výsledek %s nelze zapsat\n", out.c_str());
    return 5;
  }
  VXLyrHeader h;
  bool ok = VXGetLyrHeader(&h, layer);
  if (ok && measure) {
    const TSolidMeasure m = MeasureFaces(faces);
    PointAttr("kvrm_volflae", TVec3{float(m.volume), float(m.area), 0}, h, layer);
    PointAttr("kvrm_schwpkt", m.centre, h, layer);
    ok = VXPutLyrHeader(&h, layer);
  } else if (ok) {
    ok = WriteSolid(layer, solid, pen);
  }
  ok = VXCloseLayer(layer) && ok;
  if (!ok) {
    std::fprintf(stderr, "solidmodeller: výsledek %s nelze zapsat\n", out.c_str());
    return 5;
  }
  return 0;
}
