// Numbered system variables (see sysvars.h).
//
// Each number names a place: a field of the current layer record, of the
// current pen, a byte offset of the drawing or view settings record, or a
// kernel field. An access never leaves the record that holds the place: a
// width that runs past its end is cut there (a read pushes zeros for the
// bytes cut off, a write drops them).
#include "macro/sysvars.h"

#include <cstddef>
#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/records.h"
#include "libs/vxformat/settings.h"
#include "macro/machine.h"

namespace {

// Says which record holds a variable. None marks a number without a place: VmSysVarExists answers
// false for it, and both access functions raise kVmErrNoSysVar.
enum class Rec : uint8_t { None, Layer, Pen, Dwg, View, Kernel };

// How to read at depends on rec. For Dwg and View it is added directly to the record's base
// address; for the other kinds it is only a code, which LayerPlace, PenPlace or KernelPlace turns
// into a field.
struct Var {
  Rec rec;
  int16_t at;  // byte offset (Dwg, View) or field code (Layer, Pen, Kernel)
};

// Field codes of the current layer and pen.
enum : int16_t {
  // The order is fixed: VarOf uses variable numbers 0 to 13 as these codes without a table, so
  // variable 0 is kLColour, 9 is kLSnapOn and 13 is kLReal. Inserting or moving a name would shift
  // macros to other fields.
  kLColour, kLSnapX, kLSnapY, kLShowX, kLShowY, kLShow1X, kLShow1Y, kLOrgX, kLOrgY, kLSnapOn, kLFlagB,
  kLFlagC, kLCount, kLReal,
};
// The order is fixed here too, since VarOf subtracts 17 from the variable number: 17 gives kPType
// and 21 gives kPLong.
enum : int16_t { kPType, kPWeight, kPAttr, kPSpacing, kPLong };
// Kernel fields.
enum : int16_t {
  // Unlike the layer and pen codes, these are paired with variable numbers one by one in VarOf, so
  // their order carries no meaning.
  kKPoint0, kKPoint1, kKPointDefault, kKKeyWait, kKPlotPort, kKLong113, kKLong114, kKLockLevel, kKLong112,
  kKSym0, kKSym1, kKSym2, kKSym3,
};

// The place of every variable 0..193.
constexpr Var VarOf(int v) {
  // The number itself is the field code, so this range must stay in step with the layer enum.
  if (v >= 0 && v <= 13) return {Rec::Layer, int16_t(v)};
  if (v >= 17 && v <= 21) return {Rec::Pen, int16_t(v - 17)};
  // The remaining numbers follow no formula and are listed singly. Within 0..193 only 91 has no
  // entry; it falls to the default and gets Rec::None, as does a negative number or one above 193.
  switch (v) {
    // Drawing settings.
    case 14: return {Rec::Dwg, 152}; case 22: return {Rec::Dwg, 370}; case 23: return {Rec::Dwg, 98};
    case 24: return {Rec::Dwg, 227}; case 25: return {Rec::Dwg, 228}; case 26: return {Rec::Dwg, 236};
    case 27: return {Rec::Dwg, 148}; case 28: return {Rec::Dwg, 156}; case 29: return {Rec::Dwg, 654};
    case 30: return {Rec::Dwg, 238}; case 31: return {Rec::Dwg, 242}; case 32: return {Rec::Dwg, 246};
    case 33: return {Rec::Dwg, 658}; case 34: return {Rec::Dwg, 662}; case 35: return {Rec::Dwg, 196};
    case 36: return {Rec::Dwg, 200}; case 37: return {Rec::Dwg, 195}; case 38: return {Rec::Dwg, 258};
    case 39: return {Rec::Dwg, 288}; case 40: return {Rec::Dwg, 372}; case 41: return {Rec::Dwg, 374};
    case 42: return {Rec::Dwg, 56};  case 43: return {Rec::Dwg, 362}; case 44: return {Rec::Dwg, 58};
    case 45: return {Rec::Dwg, 60};  case 46: return {Rec::Dwg, 62};  case 47: return {Rec::Dwg, 64};
    case 48: return {Rec::Dwg, 86};  case 49: return {Rec::Dwg, 100}; case 50: return {Rec::Dwg, 102};
    case 51: return {Rec::Dwg, 142}; case 52: return {Rec::Dwg, 146}; case 53: return {Rec::Dwg, 164};
    case 54: return {Rec::Dwg, 166}; case 55: return {Rec::Dwg, 168}; case 56: return {Rec::Dwg, 212};
    case 57: return {Rec::Dwg, 222}; case 58: return {Rec::Dwg, 290}; case 59: return {Rec::Dwg, 292};
    case 60: return {Rec::Dwg, 296}; case 61: return {Rec::Dwg, 300}; case 62: return {Rec::Dwg, 363};
    case 63: return {Rec::Dwg, 304}; case 64: return {Rec::Dwg, 744}; case 65: return {Rec::Dwg, 740};
    case 66: return {Rec::Dwg, 741}; case 67: return {Rec::Dwg, 742}; case 68: return {Rec::Dwg, 743};
    case 69: return {Rec::Dwg, 668}; case 70: return {Rec::Dwg, 672}; case 71: return {Rec::Dwg, 90};
    case 72: return {Rec::Dwg, 94};  case 75: return {Rec::Dwg, 250}; case 76: return {Rec::Dwg, 254};
    case 77: return {Rec::Dwg, 732}; case 78: return {Rec::Dwg, 214}; case 79: return {Rec::Dwg, 762};
    case 80: return {Rec::Dwg, 764}; case 81: return {Rec::Dwg, 14};  case 82: return {Rec::Dwg, 16};
    case 83: return {Rec::Dwg, 262}; case 84: return {Rec::Dwg, 268}; case 85: return {Rec::Dwg, 272};
    case 86: return {Rec::Dwg, 276}; case 87: return {Rec::Dwg, 278}; case 88: return {Rec::Dwg, 282};
    case 90: return {Rec::Dwg, 930}; case 107: return {Rec::Dwg, 745}; case 108: return {Rec::Dwg, 746};
    case 109: return {Rec::Dwg, 748}; case 110: return {Rec::Dwg, 750}; case 115: return {Rec::Dwg, 680};
    case 116: return {Rec::Dwg, 716}; case 117: return {Rec::Dwg, 720}; case 118: return {Rec::Dwg, 666};
    case 119: return {Rec::Dwg, 676}; case 120: return {Rec::Dwg, 678}; case 121: return {Rec::Dwg, 682};
    case 122: return {Rec::Dwg, 683}; case 123: return {Rec::Dwg, 780}; case 124: return {Rec::Dwg, 782};
    case 125: return {Rec::Dwg, 786}; case 126: return {Rec::Dwg, 790}; case 127: return {Rec::Dwg, 761};
    case 128: return {Rec::Dwg, 126}; case 133: return {Rec::Dwg, 79};  case 134: return {Rec::Dwg, 88};
    case 135: return {Rec::Dwg, 46};  case 136: return {Rec::Dwg, 924}; case 139: return {Rec::Dwg, 82};
    case 140: return {Rec::Dwg, 690}; case 141: return {Rec::Dwg, 702}; case 147: return {Rec::Dwg, 964};
    case 148: return {Rec::Dwg, 966}; case 149: return {Rec::Dwg, 967}; case 150: return {Rec::Dwg, 980};
    case 151: return {Rec::Dwg, 982}; case 152: return {Rec::Dwg, 984}; case 153: return {Rec::Dwg, 986};
    case 154: return {Rec::Dwg, 990}; case 155: return {Rec::Dwg, 1006}; case 156: return {Rec::Dwg, 1010};
    case 157: return {Rec::Dwg, 1011}; case 158: return {Rec::Dwg, 1012}; case 159: return {Rec::Dwg, 1014};
    case 160: return {Rec::Dwg, 1016}; case 161: return {Rec::Dwg, 8};  case 162: return {Rec::Dwg, 38};
    case 163: return {Rec::Dwg, 42};  case 164: return {Rec::Dwg, 306}; case 165: return {Rec::Dwg, 628};
    case 166: return {Rec::Dwg, 957}; case 167: return {Rec::Dwg, 958}; case 168: return {Rec::Dwg, 630};
    case 169: return {Rec::Dwg, 652}; case 170: return {Rec::Dwg, 703}; case 171: return {Rec::Dwg, 264};
    case 172: return {Rec::Dwg, 894}; case 173: return {Rec::Dwg, 954}; case 174: return {Rec::Dwg, 136};
    case 175: return {Rec::Dwg, 138}; case 176: return {Rec::Dwg, 194}; case 177: return {Rec::Dwg, 218};
    case 178: return {Rec::Dwg, 358}; case 179: return {Rec::Dwg, 364}; case 180: return {Rec::Dwg, 366};
    case 181: return {Rec::Dwg, 684}; case 182: return {Rec::Dwg, 728}; case 183: return {Rec::Dwg, 730};
    case 184: return {Rec::Dwg, 760}; case 185: return {Rec::Dwg, 768}; case 186: return {Rec::Dwg, 779};
    case 187: return {Rec::Dwg, 896}; case 188: return {Rec::Dwg, 912}; case 189: return {Rec::Dwg, 931};
    case 190: return {Rec::Dwg, 944}; case 191: return {Rec::Dwg, 968}; case 192: return {Rec::Dwg, 994};
    // View settings.
    case 73: case 100: return {Rec::View, 4};
    // Two numbers may share one place: 74 and 101 both reach view byte 6, as 73 and 100 both reach
    // byte 4, so a write through one is seen through the other.
    case 74: case 101: return {Rec::View, 6};
    case 92: return {Rec::View, 104}; case 93: return {Rec::View, 108}; case 94: return {Rec::View, 244};
    case 95: return {Rec::View, 250}; case 96: return {Rec::View, 254}; case 97: return {Rec::View, 256};
    case 98: return {Rec::View, 382}; case 99: return {Rec::View, 420}; case 102: return {Rec::View, 9};
    case 103: return {Rec::View, 11}; case 104: return {Rec::View, 13}; case 105: return {Rec::View, 14};
    case 129: return {Rec::View, 395}; case 130: return {Rec::View, 434}; case 131: return {Rec::View, 435};
    case 132: return {Rec::View, 521}; case 137: return {Rec::View, 536}; case 138: return {Rec::View, 46};
    case 193: return {Rec::View, 164};
    // Kernel values.
    case 15: return {Rec::Kernel, kKPoint0};     case 16: return {Rec::Kernel, kKPoint1};
    case 89: return {Rec::Kernel, kKPointDefault}; case 106: return {Rec::Kernel, kKKeyWait};
    case 111: return {Rec::Kernel, kKPlotPort};  case 112: return {Rec::Kernel, kKLong112};
    case 113: return {Rec::Kernel, kKLong113};   case 114: return {Rec::Kernel, kKLong114};
    case 146: return {Rec::Kernel, kKLockLevel};
    case 142: return {Rec::Kernel, kKSym0};      case 143: return {Rec::Kernel, kKSym1};
    case 144: return {Rec::Kernel, kKSym2};      case 145: return {Rec::Kernel, kKSym3};
    default: return {Rec::None, 0};
  }
}

// The symbol-list values behind variable 142 (the first definition's
// address, then the values 4, 8 and 10 bytes behind it).
struct SymList {
  // Macros see this layout, so the fields must keep their order and sizes. A wide read from
  // variable 142 runs on through last, count and spare, while a read from 144 has only count and
  // spare left.
  TLglAddr first;
  TLglAddr last;
  int16_t count;
  int16_t spare;
};

// A place: where its bytes are and how many the record holds from there.
struct Place {
  // The defaults describe an empty place. With room 0 the access loops never touch p, so a read
  // yields zeros and a write drops its bytes; this is what happens to pen, drawing and view
  // variables when no drawing is open.
  uint8_t* p = nullptr;
  int room = 0;
};

// Room is the size of the record less the field's offset in it: a field 8 bytes into a 12-byte
// record has room 4. The field must lie inside rec. When the same object is passed as both, the
// room is just its own size; when rec is an array, the room reaches to the array's end.
template <typename R, typename F>
Place FieldOf(R& rec, F& field) {
  auto* base = reinterpret_cast<uint8_t*>(&rec);
  auto* at = reinterpret_cast<uint8_t*>(&field);
  return {at, int(sizeof(R) - size_t(at - base))};
}

Place LayerPlace(TLyrRec& l, int16_t code) {
  // Room is measured against the TLyrData part, so a wide access ends there and cannot run on into
  // anything TLyrRec holds beyond it.
  TLyrData& d = l;
  switch (code) {
    case kLColour: return FieldOf(d, d.color);
    case kLSnapX: return FieldOf(d, d.snapdivs.x);
    case kLSnapY: return FieldOf(d, d.snapdivs.y);
    case kLShowX: return FieldOf(d, d.showdivs.x);
    case kLShowY: return FieldOf(d, d.showdivs.y);
    case kLShow1X: return FieldOf(d, d.shw1divs.x);
    case kLShow1Y: return FieldOf(d, d.shw1divs.y);
    case kLOrgX: return FieldOf(d, d.gridorg.x);
    case kLOrgY: return FieldOf(d, d.gridorg.y);
    case kLSnapOn: return FieldOf(d, d.snapgrid);
    case kLFlagB: return FieldOf(d, d.lyrFlagB);
    case kLFlagC: return FieldOf(d, d.lyrFlagC);
    case kLCount: return FieldOf(d, d.lyrCount);
    default: return FieldOf(d, d.lyrReal);
  }
}

// The place points straight into the pen passed in, so a write takes effect at once and needs no
// storing step, unlike a layer write.
Place PenPlace(TLineAttr& pen, int16_t code) {
  switch (code) {
    case kPType: return FieldOf(pen, pen.linetype);
    case kPWeight: return FieldOf(pen, pen.width);
    case kPAttr: return FieldOf(pen, pen.attr);
    case kPSpacing: return FieldOf(pen, pen.spacing);
    default: return FieldOf(pen, pen.ovrshut);
  }
}

// A working copy that gives the symbol values one contiguous block of memory. Bytes a macro writes
// to first, last or count stay in this copy and are replaced at the next SyncSymList.
SymList g_symList;

// Call SyncSymList first, as both access functions do, or the symbol codes give values from an
// earlier access. The other codes point into the live kernel globals.
Place KernelPlace(int16_t code) {
  TKernelGlobals& g = *KernelGlobals;
  switch (code) {
    // The whole array is the record here, so an access to variable 15 wider than one element
    // continues into the element that variable 16 names.
    case kKPoint0: return FieldOf(g.PointInputState, g.PointInputState[0]);
    case kKPoint1: return FieldOf(g.PointInputState, g.PointInputState[1]);
    // The field is its own record, so an access is cut at its end and cannot reach the
    // neighbouring global.
    case kKPointDefault: return FieldOf(g.PointInputDefault, g.PointInputDefault);
    case kKKeyWait: return FieldOf(g.KeyWaitState, g.KeyWaitState[0]);
    case kKPlotPort: return FieldOf(g.PlotterPort, g.PlotterPort);
    case kKLong112: return FieldOf(g.SysLong112, g.SysLong112);
    case kKLong113: return FieldOf(g.SysLongs, g.SysLongs[0]);
    case kKLong114: return FieldOf(g.SysLongs, g.SysLongs[1]);
    case kKLockLevel: return FieldOf(g.UsableLockLevel, g.UsableLockLevel);
    case kKSym0: return FieldOf(g_symList, g_symList.first);
    case kKSym1: return FieldOf(g_symList, g_symList.last);
    case kKSym2: return FieldOf(g_symList, g_symList.count);
    default: return FieldOf(g_symList, g_symList.spare);
  }
}

// Settings bytes the program keeps in fields of its own: they are copied
// into the record before a read and taken back after a write, so a macro
// reaches the value the program uses.
void SyncIn(TOpenDrawing& d) {
  DwgSetF32(kS1BaseHeight, KernelGlobals->CurBase);
  DwgSetF32(kS1TopHeight, KernelGlobals->CurHite);
  d.settings[288] = d.oMode;
  d.settings[703] = d.hatchDisplay;
  // The mode is stored low byte first, whatever the machine's byte order: 0x0102 puts 0x02 in byte
  // 102 and 0x01 in byte 103. SyncOut joins them the same way.
  d.settings[102] = uint8_t(d.coordMode);
  d.settings[103] = uint8_t(uint16_t(d.coordMode) >> 8);
}
// The offset is where the written variable starts, and it alone selects the field to take back.
// The five cases belong to variables 35, 36, 39, 170 and 50, in that order.
void SyncOut(TOpenDrawing& d, int16_t offset) {
  switch (offset) {
    case 196: KernelGlobals->CurBase = DwgGetF32(kS1BaseHeight); break;
    case 200: KernelGlobals->CurHite = DwgGetF32(kS1TopHeight); break;
    case 288: d.oMode = d.settings[288]; break;
    case 703: d.hatchDisplay = d.settings[703]; break;
    case 102: d.coordMode = int16_t(d.settings[102] | (d.settings[103] << 8)); break;
    default: break;
  }
}

// Refreshes the copy from the open drawing, or clears it all when there is none. With a drawing
// open, spare is left as it was.
void SyncSymList() {
  if (TOpenDrawing* d = Dwg()) {
    g_symList.first = d->firstSymbol;
    g_symList.last = d->lastSymbol;
    g_symList.count = d->symbolCount;
  } else {
    g_symList = SymList{};
  }
}

}  // namespace

