#pragma once
// Layer operations over whole layers: emptying, drawing, moving a layer's
// entities onto other layers, switching marked layers on, the layer list as
// texts, the remembered previous layer and the layer-state event for
// automation clients.
//
// Drawing goes through a drawing port: the entity expansion lies a layer
// above the database, so the program installs a port that hands each
// entity to it. Without a port nothing is drawn and the operations still
// do their database work.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

// ---- Usability, emptying ------------------------------------------------------------------

// 1 when the layer may be worked on (LyrIsUsable), else 0.
int16_t LyrIsUsableInt(const TLyrRec& l);

// Deletes every entity of a layer of the current drawing, walking its
// chain once (each entity's successor is taken before it is deleted).
// Nothing for a layer that cannot be read or is not usable (false).
bool LyrClearEntities(const TLglAddr& layer);

// ---- Drawing ------------------------------------------------------------------------------

struct ILyrDrawPort {
  virtual ~ILyrDrawPort() = default;
  // Draws (mode 1) or erases (mode 0) one entity in the current view.
  virtual void DrawEnt(TEntRec& e, int16_t mode) = 0;
  // The user asked to break off a long drawing.
  virtual bool UserBreak() { return false; }
};
void LyrDrawSetPort(ILyrDrawPort* port);
ILyrDrawPort* LyrDrawPort();

// Draws (mode 1) or erases (mode 0) every entity of a layer (of the record's
// file) in the current view; a user break stops the walk. Gives the number
// of entities handed to the port (0 without a port).
int32_t LyrDraw(const TLyrRec& l, int16_t mode);

// ---- Moving entities between layers -------------------------------------------------------

// Moves every entity of the source layer's chain onto another layer and
// draws it there. byAttr: each entity goes to the layer that its address
// attribute named by message 166 names (the attribute is then deleted),
// else (no such attribute, or a layer that cannot be read) to the current
// layer; without byAttr every entity goes to `target`. count: the entities
// moved. Then the source layer is emptied of whatever remained. False when
// the source cannot be read, the target cannot be read (without byAttr) or
// an entity cannot be moved.
bool LyrRehomeEnts(const TLyrRec& src, const TLglAddr& target, bool byAttr, int32_t& count);
constexpr int16_t kMsgHomeLayerAtr = 166;

// Switches on every layer that carries the text attribute named by message
// msg and is off; gives the number switched on.
int16_t LyrShowMarked(int16_t msg);

// ---- The layer list as texts --------------------------------------------------------------

// Starts a walk of the current drawing's layers at the first layer.
void LyrWalkStart();
// The next layer of the walk: its display name, on/off text (messages 298
// and 299, blanks trimmed), colour (its number as text), comment (its text
// attribute named by message kMsgLyrNoteAtr) and entity count, as texts;
// 1 with a layer, 0 at the end (and when a layer cannot be read). Every
// text buffer holds at least 81 characters.
int16_t LyrWalkNextInfo(PStr name, PStr state, PStr colour, PStr note, PStr count);
constexpr int16_t kMsgLyrNoteAtr = 7100;

// ---- The previous layer ----------------------------------------------------------------------

// Remembers a layer of the current drawing as the previous layer (nil
// forgets it).
void PrevLyrRemember(const TLglAddr& layer);
// The remembered previous layer (nil when none is remembered, or it is
// gone or belongs to another drawing).
TLglAddr PrevLyrAddr();
// The remembered previous layer's shown name (empty when none); gives its
// on flag, and true when no layer is remembered (or it is gone).
bool PrevLyrName(PStr name);
// yes: the previous layer is switched on again (prompt: its name and
// message 298) and drawn; no: it is forgotten (info message 1234).
void PrevLyrRestore(bool yes);
constexpr int16_t kMsgPrevLyrForgotten = 1234;

// ---- Layer-state events ------------------------------------------------------------------

// What automation clients are told of layers switched on or off: the
// automation server sets the hook while it has objects; nil: nobody listens.
using TLayerStateHook = void (*)(int16_t code, PCStr name);
void LayerStateHookSet(TLayerStateHook hook);
constexpr int16_t kLyrEventOn = 121;
constexpr int16_t kLyrEventOff = 122;
// Tells the hook (when set) code 121 (on) or 122 (off) with the layer's name.
void FireLayerStateChanged(int16_t code, PCStr name);
