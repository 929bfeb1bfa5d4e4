// Flat entries of the exchange writer library over its one writer object.
#include "xchgwrite.h"

#include <cstring>
#include <string>

// Gives an entry an unmangled C name and keeps it visible in the shared library even when the
// build hides symbols by default.
#define QBF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The first call constructs the writer and later calls return the same object, so the Pascal-style
// and C-style entries all work on one open file.
TqbfWriter& Writer() {
  static TqbfWriter writer;  // created with the library, lives until it is unloaded
  return writer;
}

// Zero means no error. Opening and QBF_IOResult reset it; Guard and QBF_Close set it only while it
// is zero, so the earliest failure is the one kept.
int32_t g_pending = 0;  // first input/output error since the last open

// Runs one write unless an error is pending; an error raised by the writer
// becomes the pending error and the result.
template <class F>
int32_t Guard(F&& f) {
  // While an error is pending the writer is not called at all, so a caller may issue a whole run
  // of writes and check once at the end; the sections after the failed one are skipped.
  if (g_pending) return g_pending;
  try {
    f(Writer());
    return 0;
  } catch (const EInOutError& e) {
    // An exception carrying code 0 is stored as 105, because 0 would read as success and let the
    // next write through.
    g_pending = e.ErrorCode ? e.ErrorCode : 105;
    return g_pending;
  }
}

// A C text of 256 bytes into a short string: up to the first zero byte (all
// 256 when there is none), at most 255 characters.
void FromC(const char* c, unsigned char* s) {
  // The bound of 256 keeps the scan inside the C array when it has no zero byte.
  size_t n = strnlen(c, 256);
  // A full array gives 256, which would wrap to 0 in the length byte and turn the longest text
  // into an empty one; it becomes 255 and the last character is dropped.
  if (n > 255) n = 255;
  s[0] = static_cast<unsigned char>(n);
  std::memcpy(s + 1, c, n);
}

// For the fixed texts of the default entries. The text must be at most 255 characters and fit the
// target with its length byte, since nothing is cut here. "01" is stored as 2, '0', '1'.
void SetStr(unsigned char* s, const char* text) {
  size_t n = std::strlen(text);
  s[0] = static_cast<unsigned char>(n);
  std::memcpy(s + 1, text, n);
}

// The old error is cleared first, so a new file starts with writes enabled. The result is 1 for
// success and 0 for failure, the reverse of the write entries, and a refused open leaves no
// pending error.
int32_t OpenPath(const std::string& path) {
  g_pending = 0;
  return Writer().Open(path) ? 1 : 0;
}
}  // namespace

// Takes a short string, so the length comes from byte 0 and no terminator is needed: 5, 'a', '.',
// 'q', 'b', 'f' opens "a.qbf". A null path returns 0 and leaves the open file and the pending
// error alone.
QBF_EXPORT int32_t QBF_Open(const unsigned char* path255) {
  if (!path255) return 0;
  return OpenPath(std::string(reinterpret_cast<const char*>(path255 + 1), path255[0]));
}

QBF_EXPORT int32_t QBF_Close(void) {
  try {
    Writer().Close();
  } catch (const EInOutError& e) {
    // The close error is returned, but an earlier one stays pending. A write with no file open
    // leaves 105; a following close returns 103, and QBF_IOResult still gives 105.
    if (!g_pending) g_pending = e.ErrorCode;
    return e.ErrorCode;
  }
  // A close that succeeds still reports an earlier write error and does not clear it.
  return g_pending;
}

// Reading the error also clears it, which lets later writes reach the writer again; a second call
// in a row gives 0.
QBF_EXPORT int32_t QBF_IOResult(void) {
  int32_t r = g_pending;
  g_pending = 0;
  return r;
}

