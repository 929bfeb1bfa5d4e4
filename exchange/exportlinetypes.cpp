// Export line types: the names records carry, the definitions handed to the
// writer once per line type and run, and the compiled shape file of the
// drawing's own dash patterns.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "exchange/bindings/dxfoutdll.h"
#include "exchange/exportsettings.h"
#include "exchange/exportrec.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/linetypes.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"

namespace {
// Indexed by line type number 1 to 4; entry 0 only fills the place, as RecordLinetypeName never
// looks up a number below 1.
const char* const kFixed[5] = {"", "CONTINUOUS", "DOT", "DASHED1", "DOTDASH"};

// Without kernel globals no stored types count, and RecordLinetypeName turns every number above 4
// into 1.
int16_t StoredCount() { return KernelGlobals ? KernelGlobals->LineTypeCount : 0; }

// The converted dash table of a stored line type and its pattern scale.
float ConvertDashes(int16_t number, std::vector<TExportRun::TDash>& out) {
  out.clear();
  TLineTypeDef* def = nullptr;
  // The table is already empty here, so a type that cannot be read leaves no dashes and the
  // fallback scale.
  if (!LineTypeGet(number, def, false) || !def) return 0.01f;
  const int n = std::clamp<int>(def->Count.get(), 0, kLineTypeMaxSegments);
  std::vector<float> v(n), w(n);
  std::vector<bool> drawn(n);
  float m = 0;
  for (int i = 0; i < n; ++i) {
    v[i] = def->X[i].get();
    w[i] = def->Y[i].get();
    // A stored x above 50 marks a gap and has 100 added to it: 105 is a gap of 5.
    drawn[i] = v[i] <= 50;
    if (!drawn[i]) v[i] -= 100;
    m = std::max({m, std::fabs(v[i]), std::fabs(w[i])});
  }
  float sum = 0, most = 0, least = 0;
  for (int i = 0; i < n; ++i) {
    // Scaling by the largest component keeps the values within -100 to 100, so they fit the signed
    // bytes WriteShapeFile emits. A dash of 10 and a gap of 5 become 100 and 50, the sum reaches
    // 150 and the scale is 1/150.
    const int16_t x = m > 0 ? int16_t(std::lround(v[i] * 100 / m)) : 0;
    const int16_t y = m > 0 ? int16_t(std::lround(w[i] * 100 / m)) : 0;
    out.push_back({x, y, drawn[i]});
    sum += x;
    most = i == 0 ? sum : std::max(most, sum);
    least = std::min(least, sum);
  }
  const float total = most + least;
  return total == 0 ? 0.01f : 1 / total;
}

// Low byte first, then a fixed zero, so v has to stay within 0 to 255.
void PutWord(std::string& s, int v) {
  s += char(v & 0xFF);
  s += char(0);
}
}  // namespace

std::string ShapeFileName(const std::string& outputName, const char* ext) {
  const size_t slash = outputName.find_last_of("/\\");
  const size_t dot = outputName.find_last_of('.');
  // A dot counts only after the last slash: "plan.dxf" gives "plan.shx", but "a.b/plan" gives
  // "a.b/plan.shx".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? outputName.substr(0, dot) : outputName) + "." + ext;
}

// Defines a line type at most once per run, guarded by ltMarked. Numbers up to 4, negative ones
// included, go out by name alone; higher ones need run.shx and carry a scale and a shape file.
void DefineExportLinetype(int16_t number, const std::string& name) {
  TExportRun& run = ExportRun();
  const DwgDxfWEntries* w = DxfOut();
  if (run.shx && number < 0) number = int16_t(-number);
  const int16_t absn = int16_t(std::abs(number));
  // The per-type tables are indexed up to 204, so this test must come before any access.
  if (absn > 204) return;
  TExportLineType lt{};
  std::string n8 = name.substr(0, 8);
  if (number <= 4) {
    if (run.ltMarked[absn]) return;
    lt.number = int16_t(-absn);
    std::memcpy(lt.name, n8.data(), n8.size());
    if (w) w->AddComplexLinetype(lt);
    run.ltMarked[absn] = true;
    return;
  }
  if (run.ltMarked[absn] || !run.shx) return;
  lt.number = number;
  // The dashes are kept in the run because WriteShapeFile needs them later.
  lt.scale = ConvertDashes(number, run.ltDashes[absn]);
  std::string shape = ShapeFileName(run.outputName, "shx");
  const size_t slash = shape.find_last_of("/\\");
  if (slash != std::string::npos) shape = shape.substr(slash + 1);
  std::memcpy(lt.shapeFile, shape.data(), std::min<size_t>(shape.size(), 32));
  // One trailing blank goes, not every one: the name as the shape file has
  // always carried it.
  if (n8.ends_with(' ')) n8.pop_back();
  std::memcpy(lt.name, n8.data(), n8.size());
  if (w) w->AddComplexLinetype(lt);
  run.ltMarked[absn] = true;
}

void RecordLinetypeName(int16_t number, std::string& name) {
  TExportRun& run = ExportRun();
  // Stored types are numbered from 5, hence the 4 added to their count; anything out of range
  // falls back to CONTINUOUS.
  if (number < 1 || number > StoredCount() + 4) number = 1;
  if (number <= 4) {
    name = kFixed[number];
  } else {
    Str255 n8;
    LineTypeName8(number, n8, 8);
    name = n8.str().substr(0, 8);
    name.resize(plat::TrimTextRightOf(name, " ").size());
    // Slot 0 acts as a switch here. The negative number makes DefineExportLinetype send the name
    // alone, unless run.shx turns it positive again.
    if (run.ltMarked[0]) number = int16_t(-number);
  }
  char assigned[34] = {};
  int16_t lineClass = 1;
  ExportLineTypeName(number, assigned, 34, &lineClass);
  // The four fixed types keep their own names; only the others take the assigned one.
  if (std::abs(number) > 4) name = assigned;
  DefineExportLinetype(number, name);
}

bool WriteShapeFile() {
  TExportRun& run = ExportRun();
  std::vector<int> shapes;
  // Only types marked during the run are written, so this has to follow the records that use them.
  // With none marked, no file is made.
  for (int n = 5; n <= 204; ++n)
    if (run.ltMarked[n]) shapes.push_back(n);
  if (shapes.empty()) return false;
  std::string s = "AutoCAD-86 shapes 1.0";
  s += "\r\n\x1a";
  PutWord(s, shapes.front());
  PutWord(s, shapes.back());
  PutWord(s, int(shapes.size()));
  for (int n : shapes) {
    PutWord(s, n);
    // The size covers a zero byte in front, four bytes per dash and a closing zero: three dashes
    // give 14. The loop below must write exactly that many.
    PutWord(s, int(4 * run.ltDashes[n].size() + 2));
  }
  for (int n : shapes) {
    s += char(0);
    for (const TExportRun::TDash& d : run.ltDashes[n]) {
      s += char(d.drawn ? 1 : 2);
      s += char(8);
      s += char(int8_t(d.x));
      s += char(int8_t(d.y));
    }
    s += char(0);
  }
  s += "EOF";
  const std::string path = ShapeFileName(run.outputName, "shx");
  // The name is a platform text (ANSI), like the output's.
  if (!plat::WriteFileAtomic(path, s)) {
    InfoMsg(kMsgShapeFileNotCreated);
    return false;
  }
  return true;
}
