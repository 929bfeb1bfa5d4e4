#pragma once
// Call stubs of the drawing, editing, layer, zone, selection and building
// commands: each makes its command the caller's next command (result := N)
// and, where the command takes an argument record, fills the record and makes
// it the loop's pending argument record.

#include <cstdint>

#include "app/shell/cmdstate.h"
#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

struct TEntScan;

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

#pragma pack(pop)

void CallSelectEntities(int16_t prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectMsgArgRec& rec);
void CallSelectEntsText(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec);
void CallSelectEntsTextPlain(PCStr prompt, TEntScan* scan, TVec3* fence, int16_t& result, TSelectArgRec& rec);
void CallSelectLayer(int16_t prompt, int16_t data, TSelectLayerArgRec& rec, int16_t& result);
void CallZoneCmd(TZoneArgRec& rec, int16_t& result);
void CallCmd1117(int16_t set, TSetNumberArgRec& rec, int16_t& result);
// Commands without an argument record: result := command.
void CallCmd(int16_t command, int16_t& result);
