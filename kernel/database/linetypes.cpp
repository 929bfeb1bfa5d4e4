// The user line types in the definitions store: their blocks, names,
// spacing and the stepping through built-in and user types.
#include "kernel/database/linetypes.h"

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/defstore.h"

namespace {

// Turns line-type numbers into store blocks, names and neighbouring types. Names and stepping
// depend on the loaded count, clamped to 0..200, while block and spacing lookups take 5..204,
// loaded or not. Definitions are reached through LineTypeGet, which gives a pointer into the
// block, not a copy.
constexpr int16_t kBuiltinNameMsg[5] = {0, 135, 137, 136, 138};

int16_t LoadedUserTypes() {
  if (!KernelGlobals) return 0;
  int16_t c = KernelGlobals->LineTypeCount;
  return c < 0 ? 0 : (c > kLineTypeMaxUser ? kLineTypeMaxUser : c);
}

bool IsLoadedUser(int16_t n) {
  // With 3 types loaded, 7 passes (7 - 4 = 3) and 8 does not.
  return n >= kLineTypeFirstUser && n <= kLineTypeLastUser && n - 4 <= LoadedUserTypes();
}

}  // namespace

int32_t LineTypeBlock(int16_t n) {
  if (n < kLineTypeFirstUser || n > kLineTypeLastUser) n = kLineTypeFirstUser;
  int s = n - kLineTypeFirstUser;
  // Type 27 has slot 22: page 3 + 1 = 4, block 2 x 6 = 12 of that page.
  return int32_t(kLineTypeFirstPage + s / kLineTypesPerPage) * kDefBlocksPerPage +
         (s % kLineTypesPerPage) * kLineTypeBlocks;
}

bool LineTypeGet(int16_t n, TLineTypeDef*& def, bool write) {
  uint8_t* p = nullptr;
  def = nullptr;
  if (!DefBlockPtr(LineTypeBlock(n), p, write)) return false;
  def = reinterpret_cast<TLineTypeDef*>(p);
  return true;
}

float LineTypeDefSpacing(int16_t n) {
  if (n < kLineTypeFirstUser || n > kLineTypeLastUser) return 1.0f;
  TLineTypeDef* d = nullptr;
  if (!LineTypeGet(n, d, false)) return 1.0f;
  return d->Spacing.get();
}

void LineTypeName8(int16_t n, PStr name, int cap) {
  ShortStr<255> t;
  AppendLineTypeName(t, 255, n);
  std::string s = StrStd(t);
  // Pads short names and turns an unnamed type's empty text into eight blanks.
  s.resize(8, ' ');
  StrFromView(name, cap, s);
}

void AppendLineTypeName(PStr s, int cap, int16_t n) {
  if (n >= 1 && n <= 4) {
    MsgAdd(s, cap, kBuiltinNameMsg[n]);
    return;
  }
  if (!IsLoadedUser(n)) return;
  TLineTypeDef* d = nullptr;
  if (!LineTypeGet(n, d, false)) return;
  MsgAddChars(s, cap, reinterpret_cast<const char*>(d->Name), BlankPaddedLen(d->Name, 8));
}

int16_t LineTypeStep(int16_t n, int dir) {
  int last = 4 + LoadedUserTypes();
  int v = n;
  // An unknown number counts as 0, so stepping forward from it gives 1 and backward gives the last
  // loaded type.
  if (v < 0 || v > last) v = 0;
  if (dir > 0) v = v >= last ? 0 : v + 1;
  else if (dir < 0) v = v <= 0 ? last : v - 1;
  return int16_t(v);
}
