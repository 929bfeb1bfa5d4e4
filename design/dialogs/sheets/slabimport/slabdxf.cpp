// DXF groups are two lines: the code right-aligned in three characters and
// the value. Written with a line feed after every line.
#include "design/dialogs/sheets/slabimport/slabdxf.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "platform/text/numtext.h"
#include "platform/text/trim.h"

namespace {

const char kTooLong[] = "Text je p\xF8\xEDli\x9A dlouh\xFD";

struct Group {
  int code = 0;
  std::string value;
};

class Reader {
 public:
  explicit Reader(DcFile* f) : f_(f) {}
  // The next group; false at the end or at a malformed group.
  bool Next(Group* g) {
    char code[257], value[509];
    if (fio_getstring(f_, int32_t(sizeof code), code) != 0) return false;
    char* end = nullptr;
    errno = 0;
    const long c = std::strtol(code, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == code || (end && *end) || errno) return false;
    if (fio_getstring(f_, int32_t(sizeof value), value) != 0) return false;
    const size_t n = std::strlen(value);
    if (n > 255) {
      kq_error(kTooLong, 0, 0, "mslapdlg", 246);
      return false;
    }
    if (n > 128) kq_message(kTooLong, 0, 0, "mslapdlg", 250);
    g->code = int(c);
    g->value = value;
    // Values are compared without the blanks DXF writers put around them.
    g->value.resize(plat::TrimTextRightOf(g->value, " \r").size());
    size_t lead = 0;
    while (lead < g->value.size() && g->value[lead] == ' ') ++lead;
    g->value.erase(0, lead);
    return true;
  }

 private:
  DcFile* f_;
};

// The file's numbers have a point whatever the process's locale.
double Number(const std::string& s) { return plat::NumOr(s); }

void ReadPolyline(Reader& r, SlabDxf* out) {
  Group g;
  // The header: the thickness; a vertex or the end follows.
  for (;;) {
    if (!r.Next(&g)) return;
    if (g.code == 39) {
      out->hasThickness = true;
      out->thickness = Number(g.value);
    } else if (g.code == 0) {
      if (g.value == "VERTEX") break;
      if (g.value == "SEQEND") return;
    }
  }
  double x = 0, y = 0;
  for (;;) {
    if (!r.Next(&g)) return;
    if (g.code == 10) x = Number(g.value);
    else if (g.code == 20) y = Number(g.value);
    else if (g.code == 0) {
      out->points.push_back({x, y});
      if (g.value != "VERTEX") return;  // SEQEND (or anything else) ends the polyline
    }
  }
}

}  // namespace

bool WriteSlabDxf(const char* path, const std::vector<SlabPoint>& points, double thickness) {
  DcFile* f = fio_open(nullptr, path, DC_FIO_CREATE);
  if (!f) return false;
  bool ok = true;
  char buffer[128];
  auto group = [&](int code, const char* value) {
    std::snprintf(buffer, sizeof buffer, "%3d\n%s\n", code, value);
    ok = fio_putstring(f, buffer, 0) == 0 && ok;
  };
  // The file's numbers in their written formats, with a point whatever the
  // process's locale.
  auto number = [&](int code, const char* format, double v) { group(code, plat::PrintfC(format, v).c_str()); };
  auto colour = [&] {
    char value[16];
    std::snprintf(value, sizeof value, "%6d", 1);
    group(62, value);
  };
  group(0, "SECTION");
  group(2, "ENTITIES");
  group(0, "POLYLINE");
  group(8, "SLAP");
  colour();
  number(39, "%.2lf", thickness);
  group(66, "1");
  group(70, "0");
  number(10, "%lf", 0);
  number(20, "%lf", 0);
  number(30, "%lf", 0);
  for (const SlabPoint& p : points) {
    group(0, "VERTEX");
    group(8, "SLAP");
    colour();
    number(10, "%.4lf", p.x);
    number(20, "%.4lf", p.y);
    number(30, "%.4lf", 0);
    group(70, "0");
  }
  group(0, "SEQEND");
  group(8, "SLAP");
  group(0, "ENDSEC");
  group(0, "EOF");
  return fio_close(f) == 0 && ok;
}

SlabDxf ReadSlabDxf(const char* path) {
  SlabDxf out;
  DcFile* f = fio_open(nullptr, path, DC_FIO_READ);
  if (!f) return out;
  out.opened = true;
  Reader r(f);
  bool section = true, entities = false;
  Group g;
  while (r.Next(&g)) {
    if (g.code == 2 && g.value == "ENTITIES" && section) entities = true;
    if (g.code != 0 && g.code != 2) continue;
    if (g.value == "SECTION") {
      section = true;
    } else if (entities) {
      if (g.value == "POLYLINE") {
        ReadPolyline(r, &out);
        break;
      }
      if (g.value == "ENDSEC") section = entities = false;
      else if (g.value == "EOF") break;
    } else if (g.value == "EOF") {
      break;
    }
  }
  fio_close(f);
  return out;
}
