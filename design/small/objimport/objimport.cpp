// The 3D object import: the object player's records as faces for a
// receiver, or as the visible edges of an outline.
#include "design/small/objimport/objimport.h"

#include <QApplication>
#include <QFileDialog>

#include <string>

#include "design/small/objplayer/objplayer.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"

// Turns a 3D object file into drawing geometry by binding the object player library at run time.
// The pipe calls load the player, read the file, hand its faces to the receiver and unload again
// within one call. The outline calls keep the player and the load in g_outline between calls, so
// X3K_GetLinesStart must come before X3K_GetLinesNext, and callers share one iteration.
#define OBJIMPORT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The player, bound for one task from this library's own folder.
struct Player {
  plat::LibHandle lib = nullptr;
  X3kLoadContext* (*read)(const char*) = nullptr;
  int32_t (*load)(X3kLoadContext*, char*, int32_t, void*, X3kObject**, int32_t*, int32_t*) = nullptr;
  int32_t (*destroy)(X3kLoadContext**) = nullptr;
  Player() {
    // The address of a function in this library tells ModuleFolder which module's folder is meant.
    // If the player does not load, the three pointers stay null and ok() is false.
    lib = plat::LoadLibrary(plat::ModuleFolder(reinterpret_cast<const void*>(&X3kImportPipeFile)) + "libobjplayer.so");
    if (!lib) return;
    read = plat::GetProc<decltype(read)>(lib, "x3kReadFile");
    load = plat::GetProc<decltype(load)>(lib, "x3kLoadObject");
    destroy = plat::GetProc<decltype(destroy)>(lib, "x3kDestroyLoadContext");
  }
  ~Player() {
    if (lib) plat::FreeLibrary(lib);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  bool ok() const { return read && load && destroy; }
};

// The outline: the last load and the iteration through its faces.
struct Outline {
  Player* player = nullptr;
  X3kLoadContext* context = nullptr;
  X3kObject* object = nullptr;  // of context
  // Null both before the first edge and after the last; either way the next X3K_GetLinesNext
  // starts again at face 0 of object.
  const X3kObject* current = nullptr;
  uint32_t face = 0;
  int edge = 0;
  void Free() {
    if (player && context) player->destroy(&context);
    context = nullptr, object = nullptr, current = nullptr;
  }
  ~Outline() {
    // The context is freed first, because destroy points into the library that deleting the player
    // unloads.
    Free();
    delete player;
  }
  bool AtEnd() const { return !current || !current->faces || face >= current->faceCount; }
  int Corners() const { return (current->faces[face].flags & X3K_FACE_QUAD) ? 4 : 3; }
  void Advance() {
    if (++edge < Corners()) return;
    edge = 0;
    if (++face >= current->faceCount) current = nullptr;
  }
  bool Visible() const {
    const X3kFace& f = current->faces[face];
    // Edge n shows when bit 5 + n is set: flags of 0x40 show edge 1 and no other. An invalid face
    // shows no edge, so its corners are not used as indices.
    return X3kFaceValid(current, &f) && ((f.flags >> (5 + edge)) & 1);
  }
};
Outline g_outline;

}  // namespace

OBJIMPORT_EXPORT int32_t X3kImportPipeFile(X3kReceiver* r, const char* path) {
  if (!r) return 0;
  Player p;
  if (!p.ok()) {
    X3kPipeSquare(r);
    return 0;
  }
  char name[256] = "";
  unsigned char header[64] = {};
  X3kLoadContext* context = path ? p.read(path) : nullptr;
  X3kObject* object = nullptr;
  int32_t a = 0, b = 0;
  if (context && p.load(context, name, 0, header, &object, &a, &b) && object) X3kPipeObject(r, object);
  else X3kPipeSquare(r);
  // The object lives inside the context, so this comes after the piping. With a null context the
  // player returns 0, although the square was sent.
  return p.destroy(&context);
}

OBJIMPORT_EXPORT int32_t X3kImportPipe(X3kReceiver* r) {
  if (!r || !qApp) return 0;
  QFileDialog d(nullptr, QString(), QString(), "X3K-Files (*.x3k);;OVO-Files (*.ovo)");
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDefaultSuffix("x3k");
  d.setOption(QFileDialog::DontUseNativeDialog);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return 0;
  X3kImportPipeFile(r, plat::Utf8ToAnsi(d.selectedFiles().front().toStdString()).c_str());
  return 1;
}

OBJIMPORT_EXPORT int32_t X3K_GetLinesStart(const char* path) {
  Outline& o = g_outline;
  if (!o.player) o.player = new Player;
  // The previous load goes: an iteration through it ends here.
  o.Free();
  if (!o.player->ok() || !path) return 0;
  o.context = o.player->read(path);
  char name[256] = "";
  unsigned char header[64] = {};
  int32_t a = 0, b = 0;
  const int32_t r = o.context ? o.player->load(o.context, name, 1, header, &o.object, &a, &b) : 0;
  if (!r || !o.object) {
    o.Free();
    return 0;
  }
  return r;
}

OBJIMPORT_EXPORT bool X3K_GetLinesNext(double* x1, double* y1, double* x2, double* y2) {
  Outline& o = g_outline;
  if (o.AtEnd()) {
    o.current = o.object, o.face = 0, o.edge = 0;
    if (o.AtEnd()) o.current = nullptr;
  } else {
    o.Advance();
  }
  while (!o.AtEnd() && !o.Visible()) o.Advance();
  if (o.AtEnd()) {
    o.current = nullptr;
    return false;
  }
  const X3kFace& f = o.current->faces[o.face];
  const X3kVertex& a = o.current->vertices[f.corner[o.edge]];
  // The remainder closes the outline: edge 2 of a triangle runs from corner 2 to corner 0, as (2 +
  // 1) % 3 is 0.
  const X3kVertex& b = o.current->vertices[f.corner[(o.edge + 1) % o.Corners()]];
  if (x1) *x1 = a.x;
  if (y1) *y1 = a.y;
  if (x2) *x2 = b.x;
  if (y2) *y2 = b.y;
  return true;
}
