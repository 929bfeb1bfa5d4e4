#pragma once
// Call stubs of the drawing, editing, layer, zone, selection, building,
// picture and exchange commands: each makes its command the caller's next
// command (result := N) and, where the command takes an argument record,
// fills the record and makes it the loop's pending argument record.
//
// As with the input stubs, a stub takes its own arguments, then the record,
// then the result word (a few keep the order their callers were written
// against), and writes only the fields it names. Stubs without an argument
// record leave the pending record as it was.

#include <cstdint>

#include "shell/cmdstate.h"
#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

struct TEntScan;
struct TEntRec;
struct TKeyArgRec;

#pragma pack(push, 1)

// Argument record of the entity selection sub-command 503.
struct TSelectMsgArgRec {
  int16_t prompt;        // message number (N < 0: message 5000 - N)
  TEntScan* scan;        // the caller's scan; on success it walks selection set 8
  TVec3* fence;          // the caller's buffer of 36 fence vertices
  uint8_t resultKind;    // 0 a selection was made, 2 ended with a key
  int16_t key;           // the key that ended it
  float x, y, z;         // the first point given in this selection
  uint8_t option[4];     // pass keys on, with openings, with junctions, spare
};

// Argument record of commands 502, 1136 and 1137: the prompt as a text.
struct TSelectArgRec {
  Str255 prompt;
  TEntScan* scan;
  TVec3* fence;
  uint8_t resultKind;
  int16_t key;
  float x, y, z;
  uint8_t option[4];
};

// Argument record of the layer choice command 521.
struct TSelectLayerArgRec {
  int16_t prompt;     // prompt message; 0 keeps the status text
  int16_t data;       // the caller's data word
  uint8_t status;     // out: 0 a layer was chosen, 2 a key ended the choice
  TLglAddr layer;     // out: the chosen layer
  int16_t key;        // out: the key that ended it
};

// Argument record of the zone command 1134.
struct TZoneArgRec {
  uint8_t answer;       // out: 0 a zone was chosen (its name below), else a key ended it
  ShortStr<63> zone;    // out: the zone's name
  uint8_t flag;         // in: set by the caller to offer creating a new zone
  ShortStr<3> group;    // in: the zone group the choice is preset to ("" any)
  int16_t key;          // out: the key that ended it
};

// Argument record of command 1117: the selection set whose walls' junctions
// are evaluated again.
struct TSetNumberArgRec {
  int16_t set;
};

// Command 104, the value tables: which table it edits (0 the named zoom
// steps, 1 the preset angles, 2 the lengths).
struct TValueTableArgRec {
  int16_t kind;
};

// Command 391, the opening engine of double lines. The points and the two
// flags it reports live with the caller.
struct TCutOpeningArgRec {
  TVec3* p1;          // in: first end as picked; out: cut point on the nearer wall line
  TVec3* p2;          // in: second end as picked; out: cut point on the nearer wall line
  TVec3* p3;          // in: the side point
  TVec3* q1;          // out: cut point on the other wall line across from p1
  TVec3* q2;          // out: cut point on the other wall line across from p2
  uint8_t* goOn;      // out: 1 on start, 0 when the user declined the cut
  uint8_t ask;        // in: 1 asks before cutting lines that lie far apart
  uint8_t* cutDone;   // out: 1 when the cut was made
  TLglAddr lines[6];  // out: the wall pieces and jamb lines made
};

// Command 552, the coordinates of a point: the point is shown only when the
// flag is set (a snapped point).
struct TPointCoordArgRec {
  uint8_t flag;
  TVec3 point;
};

// One 16-bit number: command 395 (library page), 3003 (icon code), 3009
// (pen tables) and 1128 (the table source).
struct TNumberArgRec {
  int16_t number;
};

// Command 558: the layer to delete, then the file slot it was read from
// (the command reads the layer only).
struct TLayerDeleteArgRec {
  TLglAddr layer;
  int16_t fileSlot;
};

// Command 559: one layer file drawn for a look.
struct TLayerFileArgRec {
  Str255 fileName;    // with its extension
  uint8_t zoom;       // zoom to the file's contents
  uint8_t clear;      // clear the drawing area first
  float percentage;   // how much of the zoom window the contents fill
};

// One flag byte: command 584 (1 also deletes the window's contents).
struct TFlagArgRec {
  uint8_t flag;
};

// Command 586: the line-type file to load (no folder, no extension; may be
// empty).
struct TFileNameArgRec {
  Str255 name;
};

// Command 1086, the control-point table.
struct TPointTableArgRec {
  uint8_t pickMode;   // in: 1 hands a chosen item back
  float x, y, z;      // out: the chosen item's coordinates
  uint8_t answer;     // out: 0 an item was chosen, 2 left with the exit key
};

// Command 1087, the photo control points: the caller's shown-picture mask
// (bit n for picture slot n).
struct TPictureMaskArgRec {
  uint8_t* mask;
};

// Command 1096, the photo constructions: the shown-picture mask and the
// single-picture flag (written back when the command ends).
struct TPhotoConstructArgRec {
  uint8_t* mask;
  uint8_t* single;
};

// Command 1105, the wall drawing: the chain's start point and a flag that
// starts it asking for the next point at once.
struct TWallStartArgRec {
  TVec3 point;
  uint8_t flag;
};

// Command 3020, the DXF/DWG export: the output file and the export version
// (12, 13, 14 or 2000).
struct TExportArgRec {
  Str255 fileName;
  int16_t version;
};

#pragma pack(pop)

