// The picture slots and their attributes in the drawing's system list.

#include "pictures/picslots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "pictures/picfile.h"
#include "pictures/picmsgs.h"
#include "pictures/pof/pof.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

// Keeps the picture slots in memory and their copy in the drawing's attribute list in step.
// StorePictureSlot writes a used slot's file name, corners and flags as attributes named by slot
// number, and removes them for an unused slot; LoadDrawingPictures reads them back and also takes
// over slots kept under older names. Control points, standpoint and plane are not among these
// attributes. PictureState holds the shared state, and PictureDialogs the callbacks for errors and
// questions. Slots are numbered from 1, while the array behind them starts at 0.
constexpr int kNameChunk = 80;  // bytes of a string attribute
constexpr int kNameParts = 4;   // "IMG%d" and "IMG%d+1".."IMG%d+3": 320 bytes hold 255

std::string SlotAttrName(int n, const char* suffix) {
  char b[16];
  std::snprintf(b, sizeof b, "IMG%d%s", n, suffix);
  return b;
}

std::string Msg(int n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}

// False without a current drawing, so the Get functions and DeleteAttr then simply find nothing.
bool FindAttr(const std::string& name, TAtrRec& a) {
  ShortStr<12> key(name);
  return CurDwgFile() && AtrFind(DwgFileAttrFirst(), key, a);
}

// Rewrites the attribute of that name (any kind before) or appends one.
template <class Fill>
bool PutAttr(const std::string& name, int16_t kind, Fill fill) {
  if (!CurDwgFile()) return false;
  TAtrRec a;
  if (FindAttr(name, a)) {
    // The attribute may have been of another kind; its string is cleared before fill, so that no
    // rest of a longer one stays behind.
    a.kind = kind;
    std::memset(&a.s, 0, sizeof a.s);
    fill(a);
    return AtrUpdate(a);
  }
  AtrInit(a, kind);
  AtrSetName(a, name.data(), int(name.size()));
  fill(a);
  // A new attribute can become an end of the list, so the ends are handed to AtrAdd and then set
  // in the drawing; without that the drawing would keep the old ends.
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  if (!AtrAdd(a, first, last)) return false;
  DwgSetFileAttrs(first, last);
  return true;
}

void DeleteAttr(const std::string& name) {
  TAtrRec a;
  if (!FindAttr(name, a)) return;
  // Deleting the first or last attribute changes the ends of the list, so they are set again as in
  // PutAttr.
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  if (AtrDelete(a, first, last)) DwgSetFileAttrs(first, last);
}

bool GetString(const std::string& name, std::string& out) {
  TAtrRec a;
  if (!FindAttr(name, a) || a.kind != kAtrString) return false;
  // The first byte holds the length; it is limited to 80 so that a larger value does not read
  // beyond one part.
  out.assign(reinterpret_cast<const char*>(a.s.str + 1), std::min<size_t>(a.s.str[0], kNameChunk));
  return true;
}
bool GetPoint(const std::string& name, TVec3& p) {
  TAtrRec a;
  if (!FindAttr(name, a) || a.kind != kAtrPoint) return false;
  p = a.Pnt;
  return true;
}
bool GetInt(const std::string& name, int16_t& v) {
  TAtrRec a;
  if (!FindAttr(name, a) || a.kind != kAtrInt) return false;
  v = a.ival;
  return true;
}

// The slot's file name: its first part and the parts that go on after it.
bool GetSlotName(int n, std::string& name) {
  if (!GetString(SlotAttrName(n, ""), name)) return false;
  // Only a full part can have a continuation. A name of 200 characters is read as 80, 160, 200,
  // and stops there because 200 is no multiple of 80; one of exactly 80 looks for "+1" and ends
  // when it finds none.
  for (int part = 1; part < kNameParts && name.size() % kNameChunk == 0; ++part) {
    std::string more;
    if (!GetString(SlotAttrName(n, ("+" + std::to_string(part)).c_str()), more) || more.empty()) break;
    name += more;
  }
  // Four full parts would give 320 characters, more than the 255 a slot's name is meant to hold.
  if (name.size() > 255) name.resize(255);
  return true;
}

// Each slot has three messages in a row: 0 names the file attribute, 1 the lower-left corner, 2
// the flags. For slot 2 the flags are at kMsgOldPictureFirst + 8.
std::string OldName(int n, int which) { return Msg(kMsgOldPictureFirst + 3 * n + which); }

bool Exists(const std::string& name) { return !name.empty() && plat::FileExists(name); }

