#pragma once
// objimport: 3D object files (X3K, .ovo) as drawing geometry, through the
// object player library (libobjplayer.so beside this library).
//
// The pipe hands every face with its colour to the caller's receiver, in
// drawing units (1/32 inch: metres times 1000 / 0.79375); a file that cannot
// be read gives one grey square of 2000 units instead. The outline iterator
// gives the visible edges of a file's faces as 2D lines in metres.
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct X3kReceiver X3kReceiver;
// corners: count x (x, y, z); visible: four bytes, edges 0 to 3.
typedef void (*X3kFaceProc)(X3kReceiver* r, int32_t count, const float* corners, const uint8_t* visible);
typedef void (*X3kColourProc)(X3kReceiver* r, int32_t red, int32_t green, int32_t blue);
struct X3kReceiver {
  void* own;  // the caller's
  X3kFaceProc face;
  X3kColourProc colour;
};

#define X3K_DRAWING_UNITS_PER_METRE 1259.8425196850394

// Pipes the file's faces; the player's result of freeing the load (0 when
// the player is missing).
int32_t X3kImportPipeFile(X3kReceiver* r, const char* path);
// Asks for the file first; nothing when the user cancels. Non-zero when a
// file was piped.
int32_t X3kImportPipe(X3kReceiver* r);
// Loads a file for the outline (the previous load is freed and its
// iteration ends); non-zero when it was loaded.
int32_t X3K_GetLinesStart(const char* path);
// The next visible edge (start x, y and end x, y); false once after the
// last, then the iteration starts again.
bool X3K_GetLinesNext(double* x1, double* y1, double* x2, double* y2);

// The pipe itself, on an object record already loaded (also the fuzz
// target's): a face whose corner or material index lies outside its array
// is left out.
typedef struct X3kObject X3kObject;
typedef struct X3kFace X3kFace;
bool X3kFaceValid(const X3kObject* object, const X3kFace* face);
void X3kPipeObject(X3kReceiver* r, const X3kObject* object);
// The grey square that stands for a file that cannot be read.
void X3kPipeSquare(X3kReceiver* r);

#ifdef __cplusplus
}
#endif