bool VmSysVarExists(int16_t v) { return v >= 0 && v <= 193 && VarOf(v).rec != Rec::None; }

// Finds the place first, then pushes exactly w bytes unless the machine stops, so the stack grows
// by the width asked for even where the record ends sooner. The layer is read from a local copy.
void VmSysVarPush(uint16_t w, int16_t v) {
  const Var var = VarOf(v);
  TOpenDrawing* d = Dwg();
  TLyrRec layer{};
  if (var.rec == Rec::Layer || v == 0) GetCurrentLyr(layer);
  if (v < 0 || var.rec == Rec::None) {
    VmRunError(kVmErrNoSysVar);
    return;
  }
  Place place;
  switch (var.rec) {
    case Rec::Layer: place = LayerPlace(layer, var.at); break;
    case Rec::Pen: if (d) place = PenPlace(d->pen, var.at); break;
    // SyncIn must come before the bytes are read, or variables such as 50 would show an old
    // setting instead of the program's current value.
    case Rec::Dwg: if (d) { SyncIn(*d); place = {d->settings + var.at, kSettingsBlock1Size - var.at}; } break;
    case Rec::View: if (d) place = {d->view + var.at, kViewStateSize - var.at}; break;
    case Rec::Kernel: SyncSymList(); place = KernelPlace(var.at); break;
    case Rec::None: break;
  }
  // One byte at a time, first to last, so the value lies in memory order.
  for (int i = 0; i < int(w) && !VmStopped(); ++i) VmPushByte(i < place.room ? place.p[i] : 0);
}

