#pragma once
// The quantities a drawing's building holds, for the cost estimate: walls
// by construction layer (axis length, face area under their roofs, openings
// taken off, volume), openings, ceilings, roof faces, rooms and stairs. All
// values in metres, square metres and cubic metres.
//
// Walls count by the length the kernel's wall measures give (the wall's
// range along its axis): where two walls are joined at a corner each runs
// through the corner to the other's outer face, so the corner square counts
// in both walls' areas and volumes - the quick take-off by outer lengths. An opening takes its area off one face of its wall and
// its area times the wall's thickness off the volume. A room's volume is its
// area times the height of its zone's working space; a room outside a zone
// has none. Arc segments of room and ceiling outlines count with their true
// area (the polyline measures).

#include <string>
#include <vector>

struct TWallLayerQuantity {
  std::string layer;         // the layer's name, OEM, trailing blanks dropped
  int walls = 0;
  double length = 0;         // m, along the axes
  double grossArea = 0;      // m², one face, under the wall roofs
  double openingArea = 0;    // m², of the openings in these walls
  double netArea = 0;        // m²
  double volume = 0;         // m³, openings taken off
  double thickness = 0;      // m, of the first wall (0 when they differ)
  bool mixedThickness = false;
};

struct TBuildingQuantities {
  std::vector<TWallLayerQuantity> wallLayers;
  int openings = 0;
  double openingArea = 0;  // m²
  int ceilings = 0;
  double ceilingArea = 0, ceilingVolume = 0;
  int roofFaces = 0;
  double roofArea = 0;     // m², sloped
  int rooms = 0;
  double roomArea = 0, roomVolume = 0;
  int stairs = 0;

  int Walls() const;
  double WallVolume() const;
  double WallNetArea() const;
  // Nothing the estimate could be made of: no walls and no rooms.
  bool Empty() const { return Walls() == 0 && rooms == 0; }
  // The project figures: gross floor area, the sum over the storeys of the
  // area inside the walls' outer rings (a room in no ring adds its own
  // area), and gross volume, each ring's area times its storey's height
  // from the walls' foot to the top of its walls or of the ceilings on
  // them (a room in no ring adds its volume, a wall in no ring its own);
  // main usable area is the rooms' area.
  struct TStoreyRing {
    std::string storey;  // the zone, else the layer of the walls
    double area = 0;     // m², inside the outer faces
    double height = 0;   // m
  };
  std::vector<TStoreyRing> storeyRings;
  double grossFloorArea = 0;
  double grossVolumeOfStoreys = 0;
  double grossVolume() const { return grossVolumeOfStoreys; }
  double usableArea() const { return roomArea; }
};

// The quantities of every layer of the open drawing, or of the layers that
// are on.
TBuildingQuantities ComputeBuildingQuantities(bool layersOnOnly = false);
