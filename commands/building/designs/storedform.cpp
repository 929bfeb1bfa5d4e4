// The pieces of a placed design's stored form in its holder's attributes.
#include "commands/building/designs/storedform.h"

#include <cstring>

#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"

// Stores bytes as length-prefixed string attributes on a holder's list and removes them again by
// name prefix.
bool StoredFormPutPiece(TEntRec& holder, PCStr name, const uint8_t* bytes, int len) {
  TAtrRec a;
  if (len < 0 || len > int(sizeof a.s.str) - 1 || len > 255) return false;
  AtrInit(a, 2);
  std::memcpy(a.name, name, size_t(name[0]) + 1);
  std::memset(a.s.str, 0, sizeof a.s.str);
  // The first byte holds the length, so bytes that include zeros keep their count and len can be
  // 255 at most.
  a.s.str[0] = uint8_t(len);
  if (len > 0) std::memcpy(a.s.str + 1, bytes, size_t(len));
  return AtrAdd(a, holder.firstAtr, holder.lastAtr);
}

void StoredFormDrop(TEntRec& holder, std::string_view prefix) {
  TAtrRec a;
  int guard = 0;
  for (TLglAddr at = holder.firstAtr; !IsNil(at) && guard < 100000 && AtrGet(at, a); ++guard) {
    // Taken before AtrDelete gets the record, so the walk does not depend on what the delete
    // leaves in it.
    const TLglAddr next = a.next;
    if (StrView(a.name).substr(0, prefix.size()) == prefix) AtrDelete(a, holder.firstAtr, holder.lastAtr);
    at = next;
  }
}
