#pragma once
// The ten stored views of a drawing, kept in its settings record (bytes
// 376..615, 24 bytes a slot): window origin x and y (32-bit floats), zoom
// step (16-bit; 0 or less: never filled), name (a short string of at most
// 11 characters, in the drawing's code page) and the position of the view's
// current layer in the layer list (16-bit, -1 none). Every layer's `onoff`
// word carries one bit per slot: bit n - 1 set means the layer was on when
// view n was stored.
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/vxformat/lgladdr.h"

constexpr int kStoredViews = 10;
constexpr int kStoredViewNameLen = 11;

struct TStoredView {
  float x = 0, y = 0;
  int16_t step = 0;
  std::string name;
  int16_t layerPos = -1;
};

// Slot n (1..10); other n give an empty slot and are not written.
TStoredView StoredViewGet(int n);
void StoredViewPut(int n, const TStoredView& v);
// The name alone (cut to 11 characters).
void StoredViewSetName(int n, std::string_view name);
// The first slot whose name equals the name exactly; 0 when none.
int StoredViewFind(std::string_view name);

// The slots of a new drawing: origin (x, y), zoom step 10, the name of
// message 275 followed by the slot number, layer position 0.
void StoredViewsDefaults(float x, float y);

// Stores the working view (zoom step and origin) into slot n with the
// position of the layer as its current layer, and sets bit n - 1 of every
// layer's `onoff` word to the layer's on state. Other n change nothing.
// False when a layer could not be written.
bool StoredViewStore(int n, const TLglAddr& currentLayer);

// The layers' part of going to view n: when some layer carries bit n - 1
// and the stored current-layer position lies inside the layer list, every
// layer with the bit is switched on and every other off (written only when
// its state changes), and the current layer becomes the last layer with the
// bit, then the one at the stored position when it has the bit. False (and
// nothing changed) otherwise.
bool StoredViewApplyLayers(int n);
