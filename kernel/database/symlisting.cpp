// Reading symbol listings and defining their symbols in the drawing.
#include "kernel/database/symlisting.h"

#include <algorithm>
#include <sstream>

#include "kernel/base/shortstr.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"
#include "platform/text/numtext.h"

namespace {

// Takes every word left on the statement's line. A line with no more words succeeds with v empty,
// so each statement checks its own count.
bool Numbers(std::istringstream& s, std::vector<float>& v) {
  v.clear();
  std::string t;
  while (s >> t) {
    char* end = nullptr;
    const float f = float(plat::NumStrtod(t.c_str(), &end));
    // The whole word has to be a number: "12x" leaves end at the "x", and a word that starts no
    // number leaves end where it began.
    if (end == t.c_str() || *end != 0) return false;
    v.push_back(f);
  }
  return true;
}

void Widen(const TVec3& p, TVec3& lo, TVec3& hi) {
  lo = TVec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = TVec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

}  // namespace

bool SymListingRead(std::istream& in, TSymListing& out, std::string& error) {
  out = TSymListing{};
  // The pen outlives the line that set it; entities before the first pen statement get colour 1
  // and line type 1.
  int16_t colour = 1, linetype = 1;
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream s(text);
    std::string word;
    if (!(s >> word)) continue;
    // Blank and comment lines also advance n, so the number in the message is the line's position
    // in the file.
    auto fail = [&](const char* what) {
      error = "line " + std::to_string(n) + ": " + what;
      return false;
    };
    std::vector<float> v;
    // Handled before Numbers, which would refuse the name as not numeric.
    if (word == "symbol") {
      if (!(s >> out.name) || out.name.size() > 63) return fail("a symbol name of 1 to 63 characters");
      continue;
    }
    if (!Numbers(s, v)) return fail("numbers expected");
    TEntRec e;
    if (word == "pen") {
      if (v.size() != 2) return fail("pen COLOUR LINETYPE");
      colour = int16_t(v[0]), linetype = int16_t(v[1]);
      continue;
    } else if (word == "line") {
      if (v.size() != 4) return fail("line X1 Y1 X2 Y2");
      EntInit(e, VXEntLin);
      e.lin.pt1 = TVec3{v[0], v[1], 0}, e.lin.pt2 = TVec3{v[2], v[3], 0};
    } else if (word == "polygon") {
      // Two values make a point: 8 numbers give 4 points, 7 fail the remainder test.
      if (v.size() % 2 != 0 || v.size() < 6 || v.size() > 2 * kPolyMaxPoints)
        return fail("polygon of 3 to 36 points X Y");
      EntInit(e, VXEntPly);
      e.ply.npnts = int16_t(v.size() / 2);
      for (int i = 0; i < e.ply.npnts; ++i) e.ply.poly[i] = TVec3{v[2 * i], v[2 * i + 1], 0}, e.ply.isln[i] = 1;
    } else if (word == "marker") {
      if (v.size() != 5) return fail("marker X Y VX VY VZ");
      EntInit(e, VXEntMrk);
      e.mrk.mrkpnt = TVec3{v[0], v[1], 0}, e.mrk.mrkvec = TVec3{v[2], v[3], v[4]};
    } else {
      return fail("unknown statement");
    }
    // Set after EntInit, so the current pen decides both values.
    e.color = colour, e.linetype = linetype;
    out.entities.push_back(e);
  }
  if (out.name.empty()) {
    error = "no symbol name";
    return false;
  }
  if (out.entities.empty()) {
    error = "no entities";
    return false;
  }
  return true;
}

bool SymListingDefine(const TSymListing& listing, TSymRec& sym) {
  if (!SymAppend(ShortStr<63>(listing.name), sym)) return false;
  for (const TEntRec& e : listing.entities) {
    // The box starts inside out, so the first point replaces both corners: after (2, 3, 0) lo and
    // hi are both (2, 3, 0).
    TVec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    if (e.kind == VXEntLin) Widen(e.lin.pt1, lo, hi), Widen(e.lin.pt2, lo, hi);
    else if (e.kind == VXEntPly) for (int i = 0; i < e.ply.npnts; ++i) Widen(e.ply.poly[i], lo, hi);
    else Widen(e.mrk.mrkpnt, lo, hi);
    if (!SymAddEnt(sym, e, lo, hi)) return false;
  }
  // Read into a separate record, so sym is replaced by the stored definition only when the read
  // succeeds.
  TSymRec back;
  if (!SymGet(back, sym.own)) return false;
  sym = back;
  return true;
}
