#pragma once
// What the DXF export needs of the exchange pieces the import side builds:
// the assignment settings (registry values under DWGDXF, the export lists
// and lookups, the rounding and version codes), the colour table, the text
// size factors, the progress form and the extrusion matrix of imported
// entities. Until those land, the definitions in exchangeshared.cpp are a
// minimal in-memory stand-in with the same names: identity colours, no
// assignment file, text heights unchanged, a progress form that records.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/vec3.h"

// ---- Assignment settings --------------------------------------------------------

// A value under HKEY_CURRENT_USER\<program key>\DWGDXF; def when missing.
std::string DxfRegGet(const char* name, const char* def);
bool DxfRegSet(const char* name, const std::string& value);
// The value reads exactly "TRUE" (missing: def).
bool DxfRegTrue(const char* name, bool def);

// The output version code (12, 13, 14 or 2000) of a DXFOUT_VERSION text:
// any other text gives 14.
int16_t ExportVersionOfText(const std::string& text);
const char* ExportVersionText(int16_t code);

// The export's codes, global for the run and the form: output version,
// coordinate rounding (-1 none, 0..6 decimals, +10 half units) and angle
// rounding (-1 none, 0..3 decimals).
extern int16_t DxfOutVersionCode;
extern int16_t DxfOutKoordExact;
extern int16_t DxfOutGradExact;
// The all-layers flag the export forms set: 1 every layer is written,
// 0 only the layers that are switched on.
extern uint8_t DxfOutAllLayers;

// Drawing colour n becomes exchange colour DxfColourTable[n - 1].
extern uint8_t DxfColourTable[255];
// Fills the table from the assignment file in use (identity without one).
void LoadColourTable();

// Prepares the assignment lists for one run and, with show set, shows the
// export assignment form; false when the user cancelled it.
bool PrepareExport(bool show);
// The hook through which the form takes part (nullptr: no form).
using TPrepareExportHook = bool (*)(bool show);
void SetPrepareExportHook(TPrepareExportHook hook);
// 1 the used lists, 2 the assignment lists.
void FreeLineTypeList(int16_t which);
void FreeFontList(int16_t which);

// The exchange name assigned to a drawing line type (absolute number) and
// its class; the stand-in keeps the drawing's name (the used-list records of
// the assignment preparation carry it when no assignment exists).
void ExportLineTypeName(int16_t number, PStr name, int cap, int16_t& lineClass);
// The exchange style assigned to a drawing font; the name itself without one.
std::string ExportFontStyle(const std::string& font);
// The TrueType file of a face name (the face itself when nothing is known).
std::string TrueTypeFileOfFace(const std::string& face);

// The text height corrected by the size factor table of the font; the width
// factor may change in place. Without a table the height is unchanged.
float TextSizeFactor(PCStr fontName, bool importing, bool trueType, float* widthFactor,
                     const std::string& winFont, float height);

// ---- Progress form ------------------------------------------------------------------

// The one progress form of the exchange runs: a bar, a layer field and a
// cancel button whose request the run polls.
class IExchangeProgress {
 public:
  virtual ~IExchangeProgress() = default;
  virtual void Open(const std::string& caption, int32_t maximum) = 0;
  virtual void Step(int32_t position, const std::string& layer) = 0;
  virtual bool CancelRequested() = 0;  // the cancel button was clicked (result 2)
  virtual void Close() = 0;
};
// The form in use; a quiet one that never cancels until a form is installed.
IExchangeProgress& ExchangeProgress();
void SetExchangeProgress(IExchangeProgress* form);

// ---- Imported entities ----------------------------------------------------------------

// The extrusion matrix of a unit direction (the exchange format's arbitrary
// axis rule): rows x axis, y axis, the direction; the unit matrix for (0, 0, 1).
void ExtrusionMatrix(const TVec3& direction, TMat4& m);
