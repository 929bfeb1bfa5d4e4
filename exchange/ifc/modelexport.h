#pragma once
// One entry for the building-model exports of the open drawing (the menu's
// items and the command line's export take it): the format, the file, and
// an answer with the closing line the user is shown.

#include <string>

#include "exchange/ifc/ifcexport.h"

struct TOpenDrawing;

enum class TModelFormat { kIfc, kGlb };

struct TModelExportResult {
  bool written = false;      // the file is written whole
  bool stopped = false;      // the break key or the cancel stopped it (the old file stays)
  TIfcExportCounts counts;
  // Drawing code page: the closing line (what was written and, with their
  // counts, what was left out), or why nothing was written.
  std::string closingLine;
};

// Writes the model of the drawing (the one open drawing, Dwg()) to the
// file (a platform text name). A drawing that is not the open one, or
// none, writes nothing and says so.
TModelExportResult ModelExport(const TOpenDrawing* drawing, TModelFormat format, const std::string& fileName);
