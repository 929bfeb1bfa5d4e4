// The macro built-ins of the plot driver: a macro's 72-byte request record
// handed to the driver and written back (A146), the driver's description of
// its device (A154) and whether the current plotter has more than one pen
// (A184).
#include <iterator>

#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"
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

using enum VmTable;
const TVmBuiltin kPlotBuiltins[] = {
    {A, 146, A146, "PlotDriverCall"},
    {A, 154, A154, "PlotDeviceText"},
    {A, 184, A184, "PlotterHasPens"},
};

}  // namespace

void RegisterPlotMacroBuiltins() { VmRegisterBuiltins(kPlotBuiltins, int(std::size(kPlotBuiltins))); }
