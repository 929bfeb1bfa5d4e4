#pragma once
// TqbfWriter: writes the building-model exchange text (.QBF), one section per
// call, from the records of qbf_records.h.
//
// The tokens are gathered in a buffer that goes to the file at the end of
// every section (and of the footer), when it grows past 64 KiB, and on close,
// so the file holds every finished section at any moment. A write that fails
// raises EInOutError with the system's error code from the token or section
// end that met it (105 when no file is open; 103 for a close with no file
// open); the sections written before it stay in the file.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "qbf_records.h"

extern "C" {
typedef void (*TQbfLineCallback)(int32_t index, unsigned char* text256);
typedef void (*TQbfIntCallback)(int32_t index, int32_t* value);
typedef void (*TQbfRealCallback)(int32_t index, double* value);
}

class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(int code);
  int ErrorCode;
};

// The text of a real as the format writes it: fixed point with two decimals,
// "." whatever the locale, right-aligned in 10 characters, never cut.
std::string QbfFormatReal(double v);

class TqbfWriter {
 public:
  TqbfWriter();
  virtual ~TqbfWriter();
  TqbfWriter(const TqbfWriter&) = delete;
  TqbfWriter& operator=(const TqbfWriter&) = delete;

  // Creates the file, emptying one that exists; false (nothing raised) when
  // it cannot be created. An open file is closed first.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  void WriteHeader(const TQbfHeaderRec& r);
  void WriteProject(const TQbfProjectRec& r);
  void WriteFloor(const TQbfFloorRec& r);
  void WriteWall(const TQbfWallRec& r);
  void WriteElement(const TQbfElementRec& r);
  void Write2DLine(const TQbf2DLineRec& r);
  void Write2DText(const TQbf2DTextRec& r);
  void Write2DPolygon(const TQbf2DPolygonRec& r);
  void WriteRoof(const TQbfRoofRec& r, TQbfLineCallback surfaces);
  void WriteRoofSurface(const TQbfRoofSurfaceRec& r, TQbfLineCallback edges, TQbfLineCallback openings);
  void WriteRoofOpening(const TQbfRoofOpeningRec& r, TQbfLineCallback edges);
  void WriteRoofEdge(const TQbfRoofEdgeRec& r);
  void WriteColumnSquare(const TQbfColumnSquareRec& r);
  void WriteColumnCircle(const TQbfColumnCircleRec& r);
  void WriteColumnArc(const TQbfColumnArcRec& r);
  void WriteColumnPolygon(const TQbfColumnPolygonRec& r);
  void WriteFooter();
  void WriteAttribute(const TQbfAttributeRec& r);
  // kind 1: integer values (a TQbfIntCallback), 2: real values (a
  // TQbfRealCallback); any other kind changes nothing and gives false.
  bool SetAttribCallBack(int32_t kind, void* callback);
  void EndAttributeWriting();

 private:
  void Put(std::string_view s);
  void Eol() { Put("\r\n"); }
  void Str(std::string_view s);            // quoted text
  void Str(const unsigned char* s255);     // quoted short string
  void Int(int32_t v);
  void Real(double v);
  void Pt3(const TQbfPoint3& p);
  void Pt2(const TQbfPoint2& p);
  void Date(const TQbfDate& d);
  // values: doubles as they lie in a packed record (read one by one, unaligned)
  void RealList(const void* values, int32_t count);
  void TextList(TQbfLineCallback cb, int32_t count);
  void EmptyBlock() { Put("{}"); Eol(); }
  void Head(std::string_view keyword, const TQbfObjectHead& h);
  void ColumnHead(std::string_view keyword, const TQbfColumnHead& c);
  void Line(int32_t v) { Int(v); Eol(); }
  void LineReal(double v) { Real(v); Eol(); }
  void LineStr(const unsigned char* s) { Str(s); Eol(); }
  void LineKey(std::string_view k) { Str(k); Eol(); }
  void End() { Put(";"); Eol(); Flush(); }
  void Flush();

  static constexpr size_t kFlushSize = 64 * 1024;
  std::FILE* file_ = nullptr;
  std::string pending_;  // text not yet written
  TQbfIntCallback intCb_ = nullptr;
  TQbfRealCallback realCb_ = nullptr;
};