static_assert(sizeof(TPointCoordArgRec) == 13);
static_assert(sizeof(TLayerDeleteArgRec) == 6);
static_assert(sizeof(TLayerFileArgRec) == 262);
static_assert(sizeof(TPointTableArgRec) == 14);
static_assert(sizeof(TWallStartArgRec) == 13);
static_assert(sizeof(TExportArgRec) == 258);

// Selection, layer, zone and junction commands.
void CallSelectEntities(int16_t prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectMsgArgRec& rec);
void CallSelectEntsText(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec);
void CallSelectEntsTextPlain(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec);
void CallSelectLayer(int16_t prompt, int16_t data, TSelectLayerArgRec& rec, int16_t& result);
void CallZoneCmd(TZoneArgRec& rec, int16_t& result);
void CallCmd1117(int16_t set, TSetNumberArgRec& rec, int16_t& result);
void CallCmd1136(TSelectArgRec& rec, int16_t& result);
void CallCmd1137(TSelectArgRec& rec, int16_t& result);

// Commands with an argument record.
void CallCmd104(int16_t kind, TValueTableArgRec& rec, int16_t& result);
void CallCmd391(TVec3* p1, TVec3* p2, TVec3* p3, TVec3* q1, TVec3* q2, uint8_t* goOn, uint8_t ask,
                uint8_t* cutDone, TCutOpeningArgRec& rec, int16_t& result);
void CallCmd395(int16_t number, TNumberArgRec& rec, int16_t& result);
void CallCmd552(uint8_t flag, const TVec3& point, TPointCoordArgRec& rec, int16_t& result);
void CallCmd558(int16_t fileSlot, TLglAddr layer, TLayerDeleteArgRec& rec, int16_t& result);
void CallCmd559(PCStr fileName, uint8_t zoom, uint8_t clear, int16_t& result, TLayerFileArgRec& rec,
                float percentage);
void CallCmd584(uint8_t flag, TFlagArgRec& rec, int16_t& result);
void CallCmd586(PCStr name, TFileNameArgRec& rec, int16_t& result);
void CallCmd1086(uint8_t pickMode, TPointTableArgRec& rec, int16_t& result);
void CallCmd1087(uint8_t* mask, TPictureMaskArgRec& rec, int16_t& result);
// 1090, the form edit loop, takes the form command's key word as its record.
void CallCmd1090(TKeyArgRec& rec, int16_t& result);
void CallCmd1096(uint8_t* mask, uint8_t* single, TPhotoConstructArgRec& rec, int16_t& result);
// 1126 receives a copy of the entity.
void CallCmd1126(const TEntRec& ent, TEntRec& rec, int16_t& result);
void CallCmd1128(int16_t number, TNumberArgRec& rec, int16_t& result);
void CallCmd3003(int16_t number, TNumberArgRec& rec, int16_t& result);
void CallCmd3009(int16_t number, TNumberArgRec& rec, int16_t& result);
void CallCmd3020(PCStr fileName, int16_t version, TExportArgRec& rec, int16_t& result);
void CallWallOpeningCmd(const TVec3& point, uint8_t flag, TWallStartArgRec& rec, int16_t& result);

// Commands without an argument record: result := command.
void CallCmd(int16_t command, int16_t& result);
void CallCmd101(int16_t& result);
void CallCmd102(int16_t& result);
void CallCmd103(int16_t& result);
void CallCmd105(int16_t& result);
void CallCmd106(int16_t& result);
void CallCmd107(int16_t& result);
void CallCmd108(int16_t& result);
void CallCmd330(int16_t& result);
void CallCmd351(int16_t& result);
void CallCmd392(int16_t& result);
void CallCmd393(int16_t& result);
void CallCmd394(int16_t& result);
void CallCmd400(int16_t& result);
void CallCmd425(int16_t& result);
void CallCmd510(int16_t& result);
void CallCmd512(int16_t& result);
void CallCmd515(int16_t& result);
void CallCmd519(int16_t& result);
void CallCmd526(int16_t& result);
void CallCmd535(int16_t& result);
void CallCmd536(int16_t& result);
void CallCmd538(int16_t& result);
void CallCmd541(int16_t& result);
void CallCmd542(int16_t& result);
void CallCmd543(int16_t& result);
void CallCmd544(int16_t& result);
void CallCmd546(int16_t& result);
void CallCmd547(int16_t& result);
void CallCmd548(int16_t& result);
void CallCmd555(int16_t& result);
void CallCmd561(int16_t& result);
void CallCmd567(int16_t& result);
void CallCmd569(int16_t& result);
void CallCmd571(int16_t& result);
void CallCmd581(int16_t& result);
void CallCmd582(int16_t& result);
void CallCmd589(int16_t& result);
void CallCmd1000(int16_t& result);
void CallCmd1082(int16_t& result);
void CallCmd1091(int16_t& result);
void CallCmd1094(int16_t& result);
void CallCmd1099(int16_t& result);
void CallCmd1109(int16_t& result);
void CallCmd1111(int16_t& result);
void CallCmd1123(int16_t& result);
void CallCmd1138(int16_t& result);
void CallCmd1139(int16_t& result);
// The plan layers, the wall display and the 3D layers; 1135 and 1141 hand
// over the caller's argument record.
void CallCmd1135(void* rec, int16_t& result);
void CallCmd1140(int16_t& result);
void CallCmd1141(void* rec, int16_t& result);
void CallCmd1142(int16_t& result);
void CallCmd3000(int16_t& result);
void CallCmd3001(int16_t& result);
void CallCmd3010(int16_t& result);
void CallCmd3011(int16_t& result);
void CallCmd3012(int16_t& result);
void CallCmd3021(int16_t& result);
void CallCmd3023(int16_t& result);
