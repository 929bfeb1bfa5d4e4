// Writer of the building-model exchange text (.QBF): number and unit formats,
// quoted texts and one section per record, gathered and written to the file
// at every section end.
#include "qbf_out.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

EInOutError::EInOutError(int code)
    : std::runtime_error("I/O error " + std::to_string(code)), ErrorCode(code) {}

namespace {
constexpr int kNotOpenForWriting = 105;
constexpr int kFileNotOpen = 103;

// Fixed texts the unit names are cut from, step by step.
constexpr std::string_view kLengthUnits = "mm  cm  m   inch";
constexpr std::string_view kAngleUnits = "deg  grad rad  ";
constexpr std::string_view kTempUnits = "C F";
constexpr std::string_view kAttrKinds = "'S'  'R'  'I'  'T'  'W'  'L'  'SA' 'RA' 'IA' 'TA' 'WA' 'LA' ";

constexpr std::string_view Trim(std::string_view s) { return plat::TrimText(s); }

// Name number i (1-based) of a fixed text; below 1 the first, beyond the last empty.
std::string_view UnitName(std::string_view table, int step, int take, int32_t i) {
  if (i < 1) i = 1;
  size_t start = size_t(i - 1) * size_t(step);
  if (start >= table.size()) return {};
  return Trim(table.substr(start, size_t(take)));
}

std::string_view ShortView(const unsigned char* s, size_t cap) {
  size_t n = s[0] < cap ? s[0] : cap;
  return {reinterpret_cast<const char*>(s + 1), n};
}
}  // namespace

// The text is built in fixed buffers: a double has at most 309 digits
// before the point.
std::string QbfFormatReal(double v) {
  char body[400];
  int len = 0;
  if (std::isnan(v)) {
    len = 3;
    std::memcpy(body, "Nan", 3);
  } else if (std::isinf(v)) {
    len = 4;
    std::memcpy(body, v > 0 ? "+Inf" : "-Inf", 4);
  } else {
    // Decide the rounding on the first 18 significant digits, half away from zero.
    char sci[64];
    auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific, 17);
    // sci: d.ddddddddddddddddde[+-]x...; digits d0 d1 ... stand for d0.d1d2... x 10^exp10.
    char digits[18];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 17);
    const char* e = sci + 19;
    int exp10 = 0;
    for (const char* c = e + 2; c < res.ptr; ++c) exp10 = exp10 * 10 + (*c - '0');
    if (e[1] == '-') exp10 = -exp10;
    // Keep the digits down to 10^-2: kept holds the hundredths as a whole number.
    char kept[400];
    int keep = exp10 + 1 + 2, klen;
    if (keep <= 0) {
      kept[0] = (keep == 0 && digits[0] >= '5') ? '1' : '0';
      klen = 1;
    } else if (keep < 18) {
      std::memcpy(kept, digits, size_t(keep));
      klen = keep;
      if (digits[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i < 0) {
          std::memmove(kept + 1, kept, size_t(klen));
          kept[0] = '1';
          ++klen;
        } else {
          ++kept[i];
        }
      }
    } else {
      std::memcpy(kept, digits, 18);
      std::memset(kept + 18, '0', size_t(keep - 18));
      klen = keep;
    }
    if (klen < 3) {
      std::memmove(kept + (3 - klen), kept, size_t(klen));
      std::memset(kept, '0', size_t(3 - klen));
      klen = 3;
    }
    const int intLen = klen - 2;
    int nz = 0;
    while (nz < intLen && kept[nz] == '0') ++nz;
    const bool zero = nz == intLen && kept[intLen] == '0' && kept[intLen + 1] == '0';
    if (v < 0 && !zero) body[len++] = '-';
    if (nz == intLen) {
      body[len++] = '0';
    } else {
      std::memcpy(body + len, kept + nz, size_t(intLen - nz));
      len += intLen - nz;
    }
    body[len++] = '.';
    body[len++] = kept[intLen];
    body[len++] = kept[intLen + 1];
  }
  const int pad = len < 10 ? 10 - len : 0;
  std::string out(size_t(pad), ' ');
  out.append(body, size_t(len));
  return out;
}

