#pragma once
// Plotter driver library `plotdrv` (libplotdrv.so): the call record and the
// table of entries that the drawing program binds by name.
//
// One entry does the work: callDevice turns one device-independent plot
// command into the bytes of the plotter language named by the caller. The
// library never opens a port or an output file; the caller writes the answer
// where the plot goes.
//
// The call record is 72 bytes and is copied whole by macros, so it holds no
// pointer: `text` is an opaque 32-bit handle of the answer bytes, turned into
// an address with deviceText. The handle (and the bytes) stay valid until the
// next callDevice; a stale or zero handle gives a null address.

#include <cstddef>
#include <cstdint>

// OFFSET SIZE FIELD
//   0     2  code   in: command code; out: 0
//   2     2  (alignment of s)
//   4    64  s      32 signed 16-bit slots s.i[k] at 4 + 2k, overlaid by
//                   16 signed 32-bit slots s.l[k] at 4 + 4k
//  68     4  text   out: handle of the answer bytes (0: none)
struct TPlotCallRec {
  int16_t code;
  uint8_t align[2];
  union {
    int16_t i[32];
    int32_t l[16];
  } s;
  uint32_t text;
};
static_assert(sizeof(TPlotCallRec) == 72, "call record is 72 bytes");
static_assert(offsetof(TPlotCallRec, s) == 4, "argument block at 4");
static_assert(offsetof(TPlotCallRec, text) == 68, "text handle at 68");

// Command codes.
enum : int16_t {
  kPlotQueryDevice = 0,
  kPlotDescribeDevice = 1,
  kPlotInit = 5,
  kPlotMove = 6,
  kPlotPenUp = 7,
  kPlotPenDown = 8,
  kPlotNewPen = 9,
  kPlotClose = 10,
  kPlotStartFilling = 12,
  kPlotEndFilling = 13,
  kPlotStartHole = 14,
  kPlotEndHole = 15,
};

// Slots of the argument block as the drivers use them.
//   s.i[0]  in: pen-up flag (1 = up); out: byte count of the answer;
//           QueryDevice: resolution in device units per inch
//   s.i[1]  QueryDevice: number of pens
//   s.i[2]  QueryDevice, DescribeDevice: a flag (0)
//   s.i[3..5] DescribeDevice: 7, 3, 0 (Numonics 7, 2, 2);
//           Move of "WDRIVER": red, green, blue of the current pen
//   s.l[1], s.l[2]  current pen position before the command (device units)
//   s.l[3], s.l[4]  Move: target; Init: paper width and height
//   s.i[6]  NewPen: pen number
//   s.i[10] Init: pen speed (0: none);  s.i[11..13] Init: further settings
//           (s.i[11] a setting flag, s.i[12] the copy count)
//   s.l[6]  Move of "WDRIVER": pen width in millimetres, bits of a float
//   s.i[16] Init: a driver-reported value the caller keeps and hands back
//   s.i[17] "WDRIVER": the code the command came with

// Named slots of the argument block; each names the one use a command makes
// of it (see the table above). Slots shared by two commands have two names.
#define AD_PLOT_SLOT(name, type, arr, k)                                   \
  inline type& name(TPlotCallRec& r) { return r.s.arr[k]; }               \
  inline type name(const TPlotCallRec& r) { return r.s.arr[k]; }
AD_PLOT_SLOT(PlotPenUpFlag, int16_t, i, 0)      // in: 1 = pen up
AD_PLOT_SLOT(PlotAnswerCount, int16_t, i, 0)    // out: byte count of the answer
AD_PLOT_SLOT(PlotResolution, int16_t, i, 0)     // QueryDevice: device units per inch
AD_PLOT_SLOT(PlotPenCount, int16_t, i, 1)       // QueryDevice: number of pens
AD_PLOT_SLOT(PlotDeviceFlag, int16_t, i, 2)     // QueryDevice, DescribeDevice
AD_PLOT_SLOT(PlotDescribe1, int16_t, i, 3)      // DescribeDevice: three values
AD_PLOT_SLOT(PlotDescribe2, int16_t, i, 4)
AD_PLOT_SLOT(PlotDescribe3, int16_t, i, 5)
AD_PLOT_SLOT(PlotPenRed, int16_t, i, 3)         // Move of "WDRIVER": pen colour
AD_PLOT_SLOT(PlotPenGreen, int16_t, i, 4)
AD_PLOT_SLOT(PlotPenBlue, int16_t, i, 5)
AD_PLOT_SLOT(PlotPenNumber, int16_t, i, 6)      // NewPen
AD_PLOT_SLOT(PlotPenSpeed, int16_t, i, 10)      // Init: 0 none
AD_PLOT_SLOT(PlotSettingFlag, int16_t, i, 11)   // Init
AD_PLOT_SLOT(PlotCopyCount, int16_t, i, 12)     // Init
AD_PLOT_SLOT(PlotSetting3, int16_t, i, 13)      // Init
AD_PLOT_SLOT(PlotDriverValue, int16_t, i, 16)   // Init: kept by the caller, handed back
AD_PLOT_SLOT(PlotCommandCode, int16_t, i, 17)   // "WDRIVER": the code the command came with
AD_PLOT_SLOT(PlotPenX, int32_t, l, 1)           // current pen position (device units)
AD_PLOT_SLOT(PlotPenY, int32_t, l, 2)
AD_PLOT_SLOT(PlotTargetX, int32_t, l, 3)        // Move: target
AD_PLOT_SLOT(PlotTargetY, int32_t, l, 4)
AD_PLOT_SLOT(PlotPaperWidth, int32_t, l, 3)     // Init: paper size
AD_PLOT_SLOT(PlotPaperHeight, int32_t, l, 4)
AD_PLOT_SLOT(PlotPenWidthBits, int32_t, l, 6)   // Move of "WDRIVER": bits of a float, mm
#undef AD_PLOT_SLOT

extern "C" {

// callDevice(rec, name, penFile): name is a length-prefixed driver name (one
// length byte, then the characters), penFile the zero-terminated path of the
// caller's pen table ("temp.pen" in the installation folder).
using PFN_callDevice = void (*)(TPlotCallRec* rec, const uint8_t* name,
                                const char* penFile);

// deviceText(handle): the address of the answer bytes of the last call, or
// null when handle is 0 or no longer current. s.i[0] gives the count.
using PFN_deviceText = const uint8_t* (*)(uint32_t handle);

void callDevice(TPlotCallRec* rec, const uint8_t* name, const char* penFile);
const uint8_t* deviceText(uint32_t handle);
}

// The table of entries the loader binds, in binding order; all required.
struct PlotDrvEntry {
  const char* name;
};
inline constexpr PlotDrvEntry kPlotDrvEntries[] = {
    {"callDevice"},
    {"deviceText"},
};
inline constexpr const char kPlotDrvLibrary[] = "libplotdrv.so";
