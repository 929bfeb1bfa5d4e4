// Hatch records as attribute values.
#include "libs/vxformat/hatchrec.h"

#include <cstring>

namespace {
void ClearAsString(TAtrData& a) {
  std::memset(&a, 0, sizeof a);
  a.kind = kAtrString;
  SetNil(a.own);
  SetNil(a.next);
  SetNil(a.prev);
}
void SetValue(TAtrData& a, const void* rec, int size) {
  std::memset(a.s.str, 0, sizeof a.s.str);
  a.s.str[0] = uint8_t(size);
  std::memcpy(a.s.str + 1, rec, size_t(size));
}
}  // namespace

void HatchInit(THatch& h) {
  static const char kUndefined[] = "Undefine";
  h.Pattern[0] = 8;
  std::memcpy(h.Pattern + 1, kUndefined, 8);
  h.HatchKind.set(4);
  h.Rotation.set(0.0f);
  h.Origin.x.set(0.0f);
  h.Origin.y.set(0.0f);
  h.Origin.z.set(0.0f);
  h.Scale.set(1.0f);
  h.ShowBoundary = 1;
  h.Colour.set(0);
}

void HatchFromAttr(const TAtrData& a, THatch& h) {
  HatchInit(h);
  int n = a.s.str[0] < int(sizeof h) ? a.s.str[0] : int(sizeof h);
  std::memcpy(&h, a.s.str + 1, size_t(n));
}

void HatchLineFromAttr(const TAtrData& a, THatchLine& l) {
  std::memset(&l, 0, sizeof l);
  // Bytes behind the stored length are zero in an attribute read from file.
  std::memcpy(&l, a.s.str + 1, sizeof l);
  int n = l.DashCount.get();
  if (n < 0 || n > kHatchMaxDashes) l.DashCount.set(0);
}

void HatchToAttr(TAtrData& a, const THatch& h, bool clear, const char* name, int nameLen) {
  if (clear) ClearAsString(a);
  AtrSetName(a, name, nameLen);
  SetValue(a, &h, sizeof h);
}

void HatchLineToAttr(TAtrData& a, THatchLine& l, bool clear, const char* name, int nameLen) {
  int n = l.DashCount.get();
  if (n < 0 || n > kHatchMaxDashes) l.DashCount.set(0);
  if (clear) ClearAsString(a);
  AtrSetName(a, name, nameLen);
  SetValue(a, &l, sizeof l);
}
