#pragma once
// The 3D creation commands: the 3D entity menu (1008), 3D lines (1009),
// axis-parallel rectangles as faces or slabs (1010), vertical faces and
// slabs along a line (1011), cylinders on an arc (1016) and along a line
// (1017), cones on an arc (1036), tori (1020) and domes (1021). The builders below make the entity
// records from the picked points and the creation settings; in a 3D view
// the caller passes the inverse view matrix.

#include <cstdint>
#include <numbers>

#include "kernel/database/records.h"

struct TCreate3DSettings {
  float free1 = 0, free2 = 0;   // the first and second free height
  int16_t lineMode = 0;         // 0 base, 1 free 1, 2 free 2, 3 top, 4 base to top, 5 as entered
  uint8_t chain = 0;
  int16_t shape = 1;            // 1 polygon face, 2 slab
  int16_t rectMode = 0;         // faces: 0 base, 1 free 1, 2 free 2, 3 top
  int16_t slabMode = 1;         // 1 base + thickness, 2 top + thickness, 3 base to top
  float thickness = 0.2f;       // slab thickness of 1010 and width of 1011
  float pointTol = 0;           // equal points of 1012 (0: one screen step)
  int16_t faceMode = 0;         // 0 base to top, 1 free 1 to free 2
  int16_t align = 2;            // 1 one side, 2 centred, 3 other side
  // Cylinders and cones.
  int16_t segments = 16;
  uint8_t endOption = 1;
  int16_t cylMode = 1;          // 1 base + height, 2 top + height, 3 base to top
  float cylHeight = 1;
  int16_t lyingLevel = 1;       // 1 base, 2 top
  float lyingRadius = 0.5f, lyingStart = 0, lyingEnd = 0;
  uint8_t rightCone = 0;
  // Tori and domes: segments around the axis are `segments`, those around
  // the tube or along the meridian `segments2`.
  int16_t segments2 = 8;
  int16_t elevation = 1;        // 1 base height, 2 top height (other values: top)
  float tubeRadius = 0.25f;
  float tubeStart = 0, tubeEnd = 2 * std::numbers::pi_v<float>;
  float latStart = 0, latEnd = 1.5707963f;  // radians; 0..pi/2 stands a half sphere on the plane
};
TCreate3DSettings& Create3DSettings();

// Kind 8 from start to end with the z of the height mode (mode 5 keeps the
// entered points and the view matrix is not applied).
void Line3DBuild(const TVec3& p1, const TVec3& p2, const TCreate3DSettings& k, float base, float top,
                 const TMat4* inverse, TEntRec& e);
// The rectangle of two opposite corners as a face (kind 14) or a slab (kind
// 23); false when |dx| or |dy| is below s.
bool Rect3DBuild(const TVec3& c1, const TVec3& c2, const TCreate3DSettings& k, float base, float top, float s,
                 const TMat4* inverse, TEntRec& e);
// The slab footprint along p1..p2 of width w: p1 + A, p2 + A, p2 - B, p1 - B.
void SlabCorners(const TVec3& p1, const TVec3& p2, float w, int16_t align, TVec3 out[4]);
// How far that footprint reaches to the left and to the right of the line
// p1..p2 (the widths of its dragged rectangle).
void SlabDragWidths(int16_t align, float w, float& left, float& right);
// The vertical face (kind 14) or slab (kind 23) along p1..p2; false when the
// points are closer than s in both x and y.
bool Wall3DBuild(const TVec3& p1, const TVec3& p2, const TCreate3DSettings& k, float base, float top, float s,
                 const TMat4* inverse, TEntRec& e);
// Kind 16 standing on the arc; kind 16 lying along p1..p2; kind 17 from the
// arc to the apex offset.
void CylinderOnArcBuild(const TVec3& centre, float radius, float start, float end, const TCreate3DSettings& k,
                        float base, float top, const TMat4* inverse, TEntRec& e);
void CylinderAlongLineBuild(const TVec3& p1, const TVec3& p2, const TCreate3DSettings& k, float base, float top,
                            const TMat4* inverse, TEntRec& e);
void ConeBuild(const TVec3& centre, float radius, float start, float end, const TVec3& apex,
               const TCreate3DSettings& k, const TMat4* inverse, TEntRec& e);
// Kind 19 (torus) or 20 (dome) on the circle at the elevation of the
// settings; in a 3D view the placement goes through the inverse view matrix.
void TorusBuild(const TVec3& centre, float radius, float start, float end, const TCreate3DSettings& k,
                float base, float top, const TMat4* inverse, TEntRec& e);
void DomeBuild(const TVec3& centre, float radius, float start, float end, const TCreate3DSettings& k,
               float base, float top, const TMat4* inverse, TEntRec& e);
bool TorusValid(const TEntRec& e);
bool DomeValid(const TEntRec& e);
// The latitude entered for the start (end) of a dome, brought into its range.
float DomeLatitudeStart(float v);
float DomeLatitudeEnd(float v);
bool CylinderValid(const TEntRec& e);
bool ConeValid(const TEntRec& e);

// One element stored on the current layer with the current pen as its own
// undo step (label); false when the layer refused it (reported).
bool StoreElement3D(TEntRec& e, int16_t label);

int16_t Entity3DMenuCmd(uint8_t mode, void* state, void* arg);
int16_t Line3DCmd(uint8_t mode, void* state, void* arg);
int16_t Rectangle3DCmd(uint8_t mode, void* state, void* arg);
int16_t Wall3DFaceCmd(uint8_t mode, void* state, void* arg);
int16_t CylinderOnArcCmd(uint8_t mode, void* state, void* arg);
int16_t CylinderAlongLineCmd(uint8_t mode, void* state, void* arg);
int16_t ConeOnArcCmd(uint8_t mode, void* state, void* arg);
int16_t TorusCmd(uint8_t mode, void* state, void* arg);
int16_t DomeCmd(uint8_t mode, void* state, void* arg);
void RegisterCreate3DCommands();
