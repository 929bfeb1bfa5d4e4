// What the photo commands share (see photocommon.h).

#include "pictures/photo/photocommon.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/fnkeys.h"
#include "shell/gdtcall.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/redraw/screenport.h"
#include "pictures/photo.h"
#include "pictures/picdisplay.h"
#include "pictures/picmark.h"
#include "pictures/picsets.h"
#include "pictures/placecmd.h"

namespace {

// Gives the photo commands one common route to the picture slots, the marker layer, the info panel
// and the measuring sub-commands. The mark functions look their slot up afresh on each call and do
// nothing when there is no slot table. The call helpers hand the caller's record over by address,
// so it must live as long as the sub-command uses it. Solving walks the used slots in number order
// and returns a mask that the caller takes over itself.
constexpr int16_t kUnitMetre = 3;

// The fields are written after CallWithRecord returns, so only steps of the sub-command that run
// later see them. The buffer has to be in place by then: the measuring commands end at once when
// it is null.
void FillMeasure(int16_t command, int16_t mask, const Str255 prompts[4], TMeasuredPoints* buffer,
                 TMeasureArgRec& rec, int16_t& result) {
  CallWithRecord(command, &rec, result);
  rec.mask = mask;
  for (int i = 0; i < 4; ++i) rec.prompts[i] = prompts[i];
  rec.buffer = buffer;
}

std::string Msg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}

}  // namespace

void CallCmd3002(int16_t mask, const Str255 prompts[4], TMeasuredPoints* buffer, TMeasureArgRec& rec,
                 int16_t& result) {
  FillMeasure(kCmdMeasureMulti, mask, prompts, buffer, rec, result);
}

void CallCmd3006(int16_t mask, const Str255 prompts[4], TMeasuredPoints* buffer, TMeasureArgRec& rec,
                 int16_t& result) {
  FillMeasure(kCmdMeasureSingle, mask, prompts, buffer, rec, result);
}

void CallCmd3007(int16_t mask, TPlaneArgRec& rec, int16_t& result) {
  CallWithRecord(kCmdPicturePlane, &rec, result);
  rec.mask = mask;
}

PictureSlots* PhotoSlots() { return PictureTable(); }

TPhotoOptions& PhotoOptions() {
  static TPhotoOptions o;
  return o;
}

void SetPhotoUnitLine(bool on) {
  PhotoOptions().unitLine = on;
  FileUnitType() = int16_t(on ? kUnitMetre : -1);
}

bool PhotoMarkerLayer(TLglAddr& at) {
  Str255 name;
  GetMsg(kMsgMarkerLayer, name);
  return name.len() > 0 && LyrFind(name, at);
}

// Does nothing when the slot has no standpoint or the marker layer is missing. A point already
// there is kept, so repeated calls do not stack marks.
void AddStandpointMark(int n) {
  PictureSlots* t = PhotoSlots();
  TLglAddr layer;
  const PictureSlot* s = t ? t->At(n) : nullptr;
  if (!s || !s->standpointGiven || !PhotoMarkerLayer(layer)) return;
  if (!AuxPointExistsAt(s->standpoint, layer, kAuxAllSets))
    AuxPointAdd(s->standpoint, layer, PhotoSettings().value[1], -1);
}

// Finds the mark by the standpoint stored in the slot, so call it before that standpoint is
// changed or cleared.
void RemoveStandpointMark(int n) {
  PictureSlots* t = PhotoSlots();
  TLglAddr layer;
  const PictureSlot* s = t ? t->At(n) : nullptr;
  if (!s || !s->standpointGiven || !PhotoMarkerLayer(layer)) return;
  AuxPointsDeleteAt(s->standpoint, layer, kAuxAllSets);
}

