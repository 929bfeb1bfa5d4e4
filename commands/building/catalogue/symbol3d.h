#pragma once
// The 3D and hole symbols of a window or door, and the procedure that has
// the design libraries edit them.
//
// The windows and doors library hands out a construction window as polygon
// elements in its own coordinates (centimetres, its axes). BuildSymbol3D
// turns them into slabs and polygons on a temporary layer, traces their
// plan outline, and writes "SYM_3D.SM6" (the 3D symbol, or for a slab-kind
// element one slab over the outline) and "SYM_LOCH.SM6" (the hole outline)
// into the working folder. EditElementSymbol3D alternates between the
// construction or viewer dialog and the 2D editor until the user accepts
// or cancels, lets the user take over an existing symbol, and has the
// symbol generated.
//
// The libraries are reached through TDesignCalls; while none is installed
// (the libraries are not part of this build) windows and doors cannot be
// designed, and the procedure says so and gives 0.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "kernel/database/records.h"

namespace catalogue {

#pragma pack(push, 1)
// One polygon element of the windows library (160 bytes).
struct TPolyElemRec {
  int32_t faceType;  // a character code
  uint8_t unused4[12];
  int32_t firstVertex;
  int32_t vertexCount;
  uint8_t unused24[40];
  double xaxis[3], yaxis[3], zaxis[3], translation[3];
};
static_assert(sizeof(TPolyElemRec) == 160);
static_assert(offsetof(TPolyElemRec, firstVertex) == 16);
static_assert(offsetof(TPolyElemRec, xaxis) == 64);
static_assert(offsetof(TPolyElemRec, translation) == 136);
// One vertex: upper and lower point, and a value not read (56 bytes).
struct TPolyVertexRec {
  double upper[3];
  double lower[3];
  double unused;
};
static_assert(sizeof(TPolyVertexRec) == 56);
#pragma pack(pop)

// The four-word record FensterGetPolyElemente fills.
struct TPolyElements {
  int32_t count = 0;
  TPolyElemRec* elements = nullptr;
  TPolyVertexRec* vertices = nullptr;
  int32_t vertexCount = 0;
};

// The entries of the design dialog library and of the windows library that
// the symbol work calls.
struct TDesignCalls {
  // Windows library.
  std::function<bool(void* handle, double& width, double& height, double& offset)> KonstHoleWerte;
  std::function<bool(void* handle, TPolyElements& out)> GetPolyElemente;
  std::function<void(TPolyElements& elements)> FreePolyElemente;
  std::function<int(int kind, void*& handle, float a, float b)> Erzeuge;
  // Registers the host's object table and scans the catalogue folder: the
  // number of window types listed, 0 when the library refused.
  std::function<int(const std::string& catalogueFolder)> HoleInfos;
  // Dialog library: kind 1 window, 2 door; results as each dialog gives them.
  std::function<int(int unit)> SetzeMassEinheit;
  std::function<int(int kind, void*& handle, const uint8_t* settings)> ElementDialog;
  std::function<int(const uint8_t* settings)> ViewerDialog;
  // The 2D editor (element kind 0 windows, 1 doors): 1 accepted, 2 back, 0 cancel.
  std::function<int16_t(int16_t kind)> Editor2D;
  // Asks the user: the information box (OK), the cancel question (true for
  // Yes), the choice of a symbol file to take over (empty: none).
  std::function<void(const std::string& text)> Inform;
  std::function<bool(const std::string& text)> AskCancel;
  std::function<std::string()> ChooseSymbolFile;
};
void SetDesignCalls(TDesignCalls calls);
TDesignCalls& DesignCalls();
bool DesignLibrariesAvailable();

// ---- Generation --------------------------------------------------------------------------------

struct TSymColours {
  int16_t frame = 7, glass = 13, panel = 9;
};
// The colours from a "SYM_3D.PAR" (defaults when missing).
TSymColours ReadSymColours(const std::string& parFile);
int16_t FaceColour(int32_t faceType, const TSymColours& c);

bool IsPrism(const TPolyVertexRec* v, int count);
// A four-vertex box along y re-paired as a prism; false (unchanged) else.
bool ReorderBox(TPolyVertexRec* v);
// The element's vertices into drawing units and axes; the box (smallest x,
// smallest y, largest z) takes every point. Coordinates below 1e-4 become 0.
// maxY, when given, takes the largest y.
void PlaceElement(const TPolyElemRec& e, TPolyVertexRec* v, TVec3& box, double offset, float* maxY = nullptr);
std::string UniqueLayerName();

// The whole generation into folder (ending in a separator); false when the
// library gave no elements (nothing written).
bool BuildSymbol3D(void* handle, const std::string& folder);

// ---- The dialog procedure ----------------------------------------------------------------------

bool HasDesignParams(const std::string& folder);
void EraseDesignParams(const std::string& folder);
void ResetDesignData(const std::string& folder);
void TakeOverSymbol(const std::string& folder, const std::string& file);
// The symbol version of a symbol file (the "SYMVERSION" attribute of its
// definition): -1 when it cannot be read, 0 without the attribute.
int16_t SymbolFileVersion(const std::string& file);
int ConstructionDialog(const std::string& folder, int kind);
int ViewerDialog(const std::string& folder, int kind);
// kind 1 window, 2 door; 1 accepted, 0 cancelled.
int EditElementSymbol3D(int kind, const std::string& folder);
// Installs EditElementSymbol3D as the catalogue's 3D symbol procedure.
void InstallSymbol3DProcedure();

}  // namespace catalogue