QBF_EXPORT int32_t WriteHeader(const TQbfHeaderRec* r) { return Guard([&](TqbfWriter& w) { w.WriteHeader(*r); }); }
QBF_EXPORT int32_t WriteProject(const TQbfProjectRec* r) { return Guard([&](TqbfWriter& w) { w.WriteProject(*r); }); }
QBF_EXPORT int32_t WriteFloor(const TQbfFloorRec* r) { return Guard([&](TqbfWriter& w) { w.WriteFloor(*r); }); }
QBF_EXPORT int32_t WriteWall(const TQbfWallRec* r) { return Guard([&](TqbfWriter& w) { w.WriteWall(*r); }); }
QBF_EXPORT int32_t WriteElement(const TQbfElementRec* r) { return Guard([&](TqbfWriter& w) { w.WriteElement(*r); }); }
QBF_EXPORT int32_t Write2DLine(const TQbf2DLineRec* r) { return Guard([&](TqbfWriter& w) { w.Write2DLine(*r); }); }
QBF_EXPORT int32_t Write2DText(const TQbf2DTextRec* r) { return Guard([&](TqbfWriter& w) { w.Write2DText(*r); }); }
QBF_EXPORT int32_t Write2DPolygon(const TQbf2DPolygonRec* r) {
  return Guard([&](TqbfWriter& w) { w.Write2DPolygon(*r); });
}
// The record carries only the number of surfaces; their texts come through the callback, which is
// invoked under the same Guard as the rest of the write.
QBF_EXPORT int32_t WriteRoof(const TQbfRoofRec* r, TQbfLineCallback surfaces) {
  return Guard([&](TqbfWriter& w) { w.WriteRoof(*r, surfaces); });
}
QBF_EXPORT int32_t WriteRoofSurface(const TQbfRoofSurfaceRec* r, TQbfLineCallback edges, TQbfLineCallback openings) {
  return Guard([&](TqbfWriter& w) { w.WriteRoofSurface(*r, edges, openings); });
}
QBF_EXPORT int32_t WriteRoofOpening(const TQbfRoofOpeningRec* r, TQbfLineCallback edges) {
  return Guard([&](TqbfWriter& w) { w.WriteRoofOpening(*r, edges); });
}
QBF_EXPORT int32_t WriteRoofEdge(const TQbfRoofEdgeRec* r) { return Guard([&](TqbfWriter& w) { w.WriteRoofEdge(*r); }); }
QBF_EXPORT int32_t WriteColumnSquare(const TQbfColumnSquareRec* r) {
  return Guard([&](TqbfWriter& w) { w.WriteColumnSquare(*r); });
}
QBF_EXPORT int32_t WriteColumnCircle(const TQbfColumnCircleRec* r) {
  return Guard([&](TqbfWriter& w) { w.WriteColumnCircle(*r); });
}
QBF_EXPORT int32_t WriteColumnArc(const TQbfColumnArcRec* r) { return Guard([&](TqbfWriter& w) { w.WriteColumnArc(*r); }); }
QBF_EXPORT int32_t WriteColumnPolygon(const TQbfColumnPolygonRec* r) {
  return Guard([&](TqbfWriter& w) { w.WriteColumnPolygon(*r); });
}
QBF_EXPORT int32_t WriteFooter(void) { return Guard([&](TqbfWriter& w) { w.WriteFooter(); }); }
QBF_EXPORT int32_t WriteAttribute(const TQbfAttributeRec* r) {
  return Guard([&](TqbfWriter& w) { w.WriteAttribute(*r); });
}
// Does not go through Guard, so it works while an error is pending, and it answers 1 or 0 instead
// of an error code. The pointer is untyped because the kind decides which of two function types it
// is.
QBF_EXPORT int32_t SetAttribCallBack(int32_t kind, void* callback) {
  return Writer().SetAttribCallBack(kind, callback) ? 1 : 0;
}
QBF_EXPORT int32_t EndAttributeWriting(void) { return Guard([&](TqbfWriter& w) { w.EndAttributeWriting(); }); }

QBF_EXPORT int32_t cQBF_Open(const char* path) { return path ? OpenPath(path) : 0; }
QBF_EXPORT int32_t cQBF_Close(void) { return QBF_Close(); }

// The C entries take their record by value, convert the texts with FromC into a zeroed record and
// hand that to the short-string entry, so error handling stays in one place.
QBF_EXPORT int32_t cWriteHeader(TQbfHeaderRecC c) {
  TQbfHeaderRec r{};
  FromC(c.ProgramName, r.ProgramName);
  r.LengthUnit = c.LengthUnit;
  r.AngleUnit = c.AngleUnit;
  r.TemperatureUnit = c.TemperatureUnit;
  return WriteHeader(&r);
}

QBF_EXPORT int32_t cWriteProject(TQbfProjectRecC c) {
  TQbfProjectRec r{};
  FromC(c.ProjectName, r.ProjectName);
  FromC(c.ProjectNumber, r.ProjectNumber);
  for (int i = 0; i < 7; ++i) FromC(c.Info[i], r.Info[i]);
  r.Date1 = c.Date1;
  r.Date2 = c.Date2;
  FromC(c.Author, r.Author);
  r.AttrFlag = c.AttrFlag;
  return WriteProject(&r);
}

