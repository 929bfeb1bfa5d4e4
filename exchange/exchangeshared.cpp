// The in-memory stand-in of the shared exchange pieces the export reads
// (exchangeshared.h): registry values, codes, colours, lookups, progress.
#include "exchange/exchangeshared.h"

#include <cmath>
#include <cstring>

#include "app/shell/stationcfg.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {
constexpr const char* kDxfKey = "DWGDXF";
TPrepareExportHook g_prepare = nullptr;

// Fallback form: it shows nothing and never asks for a cancel, so a run that polls it is not
// stopped.
class TQuietProgress : public IExchangeProgress {
 public:
  void Open(const std::string&, int32_t) override {}
  void Step(int32_t, const std::string&) override {}
  bool CancelRequested() override { return false; }
  void Close() override {}
};
TQuietProgress g_quiet;
// Null selects g_quiet. The pointer is not owned or deleted here, so an installed form must
// outlive its use or be taken out with SetExchangeProgress(nullptr).
IExchangeProgress* g_progress = nullptr;
}  // namespace

int16_t DxfOutVersionCode = 14;
int16_t DxfOutKoordExact = -1;
int16_t DxfOutGradExact = -1;
uint8_t DxfOutAllLayers = 1;
uint8_t DxfColourTable[255];
namespace {
// Fills the table during static initialisation; until then its bytes are zero and every colour
// would map to 0.
const bool g_identity = (LoadColourTable(), true);
}

std::string DxfRegGet(const char* name, const char* def) { return RegistryUserStrGet(kDxfKey, name, def); }
bool DxfRegSet(const char* name, const std::string& value) { return RegistryUserStrSet(kDxfKey, name, value); }
// The default travels as text, so a stored "true" in lower case reads as false even when def is
// true.
bool DxfRegTrue(const char* name, bool def) { return DxfRegGet(name, def ? "TRUE" : "FALSE") == "TRUE"; }

int16_t ExportVersionOfText(const std::string& text) {
  if (text == "AutoCad Version 12") return 12;
  if (text == "AutoCad Version 13") return 13;
  if (text == "AutoCad Version 2000") return 2000;
  // "AutoCad Version 14" has no test of its own and ends here with the unknown texts.
  return 14;
}

const char* ExportVersionText(int16_t code) {
  switch (code) {
    case 12: return "AutoCad Version 12";
    case 13: return "AutoCad Version 13";
    case 2000: return "AutoCad Version 2000";
    default: return "AutoCad Version 14";
  }
}

void LoadColourTable() {
  (void)g_identity;
  // Entry 0 holds 1 and entry 254 holds 255, so the byte never wraps.
  for (int i = 0; i < 255; ++i) DxfColourTable[i] = uint8_t(i + 1);
}

// Without a hook the run simply goes on and show has no effect.
bool PrepareExport(bool show) { return g_prepare ? g_prepare(show) : true; }
void SetPrepareExportHook(TPrepareExportHook hook) { g_prepare = hook; }
void FreeLineTypeList(int16_t) {}
void FreeFontList(int16_t) {}

// The name buffer is left untouched, so the caller must have put a usable name there beforehand.
void ExportLineTypeName(int16_t, PStr, int, int16_t& lineClass) { lineClass = 1; }
std::string ExportFontStyle(const std::string& font) { return font; }
std::string TrueTypeFileOfFace(const std::string& face) { return face; }

float TextSizeFactor(PCStr, bool, bool, float*, const std::string&, float height) { return height; }

IExchangeProgress& ExchangeProgress() { return g_progress ? *g_progress : g_quiet; }
void SetExchangeProgress(IExchangeProgress* form) { g_progress = form; }

void ExtrusionMatrix(const TVec3& n, TMat4& m) {
  TVec3 ax, ay, az;
  OrthoBasis(n, ax, ay, az);
  // The loop sets only the 3x3 part; the unit matrix supplies the fourth column and a zero
  // translation.
  MatrixUnit(m);
  const TVec3 rows[3] = {ax, ay, az};
  for (int r = 0; r < 3; ++r) {
    m.m[r * 4 + 0] = rows[r].x;
    m.m[r * 4 + 1] = rows[r].y;
    m.m[r * 4 + 2] = rows[r].z;
  }
}
