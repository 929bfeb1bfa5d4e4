// The drawing settings blocks on page 0: read and written field by field
// through the format core's field tables.
//
// The second block is always read and written in its 696-byte form, the
// form the drawing program writes; a block in the shorter form of old
// stations would put every later field of the program's files in the wrong
// place.
#include <cstring>
#include <string_view>

#include "libs/drawdir/src/internal.h"
#include "libs/vxformat/settings.h"

namespace drawdir {

static_assert(FieldTableRecordSize(kSettingsBlock1) == VX_VOXTVAR1_SIZE);
static_assert(FieldTableRecordSize(kSettingsBlock2) == VX_VOXTVAR2_SIZE);

int SettingsRecordOffset(bool secondBlock, const char* name) {
  return RecordFieldOffset(secondBlock ? kSettingsBlock2 : kSettingsBlock1, name);
}

}  // namespace drawdir

using namespace drawdir;

extern "C" {

VXBool VXGetVx3VoxtVar(VXVoxtVar1* v1, VXVoxtVar2* v2, int32_t file) {
  if (!v1 || !v2 || file < 0) return 0;
  uint8_t b1[kSettingsBlock1Size], b2[kSettingsBlock2Size];
  size_t n1 = ReadUpTo(file, kSettingsBlock1At, b1, sizeof b1);
  size_t n2 = ReadUpTo(file, kSettingsBlock2At, b2, sizeof b2);
  bool ok1 = FieldTableDecode(kSettingsBlock1, b1, int(n1), true, v1->bytes);
  bool ok2 = FieldTableDecode(kSettingsBlock2, b2, int(n2), true, v2->bytes);
  return ok1 && ok2 ? 1 : 0;
}

VXBool VXPutVx3VoxtVar(const VXVoxtVar1* v1, const VXVoxtVar2* v2, int32_t file) {
  if (!v1 || !v2 || file < 0) return 0;
  uint8_t b1[kSettingsBlock1Size], b2[kSettingsBlock2Size];
  FieldTableEncode(kSettingsBlock1, v1->bytes, true, b1);
  FieldTableEncode(kSettingsBlock2, v2->bytes, true, b2);
  bool ok1 = WriteAt(file, kSettingsBlock1At, b1, sizeof b1);
  bool ok2 = WriteAt(file, kSettingsBlock2At, b2, sizeof b2);
  return ok1 && ok2 ? 1 : 0;
}

}  // extern "C"