void AddControlPointMarks(int n) {
  PictureSlots* t = PhotoSlots();
  TLglAddr layer;
  const PictureSlot* s = t ? t->At(n) : nullptr;
  if (!s || !PhotoMarkerLayer(layer)) return;
  for (int i = 0; i < s->controlCount && i < kMaxControlPoints; ++i) {
    const TVec3 w = s->control[i].world;
    if (!AuxPointExistsAt(w, layer, kAuxAllSets)) AuxPointAdd(w, layer, PhotoSettings().value[2], -1);
  }
}

// Works from the slot's present control list, so call it before the list is changed. If slots 1
// and 2 share a world point, removing the marks of slot 1 leaves that one standing.
void RemoveControlPointMarks(int n) {
  PictureSlots* t = PhotoSlots();
  TLglAddr layer;
  const PictureSlot* s = t ? t->At(n) : nullptr;
  if (!s || !PhotoMarkerLayer(layer)) return;
  for (int i = 0; i < s->controlCount && i < kMaxControlPoints; ++i) {
    const TVec3 w = s->control[i].world;
    if (!WorldPointUsedElsewhere(*t, w, n)) AuxPointsDeleteAt(w, layer, kAuxAllSets);
  }
}

// A slot shows one mark at a time. The old one goes first, because its place on the screen is
// worked out from the markPoint still stored in the slot.
void MarkPicturePoint(int n, const TVec3& p) {
  PictureSlots* t = PhotoSlots();
  if (!t || !t->At(n)) return;
  RemovePictureMarkOf(n);
  SetPictureMark(p, *t, n);
  float sx = 0, sy = 0;
  TransformPoint(p.x, p.y, sx, sy);
  DrawPictureMark(ScreenPort(), *t, n, sx, sy, PhotoSettings().value[0]);
}

void RemovePictureMarkOf(int n) {
  PictureSlots* t = PhotoSlots();
  PictureSlot* s = t ? t->At(n) : nullptr;
  if (!s || !s->markShown) return;
  float sx = 0, sy = 0;
  TransformPoint(s->markPoint.x, s->markPoint.y, sx, sy);
  RemovePictureMark(ScreenPort(), *t, n, sx, sy);
}

void RemoveAllPictureMarks() {
  for (int n = 1; n <= kPictureSlots; ++n) RemovePictureMarkOf(n);
}

// Clears all four texts first, so unused entries are empty. An unknown kind or variant leaves base
// at 0: no text is made, but the count of shown pictures is still returned.
int BuildPhotoPrompts(int kind, int variant, bool single, Str255 texts[4]) {
  PictureSlots* t = PhotoSlots();
  const int count = t ? std::min(CountShownPictures(*t), 4) : 0;
  int16_t base = 0;
  switch (kind) {
    case 1: base = 2189; break;
    case 2: base = variant == 1 ? 2201 : variant > 1 ? 2202 : 0; break;
    case 3: base = variant == 1 ? 2196 : variant > 1 ? 2197 : 0; break;
    case 4: base = variant >= 1 && variant <= 3 ? int16_t(2197 + variant) : 0; break;
    case 5: base = variant >= 1 && variant <= 3 ? int16_t(2202 + variant) : 0; break;
    case 6: base = variant <= 1 ? 2335 : 2336; break;
    // Variants 1 to 3 give 2385 to 2387, and variant 4 shares 2387 with variant 3.
    case 7: base = variant >= 1 && variant <= 4 ? int16_t(variant == 4 ? 2387 : 2384 + variant) : 0; break;
    case 11: base = 2421; break;
    case 60: base = 2333; break;
    default: break;
  }
  for (int i = 0; i < 4; ++i) texts[i] = Str255();
  if (base == 0) return count;
  for (int i = 0; i < count; ++i) {
    std::string s = Msg(base);
    if (!single) {
      // Outside single-picture mode the base text gets an ending by position. With three pictures
      // the endings are 2190, 2191 and 2192, the third followed by 2332; a lone picture gets 2190.
      s += Msg(i == 0 ? 2190 : i == count - 1 ? 2192 : 2191);
      if (i == 0 && (kind == 2 || kind == 6) && variant > 3) s += Msg(2331);
      if (i >= 2) s += Msg(2332);
    }
    texts[i] = Str255(s);
  }
  return count;
}

