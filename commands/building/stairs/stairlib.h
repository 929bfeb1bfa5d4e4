#pragma once
// The stair library (libfitout.so) as the stair command uses it: the
// entries bound at run time, the stair's own 3D slabs and 2D plan symbol
// in its own frame (metres, the flight climbing along +x from the walking
// line's foot), and their placing into the drawing as 3D slabs and plan
// lines.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/dllcase.h"
#include "design/fitout/include/treppeninfo.h"
#include "kernel/database/records.h"

class TStairLib : public TDllCase {
 public:
  TStairLib() : TDllCase("fitout.dll") {}
  void BindEntries() override;

  int32_t (*CreateHandle)(int32_t, TREPPE**, float, float, float) = nullptr;
  int32_t (*CopyHandle)(const TREPPE*, TREPPE**) = nullptr;
  int32_t (*FreeHandle)(TREPPE*) = nullptr;
  int32_t (*EvalInfo)(TREPPE*, TREPPEN_INFO*, int32_t) = nullptr;
  int32_t (*SetSlapCallback)(int32_t, TREPPE_SLAP_CALLBACK) = nullptr;
  int32_t (*Generate)(TREPPE*, void*, void*) = nullptr;
  int32_t (*SymbolMake)(const TREPPE*, TREPPE_ERSATZ2D*) = nullptr;
  int32_t (*SymbolFree)(TREPPE_ERSATZ2D*) = nullptr;
  void (*SetWarningSink)(TREPPE_WARNUNG) = nullptr;
  int32_t (*SetPolygon)(TREPPE*, int32_t, int32_t, const float*) = nullptr;
  int32_t (*FitSteps)(TREPPE*) = nullptr;
  int32_t (*FromHandle)(const TREPPE*, void*, int32_t*) = nullptr;
  int32_t (*MakeHandle)(TREPPE**, const void*, int32_t) = nullptr;
  int32_t (*ModelPath)(const char*, char*) = nullptr;

  bool Complete() const {
    return CreateHandle && CopyHandle && FreeHandle && EvalInfo && SetSlapCallback && Generate && SymbolMake &&
           SymbolFree && FromHandle && MakeHandle;
  }
};

// The library the program keeps loaded once a stair was asked for; null
// (with the loader's message shown) when it cannot be loaded or lacks an
// entry.
TStairLib* StairLib();

// The warnings the library has shown in the info line so far.
int StairWarningCount();

// One slab of the stair: its side edges, each a point on face A and one on
// face B, and which of the two faces are closed.
struct TStairSlab {
  std::vector<std::array<float, 3>> a, b;
  bool closeA = true, closeB = true;
  int32_t material = 0;  // the library's material slot: the part whose texture it takes
  uint8_t part = 0;      // TStairPart: which part of the stair it is
};

// The parts of a stair that a slab belongs to, as the placing records
// them on each slab (kStairPartAttr) for the building model.
enum TStairPart : uint8_t { kStairPartNone = 0, kStairPartFlight, kStairPartStringer, kStairPartLanding, kStairPartRailing };
// The word the attribute holds for a part ("" for none).
const char* StairPartWord(uint8_t part);
// The part of each slab of a stair the library built: the library tells a
// slab's material slot only, so the part is read from the slot as the
// stair's construction names its slots, and from the slab's shape where a
// slot holds more than one part (see the definition).
void StairSortParts(const TREPPE* stair, std::vector<TStairSlab>& slabs);
struct TStairLine {
  float x1, y1, x2, y2;
  bool beyondCut;  // the library's second pen
};
struct TStairOutput {
  std::vector<TStairSlab> slabs;  // metres
  std::vector<TStairLine> lines;  // metres
  float footX = 0, footY = 0;     // the walking line's foot, metres
  int32_t steps = 0;
};

// The stair's slabs and symbol from the library; false (nothing kept) when
// the library refuses the stair or gives no geometry.
bool StairBuild(TStairLib& lib, TREPPE* stair, TStairOutput& out);

// Where a stair goes: its foot at `at` (drawing units), its flight turned
// towards `angle` (radians, 0 along +x), its lowest level at `base`.
struct TStairPlace {
  TVec3 at{0, 0, 0};
  float angle = 0;
  float base = 0;
};
// A point of the stair's frame (metres) in the drawing.
TVec3 StairToDrawing(const TStairOutput& o, const TStairPlace& p, float x, float y, float z);

// The slabs on the 3D layer and the symbol's lines on the plan layer, each
// noted for undo and drawn; the count of entities added, -1 when one could
// not be added (those before it stay, inside the caller's undo step).
// Every entity carries the stair's number `id` in user word 1 and the
// stair tag in user word 2 (when id > 0), every slab its part; a slab whose part has a texture
// in `textures` (by material slot, ANSI) carries it in the texture
// attribute. The first entity's address goes to *holder.
int StairAddToDrawing(const TStairOutput& o, const TStairPlace& p, const TLglAddr& layer3d,
                      const TLglAddr& layerPlan, int16_t id = 0, const std::vector<std::string>* textures = nullptr,
                      TLglAddr* holder = nullptr);

// A stair-maker's catalogue stair (types 16 and 17) is built from the
// catalogue below the family ini file's folder: every file of the catalogue
// shipped with the program (the settings files and the model of each plan
// shape) that the folder lacks is copied into it, never over a file the
// user has. False when the model file is still missing (the library then
// says which file it wants).
bool StairCatalogueReady(TStairLib& lib, const TREPPE* stair);

// The stair's stored form from the library (its record's bytes); false
// when the library gives none.
bool StairFormOf(TStairLib& lib, const TREPPE* stair, std::vector<uint8_t>& form);

// Drawing units per metre (one unit is 1/32 inch).
constexpr float kStairUnitsPerMetre = 1000.0f / 0.79375f;