TqbfWriter::TqbfWriter() = default;

TqbfWriter::~TqbfWriter() {
  if (!file_) return;
  try {
    Flush();
  } catch (const EInOutError&) {
    // nothing to report to: the text of the unfinished section is lost
  }
  std::fclose(file_);
}

// The stream is unbuffered: the writer's own buffer goes to the file in one
// write at every section end, and a failed write raises with the system's code.
bool TqbfWriter::Open(const std::string& path) {
  if (file_) {
    try {
      Flush();
    } catch (const EInOutError&) {
      // the file being left gets what could be written
    }
    std::fclose(file_);
    file_ = nullptr;
  }
  pending_.clear();
  if (path.empty()) return false;
  std::FILE* f = plat::OpenFileStreamNative(path, "wb");  // not inherited by started programs
  if (!f) return false;
  std::setvbuf(f, nullptr, _IONBF, 0);
  file_ = f;
  return true;
}

void TqbfWriter::Close() {
  if (!file_) throw EInOutError(kFileNotOpen);
  int flushError = 0;
  try {
    Flush();
  } catch (const EInOutError& e) {
    flushError = e.ErrorCode;
  }
  std::FILE* f = file_;
  file_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0 && !flushError) flushError = errno ? errno : EIO;
  if (flushError) throw EInOutError(flushError);
}

void TqbfWriter::Put(std::string_view s) {
  if (!file_) throw EInOutError(kNotOpenForWriting);
  pending_.append(s);
  if (pending_.size() >= kFlushSize) Flush();
}

// Writes the gathered text. On a failure the text is dropped, so that the
// error is raised once, by the token or section end that met it.
void TqbfWriter::Flush() {
  std::string_view s = pending_;
  while (!s.empty()) {
    errno = 0;
    const size_t n = std::fwrite(s.data(), 1, s.size(), file_);
    s.remove_prefix(n);
    if (s.empty()) break;
    if (errno == EINTR) {
      std::clearerr(file_);
      continue;
    }
    const int code = errno ? errno : EIO;
    pending_.clear();
    std::clearerr(file_);
    throw EInOutError(code);
  }
  pending_.clear();
}

// Quoted text. An apostrophe inside is doubled and a line break becomes a
// blank, so that no text can end its token, its line or its section.
void TqbfWriter::Str(std::string_view s) {
  if (s.size() > 255) s = s.substr(0, 255);
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  for (char c : s) {
    if (c == '\'') out += "''";
    else if (c == '\r' || c == '\n') out += ' ';
    else out += c;
  }
  out += '\'';
  Put(out);
}

void TqbfWriter::Str(const unsigned char* s255) { Str(ShortView(s255, 255)); }

void TqbfWriter::Int(int32_t v) { Put(std::to_string(v)); }

void TqbfWriter::Real(double v) { Put(QbfFormatReal(v)); }

void TqbfWriter::Pt3(const TQbfPoint3& p) {
  Real(p.x); Put(" "); Real(p.y); Put(" "); Real(p.z);
}

void TqbfWriter::Pt2(const TQbfPoint2& p) {
  Real(p.x); Put(" "); Real(p.y);
}

void TqbfWriter::Date(const TQbfDate& d) {
  Put("{"); Int(d.day); Put(" "); Int(d.month); Put(" "); Int(d.year); Put("}");
}

