#pragma once
// Fixtures of the dimension tests: a recorder of what a dimension explodes
// into, a font of fixed widths, a settings record of a unit form and a plain
// horizontal dimension.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/settings.h"
#include "platform/text/numtext.h"

namespace dimtest {

// What the emitter was handed, one line per entity:
//   L x1 y1 x2 y2 width colour | C x y r colour | T x y angle(deg) "text" colour
struct Recorder {
  std::vector<std::string> out;
  int refuseAfter = -1;
  static VXBool Emit(const VXEntRec* e, void* ctx) {
    auto* r = static_cast<Recorder*>(ctx);
    char b[1300];
    // The reviewed tables hold the coordinates with a point, whatever the
    // test's locale.
    auto f = [](double v) { return plat::NumFixed(v, 1); };
    if (e->kind == VXEntLin)
      std::snprintf(b, sizeof b, "L %s %s %s %s w%d c%d", f(e->lin.pt1.x).c_str(), f(e->lin.pt1.y).c_str(),
                    f(e->lin.pt2.x).c_str(), f(e->lin.pt2.y).c_str(), e->width, e->color);
    else if (e->kind == VXEntCrc)
      std::snprintf(b, sizeof b, "C %s %s r%s c%d", f(e->crc.Center.x).c_str(), f(e->crc.Center.y).c_str(),
                    f(e->crc.Radius).c_str(), e->color);
    else
      std::snprintf(b, sizeof b, "T %s %s a%.0f \"%s\" c%d", f(e->txt.start.x).c_str(), f(e->txt.start.y).c_str(),
                    e->txt.ang * 180 / std::numbers::pi + 0.0, e->txt.txt, e->color);
    r->out.push_back(b);
    return r->refuseAfter < 0 || int(r->out.size()) <= r->refuseAfter;
  }
  // A font whose every character is 60 wide at height 100.
  static void Font(const char*, VXFontInfo* f, void*) {
    std::memset(f, 0, sizeof *f);
    f->valid = 1;
    f->height = 100;
    for (int& w : f->widths) w = 60;
  }
};

inline VXVoxtVar1 Settings(int16_t form) {
  VXVoxtVar1 s;
  std::memset(&s, 0, sizeof s);
  std::memcpy(s.bytes + RecordFieldOffset(kSettingsBlock1, "dimUnitForm"), &form, 2);
  return s;
}

inline VXDimEmitter Emitter(Recorder& r, const VXVoxtVar1* s) {
  VXDimEmitter em;
  std::memset(&em, 0, sizeof em);
  em.settings = s;
  em.context = &r;
  em.emitEntity = Recorder::Emit;
  em.getFontInfo = Recorder::Font;
  return em;
}

// A horizontal dimension of 2000 mm between (0, 0) and (2519.685, 0), its
// line at y = 500.
inline VXEntRec Dimension() {
  VXEntRec e;
  std::memset(&e, 0, sizeof e);
  VXEntInit(&e, VXEntDim);
  e.color = 2;
  e.width = 1;
  VXEntDimPart& d = e.dim;
  d.dmpt1 = {0, 0, 0};
  d.dmpt2 = {2519.685f, 0, 0};
  d.dmpt3 = {0, 500, 0};
  d.dmtype = 0;
  d.dmtxtsz = 100;
  d.dmarrsz = 1;
  d.arratio = 1;
  d.dmtic = 0;
  d.dmexo1 = d.dmexo2 = 20;
  d.dmexe = 50;
  d.txtoff = 25;
  d.dmovr = 0;
  d.dmtih = 0;
  d.dmtad = 0;
  d.dmman = 0;
  d.dmldr = 0;
  d.dinstd = 0;
  d.dmtol = d.dmlim = 0;
  d.nolftmk = d.nortmk = d.dmse1 = d.dmse2 = 0;
  d.txtclr = 5;
  d.ticclr = 0;  // the dimension's own colour
  d.dmaspt = 1;
  d.dmslnt = 0;
  d.base = d.hite = 0;
  std::strcpy(d.dmfont, "ROMAN");
  return e;
}

}  // namespace dimtest
