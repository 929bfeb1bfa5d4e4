// The stored form of a placed stair in attributes of its first entity (see
// stairstore.h).
#include "commands/building/stairs/stairstore.h"

#include "commands/building/designs/storedform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"

// Keeps a placed stair's data on one of its entities as a run of named attributes, and finds the
// entities of a stair again. StairStoreForm writes a fixed head, then the record in pieces, then
// the texture names; StairReadForm takes the sizes from the head and fetches the rest by name, so
// both must agree on the head's offsets and on FormName. StairFindPlaced and StairNextId keep no
// index: they walk the layers of the current drawing and compare the two user words.
const char* const kStairTextureAttr = "@TEXTURA";
// Not under "@TREP": the stored form's attributes are replaced by that prefix.
const char* const kStairPartAttr = "@SCHDIL";

namespace {

constexpr int kPiece = kStoredFormPiece;
constexpr uint8_t kVersion = 1;
// The last field, the texture count, is at byte 31; bytes 32 and 33 stay zero.
constexpr int kHeadSize = 34;
constexpr size_t kMaxTextures = 16;

// -1 the head, 0.. the record's pieces, 10000 + i texture i.
void FormName(PStr name, int i) {
  // For example 12 gives @TREP0012 and 10003 gives @TREPT03.
  char text[16];
  if (i < 0) std::snprintf(text, sizeof text, "@TREPL");
  else if (i >= 10000) std::snprintf(text, sizeof text, "@TREPT%02d", (i - 10000) % 100);
  else std::snprintf(text, sizeof text, "@TREP%04d", i);
  StrFromView(name, 12, text);
}

void DropForm(TEntRec& holder) { StoredFormDrop(holder, "@TREP"); }

bool PutPiece(TEntRec& holder, int i, const uint8_t* bytes, int len) {
  Str255 name;
  FormName(name, i);
  return StoredFormPutPiece(holder, name.b, bytes, len);
}

// An attribute of the right name but another kind counts as absent.
bool GetPiece(const TEntRec& holder, int i, TAtrRec& a) {
  Str255 name;
  FormName(name, i);
  return AtrFind(holder.firstAtr, name.b, a) && a.kind == 2;
}

template <class T>
void Put(uint8_t* at, const T& v) {
  // Copied bytewise because fields lie at offsets such as 1, 5 and 7, where a typed access would
  // be misaligned.
  std::memcpy(at, &v, sizeof v);
}
template <class T>
void Get(const uint8_t* at, T& v) {
  std::memcpy(&v, at, sizeof v);
}

}  // namespace

bool StairStoreForm(TEntRec& holder, const TStairStored& stored) {
  // The old form goes first: a shorter new record would otherwise leave old pieces behind its own.
  DropForm(holder);
  // Names past the sixteenth are left out, and the head counts only those kept, so reading does
  // not ask for the others.
  const size_t textures = std::min(stored.textures.size(), kMaxTextures);
  uint8_t head[kHeadSize] = {};
  head[0] = kVersion;
  Put(head + 1, uint32_t(stored.record.size()));
  Put(head + 5, stored.id);
  Put(head + 7, stored.type);
  Put(head + 11, stored.place.at.x);
  Put(head + 15, stored.place.at.y);
  Put(head + 19, stored.place.at.z);
  Put(head + 23, stored.place.angle);
  Put(head + 27, stored.place.base);
  head[31] = uint8_t(textures);
  bool ok = PutPiece(holder, -1, head, kHeadSize);
  for (size_t at = 0, i = 0; ok && at < stored.record.size(); at += kPiece, ++i)
    ok = PutPiece(holder, int(i), stored.record.data() + at,
                  int(std::min<size_t>(kPiece, stored.record.size() - at)));
  // Empty names are put too, so that a name's number stays its material slot.
  for (size_t i = 0; ok && i < textures; ++i) {
    const std::string oem = plat::CharToOem(stored.textures[i]).substr(0, 254);
    ok = PutPiece(holder, 10000 + int(i), reinterpret_cast<const uint8_t*>(oem.data()), int(oem.size()));
  }
  if (!ok) DropForm(holder);
  // The holder is written back after a failure as well, because dropping the form has already
  // changed its attributes.
  return EntUpdate(holder) && ok;
}

bool StairReadForm(const TEntRec& holder, TStairStored& stored) {
  stored = TStairStored{};
  TAtrRec a;
  // str[0] is the length byte. A longer head is accepted, another version is not.
  if (!GetPiece(holder, -1, a) || a.s.str[0] < kHeadSize || a.s.str[1] != kVersion) return false;
  const uint8_t* h = a.s.str + 1;
  uint32_t size = 0;
  Get(h + 1, size);
  Get(h + 5, stored.id);
  Get(h + 7, stored.type);
  Get(h + 11, stored.place.at.x);
  Get(h + 15, stored.place.at.y);
  Get(h + 19, stored.place.at.z);
  Get(h + 23, stored.place.angle);
  Get(h + 27, stored.place.base);
  // Taken out now because h points into a, which the next GetPiece overwrites.
  const int textures = h[31];
  if (size == 0 || size > 64u * 1024) return false;
  stored.record.reserve(size);
  for (int i = 0; stored.record.size() < size; ++i) {
    // An empty piece is refused because it would not bring the loop nearer to its end.
    if (!GetPiece(holder, i, a) || a.s.str[0] == 0) return false;
    stored.record.insert(stored.record.end(), a.s.str + 1, a.s.str + 1 + a.s.str[0]);
  }
  stored.record.resize(size);
  for (int i = 0; i < textures; ++i) {
    // One missing name fails the whole reading, even with the record complete.
    if (!GetPiece(holder, 10000 + i, a)) return false;
    stored.textures.push_back(
        plat::OemToChar(std::string_view(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0])));
  }
  return true;
}

bool StairFindPlaced(const TEntRec& picked, TEntRec& holder, std::vector<TEntRec>& members) {
  members.clear();
  if (picked.user2 != kStairDesignTag || picked.user1 <= 0) return false;
  // The slabs are on the stair layer, the symbol on the layer that was
  // current: every layer is looked at.
  bool found = false;
  Str255 name;
  FormName(name, -1);
  TLyrRec layer;
  for (TLglAddr l = LyrFirst(CurDwgFile()); !IsNil(l) && GetLyr(l, layer); l = layer.next) {
    TEntRec e;
    for (TLglAddr at = layer.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) {
      if (e.user2 != kStairDesignTag || e.user1 != picked.user1) continue;
      members.push_back(e);
      TAtrRec a;
      // The first entity with a head becomes the holder; without one, holder is untouched but
      // members stays filled.
      if (!found && AtrFind(e.firstAtr, name.b, a)) holder = e, found = true;
    }
  }
  return found;
}

int16_t StairNextId() {
  // Starting from 0 makes the first number 1, as StairFindPlaced takes only numbers above 0. Gaps
  // are not filled: 1, 2 and 5 give 6.
  int16_t top = 0;
  TLyrRec layer;
  for (TLglAddr l = LyrFirst(CurDwgFile()); !IsNil(l) && GetLyr(l, layer); l = layer.next) {
    TEntRec e;
    for (TLglAddr at = layer.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next)
      if (e.user2 == kStairDesignTag) top = std::max(top, e.user1);
  }
  return int16_t(top + 1);
}

std::string StairTextureOf(const TEntRec& e) {
  TAtrRec a;
  if (!AtrFind(e.firstAtr, ShortStr<12>(kStairTextureAttr).b, a) || a.kind != 2) return {};
  return plat::OemToChar(std::string_view(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]));
}
