// Display list: up to six lists, each with a table of layers; a layer maps
// pick ids (1019 buckets, newest first in a bucket) to the primitives drawn
// under them. Drawing goes through the graphics driver the list loaded.
//
// Pick walk: SET_PICKBOX starts it at the last registered layer; each PICK
// reports the next pick id with a segment within the pick radius, or -1.
// A resume position inside a layer is kept with the list's change count and
// dropped when primitives were removed since (CLEAR, DEL_PICKID).
#include "displist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfxdrv.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/memory.h"

// Keeps drawing calls as primitives in world units so that they can be redrawn, hidden or picked
// later. The calls go in order: OPEN adds a list, SETLEV1 and CREATE_DL set up the newest one and
// give its number, and SELECT makes it the target of the drawing, layer and pick calls. SET_WINVWP
// supplies the mapping, without which nothing is drawn. POLYLINE and POLYGON go through Record,
// which draws at once and also stores the primitive if recording is on and a layer and pick id are
// set.
#define DPL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kMaxLists = 6;
constexpr uint32_t kBuckets = 1019;
// Reads as -1 when signed, the value PICK gives for no hit, so primitives are never stored under
// it.
constexpr uint32_t kNoPickId = 0xFFFFFFFFu;

struct TDplPrim {
  int32_t colour;
  int32_t contourCount;  // -1 polyline
  // One point count for a polyline; for a polygon one per contour, whose points follow each other
  // in the points vector.
  std::vector<int32_t> counts;
  std::vector<int32_t> points;  // x, y pairs in world units
};

struct TDplEntry {
  uint32_t id;
  std::vector<TDplPrim> prims;  // TDplPrimList
  std::unique_ptr<TDplEntry> next;
};

struct TDplLayer {
  int32_t key = 0;
  int32_t visible = 1;
  std::vector<std::unique_ptr<TDplEntry>> buckets;  // empty until needed
  size_t entries = 0;

  // Sixteen neighbouring ids share a bucket: 32 to 47 all give 2, and 16304 wraps round to 0.
  static uint32_t Bucket(uint32_t id) { return (id >> 4) % kBuckets; }
  TDplEntry* Find(uint32_t id) {
    if (buckets.empty()) return nullptr;
    for (TDplEntry* e = buckets[Bucket(id)].get(); e; e = e->next.get())
      if (e->id == id) return e;
    return nullptr;
  }
  // Does not look for an existing entry, so the caller must try Find first. The old chain is moved
  // behind the new entry before the bucket takes it.
  TDplEntry* Insert(uint32_t id) {
    if (buckets.empty()) buckets.resize(kBuckets);
    auto e = std::make_unique<TDplEntry>();
    e->id = id;
    e->next = std::move(buckets[Bucket(id)]);
    buckets[Bucket(id)] = std::move(e);
    ++entries;
    return buckets[Bucket(id)].get();
  }
  bool Remove(uint32_t id) {
    if (buckets.empty()) return false;
    // Points at the owning pointer rather than the entry, so the head of a chain is unlinked just
    // like an entry further on.
    std::unique_ptr<TDplEntry>* link = &buckets[Bucket(id)];
    while (*link) {
      if ((*link)->id == id) {
        *link = std::move((*link)->next);
        // Clearing the table destroys what link points at, so the function must return straight
        // after.
        if (--entries == 0) buckets.clear();
        return true;
      }
      link = &(*link)->next;
    }
    return false;
  }
  // Visits entries in pick-table order.
  template <typename F>
  void ForEach(F&& f) {
    for (auto& head : buckets)
      for (TDplEntry* e = head.get(); e; e = e->next.get()) f(*e);
  }
};