// The counterpart of VmSysVarPush: it finds the place, pops w bytes into it, then passes the
// change on to whatever keeps its own copy. An unknown number raises the error before anything is
// popped.
void VmSysVarPop(uint16_t w, int16_t v) {
  const Var var = VarOf(v);
  TOpenDrawing* d = Dwg();
  TLyrRec layer{};
  bool haveLayer = false;
  // The result is kept because the layer is edited in a local copy, and only a copy that was
  // really fetched may be stored back.
  if (var.rec == Rec::Layer && v >= 0) haveLayer = GetCurrentLyr(layer);
  if (v < 0 || var.rec == Rec::None) {
    VmRunError(kVmErrNoSysVar);
    return;
  }
  Place place;
  switch (var.rec) {
    case Rec::Layer: place = LayerPlace(layer, var.at); break;
    case Rec::Pen: if (d) place = PenPlace(d->pen, var.at); break;
    // SyncIn matters before a write as well. A one-byte write to variable 50 changes only byte
    // 102, and SyncOut then joins it with byte 103, which must hold the current high byte.
    case Rec::Dwg: if (d) { SyncIn(*d); place = {d->settings + var.at, kSettingsBlock1Size - var.at}; } break;
    case Rec::View: if (d) place = {d->view + var.at, kViewStateSize - var.at}; break;
    case Rec::Kernel: SyncSymList(); place = KernelPlace(var.at); break;
    case Rec::None: break;
  }
  // Last byte first, so the bytes land in memory order.
  for (int i = int(w) - 1; i >= 0 && !VmStopped(); --i) {
    // The byte is popped even when it has no room, which keeps the stack in step. With w 4 and
    // room 2, bytes 3 and 2 are popped and dropped, then bytes 1 and 0 are stored.
    uint8_t b = VmPopByte();
    if (i < place.room) place.p[i] = b;
  }
  // A stop partway through the value ends here, so the edited layer copy is discarded and SyncOut
  // does not run.
  if (VmStopped()) return;
  if (var.rec == Rec::Dwg && d) {
    SyncOut(*d, var.at);
    // Variable 43 is settings byte 362, and the kernel holds the same value in KeyWaitState[1], so
    // both are kept equal after a write.
    if (v == 43) KernelGlobals->KeyWaitState[1] = d->settings[362];
  }
  if (var.rec == Rec::Layer) {
    // Variable 0 is the layer's colour; the drawing's pen takes the new colour along with it.
    if (v == 0 && d) d->pen.color = layer.color;
    if (haveLayer) PutLyr(layer);
  }
}
