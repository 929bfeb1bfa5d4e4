// The polygon kernel's callbacks (polycallbacks.h).
#include "exchange/bindings/polycallbacks.h"

#include <cstring>
#include <memory>

#include "kernel/base/ckern.h"
#include "kernel/expansion/expport.h"

namespace {

struct TPieceRun {
  TPieceProc proc;
  void* data;
};

int32_t PieceAdapter(int32_t count, const float* points, const uint8_t* flags, void* user) {
  const auto& run = *static_cast<TPieceRun*>(user);
  if (count > 0 && points) run.proc(int16_t(count), points, flags, run.data);
  return 0;
}

struct TFaceRun {
  TPolygonProc proc;
  TFacePieceTarget target;
  TEntRec face;
  TEntRec normals;
};

void FaceRunInit(TFaceRun& run) {
  run.face = *run.target.source;
  run.face.kind = VXEntPly;
  SetNil(run.face.ply.firstHole);
  SetNil(run.face.ply.lastHole);
  std::memset(&run.normals, 0, sizeof run.normals);
  run.normals.kind = VXEntPly;
}

int32_t FaceAdapter(int32_t count, const float* points, const uint8_t* flags, void* user) {
  auto& run = *static_cast<TFaceRun*>(user);
  if (count < 3 || !points) return 0;
  const int n = count > kPolyMaxPoints ? kPolyMaxPoints : int(count);
  run.face.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) {
    run.face.ply.poly[i] = TVec3{points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    run.face.ply.isln[i] = flags ? flags[i] : 1;
  }
  run.proc(*run.target.options, run.face, run.normals, 0, *run.target.matrix);
  return 0;
}

std::unique_ptr<TFaceRun> g_explode;  // the open solid-splitting job's data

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
  auto run = std::make_unique<TFaceRun>();
  run->proc = proc;
  run->target = target;
  FaceRunInit(*run);
  if (!ExplodeInit(&FaceAdapter, run.get(), tolerance, flags)) return false;
  g_explode = std::move(run);
  return true;
}

bool ExplodeExitWithProc() {
  const bool ok = ExplodeExit();
  g_explode.reset();
  return ok;
}
