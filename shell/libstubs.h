#pragma once
// Call stubs of the symbol-library, element-databank, exchange, 3D and
// coordinate-input commands that other parts of the program start. Each
// stub with a record sets the caller's result to the command number, makes
// the record the loop's pending argument record and fills the fields it
// names (left fields are the called command's); stubs without a record only
// set the result. Short strings are copied whole into 256-byte fields.

#include <cstdint>

#include "shell/cmdstate.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/entscan.h"
#include "libs/vxformat/vec3.h"

struct TSymRec;

#pragma pack(push, 1)

struct TPtrArgRec { void* ptr; };                                        // 408
// 415: the clicked point; result receives what command 416 answered.
struct TPointOnlyArgRec { TVec3 point; int16_t result; };
struct TPtrPointArgRec { void* ptr; int16_t left; TVec3 point; };        // 416
struct TByteArgRec { uint8_t value; };                                   // 422, 594
struct TThreeValuesTextArgRec { int32_t a, b, c; uint8_t text[256]; };   // 572
struct TTextValuesArgRec { uint8_t text[256]; int32_t value; int16_t word; };  // 573
struct TByteValueArgRec { uint8_t flag; int32_t value; };                // 1007
struct TCmd1037ArgRec {
  int32_t left1;
  int16_t value;
  int16_t left2;
  void* ptr;
  uint8_t left3[64];
  uint8_t text[256];
};
struct TScanOptionsArgRec {                                              // 1074
  TPageFile* file;
  TEntScan scan;
  int16_t w1, w2;
  uint8_t b1, b2, b3;
  uint8_t text[256];
  uint8_t done;  // answer: the picture was drawn
};
// The symbol commands' records (commands/database/symcmds.h).
// 409: the definition `name` from the entities of *scan relative to ref.
struct TSymCreateArgRec {
  TSymRec* sym;          // out: the definition
  const TEntScan* scan;
  TVec3 ref;
  uint8_t options[5];    // [0]: move the entities into the body (they leave the drawing)
  ShortStr<63> name;
  uint8_t ok;            // out: 1 made, 0 refused (nothing changed)
};

// 410: *sym into the symbol file of `name` (symbol folder + name + message 15).
struct TSymWriteArgRec {
  TSymRec* sym;
  ShortStr<63> name;
  int16_t result;        // out: 0, -3 the file cannot be created, -4 writing failed
};

// 411: the definition `name` from its symbol file (`file`, or when empty the
// symbol file of the name) into the drawing, into *sym.
struct TSymReadArgRec {
  TSymRec* sym;
  ShortStr<63> name;
  Str255 file;
  int16_t result;        // out: 0, -100 no such file, -99 no symbol file or not readable
};

#pragma pack(pop)

// The point list of sub-command 1058, which the caller owns: the corners of
// a polygon entered one at a time.
struct TPointListArgRec {                                                // 1058
  uint8_t result = 0;        // 0 a closed list was entered, 2 ended by `key`
  int16_t key = 0;
  uint8_t* restart = nullptr;  // the caller's byte: set starts an empty list (and is cleared)
  int16_t object = 0;        // message 5000 + object names the object in the prompt; 0: `text`
  uint8_t text[256] = {};    // short string
  TVec3 points[36] = {};
  int16_t count = 0;
};

// 1034's argument holds a scan with pointers, so it keeps its natural
// alignment.
struct TScanCopyArgRec {
  TPageFile* file;
  TEntScan scan;
  uint8_t a, b;      // the to-layer and draw-hidden flags
  TLglAddr layer;    // the output layer (the caller sets it after the call)
  uint8_t finished;  // answer: the run went through
  int32_t lines;     // answer: lines kept on the layer
};

// Result codes of command 411.
constexpr int16_t kSymReadMissing = -100;
constexpr int16_t kSymReadBad = -99;

// ---- Without a record ----
void CallCmd401(int16_t& result);
void CallCmd402(int16_t& result);
void CallCmd404(int16_t& result);
void CallCmd407(int16_t& result);  // symbol-library page display, then function-key menu 256
void CallCmd412(int16_t& result);
void CallCmd413(int16_t& result);  // interactive symbol library
void CallCmd417(int16_t& result);
void CallCmd419(int16_t& result);
void CallCmd420(int16_t& result);
void CallCmd421(int16_t& result);
void CallCmd423(int16_t& result);
void CallCmd424(int16_t& result);
void CallCmd591(int16_t& result);  // element databank
void CallCmd592(int16_t& result);  // element databank
void CallCmd593(int16_t& result);
void CallCmd602(int16_t& result);
void CallCmd1001(int16_t& result);
void CallCmd1103(int16_t& result);

// ---- With a record ----
void CallCmd408(void* ptr, TPtrArgRec& rec, int16_t& result);
void CallCmd415(const TVec3& point, TPointOnlyArgRec& rec, int16_t& result);
void CallCmd416(void* ptr, const TVec3& point, TPtrPointArgRec& rec, int16_t& result);
// Symbol definitions: 409 makes one from the entities of a scan, 410 writes
// one into its symbol file, 411 reads one from its symbol file.
void CallCmd409(TSymRec* sym, const TEntScan* scan, const TVec3& ref, int16_t& result, TSymCreateArgRec& rec,
                const uint8_t options[5], PCStr name);
void CallCmd410(TSymRec* sym, PCStr name, TSymWriteArgRec& rec, int16_t& result);
void CallCmd411(TSymRec* sym, PCStr name, PCStr file, int16_t& result, TSymReadArgRec& rec);
void CallCmd422(uint8_t value, TByteArgRec& rec, int16_t& result);
void CallCmd572(int32_t a, int32_t b, int32_t c, PCStr text, TThreeValuesTextArgRec& rec, int16_t& result);
void CallCmd573(PCStr text, int32_t value, int16_t word, TTextValuesArgRec& rec, int16_t& result);
void CallCmd594(uint8_t value, TByteArgRec& rec, int16_t& result);
// 3D command asking for points and a file name.
void CallCmd1007(uint8_t flag, int32_t value, TByteValueArgRec& rec, int16_t& result);
// file: the drawing file of the caller's record; the scan is copied.
void CallCmd1034(TPageFile* file, const TEntScan& scan, uint8_t a, uint8_t b, TScanCopyArgRec& rec,
                 int16_t& result);
void CallCmd1037(int16_t value, void* ptr, PCStr text, TCmd1037ArgRec& rec, int16_t& result);
void CallCmd1074(TPageFile* file, const TEntScan& scan, int16_t w1, int16_t w2, uint8_t b1, uint8_t b2,
                 uint8_t b3, PCStr text, TScanOptionsArgRec& rec, int16_t& result);
// Point-list input of the 3D commands (1058).
void CallGetPointList(void* ptr, int16_t value, PCStr text, TPointListArgRec& rec, int16_t& result);
// Point input with the modes of the coordinate toolbar (1043): status 0,
// mode word 4, the kernel's point-input default, option byte 0 (or the
// given byte); the point is left.
void CallCoordInput(TPointArgRec& rec, int16_t& result);
void CallCoordInputMode(uint8_t options, TPointArgRec& rec, int16_t& result);
