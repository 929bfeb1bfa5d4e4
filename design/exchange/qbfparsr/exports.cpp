// The library's entries over the one reader of the process.
#include <cstring>
#include <string>

#include "qbf_parse.h"

#define QBF_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Turns the index kept by QBF_GetRoofSurface into a pointer, or null when nothing is selected. The
// upper bound matters as well as the -1 check: FlushRoof clears roof after the callback but leaves
// currentSurface at its last value.
const TQbfRoofPart* Surface(TQbfParser& p) {
  return p.currentSurface >= 0 && size_t(p.currentSurface) < p.roof.size() ? &p.roof[size_t(p.currentSurface)]
                                                                            : nullptr;
}
bool Matches(const TQbfObjectHead& h, int32_t floorNo, int32_t groupNo) {
  return h.FloorNo == floorNo && h.GroupNo == groupNo;
}
}  // namespace

// The first byte of name is its length and the characters follow. The length is cut at cap, so a
// length byte of 20 with a cap of 10 passes on 10 characters.
QBF_EXPORT int32_t QBF_Open(const unsigned char* name, int32_t cap) {
  if (!name || cap <= 0) return 0;
  const size_t n = name[0] < size_t(cap) ? name[0] : size_t(cap);
  return QbfParser().Load(std::string(reinterpret_cast<const char*>(name + 1), n)) ? 1 : 0;
}

QBF_EXPORT int32_t QBF_Read() { return QbfParser().Read() ? 1 : 0; }

QBF_EXPORT int32_t QBF_Close() {
  QbfParser().Close();
  return 1;
}

QBF_EXPORT int32_t QBF_GetLastError() { return QbfParser().error; }

QBF_EXPORT int32_t QBF_GetErrorMessage(char* text, int32_t cap) {
  const std::string& m = QbfParser().message;
  // Without a buffer the call just reports the full length in bytes, not counting a terminator.
  if (!text || cap <= 0) return int32_t(m.size());
  // One byte is kept for the terminator. With cap 4 and a message starting "řádek", n is 3, but
  // byte 3 is the second half of "á", so the loop steps back to 2 and the result is "ř".
  size_t n = m.size() < size_t(cap - 1) ? m.size() : size_t(cap - 1);
  while (n > 0 && n < m.size() && (static_cast<unsigned char>(m[n]) & 0xC0) == 0x80) --n;  // whole letters
  std::memcpy(text, m.data(), n);
  text[n] = 0;
  return int32_t(n);
}

QBF_EXPORT int32_t QBF_SetCallBack(int32_t index, TQbfRecordCallback callback) {
  if (index < 0 || index >= kQbfCbCount) return 0;
  // A null callback is accepted; Deliver then counts such sections as skipped.
  QbfParser().callbacks[index] = callback;
  return 1;
}

QBF_EXPORT int32_t QBF_GetRoofSurface(int32_t floorNo, int32_t groupNo, int32_t index, TQbfRoofSurfaceRec* out) {
  TQbfParser& p = QbfParser();
  int32_t seen = 0;
  for (size_t i = 0; i < p.roof.size(); ++i) {
    // The || order makes seen count just the matching surfaces, so index is the position, from 1,
    // within this floor and group. An index below 1 finds nothing.
    if (!Matches(p.roof[i].surface.Head, floorNo, groupNo) || ++seen != index) continue;
    if (out) *out = p.roof[i].surface;
    p.currentSurface = int(i);
    // An opening index belongs to the surface it was fetched from, so choosing a surface drops it.
    // QBF_GetRoofEdge with ofOpening set then returns 0 until QBF_GetRoofOpening succeeds.
    p.currentOpening = -1;
    return 1;
  }
  return 0;
}

QBF_EXPORT int32_t QBF_GetRoofEdge(int32_t floorNo, int32_t groupNo, int32_t index, TQbfRoofEdgeRec* out,
                                   int32_t ofOpening) {
  TQbfParser& p = QbfParser();
  const TQbfRoofPart* s = Surface(p);
  if (!s || index < 1) return 0;
  const std::vector<TQbfRoofEdgeRec>* edges = &s->edges;
  if (ofOpening) {
    if (p.currentOpening < 0 || size_t(p.currentOpening) >= s->openingEdges.size()) return 0;
    edges = &s->openingEdges[size_t(p.currentOpening)];
  }
  int32_t seen = 0;
  for (const TQbfRoofEdgeRec& e : *edges) {
    if (!Matches(e.Head, floorNo, groupNo) || ++seen != index) continue;
    if (out) *out = e;
    return 1;
  }
  return 0;
}

QBF_EXPORT int32_t QBF_GetRoofOpening(int32_t floorNo, int32_t groupNo, int32_t index, TQbfRoofOpeningRec* out) {
  TQbfParser& p = QbfParser();
  const TQbfRoofPart* s = Surface(p);
  if (!s || index < 1) return 0;
  int32_t seen = 0;
  for (size_t i = 0; i < s->openings.size(); ++i) {
    if (!Matches(s->openings[i].Head, floorNo, groupNo) || ++seen != index) continue;
    if (out) *out = s->openings[i];
    p.currentOpening = int(i);
    return 1;
  }
  return 0;
}

QBF_EXPORT int32_t QBF_AttributeOpen() {
  TQbfParser& p = QbfParser();
  p.attrOpen = !p.attrs.empty();
  // Opening rewinds the walk, so a second call in one callback starts again at the first
  // attribute.
  p.attrNext = 0;
  p.attrCurrent = -1;
  return p.attrOpen ? 1 : 0;
}

QBF_EXPORT int32_t QBF_AttributeClose() {
  QbfParser().attrOpen = false;
  QbfParser().attrCurrent = -1;
  return 1;
}

QBF_EXPORT int32_t QBF_GetAttribute(TQbfAttributeRec* out) {
  TQbfParser& p = QbfParser();
  if (!p.attrOpen || p.attrNext >= int(p.attrs.size())) return 0;
  p.attrCurrent = p.attrNext++;
  if (out) *out = p.attrs[size_t(p.attrCurrent)].rec;
  return 1;
}

QBF_EXPORT int32_t QBF_GetAttributeInt(int32_t* out) {
  TQbfParser& p = QbfParser();
  if (!p.attrOpen || p.attrCurrent < 0 || p.attrs[size_t(p.attrCurrent)].ints.empty()) return 0;
  if (out) *out = p.attrs[size_t(p.attrCurrent)].ints.front();
  return 1;
}

QBF_EXPORT int32_t QBF_GetCounts(int32_t* delivered, int32_t* skipped) {
  if (delivered) *delivered = QbfParser().delivered;
  if (skipped) *skipped = QbfParser().skipped;
  return 1;
}