// "{", each value and a blank, a line end and a blank after every sixth value
// that is not the last, "}" and a line end. Counts are held to the record's
// capacity of values.
void TqbfWriter::RealList(const void* values, int32_t count) {
  if (count > kQbfMaxValues) count = kQbfMaxValues;
  const auto* bytes = static_cast<const unsigned char*>(values);
  Put("{");
  for (int32_t i = 0; i < count; ++i) {
    double v;
    std::memcpy(&v, bytes + size_t(i) * sizeof v, sizeof v);
    Real(v);
    Put(" ");
    if ((i + 1) % 6 == 0 && i + 1 < count) {
      Eol();
      Put(" ");
    }
  }
  Put("}");
  Eol();
}

// "{", the texts from the callback, one a line, "}". Without a callback each
// text is empty, so the list still holds as many lines as it declares.
void TqbfWriter::TextList(TQbfLineCallback cb, int32_t count) {
  Put("{");
  for (int32_t i = 1; i <= count; ++i) {
    unsigned char text[256];
    text[0] = 0;
    if (cb) cb(i, text);
    Str(text);
    Eol();
  }
  Put("}");
  Eol();
}

void TqbfWriter::Head(std::string_view keyword, const TQbfObjectHead& h) {
  LineKey(keyword);
  Line(h.FloorNo);
  Line(h.GroupNo);
  LineStr(h.Name);
}

void TqbfWriter::ColumnHead(std::string_view keyword, const TQbfColumnHead& c) {
  Head(keyword, c.Head);
  Line(c.ColumnNo);
  Pt3(c.BasePoint); Eol();
  Pt3(c.TopPoint); Eol();
}

void TqbfWriter::WriteHeader(const TQbfHeaderRec& in) {
  const TQbfHeaderRec r = in;
  LineKey("QBF_START");
  LineStr(r.ProgramName);
  Put("{"); Eol();
  Put(" ");
  Str(UnitName(kLengthUnits, 4, 4, r.LengthUnit)); Put(" ");
  Str(UnitName(kAngleUnits, 5, 4, r.AngleUnit)); Put(" ");
  Str(UnitName(kTempUnits, 2, 1, r.TemperatureUnit)); Eol();
  Put("}"); Eol();
  End();
}

void TqbfWriter::WriteProject(const TQbfProjectRec& in) {
  const TQbfProjectRec r = in;
  LineKey("PROJECT");
  LineStr(r.ProjectName);
  LineStr(r.ProjectNumber);
  for (const auto& info : r.Info) LineStr(info);
  Date(r.Date1); Eol();
  Date(r.Date2); Eol();
  LineStr(r.Author);
  EmptyBlock();
  End();
}

void TqbfWriter::WriteFloor(const TQbfFloorRec& in) {
  const TQbfFloorRec r = in;
  LineKey("FLOOR");
  Line(r.FloorNo);
  LineReal(r.Elevation);
  LineReal(r.Height);
  Pt3(r.Origin); Eol();
  Line(r.FloorValue);
  LineStr(r.Name);
  End();
}

void TqbfWriter::WriteWall(const TQbfWallRec& in) {
  const TQbfWallRec r = in;
  Head("WALL_DEFINITION", r.Head);
  Line(r.WallNo);
  Pt3(r.StartPoint); Eol();
  Pt3(r.EndPoint); Eol();
  LineReal(r.Thickness);
  LineReal(r.Height);
  Line(r.WallKind);
  LineReal(r.AxisOffset);
  Line(r.RoofLink);
  Line(r.OpeningCount);
  Line(r.MaterialCode);
  Line(r.ThicknessCode);
  End();
}

void TqbfWriter::WriteElement(const TQbfElementRec& in) {
  const TQbfElementRec r = in;
  Head("BUILDING_ELEMENT", r.Head);
  Line(r.ElementNo);
  Line(r.ElementKind);
  LineStr(r.Name2);
  Line(r.WallNo);
  Pt3(r.Position); Eol();
  Pt3(r.Position2); Eol();
  RealList(r.Values1, r.Values1Count);
  Line(r.Values2Kind);
  RealList(r.Values2, r.Values2Count);
  Line(r.Values3Kind);
  RealList(r.Values3, r.Values3Count);
  if (r.AttrFlag != 0) {
    Put("{"); Eol();
  } else {
    End();
  }
}

