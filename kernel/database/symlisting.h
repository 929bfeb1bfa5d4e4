#pragma once
// Symbols from a readable listing: the door, window and construction
// symbols shipped in data/symbols are written this way and turned into
// symbol files at build time (tools/symbuild.cpp).
//
// A listing holds one symbol, one statement a line ("#" starts a comment);
// coordinates are symbol coordinates (x along, y across):
//   symbol NAME                 the definition's name (63 characters)
//   pen COLOUR LINETYPE         the pen of the entities that follow
//   line X1 Y1 X2 Y2            a line
//   polygon X1 Y1 X2 Y2 ...     a polygon of 3 to 36 points, every edge visible
//   marker X Y VX VY VZ         a marker with its vector (VX 2: a pen marker)

#include <istream>
#include <string>
#include <vector>

#include "kernel/database/records.h"

struct TSymListing {
  std::string name;
  std::vector<TEntRec> entities;
};

// Reads a listing; false with a message naming the line for a fault.
bool SymListingRead(std::istream& in, TSymListing& out, std::string& error);
// Defines the listing's symbol in the current drawing with its extents.
bool SymListingDefine(const TSymListing& listing, TSymRec& sym);
