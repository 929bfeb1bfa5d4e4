// The stored views of a drawing (storedviews.h).
#include "kernel/database/storedviews.h"

#include <algorithm>
#include <cstring>

#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"

namespace {

// Each view takes 24 bytes of the drawing's settings: x at 0, y at 4, step at 8, the name's length
// byte at 10 with its characters from 11, and the layer position at 22. The name must therefore
// end by byte 21.
constexpr int kFirstSlotAt = 376;
constexpr int kSlotSize = 24;
constexpr int kStepAt = 8, kNameAt = 10, kLayerPosAt = 22;
constexpr int16_t kMsgDefaultName = 275;
constexpr int kLayerGuard = kLyrLimit + 1;  // a damaged list that loops ends here

// Views are numbered from 1: view 3 starts at 376 + 2 * 24 = 424.
int SlotAt(int n) { return kFirstSlotAt + (n - 1) * kSlotSize; }
bool Valid(int n) { return n >= 1 && n <= kStoredViews && Dwg(); }
uint16_t Bit(int n) { return uint16_t(1u << (n - 1)); }

}  // namespace

TStoredView StoredViewGet(int n) {
  TStoredView v;
  if (!Valid(n)) return v;
  const int at = SlotAt(n);
  v.x = DwgGetF32(at);
  v.y = DwgGetF32(at + 4);
  v.step = DwgGetI16(at + kStepAt);
  const uint8_t* s = Dwg()->settings + at + kNameAt;
  // The stored length byte is capped, so a damaged one cannot make the read run beyond the name's
  // maximum length.
  v.name.assign(reinterpret_cast<const char*>(s + 1), std::min<int>(s[0], kStoredViewNameLen));
  v.layerPos = DwgGetI16(at + kLayerPosAt);
  return v;
}

void StoredViewSetName(int n, std::string_view name) {
  if (!Valid(n)) return;
  uint8_t* s = Dwg()->settings + SlotAt(n) + kNameAt;
  const size_t len = std::min<size_t>(name.size(), kStoredViewNameLen);
  // Clears the whole field, so a shorter name leaves no tail of the old one.
  std::memset(s, 0, kStoredViewNameLen + 1);
  s[0] = uint8_t(len);
  std::memcpy(s + 1, name.data(), len);
}

void StoredViewPut(int n, const TStoredView& v) {
  if (!Valid(n)) return;
  const int at = SlotAt(n);
  DwgSetF32(at, v.x);
  DwgSetF32(at + 4, v.y);
  DwgSetI16(at + kStepAt, v.step);
  StoredViewSetName(n, v.name);
  DwgSetI16(at + kLayerPosAt, v.layerPos);
}

int StoredViewFind(std::string_view name) {
  for (int n = 1; n <= kStoredViews; ++n)
    if (StoredViewGet(n).name == name) return n;
  return 0;
}

void StoredViewsDefaults(float x, float y) {
  for (int n = 1; n <= kStoredViews; ++n) {
    Str255 t;
    MsgSet(t, Str255::cap, kMsgDefaultName);
    MsgAddInt(t, Str255::cap, n);
    StoredViewPut(n, TStoredView{x, y, 10, t.str(), 0});
  }
}

bool StoredViewStore(int n, const TLglAddr& currentLayer) {
  if (!Valid(n)) return true;
  TOpenDrawing& d = *Dwg();
  TStoredView v = StoredViewGet(n);
  v.step = d.window.zoomStep.get();
  v.x = d.window.values[0].get();
  v.y = d.window.values[1].get();
  // -1 matches no layer index in StoredViewApplyLayers, so no layer is picked by position.
  v.layerPos = IsNil(currentLayer) ? int16_t(-1) : LyrPosition(currentLayer);
  StoredViewPut(n, v);
  bool ok = true;
  TLglAddr at = d.firstLayer;
  for (int guard = 0; !IsNil(at) && guard < kLayerGuard; ++guard) {
    TLyrRec l;
    if (!GetLyr(at, l)) return false;
    // Bit n - 1 of the layer's onoff word records whether it is visible in view n. For view 3 the
    // bit's value is 4: a visible layer with 1 gets 5, a hidden one with 5 goes back to 1.
    const uint16_t bits = l.Visible ? uint16_t(l.onoff) | Bit(n) : uint16_t(l.onoff) & uint16_t(~Bit(n));
    l.onoff = int16_t(bits);
    ok = PutLyr(l) && ok;
    at = l.next;
  }
  return ok;
}

bool StoredViewApplyLayers(int n) {
  if (!Valid(n)) return false;
  TOpenDrawing& d = *Dwg();
  const int16_t pos = StoredViewGet(n).layerPos;
  bool marked = false;
  int count = 0;
  for (TLglAddr at = d.firstLayer; !IsNil(at) && count < kLayerGuard; ++count) {
    TLyrRec l;
    if (!GetLyr(at, l)) return false;
    marked = marked || (uint16_t(l.onoff) & Bit(n)) != 0;
    at = l.next;
  }
  // The first pass only reads, so a view with no marked layer is refused before any layer changes.
  if (!marked || count + 1 < pos) return false;
  TLglAddr last = kNilAddr, atPos = kNilAddr;
  int i = 0;
  for (TLglAddr at = d.firstLayer; !IsNil(at) && i < kLayerGuard; ++i) {
    TLyrRec l;
    if (!GetLyr(at, l)) break;
    const bool on = (uint16_t(l.onoff) & Bit(n)) != 0;
    if ((l.Visible != 0) != on) {
      l.Visible = on ? 1 : 0;
      PutLyr(l);
    }
    if (on) last = at;
    if (on && i == pos) atPos = at;
    at = l.next;
  }
  // The last layer visible in the view becomes current first, as the fallback; the stored position
  // then overrides it when that layer is visible too.
  if (!IsNil(last)) LyrSetCurrent(last, false);
  if (!IsNil(atPos)) LyrSetCurrent(atPos, false);
  return true;
}
