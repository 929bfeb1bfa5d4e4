#pragma once
// The drawing check: walks the store of the current drawing (the layer list
// and every layer's entities with their attributes, holes, inner polylines
// and wall parts; the saved-view list and the four standard views) and
// tests it for consistency.
//
// A few faults are repaired in place: broken back links, end links that
// should be nil, colour 0, damaged attribute values and the inner-polyline
// list of a polyline. The repairs of one DwgCheck form one undo step. Each
// fault writes one debug-log line; every check keeps the first error code it
// meets (0 for a sound drawing). The codes and their classes are those of
// CheckErrorText.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/records.h"

constexpr int32_t kCheckMaxLayers = 2000;
constexpr int32_t kCheckMaxEntities = 300000;
constexpr int32_t kCheckMaxViews = 10000;

int32_t DwgCheck();
int32_t CheckLayers(TLglAddr& first, TLglAddr& last);
// -1 when the layer cannot be read.
int32_t CheckLayer(const TLglAddr& layer);
int32_t CheckEntityList(TLglAddr& first, TLglAddr& last, TLglAddr& owner);
int32_t EntCheck(TEntRec& e);
// Writes the record back only when EntCheck finds it sound.
void EntUpdateIfSound(TEntRec& e);
int32_t CheckViews(TLglAddr& first, TLglAddr& last);
int32_t CheckView(TViewRec& v);
int32_t CheckStdViews();

bool CheckChain(const TLglAddr& addr, TPageFile* file);
bool CheckPageValid(const TPageFile* file, const TLglAddr& addr);
// Zero, and normal floats from 2^-39 up to below 2^41 in magnitude (NaN
// and infinities fail); a failure logs the fixed distance line.
bool CheckFloat(float v);
bool CheckPoint(const TVec3& p);
bool IsLayerAddr(const TLglAddr& addr);

void CheckErrorText(int32_t code, PStr text, int cap);
void CheckNoteError(int32_t& result, int32_t code);
void CheckLog(PCStr text);

// The kernel's attribute check by value kind: tests the attribute's values
// and, with repair, rewrites it with the damaged values set right. Gives 0
// for a sound attribute or one that cannot be read.
class TAttributeChecker {
 public:
  explicit TAttributeChecker(const TLglAddr& attribute) : addr_(attribute) {}
  int32_t Check(bool repair);

 private:
  TLglAddr addr_;
};
