// The palette and the colour map.
#include "kernel/base/palette.h"

#include <cmath>
#include <new>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/base/fileio.h"
#include "kernel/base/paths.h"
#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "platform/ui/msgbox.h"

// Holds the run's one palette and one output colour map, fills them with defaults or from text
// files, and hands out colour components. Both pointers stay null until PaletteAlloc and
// ColorMapAlloc succeed; the accessors and loaders test for that, so they may be called earlier.
// The default palette is computed from sixteen base colours and an intensity that GetCfgShort
// reads from the configuration file. LoadPaletteFile falls back to that default when its file
// cannot be used.
TPalette* Palette = nullptr;
uint8_t* ColorMap = nullptr;

namespace {

const TPaletteEntry kBaseColours[16] = {
    {0, 0, 0},       {255, 255, 255}, {255, 0, 0},    {0, 255, 0},
    {0, 0, 255},     {0, 170, 170},   {170, 0, 170},  {250, 120, 0},
    {170, 170, 170}, {85, 85, 85},    {255, 85, 85},  {85, 255, 85},
    {85, 85, 255},   {85, 255, 255},  {255, 85, 255}, {255, 255, 85},
};

void ErrorBox(int resId, const std::string& number) {
  RegisterKernelResourceTexts();
  std::string text;
  GetResourceString(resId, text);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, number);
  plat::MessageBox(text, "", plat::MB_OK | plat::MB_ICONERROR);
}

// Masking keeps the index inside the 256 entries, so 256 means 0 and -1 means 255. Callers must
// have tested Palette for null.
TPaletteEntry& Entry(int colour) { return Palette->c[colour & 0xFF]; }

uint8_t Component(int colour, uint8_t TPaletteEntry::*field) {
  // Null is tested before the number, so no error box appears while there is no palette;
  // SetComponent tests the number first and does show one.
  if (!Palette) return 0;
  if (!PaletteCheck(colour, 1)) colour = 1;
  return Entry(colour).*field;
}

void SetComponent(int colour, uint8_t TPaletteEntry::*field, uint8_t v) {
  if (!PaletteCheck(colour, 2) || !Palette) return;
  Entry(colour).*field = v;
}

}  // namespace

bool PaletteAlloc() {
  // Freeing first keeps a repeated call from leaking; any pointer into the old palette is invalid
  // afterwards.
  PaletteFree();
  Palette = new (std::nothrow) TPalette{};
  return Palette != nullptr;
}

bool ColorMapAlloc() {
  ColorMapFree();
  ColorMap = new (std::nothrow) uint8_t[256];
  if (ColorMap) ColorMapReset();
  return ColorMap != nullptr;
}

void PaletteFree() {
  delete Palette;
  Palette = nullptr;
}

void ColorMapFree() {
  delete[] ColorMap;
  ColorMap = nullptr;
}

void PaletteSetDefaultWith(TPalette& palette, int d) {
  if (d < 0) d = 0;
  if (d > 256) d = 256;
  for (int i = 0; i < 16; ++i) palette.c[i] = kBaseColours[i];
  const int n = kPaletteShades;
  float s = float(256 - d) / float(n - 1);
  for (int b = 1; b <= 15; ++b) {
    const TPaletteEntry& base = kBaseColours[b];
    for (int j = 1; j <= n; ++j) {
      // k is the weight of the shade in 256ths. With d = 16 the step s is 240/13, about 18.46, so
      // k runs 16, 34, ... 256, and a component of 170 becomes 10 at the first shade and 170 at
      // the last. The limits on d keep k within 0..256, so each result fits a byte.
      int k = d + int(std::nearbyint(double(float(j - 1) * s)));
      // Base b starts at 16 + (b - 1) * 14: base 2 fills 30..43 and base 15 ends at 225.
      TPaletteEntry& e = palette.c[16 + (b - 1) * n + (j - 1)];
      e.red = uint8_t(base.red * k / 256);
      e.green = uint8_t(base.green * k / 256);
      e.blue = uint8_t(base.blue * k / 256);
    }
  }
  for (int c = 16 + 15 * n; c <= 226; ++c) palette.c[c] = {255, 255, 255};
}

