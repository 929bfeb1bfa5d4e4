#pragma once
// The building model of the open drawing as a glTF 2.0 binary (.glb), for
// showing it on the web: one node per element (the walls, curved ones too,
// cut round their openings, the frames of windows and doors, the ceilings
// with their holes, the roof faces, the placed roofs' other parts), each
// with its own mesh of flat-shaded triangles (a stair: the solids of its
// slabs), its name, its layer's name and pen colour (in the node's extras)
// and a material of its pen colour. Metres, Y up (the
// drawing's Z), the drawing's Y turned into -Z as the format wants it.
//
// The same elements as the IFC export (ifcexport.h) and the same reasons
// for leaving one out, counted for the closing line; rooms are spaces, not
// solids, and are not drawn.

#include <string>

#include "exchange/ifc/ifcexport.h"

// Writes the file (a platform text name) whole or not at all; false when
// there is no open drawing or the file cannot be written. counts.slabs and
// counts.roofFaces count the ceilings and roof faces drawn.
bool GltfExportRun(const std::string& fileName, TIfcExportCounts& counts);

// The closing line of a run (drawing code page): the elements drawn and what
// was left out, with the counts in Czech plural forms.
std::string GltfClosingLine(const std::string& shownName, const TIfcExportCounts& counts);
