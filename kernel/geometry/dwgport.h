#pragma once
// The open drawing as the record units of the geometry core use it: vertex
// lists, polyline and hole records, selection sets and wall parts.
//
// The drawing database installs an implementation with SetDwgPort; until one
// is installed every operation that needs the drawing fails (false, nil).
// Reading and writing an entity's chunk chain and its selection-set word are
// plain page-store work and have default implementations here, over the
// format codecs; the rest (adding, updating with the layer bookkeeping,
// freeing an entity with its dependent storage, attribute lists, CADIDs,
// drawing an entity on the screen) belongs to the database and the display.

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
// its kind's chunk count: plain page-store work over the format codecs.
bool EntChainRead(TPageFile* file, const TLglAddr& at, TEntRec& e);
bool EntChainWrite(TEntRec& e);

// EntInit through the port; without one the record is zeroed with nil
// addresses, factor 1 and the kind.
void DwgEntInit(TEntRec& e, int16_t kind);

// Sets the kernel state's trace code of the store operation at work.
void SetDbTrace(int16_t code);

// The chunk of an entity's chain that holds its selection-set word (its
// second chunk); nil when the chain is too short or the address bad.
TChunk* EntHeaderChunk2(TPageFile* file, const TLglAddr& own, bool write);
