#pragma once
// A walk of a drawing file's chains, from its bytes alone: the layer chain
// from the file header, each layer's entity chain, the counts the records
// give for them, and the current layer. A copy that fails the walk is not a
// whole drawing: recovery names what the walk found when it offers it, and
// the open says so before the drawing is worked on.

#include <cstdint>
#include <string>
#include <vector>

struct TDwgWalk {
  bool read = false;  // the file could be read and holds a drawing header
  int32_t layersInHeader = 0, layersWalked = 0;
  int64_t entitiesWalked = 0;
  // What is damaged, one finding a line, Czech in the platform code page
  // (layer names converted from the drawing's).
  std::vector<std::string> damage;
  bool Whole() const { return read && damage.empty(); }
  // The findings, joined by "; " (at most max bytes, cut with "...").
  std::string Text(size_t max = 400) const;
};

// Walks the drawing image (its pages one after the other). Every walk is
// bounded by the chunks the file holds and stops at a record met twice.
TDwgWalk DwgWalkImage(const std::vector<uint8_t>& image);
// The same of the file `file` (a platform path); not read: read false.
TDwgWalk DwgWalkFile(const std::string& file);
// A layer record's entity count and last entity follow from its chain: where
// the chain is whole but the record says another count or another last
// entity (a program killed while it wrote its work file wrote the one page
// and not the other), the record is set to what the chain holds. Returns the
// records mended; chains that are not whole are left for the walk to name.
int DwgMendLayerCounts(std::vector<uint8_t>& image);