struct TDplList {
  // CREATE_DL sizes this in full; only the first layerCount layers are in use.
  std::vector<TDplLayer> layers;
  int32_t layerCapacity = 100;
  int32_t layerCount = 0;
  // -1 means no layer: primitives are then drawn but not stored.
  int32_t currentLayer = -1;
  int32_t pickX = 0, pickY = 0;
  int64_t pickRadius2 = 0;
  // One above the index of the next layer to search; 0 ends the walk.
  int32_t pickLayerCursor = 0;
  int32_t recording = 0;
  int32_t worldX1 = 0, worldY1 = 0, worldX2 = 0, worldY2 = 0, worldWidth = 0, worldHeight = 0;
  int32_t viewX1 = 0, viewY1 = 0, viewX2 = 0, viewY2 = 0, viewWidth = 0, viewHeight = 0;
  uint32_t pickId = kNoPickId;
  int32_t colour = 0;
  plat::LibHandle driver = nullptr;
  std::string driverName;
  // resume position: layer, bucket and place in its chain
  bool resume = false;
  int32_t resumeLayer = 0;
  uint32_t resumeBucket = 0;
  size_t resumeIndex = 0;
  uint64_t resumeChanges = 0;
  uint64_t changes = 0;  // counts removals of primitives
  size_t primitives = 0;
  int32_t driverSlot = 1;
  TDplBreakCheck breakCheck = nullptr;
  // These are null until CREATE_DL looks them up, and each use tests its pointer first.
  PFN_LN ln = nullptr;
  PFN_POLYGN polygn = nullptr;
  PFN_BEGINDRAW beginDraw = nullptr;
  PFN_ENDDRAW endDraw = nullptr;
  PFN_CREATECLIPRECT createClipRect = nullptr;
  PFN_SETDRIVERNUM setDriverNum = nullptr;

  ~TDplList() {
    if (driver) plat::FreeLibrary(driver);
  }

  // The world sizes are divisors in Scaled, so an unset or reversed window must not get that far.
  bool Mappable() const { return worldWidth > 0 && worldHeight > 0; }
  // A point of the world window to the nearest pixel of the viewport: the
  // window's corners land on the viewport's, and a point between them on
  // the pixel the screen's own transform gives it (a cut towards zero put
  // the whole picture a pixel to the left and up of the direct drawing).
  // The written mapping is 32-bit integer arithmetic with truncating
  // division; the list keeps that formula's inputs but rounds to the
  // nearest pixel in 64 bits, so its picture matches the direct drawing
  // pixel for pixel and a large world window cannot overflow the product.
  static int32_t Scaled(int64_t d, int64_t view, int64_t world) {
    // With a world width of 1000 and a view width of 640, a distance of 1 gives 0.64 and so pixel
    // 1, where truncation would give 0.
    return int32_t(std::llround(double(d) * double(view) / double(world)));
  }
  int32_t MapX(int32_t x) const { return viewX1 + Scaled(int64_t(x) - worldX1, viewWidth, worldWidth); }
  int32_t MapY(int32_t y) const { return viewY1 + Scaled(int64_t(y) - worldY1, viewHeight, worldHeight); }

  void SetSlot() {
    if (setDriverNum) setDriverNum(driverSlot);
  }

  void Draw(const TDplPrim& p, int32_t c) {
    if (!Mappable()) return;
    if (p.contourCount < 0) {
      if (!ln) return;
      size_t n = p.points.size() / 2;
      // Each pair of neighbouring points makes one line, so a single point draws nothing.
      for (size_t i = 0; i + 1 < n; ++i)
        ln(MapX(p.points[2 * i]), MapY(p.points[2 * i + 1]), MapX(p.points[2 * i + 2]),
           MapY(p.points[2 * i + 3]), c);
    } else if (p.contourCount > 0 && polygn) {
      std::vector<int32_t> mapped(p.points.size());
      for (size_t i = 0; i + 1 < p.points.size(); i += 2) {
        mapped[i] = MapX(p.points[i]);
        mapped[i + 1] = MapY(p.points[i + 1]);
      }
      polygn(p.contourCount, p.counts.data(), mapped.data(), c, 0);
    }
  }

