/*
 * Answers the port's lookups from maps that a test fills beforehand, keyed by file handle and
 * address, so the same address can stand for different records in two files. A lookup that finds
 * nothing returns false and leaves the output untouched; a hit copies the record out and marks it
 * with the file it came from. Display-list and hatch calls are written to a log instead of being
 * carried out. TPortScope puts such a port in place for the length of a test.
 */
#pragma once
// A drawing held in maps, behind the expansion port, for the dispatcher tests.

#include <map>
#include <string>
#include <vector>

#include "kernel/expansion/expport.h"

struct TFakePort : TNullExpandPort {
  using Key = std::pair<TDwgHandle, uint32_t>;
  std::map<Key, TEntRec> ents;
  std::map<Key, TSymDefInfo> syms;
  std::map<Key, TEntRec> holes;
  std::map<Key, TAtrData> atrs;
  std::map<Key, TLyrData> layers;
  std::map<TDwgHandle, TLglAddr> firstLayer;
  std::vector<std::string> xrefLayers;  // names the instance lists
  std::vector<std::string> calls;       // display-list and hatch calls in order
  std::vector<int16_t> dbErrors;
  bool hatchFound = false, hatchShowsBoundary = true;
  // Makes entity reads fail even for stored records; the other lookups do not look at it.
  bool failReads = false;

  // Sets the file only on record types that have such a member, so one helper serves all the
  // lookups and still compiles for the others.
  template <class R>
  static void SetFile(R& r, TPageFile* f) {
    if constexpr (requires { r.file; }) r.file = f;
  }
  TPageFile* xrefFile = nullptr;
  TPageFile* XrefFile(const TEntRec&) override { return xrefFile; }
  static Key K(TDwgHandle f, const TLglAddr& a) { return {f, LglAddrToU32(a)}; }

  bool SymGetFrom(TDwgHandle f, const TLglAddr& a, TSymDefInfo& out) override {
    auto it = syms.find(K(f, a));
    if (it == syms.end()) return false;
    out = it->second;
    SetFile(out, f);
    return true;
  }
  bool EntGetFrom(TDwgHandle f, const TLglAddr& a, TEntRec& out) override {
    if (failReads) return false;
    auto it = ents.find(K(f, a));
    if (it == ents.end()) return false;
    out = it->second;
    SetFile(out, f);
    return true;
  }
  bool HoleGetFrom(TDwgHandle f, const TLglAddr& a, TEntRec& out) override {
    auto it = holes.find(K(f, a));
    if (it == holes.end()) return false;
    out = it->second;
    SetFile(out, f);
    return true;
  }
  bool AtrGetFrom(TDwgHandle f, const TLglAddr& a, TAtrData& out) override {
    auto it = atrs.find(K(f, a));
    if (it == atrs.end()) return false;
    out = it->second;
    SetFile(out, f);
    return true;
  }
  bool LyrFirstFrom(TDwgHandle f, TLglAddr& first) override {
    auto it = firstLayer.find(f);
    if (it == firstLayer.end()) return false;
    first = it->second;
    return true;
  }
  bool GetLyrFrom(TDwgHandle f, const TLglAddr& a, TLyrData& out) override {
    auto it = layers.find(K(f, a));
    if (it == layers.end()) return false;
    out = it->second;
    SetFile(out, f);
    return true;
  }
  // Compares all 8 characters, so a shorter string in xrefLayers does not match; names have to be
  // padded to full length.
  bool XrefHasLayerAtr(const TEntRec&, const char name[8]) override {
    for (const auto& n : xrefLayers)
      if (n == std::string(name, 8)) return true;
    return false;
  }
  void DplStart() override { calls.push_back("start"); }
  void DplStop() override { calls.push_back("stop"); }
  // The log tells a nil address, both halves 0xFFFF, from a real one.
  void DplSetPickId(const TLglAddr& a) override { calls.push_back(a.page == 0xFFFF && a.offset == 0xFFFF ? "pick-nil" : "pick"); }
  void DplDelPickId(const TLglAddr&) override { calls.push_back("del"); }
  bool EntHatchFound(const TEntRec&) override { return hatchFound; }
  bool EntHatchBoundary(const TEntRec&) override { return hatchShowsBoundary; }
  void EntExpandHatch(TDrawOpts&, const TEntRec&, int16_t, uint8_t, const TMat4&, TExpLineProc,
                      TExpPointProc) override {
    calls.push_back("hatch");
  }
  bool AtrToTextEnt(const TEntRec&, const TAtrData& a, TEntRec& text) override {
    // Clears the whole record first, so the fields set below must follow it.
    std::memset(&text, 0, sizeof text);
    text.kind = VXEntLin;  // drawn as one line so the test can count it
    text.attr = 0;
    text.lin.pt1 = a.positn;
    text.lin.pt2 = TVec3{a.positn.x + 1, a.positn.y, a.positn.z};
    // The zeroed link is made nil explicitly to end the attribute chain.
    SetNil(text.firstAtr);
    return true;
  }
  void ReportDbError(int16_t code) override { dbErrors.push_back(code); }
};

// Installs the fake for one test and takes it away again.
struct TPortScope {
  // Keeps no ownership: the port must outlive the scope.
  explicit TPortScope(IExpandPort* p) { ExpandPortSet(p); }
  ~TPortScope() {
    ExpandPortSet(nullptr);
    // Puts the global switches back to their defaults, so a test may change them freely.
    ExpandSwitches() = TExpandSwitches{};
  }
};

inline TLglAddr A(uint16_t page, uint16_t off = 32) { return MakeLglAddr(page, off); }
