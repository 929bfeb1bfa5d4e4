// The built-in drawing port over the drawing database, and the port that
// the geometry units use (a test double when one is installed).
#include "kernel/geometry/dwgport.h"

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"

namespace {

// Null until SetDwgPortDraw installs a routine. Until then TDatabasePort::DrawEnt does nothing, so
// the geometry units can change the database with no display attached.
TDwgPortDrawProc gDraw = nullptr;

// The drawing database itself.
class TDatabasePort : public TDwgPort {
 public:
  TPageFile* CurrentFile() override { return CurDwgFile(); }
  // The leading :: is needed here and in the overrides below: inside the class the plain name
  // finds the member itself, which would call itself without end.
  bool EntUpdate(TEntRec& e) override { return ::EntUpdate(e); }
  bool EntDelete(TEntRec& e) override { return ::EntDelete(e); }
  bool EntFreeStorage(TEntRec& e) override { return ::EntFreeStorage(e); }
  int32_t LyrNewCadid(const TLglAddr& layer) override { return ::LyrNewCadid(layer); }
  bool AtrCopyList(TPageFile* src, const TLglAddr& srcFirst, TPageFile* dst, TLglAddr& first,
                   TLglAddr& last) override {
    return ::AtrCopyList(src, srcFirst, dst, first, last);
  }
  void AtrDeleteAll(TPageFile* file, TLglAddr& first, TLglAddr& last) override {
    ::AtrDeleteAll(file, first, last);
  }
  void DrawEnt(TEntRec& e, int16_t mode, bool highlight) override {
    if (gDraw) gDraw(e, mode, highlight);
  }
};

TDatabasePort gDatabase;
TDwgPort* gPort = nullptr;

}  // namespace

void SetDwgPort(TDwgPort* port) { gPort = port; }
// Falls back to the built-in port, so the result is never null and the functions below use it
// unchecked. SetDwgPort(nullptr) brings the database back.
TDwgPort* DwgPort() { return gPort ? gPort : &gDatabase; }
TPageFile* DwgPortFile() { return DwgPort()->CurrentFile(); }
void SetDwgPortDraw(TDwgPortDrawProc draw) { gDraw = draw; }

bool TDwgPort::EntGetFrom(TEntRec& e, const TLglAddr& at, TPageFile* file) { return ::EntGetFrom(e, at, file); }

bool TDwgPort::EntPutTo(TEntRec& e) { return ::EntPutTo(e); }

// A fresh record of the kind, in the port's file.
void TDwgPort::EntInit(TEntRec& e, int16_t kind) {
  ::EntInit(e, kind);
  // Set after ::EntInit and through the virtual CurrentFile, so the record belongs to the file of
  // the port in use.
  e.file = CurrentFile();
}

bool TDwgPort::EntSetSelSetBit(TEntRec& e, int n, bool on) { return ::EntSetSelSetBit(e, int16_t(n), on); }

bool TDwgPort::LyrIsOnAt(const TLglAddr& layer) { return ::LyrIsOn(layer); }

// Goes straight to the database even when a port is installed, unlike EntGetFrom called on
// DwgPort().
bool EntChainRead(TPageFile* file, const TLglAddr& at, TEntRec& e) { return ::EntGetFrom(e, at, file); }

bool EntChainWrite(TEntRec& e) { return ::EntPutTo(e); }

void DwgEntInit(TEntRec& e, int16_t kind) { DwgPort()->EntInit(e, kind); }

void SetDbTrace(int16_t code) {
  if (KernelGlobals) KernelGlobals->DbTraceCode = code;
}

void EntEraseDelete(TEntRec& e, bool erase) {
  TDwgPort* port = DwgPort();
  TEntRec cur;
  // A nil address or a failed read ends the call with nothing drawn or deleted.
  if (IsNil(e.own) || !port->EntGetFrom(cur, e.own, e.file)) return;
  // Erasing comes before the delete and uses the stored copy, so changes made only in e do not
  // affect what is wiped.
  if (erase) port->DrawEnt(cur, 0, false);
  port->EntDelete(cur);
}
