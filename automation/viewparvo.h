#pragma once
// The 3D preview and the 3D object export: the drawing's 3D model (or the
// members of selection set 9) becomes objects of the renderer library
// "designvis", one per entity, handed as a list of instances to the preview
// dialog library "previewdlg". BuildLayerObject makes one renderer object
// of the current layer for the building-element catalogue.
//
// The preview dialog library is built with the program; where it cannot be
// loaded, the preview and the export say so on the info line (naming the
// library) and build nothing.

#include <cstdint>

struct lmobjtyp;
struct lmiobjtyp;

// An instance of the list handed to the preview dialog library.
struct TParvoInstance {
  lmiobjtyp* instance;
  int32_t group;  // index of the instance's group record
};

class TViewParvo {
 public:
  void Show() { Run(true); }
  void ExportObjects() { Run(false); }

 private:
  void Run(bool show);
};

// The current layer as one renderer object (points turned to (-x, z, y),
// metres). handle and instance stay null for an empty layer, whose extents
// are -infinity. False when the renderer library cannot be bound.
bool BuildLayerObject(lmobjtyp*& handle, TParvoInstance& instance, double& dx, double& dy, double& dz);
