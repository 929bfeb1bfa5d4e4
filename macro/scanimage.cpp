// Entity scan variables in machine memory, and the file handles that stand
// for page files in the records that macros hold.
//
// The 158-byte scan image (little-endian, no pointers):
//
//   OFFSET SIZE DESCRIPTION
//        0    2 kind word
//        2    2 file handle (VmFileHandle; 0 the open drawing)
//        4    4 layer walked (page, offset)
//        8    4 kind 3: first entity of the chain
//       12    2 kind 4: selection-set number
//       14    4 kind 4: block of the member last given
//       18    2 kind 4: its slot
//       20    4 skip-appended: the layer's last entity when the walk entered it
//       24    1 kind filter on
//       25    5 kind bits (bit k of byte k div 8: kind k)
//       30    1 skip marked        31  1 skip appended     32  1 usable layers only
//       33    1 single entity      34  1 group             35  1 window filter
//       36    1 polygon filter     37  1 crossing          38  1 attribute filter
//       39    1 started
//       40   12 window minimum     52 12 window maximum
//       64   13 attribute name (short string, 12 characters)
//       77    1 zero
//       78    2 polygon vertex count
//       80   12 polygon minimum    92 12 polygon maximum
//      104   54 zero
//
// When the polygon filter is on, the 36-point polygon (432 bytes) follows.
#include <cstring>

#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "macro/machine.h"

namespace {

constexpr int kMaxFiles = 16;
TPageFile* g_files[kMaxFiles] = {};

void Put16(uint8_t* p, int16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(uint16_t(v) >> 8);
}
int16_t Get16(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }
void PutAddr(uint8_t* p, const TLglAddr& a) {
  Put16(p, int16_t(a.page));
  Put16(p + 2, int16_t(a.offset));
}
TLglAddr GetAddr(const uint8_t* p) { return TLglAddr{uint16_t(Get16(p)), uint16_t(Get16(p + 2))}; }
void PutVec(uint8_t* p, const TVec3& v) { std::memcpy(p, &v, 12); }
TVec3 GetVec(const uint8_t* p) {
  TVec3 v;
  std::memcpy(&v, p, 12);
  return v;
}

}  // namespace

int32_t VmFileHandle(TPageFile* file) {
  if (!file || file == CurDwgFile()) return 0;
  for (int i = 0; i < kMaxFiles; ++i)
    if (g_files[i] == file) return i + 1;
  for (int i = 0; i < kMaxFiles; ++i)
    if (!g_files[i]) {
      g_files[i] = file;
      return i + 1;
    }
  // The table is full: the oldest entry gives way.
  std::memmove(g_files, g_files + 1, sizeof(g_files[0]) * (kMaxFiles - 1));
  g_files[kMaxFiles - 1] = file;
  return kMaxFiles;
}

TPageFile* VmFileOfHandle(int32_t handle) {
  if (handle >= 1 && handle <= kMaxFiles && g_files[handle - 1]) return g_files[handle - 1];
  return CurDwgFile();
}

bool VmPeekScan(TEntScan& scan, int32_t address) {
  uint8_t b[kVmScanSize] = {};
  if (!VmPeek(b, address, kVmScanSize)) return false;
  scan = TEntScan{};
  scan.kind = Get16(b);
  scan.file = VmFileOfHandle(Get16(b + 2));
  scan.layer = GetAddr(b + 4);
  scan.start = GetAddr(b + 8);
  scan.selSet = Get16(b + 12);
  scan.setBlock = GetAddr(b + 14);
  scan.setSlot = Get16(b + 18);
  scan.stopAt = GetAddr(b + 20);
  scan.typeFilter = b[24];
  std::memcpy(scan.types, b + 25, 5);
  uint8_t* flags[] = {&scan.skipMarked, &scan.skipAppended, &scan.usableOnly, &scan.single, &scan.group,
                      &scan.window,     &scan.polygon,      &scan.crossing,   &scan.atrFilter, &scan.started};
  for (int i = 0; i < 10; ++i) *flags[i] = b[30 + i];
  scan.winMin = GetVec(b + 40);
  scan.winMax = GetVec(b + 52);
  uint8_t n = b[64] > kScanAtrNameLen ? kScanAtrNameLen : b[64];
  scan.atrName[0] = n;
  std::memcpy(scan.atrName + 1, b + 65, n);
  scan.polyCount = Get16(b + 78);
  if (scan.polyCount < 0) scan.polyCount = 0;
  if (scan.polyCount > kScanPolyMax) scan.polyCount = kScanPolyMax;
  scan.polyMin = GetVec(b + 80);
  scan.polyMax = GetVec(b + 92);
  if (scan.polygon) {
    TVec3 poly[36];
    VmPeekPolygon(address + kVmScanSize, poly);
    for (int i = 0; i < kScanPolyMax; ++i) scan.poly[i] = poly[i];
  }
  return true;
}

void VmPokeScan(const TEntScan& scan, int32_t address) {
  uint8_t b[kVmScanSize] = {};
  Put16(b, scan.kind);
  Put16(b + 2, int16_t(VmFileHandle(scan.file)));
  PutAddr(b + 4, scan.layer);
  PutAddr(b + 8, scan.start);
  Put16(b + 12, scan.selSet);
  PutAddr(b + 14, scan.setBlock);
  Put16(b + 18, scan.setSlot);
  PutAddr(b + 20, scan.stopAt);
  b[24] = scan.typeFilter;
  std::memcpy(b + 25, scan.types, 5);
  const uint8_t flags[] = {scan.skipMarked, scan.skipAppended, scan.usableOnly, scan.single, scan.group,
                           scan.window,     scan.polygon,      scan.crossing,   scan.atrFilter, scan.started};
  for (int i = 0; i < 10; ++i) b[30 + i] = flags[i];
  PutVec(b + 40, scan.winMin);
  PutVec(b + 52, scan.winMax);
  uint8_t n = scan.atrName[0] > kScanAtrNameLen ? kScanAtrNameLen : scan.atrName[0];
  b[64] = n;
  std::memcpy(b + 65, scan.atrName + 1, n);
  Put16(b + 78, scan.polyCount);
  PutVec(b + 80, scan.polyMin);
  PutVec(b + 92, scan.polyMax);
  if (!VmPoke(b, address, kVmScanSize)) return;
  if (scan.polygon) {
    TVec3 poly[36];
    for (int i = 0; i < kScanPolyMax; ++i) poly[i] = scan.poly[i];
    VmPokePolygon(address + kVmScanSize, poly);
  }
}
