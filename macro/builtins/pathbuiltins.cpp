// Path, configuration, program and system-state built-ins: the path table,
// keys of the station configuration file, programs started through the
// shell, palette edits of POF picture files and a few kernel switches.
//
// Writing the configuration file and the picture files goes through
// MacroMayChange, starting a program through MacroMayRun (confine.h): a
// refusal is the built-in's failure result.
#include <cstring>
#include <iterator>
#include <vector>

#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/base/shellopen.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/files/confine.h"
#include "macro/machine.h"

namespace {

constexpr int kPathEntriesMax = 33;
constexpr int kPofHeader = 4, kPofPalette = 768;

using StrArg = TVmStrArg;
StrArg PopStr() { return VmPopStrArg(); }
Str255 PopAddrStr() {
  Str255 s;
  VmPopStrAddr(s, 255);
  return s;
}

// A21, A254, A255: string s, integer entry. The path table holds platform
// texts; the macro gets the folder in its own code page, the one its file
// built-ins take names in, so a folder with Czech letters opens.
template <void (*Get)(int, PStr)>
void PathGet(int16_t&) {
  const int16_t entry = VmPopInt16();
  const StrArg s = PopStr();
  if (VmStopped()) return;
  Str255 p;
  if (entry >= 0 && entry <= kPathEntriesMax) Get(entry, p);
  VmPutStrVar(s.at, s.cap, MacroNameOfFile(p.view()));
}
// APathSet: string s, integer entry (the folder in the macro's code page).
void APathSet(int16_t&) {
  const int16_t entry = VmPopInt16();
  const StrArg s = PopStr();
  if (VmStopped() || entry < 0 || entry > kPathEntriesMax) return;
  SetPath(entry, MacroFileName(s.s.view()));
}
// C135: strings name, s (bare addresses).
void C135(int16_t&) {
  const int32_t at = VmPopLong();
  const Str255 name = PopAddrStr();
  if (VmStopped()) return;
  Str255 p;
  GetCfgPath("PATH" + name.str(), p);
  VmPokeStr(at, p);
}

// B80: string key (address), string s -> integer. The value is cut to s's capacity.
void B80(int16_t&) {
  const StrArg s = PopStr();
  const Str255 key = PopAddrStr();
  if (VmStopped()) return;
  Str255 v;
  const int r = GetCfgValue(key.view(), v);
  VmPutStrVar(s.at, s.cap, r == 0 ? v.view() : std::string_view());
  VmPushInt(int16_t(r));
}
void B81(int16_t&) {
  const int32_t at = VmPopLong();
  const Str255 key = PopAddrStr();
  if (VmStopped()) return;
  int16_t v = 0;
  const int r = GetCfgShort(key.view(), v);
  VmPokeInt(at, v);
  VmPushInt(int16_t(r));
}
void B82(int16_t&) {
  const int32_t at = VmPopLong();
  const Str255 key = PopAddrStr();
  if (VmStopped()) return;
  float v = 0;
  const int r = GetCfgReal(key.view(), v);
  VmPokeReal(at, v);
  VmPushInt(int16_t(r));
}
void B83(int16_t&) {
  const int32_t at = VmPopLong();
  const Str255 key = PopAddrStr();
  if (VmStopped()) return;
  bool v = false;
  const int r = GetCfgBool(key.view(), v);
  VmPokeByte(at, v ? 1 : 0);
  VmPushInt(int16_t(r));
}

// Writers B84..B87: 1 (a file error) when the configuration file may not be changed.
bool MayWriteConfig() { return MacroMayChange(Str255(ConfigFileName())); }
void B84(int16_t&) {
  const Str255 value = PopAddrStr(), key = PopAddrStr();
  if (VmStopped()) return;
  VmPushInt(MayWriteConfig() ? int16_t(PutCfgValue(key.view(), value.view())) : int16_t(1));
}
void B85(int16_t&) {
  const int16_t v = VmPopInt16();
  const Str255 key = PopAddrStr();
  if (VmStopped()) return;
  VmPushInt(MayWriteConfig() ? int16_t(PutCfgInt(key.view(), v)) : int16_t(1));
}
void B86(int16_t&) {
  const float v = VmPopReal();
  const Str255 key = PopAddrStr();
  if (VmStopped()) return;
  VmPushInt(MayWriteConfig() ? int16_t(PutCfgReal(key.view(), v)) : int16_t(1));
}
void B87(int16_t&) {
  const bool v = VmPopBool();
  const Str255 key = PopAddrStr();
  if (VmStopped()) return;
  VmPushInt(MayWriteConfig() ? int16_t(PutCfgBool(key.view(), v)) : int16_t(1));
}

// B55: strings folder, file, params, by reference integer err -> integer.
// The program is started with an argument vector, after the question.
void B55(int16_t&) {
  const int32_t errAt = VmPopLong();
  const StrArg params = PopStr(), file = PopStr(), folder = PopStr();
  if (VmStopped()) return;
  int16_t err = 0;
  int32_t r = 0;
  if (MacroMayRun(file.s.str())) r = ShellRunPaused(folder.s, file.s, params.s, err);
  VmPokeInt(errAt, err);
  VmPushInt(r == 1 ? 1 : 0);
}
// B56: -> integer. The shell with nothing to start.
void B56(int16_t&) { VmPushInt(ShellRunEmpty()); }

// C122: string file (address), integers index, c1, c2, c3 -> integer.
void C122(int16_t&) {
  const int16_t c3 = VmPopInt16(), c2 = VmPopInt16(), c1 = VmPopInt16();
  const int16_t index = VmPopInt16();
  const Str255 name(MacroFileName(PopAddrStr().view()));
  if (VmStopped()) return;
  if (index < 0 || index > 255) {
    VmRunError(kVmErrIndex);
    return;
  }
  if (!MacroMayChange(name)) {
    VmPushInt(-1);
    return;
  }
  FileCtl f;
  int16_t st = FOpenHandle(f, name.view(), 2);
  if (st == 0) {
    const uint8_t rgb[3] = {uint8_t(c1), uint8_t(c2), uint8_t(c3)};
    st = FSeekAbs(f, kPofHeader + 3 * index);
    if (st == 0) st = FWriteBlock(f, rgb, 3);
    const int16_t c = FCloseHandle(f);
    if (st == 0) st = c;
  }
  VmPushInt(st);
}
// C123: string file (address), integers from, to -> integer. Rows that
// change are written back.
void C123(int16_t&) {
  const int16_t to = VmPopInt16(), from = VmPopInt16();
  const Str255 name(MacroFileName(PopAddrStr().view()));
  if (VmStopped()) return;
  if (!MacroMayChange(name)) {
    VmPushInt(-1);
    return;
  }
  FileCtl f;
  int16_t st = FOpenHandle(f, name.view(), 2);
  if (st != 0) {
    VmPushInt(st);
    return;
  }
  uint8_t size[4] = {};
  st = FReadBlock(f, size, 4);
  const int w = size[0] | size[1] << 8, h = size[2] | size[3] << 8;
  std::vector<uint8_t> row(size_t(w > 0 ? w : 0));
  for (int y = 0; st == 0 && y < h && w > 0; ++y) {
    const int32_t at = kPofHeader + kPofPalette + int32_t(y) * w;
    if ((st = FSeekAbs(f, at)) != 0 || (st = FReadBlock(f, row.data(), w)) != 0) break;
    bool changed = false;
    for (uint8_t& p : row)
      if (p == uint8_t(from) && from != to) p = uint8_t(to), changed = true;
    if (changed && ((st = FSeekAbs(f, at)) != 0 || (st = FWriteBlock(f, row.data(), w)) != 0)) break;
  }
  const int16_t c = FCloseHandle(f);
  VmPushInt(st != 0 ? st : c);
}

// AUnused147: string name, by reference long v -> false, v := 0.
void AUnused147(int16_t&) {
  const int32_t at = VmPopLong();
  PopStr();
  if (VmStopped()) return;
  VmPokeLong(at, 0);
  VmPushBool(false);
}
// AEscModeSet: integer: the global escape handler's mode word.
void AEscModeSet(int16_t&) {
  const int16_t v = VmPopInt16();
  if (!VmStopped()) KernelGlobals->EscModeWord = v;
}
// AViewWallDimValue: var integer v := the view settings' wall-dimension word -> its flag byte.
constexpr int kVsWallDimValue = 538, kVsWallDimFlag = 540, kVsFlagWord = 632;
void AViewWallDimValue(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  int16_t v = 0;
  uint8_t flag = 0;
  if (Dwg()) {
    std::memcpy(&v, Dwg()->view + kVsWallDimValue, 2);
    flag = Dwg()->view[kVsWallDimFlag];
  }
  VmPokeInt(at, v);
  VmPushBool(flag != 0);
}
// AViewFlagBit2: boolean on -> bit 2 of the view settings' flag word, which is then set or cleared.
void AViewFlagBit2(int16_t&) {
  const bool on = VmPopBool();
  if (VmStopped()) return;
  uint16_t w = 0;
  if (Dwg()) std::memcpy(&w, Dwg()->view + kVsFlagWord, 2);
  VmPushBool((w & 4) != 0);
  if (!Dwg()) return;
  w = uint16_t(on ? w | 4 : w & ~4u);
  std::memcpy(Dwg()->view + kVsFlagWord, &w, 2);
}
// ATextFontGet: string s := the font name of the current text settings (8 characters).
void ATextFontGet(int16_t&) {
  const StrArg s = PopStr();
  if (!VmStopped()) VmPutStrVar(s.at, s.cap, DwgTextParams(0).font.view());
}
// ATextFontSet: string s: its first 8 characters become that font name.
void ATextFontSet(int16_t&) {
  const StrArg s = PopStr();
  if (!VmStopped()) DwgTextParams(0).font = s.s.view().substr(0, 8);
}
// ALayerFileSwitch: the layer-file switch word (bit 0: layers marked "WORKSPACE" may be written).
void ALayerFileSwitch(int16_t&) {
  const int16_t v = VmPopInt16();
  if (!VmStopped()) KernelGlobals->LyrFileSwitch = v;
}
// B68: the kernel word the drawing and building-element commands read.
void B68(int16_t&) {
  const int16_t v = VmPopInt16();
  if (!VmStopped()) KernelGlobals->ElemCmdWord = v;
}
void B159(int16_t&) { VmPushBool(true); }
void B160(int16_t&) {}

using enum VmTable;
const TVmBuiltin kPaths[] = {
    {A, 21, PathGet<GetPath>, "PathGet"},
    {A, 22, APathSet, "PathSet"},
    {A, 84, ATextFontGet, "TextFontGet"},
    {A, 85, ATextFontSet, "TextFontSet"},
    {A, 147, AUnused147, "Unused147"},
    {A, 244, AEscModeSet, "EscModeSet"},
    {A, 246, AViewWallDimValue, "ViewWallDimValue"},
    {A, 250, ALayerFileSwitch, "LayerFileSwitch"},
    {A, 252, AViewFlagBit2, "ViewFlagBit2"},
    {A, 254, PathGet<GetPathConfigured>, "PathGetConfigured"},
    {A, 255, PathGet<GetPathNoUser>, "PathGetNoUser"},
    {B, 55, B55, "ShellRun"},
    {B, 56, B56, "ShellRunEmpty"},
    {B, 68, B68, "ElementCommandWord"},
    {B, 80, B80, "CfgGetValue"},
    {B, 81, B81, "CfgGetShort"},
    {B, 82, B82, "CfgGetReal"},
    {B, 83, B83, "CfgGetBool"},
    {B, 84, B84, "CfgPutValue"},
    {B, 85, B85, "CfgPutInt"},
    {B, 86, B86, "CfgPutReal"},
    {B, 87, B87, "CfgPutBool"},
    {B, 159, B159, "AlwaysTrue"},
    {B, 160, B160, "Nop160"},
    {C, 122, C122, "PofPaletteEntry"},
    {C, 123, C123, "PofReplaceIndex"},
    {C, 135, C135, "CfgPath"},
};

}  // namespace

void VmRegisterPathBuiltins() { VmRegisterBuiltins(kPaths, int(std::size(kPaths))); }
