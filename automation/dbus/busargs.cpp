// The bus bridge's range check of outside arguments (see busargs.h).
#include "automation/dbus/busargs.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace qx {

namespace {

struct TIntRange {
  const char* param;
  int64_t lo, hi;
  const char* what;
};

// Integer parameters stored in a drawing or its settings as they come.
constexpr TIntRange kIntRanges[] = {
    {"colour", 1, 255, "barva"},
    {"lineColor", 1, 255, "barva"},
    {"txtcolour", 1, 255, "barva textu"},
    {"lineType", 1, 205, "typ čáry"},
    {"linewidth", 0, 256, "tloušťka čáry"},
};

bool Same(const std::string& a, const char* b) { return plat::SameText(plat::kAsciiCase, a, b); }

std::string RealText(double v) { return plat::NumGeneral(v); }

[[noreturn]] void Refuse(const std::string& text) { throw aut::EAutoError(aut::DISP_E_OVERFLOW, text); }

}  // namespace

void CheckBusArguments(const aut::TMember& member, std::vector<aut::TVariant>& args) {
  size_t n = 0;
  for (const aut::TParam& p : member.params) {
    if (p.dir == aut::TDir::RetVal) continue;
    if (n >= args.size()) break;
    aut::TVariant& a = args[n++];
    if (p.dir == aut::TDir::Out) continue;
    // A variant that carries a real (an attribute's value) is held to the
    // same range: a real attribute is stored as a float.
    if (p.type == aut::TParamType::R8 || (p.type == aut::TParamType::Variant && a.vt == aut::VT::R8)) {
      // Integers lie in range; a text is read as the member will read it.
      double v = 0;
      if (a.vt == aut::VT::R8) {
        v = a.r;
      } else if (a.vt == aut::VT::Str) {
        try {
          v = a.AsR8();
        } catch (const aut::EAutoError&) {
          continue;  // the member's coercion names the mismatch
        }
        a = aut::TVariant::R8(v);
      } else {
        continue;
      }
      if (!std::isfinite(v) || std::fabs(v) > kBusMaxReal)
        Refuse("hodnota " + RealText(v) + " parametru " + p.name + " je mimo rozsah výkresu (nejvýše ±" +
               RealText(kBusMaxReal) + ")");
      if (v != 0 && std::fabs(v) < 1.0 / kBusMaxReal) a.r = 0;
      continue;
    }
    if (p.type != aut::TParamType::I2 && p.type != aut::TParamType::I4 && p.type != aut::TParamType::U1) continue;
    if (a.vt != aut::VT::I2 && a.vt != aut::VT::I4 && a.vt != aut::VT::U1 && a.vt != aut::VT::Bool) continue;
    for (const TIntRange& r : kIntRanges) {
      if (!Same(p.name, r.param)) continue;
      // Draw_Line takes colours outside 0..15 as "the pen's colour".
      if (r.lo == 1 && r.hi == 255 && member.name == "Draw_Line") break;
      if (a.i < r.lo || a.i > r.hi)
        Refuse(std::string(r.what) + " " + std::to_string(a.i) + " (parametr " + p.name + ") je mimo rozsah " +
               std::to_string(r.lo) + " až " + std::to_string(r.hi));
      break;
    }
  }
}

}  // namespace qx
