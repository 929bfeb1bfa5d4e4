// The polygon kernel's callbacks (polycallbacks.h).
#include "exchange/bindings/polycallbacks.h"

#include <memory>

#include "kernel/base/ckern.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/expport.h"

namespace {

// Fits callers' procedures to the callback form of the polygon kernel. Plain triangulation packs
// procedure and data into a local TPieceRun that PieceAdapter unpacks for each piece, while the
// face variant goes through the expansion port. Solid splitting keeps its data in g_explode from
// ExplodeInitWithProc until ExplodeExitWithProc.
struct TPieceRun {
  TPieceProc proc;
  void* data;
};

int32_t PieceAdapter(int32_t count, const float* points, const uint8_t* flags, void* user) {
  const auto& run = *static_cast<TPieceRun*>(user);
  if (count > 0 && points) run.proc(int16_t(count), points, flags, run.data);
  return 0;
}

std::unique_ptr<TFacePieceRun> g_explode;  // the open solid-splitting job's data

}  // namespace

bool TriangulatePolygon(TPieceProc proc, PkPolygon* handle, int16_t pieceSize, void* data) {
  if (!proc || !handle) return false;
  TPieceRun run{proc, data};
  return CKernTriangulate(handle, pieceSize, &PieceAdapter, &run);
}

bool TriangulatePolygonAlt(TPolygonProc proc, PkPolygon* handle, int16_t pieceSize, const TFacePieceTarget& target) {
  if (!proc || !handle || !target.options || !target.source || !target.matrix) return false;
  ExpandPort().TriangulateToFaces(*target.options, proc, handle, pieceSize, *target.source, *target.matrix);
  return true;
}

bool ExplodeInitWithProc(TPolygonProc proc, const TFacePieceTarget& target, float tolerance, int16_t flags) {
  if (!proc || !target.options || !target.source || !target.matrix) return false;
  auto run = std::make_unique<TFacePieceRun>();
  FacePieceRunInit(*run, *target.options, proc, *target.matrix, *target.source);
  // The job gets a raw pointer to the run. If it does not open, the run is freed on return and
  // g_explode is untouched; the move below leaves the run's address unchanged.
  if (!ExplodeInit(&FacePieceToProc, run.get(), tolerance, flags)) return false;
  g_explode = std::move(run);
  return true;
}

bool ExplodeExitWithProc() {
  // The job ends before its data is freed, because it was given a pointer to that data.
  const bool ok = ExplodeExit();
  g_explode.reset();
  return ok;
}