void TqbfWriter::Write2DLine(const TQbf2DLineRec& in) {
  const TQbf2DLineRec r = in;
  LineKey("2D_LINES");
  Line(r.LayerNo);
  LineStr(r.Name);
  Line(r.LineValue1);
  Line(r.LineValue2);
  Line(r.LineValue3);
  Pt2(r.StartPoint); Eol();
  Pt2(r.EndPoint); Eol();
  EmptyBlock();
  Line(r.LineValue4);
  Line(r.LineValue5);
  End();
}

void TqbfWriter::Write2DText(const TQbf2DTextRec& in) {
  const TQbf2DTextRec r = in;
  LineKey("2D_TEXT");
  Line(r.LayerNo);
  LineStr(r.Name);
  Line(r.TextValue1);
  Line(r.TextValue2);
  Line(r.TextValue3);
  LineStr(r.Text);
  Pt2(r.Point1); Eol();
  Pt2(r.Point2); Eol();
  LineReal(r.TextReal1);
  LineReal(r.TextReal2);
  LineReal(r.TextReal3);
  Line(r.TextValue4);
  Line(r.TextValue5);
  Line(r.TextValue6);
  Line(r.TextValue7);
  End();
}

// A 2D polygon: its layer, name, two values, the corner count and the x, y
// pairs of its corners as a real list.
void TqbfWriter::Write2DPolygon(const TQbf2DPolygonRec& in) {
  const TQbf2DPolygonRec r = in;
  int32_t points = r.PointCount < 0 ? 0 : (r.PointCount > kQbfMaxValues / 2 ? kQbfMaxValues / 2 : r.PointCount);
  LineKey("2D_POLYGON");
  Line(r.LayerNo);
  LineStr(r.Name);
  Line(r.PolyValue1);
  Line(r.PolyValue2);
  Line(points);
  RealList(r.Coords, points * 2);
  End();
}

void TqbfWriter::WriteRoof(const TQbfRoofRec& in, TQbfLineCallback surfaces) {
  const TQbfRoofRec r = in;
  Head("ROOF", r.Head);
  TextList(surfaces, r.SurfaceCount);
  EmptyBlock();
  End();
}

void TqbfWriter::WriteRoofSurface(const TQbfRoofSurfaceRec& in, TQbfLineCallback edges,
                                  TQbfLineCallback openings) {
  const TQbfRoofSurfaceRec r = in;
  Head("ROOF_SURFACE", r.Head);
  Line(r.SurfaceKind);
  LineReal(r.SurfaceReal);
  LineReal(r.Height);
  TextList(edges, r.EdgeCount);
  TextList(openings, r.OpeningCount);
  Line(r.SurfaceValue1);
  Line(r.SurfaceValue2);
  Line(r.SurfaceValue3);
  End();
}

void TqbfWriter::WriteRoofOpening(const TQbfRoofOpeningRec& in, TQbfLineCallback edges) {
  const TQbfRoofOpeningRec r = in;
  Head("ROOF_OPENING", r.Head);
  Line(r.OpeningKind);
  LineReal(r.Height);
  TextList(edges, r.EdgeCount);
  End();
}

void TqbfWriter::WriteRoofEdge(const TQbfRoofEdgeRec& in) {
  const TQbfRoofEdgeRec r = in;
  Head("ROOF_EDGE", r.Head);
  Pt3(r.StartPoint); Eol();
  Pt3(r.EndPoint); Eol();
  Line(r.EdgeKind);
  LineReal(r.EdgeAngle);
  Line(r.EdgeValue);
  End();
}