void PaletteSetDefault(TPalette& palette) {
  int16_t d = 16;
  // A failed GetCfgShort leaves 0 in d, which would make the darkest shades black, so 16 is put
  // back.
  if (GetCfgShort("BASE_INTENSITY", d) != 0) d = 16;
  PaletteSetDefaultWith(palette, d);
}

bool PaletteCheck(int colour, int mode) {
  if (colour >= 0 && colour <= 255) return true;
  ErrorBox(mode == 2 ? kResPaletteWrite : kResPaletteRead, std::to_string(colour));
  return false;
}

uint8_t PaletteRed(int colour) { return Component(colour, &TPaletteEntry::red); }
uint8_t PaletteGreen(int colour) { return Component(colour, &TPaletteEntry::green); }
uint8_t PaletteBlue(int colour) { return Component(colour, &TPaletteEntry::blue); }
void PaletteSetRed(int colour, uint8_t v) { SetComponent(colour, &TPaletteEntry::red, v); }
void PaletteSetGreen(int colour, uint8_t v) { SetComponent(colour, &TPaletteEntry::green, v); }
void PaletteSetBlue(int colour, uint8_t v) { SetComponent(colour, &TPaletteEntry::blue, v); }

uint32_t PaletteRGB(int colour) {
  if (!Palette) return 0;
  const TPaletteEntry& e = Entry(colour);
  return uint32_t(e.red) | uint32_t(e.green) << 8 | uint32_t(e.blue) << 16;
}

void PaletteGetRGB(int colour, uint8_t& red, uint8_t& green, uint8_t& blue) {
  if (!Palette) {
    red = green = blue = 0;
    return;
  }
  const TPaletteEntry& e = Entry(colour);
  red = e.red, green = e.green, blue = e.blue;
}

void LoadPaletteFile(PCStr fileName) {
  if (!Palette) return;
  std::string text;
  const plat::FileHandle h = plat::CreateFile(StrStd(fileName), plat::kAccessRead, plat::kShareRead,
                                              plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) {
    PaletteSetDefault(*Palette);
    return;
  }
  char buf[4096];
  uint32_t got = 0;
  while (text.size() < (1u << 20) && plat::ReadFile(h, buf, sizeof buf, &got) && got > 0) text.append(buf, got);
  plat::CloseHandle(h);
  std::vector<std::string> lines;
  size_t at = 0;
  // A final line break adds no extra line, because at then equals the text size. Blank lines in
  // between do count, so they shift the colour numbers of the lines after them.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  if (lines.empty() || lines.size() > 256) {
    PaletteSetDefault(*Palette);
    return;
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    std::vector<std::string> f;
    size_t i = 0;
    const std::string& l = lines[n];
    while (i < l.size()) {
      while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
      size_t j = i;
      while (j < l.size() && l[j] != ' ' && l[j] != '\t') ++j;
      if (j > i) f.push_back(l.substr(i, j - i));
      i = j;
    }
    if (f.size() != 3) continue;
    uint8_t v[3];
    for (int k = 0; k < 3; ++k) {
      char* e = nullptr;
      const long x = std::strtol(f[size_t(k)].c_str(), &e, 10);
      // The field must be a number up to its last character: "12x" drops the entries already
      // loaded in favour of the default palette. Numbers outside a byte wrap instead, 300 becoming
      // 44.
      if (!e || *e != 0) {
        PaletteSetDefault(*Palette);
        return;
      }
      v[k] = uint8_t(x & 0xFF);
    }
    Palette->c[n] = TPaletteEntry{v[0], v[1], v[2]};
  }
}

void ColorMapReset() {
  if (!ColorMap) return;
  for (int i = 0; i < 256; ++i) ColorMap[i] = uint8_t(i);
}

bool ColorMapLoad(PCStr fileName) {
  // Starting from the identity leaves every entry defined when the file does not open or ends
  // early.
  ColorMapReset();
  FileCtl f{};
  if (FileCtlOpen(f, fileName, true, 0) != kFcOk) {
    FileCtlClose(f);
    return false;
  }
  for (int i = 1; i <= 256; ++i) {
    int16_t v = 0;
    if (FileCtlReadShort(f, v) != kFcOk) break;
    if (ColorMap) ColorMap[i - 1] = uint8_t(v & 0xFF);
    if (FileCtlSkipLine(f) != kFcOk) break;
  }
  return FileCtlClose(f) == kFcOk;
}

int16_t ScreenBackColor() { return 0; }