  void Record(TDplPrim&& p) {
    TDplEntry* entry = nullptr;
    if (currentLayer >= 0) {
      TDplLayer& l = layers[size_t(currentLayer)];
      entry = l.Find(pickId);
      // The entry is made before recording is looked at, so it can stay empty; PICK then passes
      // over it, while STATUS counts it.
      if (!entry) entry = l.Insert(pickId);
    }
    SetSlot();
    // Drawing must come before the move below, which takes the points out of p.
    Draw(p, colour);
    if (recording && pickId != kNoPickId && entry) {
      entry->prims.push_back(std::move(p));
      ++primitives;
    }
  }
};

// A list's number is its index here.
std::vector<std::unique_ptr<TDplList>> g_lists;
// Kept as the caller gave it; Selected checks the range on each use and returns null for a bad
// number, on which the exports do nothing.
int32_t g_selected = -1;

TDplList* Selected() {
  if (g_selected < 0 || g_selected >= int32_t(g_lists.size())) return nullptr;
  return g_lists[size_t(g_selected)].get();
}

// SETLEV1 and CREATE_DL need this because the caller learns a list's number only from CREATE_DL.
TDplList* Newest() { return g_lists.empty() ? nullptr : g_lists.back().get(); }

TDplLayer* FindLayer(TDplList* l, int32_t key) {
  for (int32_t i = 0; i < l->layerCount; ++i)
    if (l->layers[size_t(i)].key == key) return &l->layers[size_t(i)];
  return nullptr;
}

int64_t Sq(int64_t v) { return v * v; }