// A missing name tried again inside the program folder.
std::string WithProgramFolder(const std::string& name) {
  // When neither place has the file the name comes back unchanged, so a later error shows it as
  // the drawing holds it.
  if (Exists(name)) return name;
  const std::string in = plat::ShippedFolder() + name;
  return Exists(in) ? in : name;
}

void ShowError(const std::string& text) {
  if (!text.empty() && PictureDialogs().error) PictureDialogs().error(text);
}

std::string ReplaceExtension(const std::string& name, const char* ext) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("/\\");
  // A dot counts only after the last slash: with ".BMP", "a.b/pic" becomes "a.b/pic.BMP" and not
  // "a.BMP".
  const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : name.size();
  return name.substr(0, cut) + ext;
}

}  // namespace

TPictureState& PictureState() {
  static TPictureState s;
  return s;
}

TPictureDialogs& PictureDialogs() {
  static TPictureDialogs d;
  return d;
}

// Own palette is 1, transparent 2 and invert 4, so own palette with invert gives 5. The sum is
// kept in drawings as the "-FL" attribute; other bit values would misread those already stored.
int16_t PictureSlotFlags(const PictureSlot& s) {
  return int16_t((s.ownPalette ? 1 : 0) | (s.transparent ? 2 : 0) | (s.invert ? 4 : 0));
}
void PictureSlotSetFlags(PictureSlot& s, int16_t flags) {
  s.ownPalette = flags & 1, s.transparent = flags & 2, s.invert = flags & 4;
}

