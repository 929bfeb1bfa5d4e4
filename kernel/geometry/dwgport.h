#pragma once
// The open drawing as the record units of the geometry core use it: vertex
// lists, polyline and hole records, selection sets and wall parts.
//
// Without an installed port the units work on the drawing database itself
// (the built-in port over its entity, layer and attribute operations); tests
// install a double with SetDwgPort. The base class's entity reads and writes
// are the database's own.

#include <cstdint>

#include "kernel/database/pagestore.h"
#include "kernel/database/records.h"
#include "libs/vxformat/lgladdr.h"

class TDwgPort {
 public:
  virtual ~TDwgPort() = default;

  // The current drawing's open file.
  virtual TPageFile* CurrentFile() = 0;

  // ---- Entity records ----
  // Reads the entity whose chain starts at `at` in `file`; false when the
  // address gives no valid, complete entity.
  virtual bool EntGetFrom(TEntRec& e, const TLglAddr& at, TPageFile* file);
  // Writes the record into its chain in its file (resized to the kind's
  // chunk count); no extents, no layer bookkeeping.
  virtual bool EntPutTo(TEntRec& e);
  // Writes a changed record back, moving it to its layer when that changed.
  virtual bool EntUpdate(TEntRec& e) = 0;
  // A fresh record of a kind with the current pen and nil addresses.
  virtual void EntInit(TEntRec& e, int16_t kind);
  // Removes the entity from its layer and releases its storage.
  virtual bool EntDelete(TEntRec& e) = 0;
  // Releases an entity's storage: selection sets, attributes, dependent
  // lists, the links of its neighbours and its blocks.
  virtual bool EntFreeStorage(TEntRec& e) = 0;
  // Sets or clears bit n of the record's selection-set word and of its
  // stored header (entity chunk 2, bytes 16-17).
  virtual bool EntSetSelSetBit(TEntRec& e, int n, bool on);
  // Raises the CADID counter of a layer and gives the new number (0 when
  // the layer cannot be read).
  virtual int32_t LyrNewCadid(const TLglAddr& layer) = 0;

  // ---- Attribute lists ----
  virtual bool AtrCopyList(TPageFile* src, const TLglAddr& srcFirst, TPageFile* dst, TLglAddr& first,
                           TLglAddr& last) = 0;
  virtual void AtrDeleteAll(TPageFile* file, TLglAddr& first, TLglAddr& last) = 0;

  // ---- Layers ----
  // The layer at the address is switched on.
  virtual bool LyrIsOnAt(const TLglAddr& layer);

  // ---- Screen ----
  // Draws the entity with the current view's options (mode 1 draws, 0
  // erases), in its highlighted look when asked.
  virtual void DrawEnt(TEntRec& e, int16_t mode, bool highlight) = 0;
  // The drawing surface's bracket around a batch of drawing.
  virtual void BeginDraw() {}
  virtual void EndDraw() {}
};

void SetDwgPort(TDwgPort* port);
TDwgPort* DwgPort();

// The current drawing's file; nil without a port.
TPageFile* DwgPortFile();

// An entity's chain read and decoded (false when the address gives no
// valid, complete entity), and a record written into its chain resized to
// its kind's chunk count (the database's EntGetFrom and EntPutTo).
bool EntChainRead(TPageFile* file, const TLglAddr& at, TEntRec& e);
bool EntChainWrite(TEntRec& e);

// How the built-in port draws an entity (installed by the display; until
// then drawing does nothing).
using TDwgPortDrawProc = void (*)(TEntRec& e, int16_t mode, bool highlight);
void SetDwgPortDraw(TDwgPortDrawProc draw);

// EntInit through the port.
void DwgEntInit(TEntRec& e, int16_t kind);

// Sets the kernel state's trace code of the store operation at work.
void SetDbTrace(int16_t code);


// Reads the entity again by its address and, when it still exists, takes it
// off the screen (when asked) and deletes it.
void EntEraseDelete(TEntRec& e, bool erase);