// Squared distance of P to segment AB.
int64_t SegmentDistance2(int64_t px, int64_t py, int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  int64_t L = Sq(bx - ax) + Sq(by - ay);
  // A segment without length counts as its point A, which also keeps zero out of the division.
  if (L < 1) return Sq(px - ax) + Sq(py - ay);
  // t is where P projects onto AB, 0 at A and 1 at B. For P (5,3), A (0,0) and B (10,0) it is
  // 50/100 = 0.5, the foot is (5,0) and the result 9.
  double t = double((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / double(L);
  if (t < 0) return Sq(px - ax) + Sq(py - ay);
  if (t > 1) return Sq(px - bx) + Sq(py - by);
  int64_t qx = int64_t(double(ax) + t * double(bx - ax)), qy = int64_t(double(ay) + t * double(by - ay));
  return Sq(px - qx) + Sq(py - qy);
}

// Tests the lines between neighbouring points, for a polygon those of its first contour. The
// filled inside does not count as a hit.
bool Hits(const TDplList& l, const TDplPrim& p) {
  size_t n = p.contourCount < 0 ? p.points.size() / 2 : (p.counts.empty() ? 0 : size_t(std::max(p.counts[0], 0)));
  n = std::min(n, p.points.size() / 2);
  for (size_t i = 0; i + 1 < n; ++i)
    if (SegmentDistance2(l.pickX, l.pickY, p.points[2 * i], p.points[2 * i + 1], p.points[2 * i + 2],
                         p.points[2 * i + 3]) <= l.pickRadius2)
      return true;
  return false;
}

// With ownColours false the layer is painted in the list's current colour, which is how HIDE_LAYER
// draws over it.
void DrawLayer(TDplList* l, TDplLayer& layer, bool ownColours) {
  layer.ForEach([&](TDplEntry& e) {
    for (const TDplPrim& p : e.prims) l->Draw(p, ownColours ? p.colour : l->colour);
  });
}

}  // namespace

DPL_EXPORT void OPEN(void) {
  if (int32_t(g_lists.size()) >= kMaxLists) return;
  g_lists.push_back(std::make_unique<TDplList>());
}

DPL_EXPORT void SETLEV1(const char* driverName, TDplBreakCheck breakCheck, int32_t driverSlot) {
  TDplList* l = Newest();
  if (!l) return;
  // At most 251 characters of the name are used. The driver is loaded only in CREATE_DL, so this
  // call must come first.
  l->driverName.assign(driverName ? driverName : "", driverName ? ::strnlen(driverName, 251) : 0);
  l->driverName += ".dll";
  l->breakCheck = breakCheck;
  l->driverSlot = driverSlot;
}

// n goes both ways: in, the number of layers wanted, with 100 for zero or less; out, the list's
// number for SELECT, or -1 if the layer table cannot be allocated. A driver that fails to load
// still gives a number.
DPL_EXPORT void CREATE_DL(int32_t* n) {
  TDplList* l = Newest();
  if (!l || !n) return;
  l->layerCapacity = *n <= 0 ? 100 : *n;
  try {
    l->layers.clear();
    l->layers.resize(size_t(l->layerCapacity));
  } catch (const std::bad_alloc&) {
    l->layers.clear();
    *n = -1;
    return;
  }
  if (l->driver) plat::FreeLibrary(l->driver);
  l->driver = plat::LoadLibrary(l->driverName);
  if (l->driver) {
    l->ln = plat::GetProc<PFN_LN>(l->driver, "LN");
    l->polygn = plat::GetProc<PFN_POLYGN>(l->driver, "POLYGN");
    l->beginDraw = plat::GetProc<PFN_BEGINDRAW>(l->driver, "BEGINDRAW");
    l->endDraw = plat::GetProc<PFN_ENDDRAW>(l->driver, "ENDDRAW");
    l->createClipRect = plat::GetProc<PFN_CREATECLIPRECT>(l->driver, "CREATECLIPRECT");
    l->setDriverNum = plat::GetProc<PFN_SETDRIVERNUM>(l->driver, "SETDRIVERNUM");
  }
  *n = int32_t(g_lists.size()) - 1;
}

DPL_EXPORT void SELECT(const int32_t* n) {
  if (n) g_selected = *n;
}

// Creates nothing: it reports 0 if the selected list has its layer table and -1 if not.
DPL_EXPORT void CREATE_WINVWP(int32_t* out) {
  TDplList* l = Selected();
  if (!l || !out) return;
  *out = l->layers.empty() ? -1 : 0;
}

DPL_EXPORT void CLOSE(void) {
  if (!Selected()) return;
  // Later lists move down one number while the selection stays: after closing 1 of 0, 1 and 2, the
  // former list 2 is selected as 1.
  g_lists.erase(g_lists.begin() + g_selected);
}

DPL_EXPORT void CLEAR(int32_t) {
  TDplList* l = Selected();
  if (!l) return;
  // Layers are reset in place, so the table keeps its size and START_LAYER can fill it again.
  for (TDplLayer& layer : l->layers) layer = TDplLayer{};
  l->layerCount = 0;
  l->currentLayer = -1;
  l->pickId = kNoPickId;
  l->colour = 0;
  l->primitives = 0;
  ++l->changes;
  l->resume = false;
}

DPL_EXPORT void SET_WINVWP(int32_t, int32_t worldX1, int32_t worldY1, int32_t worldX2, int32_t worldY2,
                           int32_t viewX1, int32_t viewY1, int32_t viewX2, int32_t viewY2, int32_t) {
  TDplList* l = Selected();
  if (!l) return;
  // Stored primitives are in world units, so a new window needs only a replay to show them moved
  // or scaled.
  l->worldX1 = worldX1, l->worldY1 = worldY1, l->worldX2 = worldX2, l->worldY2 = worldY2;
  l->worldWidth = worldX2 - worldX1;
  l->worldHeight = worldY2 - worldY1;
  l->viewX1 = viewX1, l->viewY1 = viewY1, l->viewX2 = viewX2, l->viewY2 = viewY2;
  l->viewWidth = viewX2 - viewX1;
  l->viewHeight = viewY2 - viewY1;
  if (l->createClipRect) {
    l->SetSlot();
    l->createClipRect(viewX1, viewY1, viewX2, viewY2);
  }
}

DPL_EXPORT void START(void) {
  if (TDplList* l = Selected()) l->recording = 1;
}

DPL_EXPORT void STOP(void) {
  if (TDplList* l = Selected()) l->recording = 0;
}

DPL_EXPORT void STATUS(int32_t* usedKb, int32_t* freeKb, int32_t, int32_t, int32_t, int32_t, int32_t) {
  TDplList* l = Selected();
  if (!l) return;
  size_t entries = 0;
  for (int32_t i = 0; i < l->layerCount; ++i) entries += l->layers[size_t(i)].entries;
  // An estimate from fixed weights that leaves the points out: 2 layers, 100 entries and 300
  // primitives give 72 + 2000 + 4800 = 6872 bytes, reported as 6 KB.
  size_t used = 36 * size_t(l->layerCount) + 20 * entries + 16 * l->primitives;
  if (usedKb) *usedKb = int32_t(used / 1024);
  const uint64_t kb = plat::FreePhysicalMemory() / 1024;
  if (freeKb) *freeKb = int32_t(std::min<uint64_t>(kb, INT32_MAX));
}

DPL_EXPORT void SET_PICKID(uint32_t id) {
  if (TDplList* l = Selected()) l->pickId = id;
}

DPL_EXPORT int32_t DEL_PICKID(uint32_t id) {
  TDplList* l = Selected();
  if (!l) return 0;
  for (int32_t i = 0; i < l->layerCount; ++i) {
    TDplLayer& layer = l->layers[size_t(i)];
    if (TDplEntry* e = layer.Find(id)) {
      // Must come before Remove, which destroys the entry e points at.
      l->primitives -= e->prims.size();
      layer.Remove(id);
      ++l->changes;
      // Only the first layer that holds the id loses it.
      break;
    }
  }
  return 0;
}

// The arguments are ignored: the pick box is the world window, so SET_WINVWP must set it first. A
// window from (100,200) to (120,220) gives the point (110,210) and a squared radius of 100.
DPL_EXPORT void SET_PICKBOX(int32_t, int32_t, int32_t, int32_t) {
  TDplList* l = Selected();
  if (!l) return;
  l->pickX = int32_t((int64_t(l->worldX1) + l->worldX2) / 2);
  l->pickY = int32_t((int64_t(l->worldY1) + l->worldY2) / 2);
  l->pickRadius2 = Sq(int64_t(l->pickX) - l->worldX2);
  l->pickLayerCursor = l->layerCount;
  l->resume = false;
}

DPL_EXPORT void PICK(int32_t* id) {
  TDplList* l = Selected();
  if (!id) return;
  *id = -1;
  if (!l) return;
  // The cursor has already passed the interrupted layer, so dropping the position skips the rest
  // of it and goes on with the layer below.
  if (l->resume && l->resumeChanges != l->changes) l->resume = false;
  while (true) {
    int32_t layerIndex;
    uint32_t bucket = 0;
    size_t index = 0;
    if (l->resume) {
      layerIndex = l->resumeLayer;
      bucket = l->resumeBucket;
      index = l->resumeIndex;
      l->resume = false;
    } else {
      // From here on each call gives -1 until SET_PICKBOX starts a new walk.
      if (l->pickLayerCursor <= 0) return;
      layerIndex = --l->pickLayerCursor;
    }
    if (layerIndex >= l->layerCount) continue;
    TDplLayer& layer = l->layers[size_t(layerIndex)];
    if (!layer.visible || layer.buckets.empty()) continue;
    // The saved index holds only for the saved bucket, so later buckets start at 0.
    for (; bucket < kBuckets; ++bucket, index = 0) {
      size_t k = 0;
      for (TDplEntry* e = layer.buckets[bucket].get(); e; e = e->next.get(), ++k) {
        if (k < index) continue;
        bool hit = false;
        for (const TDplPrim& p : e->prims)
          if (Hits(*l, p)) { hit = true; break; }
        if (!hit) continue;
        *id = int32_t(e->id);
        // The next PICK goes on after this entry in the same layer.
        l->resume = true;
        l->resumeLayer = layerIndex;
        l->resumeBucket = bucket;
        // This may lie past the end of the chain; the next call then moves on to the following
        // bucket.
        l->resumeIndex = k + 1;
        l->resumeChanges = l->changes;
        return;
      }
    }
  }
}

DPL_EXPORT void WINVWP_REPLAY(void) {
  TDplList* l = Selected();
  if (!l) return;
  if (l->beginDraw) l->beginDraw();
  l->SetSlot();
  for (int32_t i = 0; i < l->layerCount; ++i) {
    TDplLayer& layer = l->layers[size_t(i)];
    if (!layer.visible) continue;
    // Asked before each visible layer; a non-zero answer ends the replay, but endDraw still runs.
    if (l->breakCheck && l->breakCheck() != 0) break;
    DrawLayer(l, layer, true);
  }
  if (l->endDraw) l->endDraw();
}

DPL_EXPORT int32_t POLYLINE(int32_t count, const int16_t* points) {
  TDplList* l = Selected();
  if (!l || count < 1 || !points) return 0;
  TDplPrim p;
  p.colour = l->colour;
  p.contourCount = -1;
  p.counts.push_back(count);
  // Widens the 16-bit coordinates into the list's own 32-bit copy.
  p.points.assign(points, points + 2 * size_t(count));
  l->Record(std::move(p));
  return 0;
}

DPL_EXPORT int32_t POLYGON(int32_t contours, const int32_t* counts, const int32_t* points) {
  TDplList* l = Selected();
  if (!l || contours < 1 || !counts || !points) return 0;
  TDplPrim p;
  p.colour = l->colour;
  p.contourCount = contours;
  p.counts.assign(counts, counts + contours);
  size_t total = 0;
  for (int32_t& k : p.counts) {
    // A negative count becomes 0 before it is summed or stored: 4, -1 and 3 give 7 points, so 14
    // values are read.
    if (k < 0) k = 0;
    total += size_t(k);
  }
  p.points.assign(points, points + 2 * total);
  l->Record(std::move(p));
  return 0;
}

DPL_EXPORT void SET_COLOR(int32_t colour) {
  if (TDplList* l = Selected()) l->colour = colour;
}

DPL_EXPORT void START_LAYER(int32_t key) {
  TDplList* l = Selected();
  if (!l) return;
  // If the key is new and the table is full, no layer is current and what follows is drawn but not
  // stored.
  l->currentLayer = -1;
  // A known key reopens its layer, and new primitives join the ones already there.
  for (int32_t i = 0; i < l->layerCount; ++i)
    if (l->layers[size_t(i)].key == key) {
      l->currentLayer = i;
      return;
    }
  if (l->layerCount < l->layerCapacity && size_t(l->layerCount) < l->layers.size()) {
    TDplLayer& layer = l->layers[size_t(l->layerCount)];
    layer = TDplLayer{};
    layer.key = key;
    layer.visible = 1;
    l->currentLayer = l->layerCount++;
  }
}

DPL_EXPORT void STOP_LAYER(void) {
  if (TDplList* l = Selected()) l->currentLayer = -1;
}

namespace {
void SetVisible(int32_t key, int32_t* found, int32_t visible) {
  TDplList* l = Selected();
  if (!l) return;
  l->SetSlot();
  TDplLayer* layer = FindLayer(l, key);
  // Written only when a list is selected; otherwise the caller's value stays.
  if (found) *found = layer ? 1 : 0;
  if (!layer) return;
  layer->visible = visible;
  DrawLayer(l, *layer, visible != 0);
}
}  // namespace

DPL_EXPORT void HIDE_LAYER(int32_t key, int32_t* found) { SetVisible(key, found, 0); }
DPL_EXPORT void SHOW_LAYER(int32_t key, int32_t* found) { SetVisible(key, found, 1); }

namespace {
void Nothing() {}
}  // namespace
// These eight exports neither draw nor change a list; WINVWP_CLEAR does not empty one, which is
// the work of CLEAR.
DPL_EXPORT void BURST(void) { Nothing(); }
DPL_EXPORT void DRAW_MARKER(void) { Nothing(); }
DPL_EXPORT void QDRVCAP(void) { Nothing(); }
DPL_EXPORT void SET_INTR(void) { Nothing(); }
DPL_EXPORT void SET_MARKER(void) { Nothing(); }
DPL_EXPORT void WINVWP_ACTIVE(void) { Nothing(); }
DPL_EXPORT void WINVWP_CLEAR(void) { Nothing(); }
DPL_EXPORT void WINVWP_FROZEN(void) { Nothing(); }