QBF_EXPORT int32_t cWriteFloor(TQbfFloorRecC c) {
  TQbfFloorRec r{};
  r.FloorNo = c.FloorNo;
  r.Elevation = c.Elevation;
  r.Height = c.Height;
  r.Origin = c.Origin;
  r.FloorValue = c.FloorValue;
  FromC(c.Name, r.Name);
  r.AttrFlag = c.AttrFlag;
  return WriteFloor(&r);
}

QBF_EXPORT int32_t cWrite2DLine(TQbf2DLineRecC c) {
  TQbf2DLineRec r{};
  r.LayerNo = c.LayerNo;
  FromC(c.Name, r.Name);
  r.LineValue1 = c.LineValue1;
  r.LineValue2 = c.LineValue2;
  r.LineValue3 = c.LineValue3;
  r.StartPoint = c.StartPoint;
  r.EndPoint = c.EndPoint;
  r.LineValue4 = c.LineValue4;
  r.LineValue5 = c.LineValue5;
  r.AttrFlag = c.AttrFlag;
  return Write2DLine(&r);
}

QBF_EXPORT int32_t cWrite2DText(TQbf2DTextRecC c) {
  TQbf2DTextRec r{};
  r.LayerNo = c.LayerNo;
  FromC(c.Name, r.Name);
  r.TextValue1 = c.TextValue1;
  r.TextValue2 = c.TextValue2;
  r.TextValue3 = c.TextValue3;
  FromC(c.Text, r.Text);
  r.Point1 = c.Point1;
  r.Point2 = c.Point2;
  r.TextReal1 = c.TextReal1;
  r.TextReal2 = c.TextReal2;
  r.TextReal3 = c.TextReal3;
  r.TextValue4 = c.TextValue4;
  r.TextValue5 = c.TextValue5;
  r.TextValue6 = c.TextValue6;
  r.TextValue7 = c.TextValue7;
  r.AttrFlag = c.AttrFlag;
  return Write2DText(&r);
}

QBF_EXPORT int32_t cWriteFooter(void) { return WriteFooter(); }

// Units per the record header: millimetres, radians and degrees Celsius.
QBF_EXPORT int32_t cWriteHeaderDefaults(void) {
  TQbfHeaderRec r{};
  SetStr(r.ProgramName, "enVox");
  r.LengthUnit = 1;
  r.AngleUnit = 3;
  r.TemperatureUnit = 1;
  return WriteHeader(&r);
}

QBF_EXPORT int32_t cWriteProjectDefaults(void) {
  TQbfProjectRec r{};
  SetStr(r.ProjectName, "enVox");
  SetStr(r.ProjectNumber, "01");
  for (int i = 0; i < 7; ++i) {
    char info[] = "Info 0";
    // Replaces the digit at index 5: i = 0 gives "Info 1" and i = 6 gives "Info 7". One character
    // is enough only up to nine lines.
    info[5] = char('1' + i);
    SetStr(r.Info[i], info);
  }
  r.Date1 = TQbfDate{1, 1, 1999};
  r.Date2 = TQbfDate{1, 1, 1999};
  SetStr(r.Author, "Tessaron");
  r.AttrFlag = 0;
  return WriteProject(&r);
}

QBF_EXPORT int32_t cWriteFloorAsLayer(int32_t floorNo, double elevation) {
  TQbfFloorRec r{};
  r.FloorNo = floorNo;
  r.Elevation = elevation;
  // 2.5 m when the header was written with millimetres, as cWriteHeaderDefaults does; the number
  // is not converted for other units.
  r.Height = 2500.0;
  r.Origin = TQbfPoint3{0, 0, 0};
  r.FloorValue = 1;
  SetStr(r.Name, "Abschnitt 1");
  r.AttrFlag = 0;
  return WriteFloor(&r);
}

QBF_EXPORT int32_t cWrite2DLineOnLayer(int32_t layerNo, int32_t lineValue4, double x1, double y1, double x2,
                                       double y2) {
  // Zeroing the record also sets the length byte of Name to 0, so the line goes out with an empty
  // name.
  TQbf2DLineRec r{};
  r.LayerNo = layerNo;
  r.LineValue1 = r.LineValue2 = r.LineValue3 = 1;
  r.StartPoint = TQbfPoint2{x1, y1};
  r.EndPoint = TQbfPoint2{x2, y2};
  r.LineValue4 = lineValue4;
  r.LineValue5 = 1;
  r.AttrFlag = 0;
  return Write2DLine(&r);
}
