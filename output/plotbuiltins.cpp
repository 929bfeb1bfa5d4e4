// The macro built-ins of the plot driver: a macro's 72-byte request record
// handed to the driver and written back (A146), the driver's description of
// its device (A154) and whether the current plotter has more than one pen
// (A184), and the drawing's plot settings (B65).
#include <iterator>

#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"
#include "macro/sysvars.h"
#include "output/plotvalues.h"
#include "output/plotjob.h"
#include "output/plotmacro.h"

namespace {

// A146: address r of a request record, long v (no effect).
void A146(int16_t&) {
  VmPopLong();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  TPlotCallRec rec{};
  if (!VmPeek(&rec, at, int(sizeof rec))) return;
  PlotDriverRequest(rec, nullptr);
  VmPoke(&rec, at, int(sizeof rec));
}
// A154: long v (no effect), string s := the device description.
void A154(int16_t&) {
  const TVmStrArg s = VmPopStrArg();
  VmPopLong();
  if (VmStopped()) return;
  TPlotCallRec rec{};
  rec.code = kPlotDescribeDevice;
  std::string text;
  PlotDriverRequest(rec, &text);
  s.put(text);
}
// A184: -> the current plotter has more than one pen.
void A184(int16_t&) { VmPushBool(PlotterHasPens()); }

// The value of a system variable of w bytes, as opcode 44 would push it.
template <class T>
T SysVar(int16_t v) {
  VmSysVarPush(uint16_t(sizeof(T)), v);
  T x{};
  VmPop(&x, int(sizeof x));
  return x;
}

// B65: var int sys118, var real sys69, sys70, var int sys119, sys120, var
// int paper, var bool sys121, sys122, string name (address), var real w, h:
// the plot settings of the drawing, the paper-size index, its menu label as
// 8 characters (blank-padded) and the paper's width and height.
void B65(int16_t&) {
  const int32_t hAt = VmPopLong(), wAt = VmPopLong(), nameAt = VmPopLong();
  const int32_t s122 = VmPopLong(), s121 = VmPopLong(), paperAt = VmPopLong(), s120 = VmPopLong(),
                s119 = VmPopLong(), s70 = VmPopLong(), s69 = VmPopLong(), s118 = VmPopLong();
  if (VmStopped()) return;
  VmPokeInt(s118, SysVar<int16_t>(118));
  VmPokeReal(s69, SysVar<float>(69));
  VmPokeReal(s70, SysVar<float>(70));
  VmPokeInt(s119, SysVar<int16_t>(119));
  VmPokeInt(s120, SysVar<int16_t>(120));
  VmPokeByte(s121, SysVar<uint8_t>(121));
  VmPokeByte(s122, SysVar<uint8_t>(122));
  if (VmStopped()) return;
  const TPlotValues& v = PlotValues();
  VmPokeInt(paperAt, v.paperIndex);
  std::string name = PaperSizeName(v.paperIndex);
  name.resize(8, ' ');
  VmPokeStr(nameAt, Str255(name));
  float w = 0, h = 0;
  PaperSizeOf(v.paperIndex, w, h, v.customW, v.customH, false);
  VmPokeReal(wAt, w);
  VmPokeReal(hAt, h);
}

using enum VmTable;
const TVmBuiltin kPlotBuiltins[] = {
    {A, 146, A146, "PlotDriverCall"},
    {A, 154, A154, "PlotDeviceText"},
    {A, 184, A184, "PlotterHasPens"},
    {B, 65, B65, "PlotSettings"},
};

}  // namespace

void RegisterPlotMacroBuiltins() { VmRegisterBuiltins(kPlotBuiltins, int(std::size(kPlotBuiltins))); }