bool PictureSlotsAlloc(std::unique_ptr<PictureSlots>& table) {
  try {
    table = std::make_unique<PictureSlots>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int16_t PictureSlotsFree(std::unique_ptr<PictureSlots>& table) {
  table.reset();
  return 0;
}

// Everything but the two corners returns to its default. The attributes in the drawing are left as
// they are.
void PictureSlotsReset(PictureSlots& t) {
  for (PictureSlot& s : t.slot) {
    const TVec3 ll = s.lowerLeft, ur = s.upperRight;
    s = PictureSlot{};
    s.lowerLeft = ll, s.upperRight = ur;
  }
  PictureState().areaTest = 0;
}

// Fills the slot in memory only; the drawing learns of it when StorePictureSlot is called.
void SetPictureSlot(PictureSlots& t, int n, PCStr file, bool invert, bool transparent, bool ownPalette, int16_t,
                    int16_t) {
  PictureSlot* s = t.At(n);
  if (!s) return;
  s->used = true;
  // Byte 0 holds the length, so one byte more than that is copied.
  std::memcpy(s->fileName.b, file, size_t(file[0]) + 1);
  s->invert = invert, s->transparent = transparent, s->ownPalette = ownPalette;
}

void MoveDrawingPicture(PictureSlots& t, int n, const TVec3& p1, const TVec3& p2) {
  PictureSlot* s = t.At(n);
  if (!s) return;
  // Taken before the corners are overwritten, as the control points need the old position: when
  // the lower-left x goes from 10 to 15, each picture point's x grows by 5. The world points stay.
  const TVec3 d{p1.x - s->lowerLeft.x, p1.y - s->lowerLeft.y, p1.z - s->lowerLeft.z};
  s->lowerLeft = TVec3{p1.x, p1.y, 0};
  s->upperRight = TVec3{p2.x, p2.y, 0};
  StorePictureSlot(t, n);
  for (int i = 0; i < s->controlCount && i < kMaxControlPoints; ++i) {
    TVec3& p = s->control[i].picture;
    p.x += d.x, p.y += d.y, p.z += d.z;
  }
}

int FindFreePictureSlot(const PictureSlots& t) {
  for (int n = 1; n <= kPictureSlots; ++n) {
    const PictureSlot& s = t.slot[size_t(n - 1)];
    // A slot marked used but without a file name counts as free too.
    if (!s.used || s.fileName.empty()) return n;
  }
  return -1;
}

// The edges belong to the picture, and where pictures overlap the lowest slot number wins. On a
// miss n keeps its value.
bool PictureSlotAt(const PictureSlots& t, const TVec3& p, int& n) {
  for (int i = 1; i <= kPictureSlots; ++i) {
    const PictureSlot& s = t.slot[size_t(i - 1)];
    if (!s.used) continue;
    // The corners may stand in either order, since MoveDrawingPicture takes them as given.
    const float x1 = std::min(s.lowerLeft.x, s.upperRight.x), x2 = std::max(s.lowerLeft.x, s.upperRight.x);
    const float y1 = std::min(s.lowerLeft.y, s.upperRight.y), y2 = std::max(s.lowerLeft.y, s.upperRight.y);
    if (p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2) {
      n = i;
      return true;
    }
  }
  return false;
}

// Widens the caller's box by the corners of the used slots. While first is true, min and max are
// not read; the first corner found sets both. The box stays as it is unless picturesShown is 1.
void PictureSlotsExtents(const PictureSlots& t, bool& first, TVec3& min, TVec3& max) {
  if (PictureState().picturesShown != 1) return;
  for (const PictureSlot& s : t.slot) {
    if (!s.used || s.fileName.empty()) continue;
    for (const TVec3& p : {s.lowerLeft, s.upperRight}) {
      if (first) {
        min = max = p;
        first = false;
        continue;
      }
      min.x = std::min(min.x, p.x), min.y = std::min(min.y, p.y), min.z = std::min(min.z, p.z);
      max.x = std::max(max.x, p.x), max.y = std::max(max.y, p.y), max.z = std::max(max.z, p.z);
    }
  }
}

void SetPicturePixelSize(PictureSlots&, float size) { PictureState().pixelSize = size; }

int CountShownPictures(const PictureSlots& t) {
  int n = 0;
  // Bit n stands for slot n and bit 0 is not looked at: a mask of 6 means slots 1 and 2.
  for (int i = 1; i <= kPictureSlots; ++i)
    if ((PictureState().shownMask >> i & 1) && t.slot[size_t(i - 1)].used) ++n;
  return n;
}

bool StorePictureSlot(const PictureSlots& t, int n) {
  if (n < 1 || n > kPictureSlots) return false;
  const PictureSlot& s = t.slot[size_t(n - 1)];
  // Storing a slot that is no longer used means removing its attributes, and this counts as
  // success.
  if (!s.used) {
    DeletePictureSlotAttributes(t, n);
    return true;
  }
  const std::string_view name = s.fileName.view();
  bool ok = true;
  for (int part = 0; part < kNameParts; ++part) {
    const std::string attr = SlotAttrName(n, part ? ("+" + std::to_string(part)).c_str() : "");
    const size_t at = size_t(part) * kNameChunk;
    // A name of 200 characters fills parts 0 to 2 with 80, 80 and 40. Part 3 would start at 240
    // and is deleted, as a part left from a longer name could otherwise be joined on when reading.
    if (part > 0 && at >= name.size()) {
      DeleteAttr(attr);
      continue;
    }
    const std::string_view chunk = at < name.size() ? name.substr(at, kNameChunk) : std::string_view();
    // PutAttr stands before ok in the condition, so the remaining attributes are still written
    // after one has failed.
    ok = PutAttr(attr, kAtrString, [&](TAtrRec& a) {
           a.s.str[0] = uint8_t(chunk.size());
           std::memcpy(a.s.str + 1, chunk.data(), chunk.size());
         }) && ok;
  }
  ok = PutAttr(SlotAttrName(n, "-LL"), kAtrPoint, [&](TAtrRec& a) { a.Pnt = s.lowerLeft; }) && ok;
  ok = PutAttr(SlotAttrName(n, "-UR"), kAtrPoint, [&](TAtrRec& a) { a.Pnt = s.upperRight; }) && ok;
  ok = PutAttr(SlotAttrName(n, "-FL"), kAtrInt, [&](TAtrRec& a) { a.ival = PictureSlotFlags(s); }) && ok;
  return ok;
}

void DeletePictureSlotAttributes(const PictureSlots&, int n) {
  if (n < 1 || n > kPictureSlots) return;
  // This list has to name each suffix StorePictureSlot writes, or parts of a removed slot would
  // stay in the drawing.
  for (const char* suffix : {"", "+1", "+2", "+3", "-LL", "-UR", "-FL"}) DeleteAttr(SlotAttrName(n, suffix));
}

// Works in two passes. The first looks for slots under the older names and, if the user agrees,
// turns their POF files into BMP files; the second fills each slot from its present attributes or,
// where there are none, from the older ones.
void LoadDrawingPictures(PictureSlots& t) {
  // Older slots: any POF among them brings the conversion question (every
  // slot is looked at, not only up to the first existing file).
  std::string oldNames[kPictureSlots];
  bool oldHas[kPictureSlots] = {}, oldPof[kPictureSlots] = {};
  bool pofFound = false, pofExists = false;
  for (int n = 1; n <= kPictureSlots; ++n) {
    std::string name;
    if (!GetString(OldName(n, 0), name)) continue;
    oldHas[n - 1] = true;
    oldNames[n - 1] = WithProgramFolder(name);
    if (IsPofName(name)) {
      oldPof[n - 1] = true;
      pofFound = true;
      pofExists = pofExists || Exists(oldNames[n - 1]);
    }
  }
  bool converted[kPictureSlots] = {};
  if (pofFound && pofExists) {
    // Asked once for all slots, and only when at least one of the POF files exists; without a
    // callback the answer is no.
    const bool yes = PictureDialogs().askConvert && PictureDialogs().askConvert();
    for (int n = 1; yes && n <= kPictureSlots; ++n) {
      if (!oldPof[n - 1] || !Exists(oldNames[n - 1])) continue;
      PictureSlot& s = t.slot[size_t(n - 1)];
      // Both forms are read (a packed POF too), then saved as a BMP file.
      image::TRaster r;
      image::TStatus st = pof::PofReadFile(plat::OsPath(oldNames[n - 1]), r);
      const std::string bmp = ReplaceExtension(oldNames[n - 1], ".BMP");
      // Written only after a successful read, so st holds the first error, and one test below
      // covers both steps.
      if (st == image::kOk) st = image::WriteWholeFile(plat::OsPath(bmp), image::WriteBmp(r));
      if (st != image::kOk) {
        ShowError(PictureErrorText(st, oldNames[n - 1]));
        continue;
      }
      s.fileName = bmp;
      TVec3 ll;
      // Older slots give only the lower-left corner here; the upper-right one keeps the value it
      // has in the slot.
      if (GetPoint(OldName(n, 1), ll)) s.lowerLeft = ll;
      int16_t fl = 0;
      if (GetInt(OldName(n, 2), fl)) PictureSlotSetFlags(s, fl);
      s.used = true;
      // Puts the BMP name under the present attribute names, so that the second pass finds it
      // through GetSlotName and loads the bitmap.
      StorePictureSlot(t, n);
      converted[n - 1] = true;
    }
  } else if (pofFound && PictureDialogs().pofMissing) {
    // Reached only when older slots name POF files and none of these files exists.
    PictureDialogs().pofMissing();
  }

  for (int n = 1; n <= kPictureSlots; ++n) {
    PictureSlot& s = t.slot[size_t(n - 1)];
    std::string name;
    if (GetSlotName(n, name)) {
      s.fileName = name;
      s.oldFormat = false;
      // The slot keeps the name but is not marked used here, and its attributes stay in the
      // drawing, so the reference is not lost while the file is away.
      if (!Exists(name)) continue;
      s.bitmap.reset();
      std::string why;
      bool loaded = false;
      if (IsPofName(name)) {
        int16_t w, h;
        uint8_t flag;
        // For a POF only the file's data are asked for, with 0 meaning success; no bitmap is
        // loaded.
        loaded = PictureFileInfo(name, w, h, flag, &why) == 0;
        s.monochrome = loaded && flag == 1;
      } else {
        s.bitmap = LoadImageFile(name, &why);
        loaded = s.bitmap != nullptr;
        s.monochrome = loaded && s.bitmap->monochrome;
      }
      ShowError(why);
      if (!loaded) continue;
      s.used = true;
      TVec3 p;
      if (GetPoint(SlotAttrName(n, "-LL"), p)) {
        s.lowerLeft = p;
        if (GetPoint(SlotAttrName(n, "-UR"), p)) s.upperRight = p;
        // Cleared first, so that a missing "-FL" attribute means no flags and not those left from
        // before.
        PictureSlotSetFlags(s, 0);
        int16_t fl;
        if (GetInt(SlotAttrName(n, "-FL"), fl)) PictureSlotSetFlags(s, fl);
      }
    } else if (oldHas[n - 1] && !converted[n - 1]) {
      // Present attributes take precedence: this branch needs a slot that has none and was not
      // converted above.
      s.fileName = oldNames[n - 1];
      int16_t w, h;
      uint8_t flag = 0;
      std::string why;
      if (PictureFileInfo(oldNames[n - 1], w, h, flag, &why) != 0) {
        ShowError(why);
        continue;
      }
      s.monochrome = flag == 1;
      TVec3 ll;
      if (GetPoint(OldName(n, 1), ll)) s.lowerLeft = ll;
      PictureSlotSetFlags(s, 0);
      int16_t fl;
      if (GetInt(OldName(n, 2), fl)) PictureSlotSetFlags(s, fl);
      s.used = true;
      s.oldFormat = true;
    }
  }
}
