#pragma once
// Transfers: moving, copying and deleting the entities of a scan (by a
// vector, onto another layer, into a selection set), noted for undo, and the
// scans' side of selection sets (adding a scan to a set, testing members).
//
// Moving an entity with its linked records (vertices, holes, wall parts)
// and copying it with them are the entity transforms' work, a layer above
// the database: they come in through the transfer port, as does drawing the
// entities and the user-break test. Without a port, moves and copies fail
// and the walk stops.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/entscan.h"

struct ITransferPort {
  virtual ~ITransferPort() = default;
  // Moves the record by v with its linked records (those are written back
  // here; the record is written back by the caller).
  virtual bool Move(TEntRec& e, const TVec3& v) = 0;
  // Copies the entity with its linked records as a new entity of the
  // layer; out takes the new record.
  virtual bool CopyToLayer(const TEntRec& e, TEntRec& out, const TLglAddr& layer) = 0;
  // Draws (mode 1) or erases (mode 0) an entity.
  virtual void Draw(TEntRec& e, int16_t mode) = 0;
  // The user asked to stop.
  virtual bool UserBreak() = 0;
};
void TransferSetPort(ITransferPort* port);

// Moves (copy 0) or copies (copy 1) every entity of the scan by the vector
// and onto `layer` (nil keeps each entity's layer); walls take their
// openings and junctions along. Copies join selection set `set` (0..15; -1
// none). Lone wall openings are not moved, only reported. Each entity is
// noted for undo and redrawn. `count` the entities done, `brk` 1 when the
// user stopped the walk, `lone` 1 when lone openings were met. False when an
// entity could not be moved or copied (the walk stops there).
bool ScanTransferEnts(const TEntScan& scan, const TVec3& v, const TLglAddr& layer, int16_t copy,
                      int16_t set, int32_t& count, int16_t& brk, uint8_t& lone);
// Moves (copy 0) or copies (copy 1) every entity of the scan by the vector,
// noted for undo and redrawn, as ScanTransferEnts does. With a zone name an
// entity on a layer of a zone goes to the layer of the named zone in its
// layer's zone group (made when missing); other entities, and all with an
// empty zone name, keep their layer. Copies join set `set` (0..15; -1 none).
// False when an entity could not be moved or copied, or a target layer
// could not be had (the walk stops there).
bool ScanMoveCopy(const TEntScan& scan, const TVec3& v, PCStr zone, int16_t set, int16_t copy);
// Moves (or copies) every wall opening of the scan by the vector.
bool ScanMoveOpenings(const TEntScan& scan, const TVec3& v, int16_t copy, int32_t& count, int16_t& brk);
// Deletes every entity of the scan, each noted for undo; gives the count.
int32_t ScanDeleteEnts(const TEntScan& scan);

// Deletes the members of set n as one undo step (label message 3279); the
// walls left beside deleted walls are settled in the same step (their
// junctions with them go). Gives the count.
int32_t SelSetDeleteEnts(int16_t n);
constexpr int16_t kMsgDeleteStep = 3279;

// Adds the entities of the scan to set n; a wall also brings its openings
// (takeOpenings) and junctions (takeJunctions). Gives the members added.
int32_t SelSetAddScan(const TEntScan& scan, int16_t n, bool takeOpenings, bool takeJunctions);
// The address is a member of set n and the entity stored there has the
// record's kind and layer.
bool SelSetHoldsLike(int16_t n, const TLglAddr& at, const TEntRec& like);
