#pragma once
// The geometry pipe: primitives (points, lines, polygons, arcs) from code
// outside the kernel become entity records with the pipe's pen, stored on a
// fresh layer of the current drawing and moved by the pipe's matrix. The C
// record (TGeomPipeCInterface) lets an outside library, the 3D object
// import, hand over polygons and colours through two plain entries.
//
// The first primitive (or the first request for the file or layer) creates
// the layer; destroying the pipe links it into the drawing's layer list. A
// pipe that never opened links nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"

struct TPipeRgb {
  int16_t red, green, blue;
};

// What the pipe applies to every entity.
struct TGeomPipeMode {
  TGeomPipeMode();
  TLineAttr pen{};  // the drawing's current pen at creation
  TMat4 matrix{};   // the unit matrix at creation
  float baseHeight = 0, topHeight = 0;
  int32_t unused = 0;
};

class TGeomPipeBase {
 public:
  TGeomPipeBase() = default;
  virtual ~TGeomPipeBase() = default;
  TGeomPipeBase(const TGeomPipeBase&) = delete;
  TGeomPipeBase& operator=(const TGeomPipeBase&) = delete;

  virtual void AddPoint(const TVec3&, int16_t) {}
  virtual void AddLine3(const TVec3&, const TVec3&) {}
  virtual void AddPolygon(int16_t, const TVec3*, const uint8_t*) {}
  virtual void AddPolygonEx(int16_t, const TVec3*, const uint8_t*, int32_t, int32_t, int32_t) {}
  virtual void AddLine(const TVec3&, const TVec3&) {}
  virtual void AddArc(const TVec3&, bool, float, float, float) {}
  virtual void EmitEntity(TEntRec&) {}
  void SetMatrix(const TMat4& m) { mode.matrix = m; }
  void SetColor(int16_t color) { mode.pen.color = color; }
  TGeomPipeMode mode;
};

class TGeomPipeEntity : public TGeomPipeBase {
 public:
  void AddPoint(const TVec3& p, int16_t marker) override;
  void AddLine3(const TVec3& a, const TVec3& b) override;
  // The count is clamped to 0..36, the entity's vertices.
  void AddPolygon(int16_t count, const TVec3* points, const uint8_t* flags) override;
  void AddPolygonEx(int16_t count, const TVec3* points, const uint8_t* flags, int32_t, int32_t, int32_t) override;
  void AddLine(const TVec3& a, const TVec3& b) override;
  void AddArc(const TVec3& centre, bool ccw, float radius, float start, float end) override;
};

class TGeomPipeToLayer : public TGeomPipeEntity {
 public:
  ~TGeomPipeToLayer() override;
  void EmitEntity(TEntRec& e) override;
  TPageFile* GetFile();
  TLglAddr GetLayer();
  void OpenLayer();
  void CloseLayer();
  // A symbol definition of the pipe's entities, reference point the origin;
  // the entities move into it. True when it was created.
  bool MakeSymbol(TSymRec& sym, PCStr name, int32_t unused1 = 0, int32_t unused2 = 0);
  // Entities stored (for progress and tests).
  int32_t Stored() const { return stored_; }

 private:
  bool opened_ = false, appendOnClose_ = false;
  TPageFile* file_ = nullptr;
  TLglAddr layer_ = {0xFFFF, 0};
  int32_t stored_ = 0;
};

// Index of the palette's nearest colour to (red, green, blue); ties go to the
// lowest index except that entry 1 keeps its place against entry 0; 1 for
// an empty palette.
int16_t PaletteNearestIndex(const std::vector<TPipeRgb>& palette, int red, int green, int blue);
// The drawing's palette as the graphics device holds it.
std::vector<TPipeRgb> CurrentPalette();

// The record that outside code receives: the pipe and the two entries.
struct TGeomPipeCRecord;
using TGeomPipeCAddPolygon = void (*)(TGeomPipeCRecord*, int16_t, const TVec3*, const uint8_t*);
using TGeomPipeCSetColorRGB = void (*)(TGeomPipeCRecord*, int16_t, int16_t, int16_t);
struct TGeomPipeCRecord {
  TGeomPipeToLayer* pipe;
  TGeomPipeCAddPolygon addPolygon;
  TGeomPipeCSetColorRGB setColorRGB;
};

extern "C" {
void GeomPipeCAddPolygon(TGeomPipeCRecord* rec, int16_t count, const TVec3* points, const uint8_t* flags);
void GeomPipeCSetColorRGB(TGeomPipeCRecord* rec, int16_t red, int16_t green, int16_t blue);
}

// Wraps a pipe (not owned) for C code, with the palette its colour entry
// matches against.
class TGeomPipeCInterface {
 public:
  explicit TGeomPipeCInterface(TGeomPipeToLayer* pipe, std::vector<TPipeRgb> palette = CurrentPalette());
  TGeomPipeCRecord* Record() { return &rec_; }
  const std::vector<TPipeRgb>& Palette() const { return palette_; }

 private:
  TGeomPipeCRecord rec_;
  std::vector<TPipeRgb> palette_;
};