void TqbfWriter::WriteColumnSquare(const TQbfColumnSquareRec& in) {
  const TQbfColumnSquareRec r = in;
  ColumnHead("COLUMN_SQUARE", r.Col);
  LineReal(r.ColumnReal1);
  LineReal(r.ColumnReal2);
  LineReal(r.ColumnReal3);
  Line(r.ColumnValue1);
  Line(r.ColumnValue2);
  End();
}

void TqbfWriter::WriteColumnCircle(const TQbfColumnCircleRec& in) {
  const TQbfColumnCircleRec r = in;
  ColumnHead("COLUMN_CIRCLE", r.Col);
  LineReal(r.ColumnReal1);
  LineReal(r.Radius);
  Line(r.MaterialCode);
  Line(r.ColumnValue1);
  End();
}

void TqbfWriter::WriteColumnArc(const TQbfColumnArcRec& in) {
  const TQbfColumnArcRec r = in;
  ColumnHead("COLUMN_ARC", r.Col);
  LineReal(r.ColumnReal1);
  LineReal(r.ColumnReal2);
  LineReal(r.ColumnReal3);
  LineReal(r.ColumnReal4);
  Line(r.ColumnValue1);
  Line(r.ColumnValue2);
  Line(r.ColumnValue3);
  End();
}

void TqbfWriter::WriteColumnPolygon(const TQbfColumnPolygonRec& in) {
  const TQbfColumnPolygonRec r = in;
  ColumnHead("COLUMN_POLYGON", r.Col);
  RealList(r.Coords, r.CoordCount);
  LineReal(r.ColumnReal1);
  Line(r.MaterialCode);
  Line(r.ColumnValue1);
  Line(r.ColumnValue2);
  End();
}

void TqbfWriter::WriteFooter() {
  Put("'QBF_END';");
  Eol();
  Flush();
}

// One attribute: name, kind and count on the first line; the values from the
// registered callback, the unit and the text on the second. Kinds that are
// unknown, of a class above 8, or whose values have no callback are dropped.
void TqbfWriter::WriteAttribute(const TQbfAttributeRec& in) {
  const TQbfAttributeRec r = in;
  std::string_view kind = ShortView(r.AttrKind, 4);
  // The kinds of the format are ASCII letters. The design libraries do not
  // link the platform library, so the fold is written out here.
  std::string upper(kind);
  for (char& c : upper)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  if (upper.empty()) return;
  size_t pos = kAttrKinds.find(upper);
  if (pos == std::string_view::npos) return;
  int cls = int((pos + 1) / 5);
  if (cls > 8) return;
  bool reals = cls == 1 || cls == 7;
  bool ints = cls == 2 || cls == 8;
  if ((reals && !realCb_) || (ints && !intCb_)) return;

  // The kind is written in the host's case, without apostrophes it may carry.
  std::string_view bare = kind;
  if (bare.size() >= 2 && bare.front() == '\'' && bare.back() == '\'') bare = bare.substr(1, bare.size() - 2);

  Str(ShortView(r.AttrName, 255)); Put(" ");
  Str(bare); Put(" ");
  Int(r.AttrCount); Eol();
  for (int32_t i = 1; i <= r.AttrCount && (reals || ints); ++i) {
    if (reals) {
      double v = 0;
      realCb_(i, &v);
      Real(v);
    } else {
      int32_t v = 0;
      intCb_(i, &v);
      Int(v);
    }
    Put(" ");
  }
  Str(ShortView(r.AttrUnit, 7)); Put(" ");
  Str(ShortView(r.AttrText, 255)); Eol();
}

bool TqbfWriter::SetAttribCallBack(int32_t kind, void* callback) {
  if (kind == 1) {
    intCb_ = reinterpret_cast<TQbfIntCallback>(callback);
    return true;
  }
  if (kind == 2) {
    realCb_ = reinterpret_cast<TQbfRealCallback>(callback);
    return true;
  }
  return false;
}

void TqbfWriter::EndAttributeWriting() {
  Put("}"); Eol();
  End();
}