// LenToStr gets the magnitude and the minus sign is put in front here, so -2.5 becomes "-"
// followed by the text of 2.5.
std::string PointText(const TVec3& p) {
  auto coord = [](float v) {
    Str255 t;
    LenToStr(t, std::fabs(v));
    return (v < 0 ? std::string("-") : std::string()) + t.str();
  };
  return Msg(2207) + coord(p.x) + Msg(2208) + coord(p.y) + Msg(2209) + coord(p.z);
}

void ShowPointText(const TVec3& p) { ShowInfoText(Str255(PointText(p))); }

void PhotoInfo(int16_t msg) {
  Str255 t;
  GetMsg(msg, t);
  ShowInfoText(t);
}

int ShownPictureCount() { return PhotoSlots() ? CountShownPictures(*PhotoSlots()) : 0; }

// With one picture or none the flag stays as it is and only the message appears.
void ToggleSinglePicture(uint8_t& single) {
  if (ShownPictureCount() > 1) {
    single = !single;
    PhotoInfo(single ? 2581 : 2582);
  } else {
    PhotoInfo(2583);
  }
}

// The record is used again for each point, so answer and valid are reset first. A measurement
// ended by a key before anything was computed then cannot show the valid flag of the previous
// point.
void CallMeasure(bool single, const Str255 prompts[4], TMeasuredPoints* buffer, TMeasureArgRec& rec,
                 int16_t& result) {
  rec.answer = 1;
  rec.valid = 0;
  const int16_t mask = int16_t(PictureState().shownMask);
  if (single) CallCmd3006(mask, prompts, buffer, rec, result);
  else CallCmd3002(mask, prompts, buffer, rec, result);
}

void CallPointTextPlace(TTextPositionArgRec& rec, int16_t& result) {
  ClearFunctionKeys();
  PictureCommandPrompt(2427);
  CallWithRecord(253, &rec, result);
  rec.textKind = 0;
}

// Only the first "#" is replaced; a message without one comes back unchanged and the text is
// dropped.
std::string PhotoMsgWith(int16_t msg, const std::string& text) {
  std::string s = Msg(msg);
  const size_t at = s.find('#');
  if (at != std::string::npos) s.replace(at, 1, text);
  return s;
}

// Bit n stands for slot n, so solved slots 1 and 3 give 2 + 8 = 10, and bit 0 stays clear. When it
// returns false the mask may already hold the slots solved before, so callers should use it only
// on true.
bool SolveShownPictures(uint8_t& mask, bool loading) {
  mask = 0;
  PictureSlots* t = PhotoSlots();
  if (!t) return true;
  PhotoNormScale(*t);
  std::string report = Msg(kMsgSolvedSlots);
  bool first = true;
  for (int n = 1; n <= kPictureSlots; ++n) {
    if (!t->At(n)->used) continue;
    // Markers come before solving, so a slot that then turns out to have too few points still
    // shows the ones it has.
    if (loading) AddStandpointMark(n), AddControlPointMarks(n);
    const int16_t r = SolvePictureTransform(*t, n);
    if (r == kPhotoNoStandpoint || r == kPhotoTooFewPoints) {
      report = PhotoMsgWith(r == kPhotoNoStandpoint ? kMsgNoStandpoint : kMsgTooFewPoints, std::to_string(n));
      // A missing standpoint ends the loop in both modes, while too few points end it only when
      // not loading.
      if (r == kPhotoNoStandpoint || !loading) break;
      continue;
    }
    if (r != 0) {
      PhotoInfo(kMsgSolverMissing);
      return false;
    }
    report += (first ? "" : ", ") + std::to_string(n);
    first = false;
    mask = uint8_t(mask | 1u << n);
  }
  ShowInfoText(Str255(report));
  return true;
}
