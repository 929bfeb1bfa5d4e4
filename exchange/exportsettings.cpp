// The export's settings and the preparation of a run's assignments
// (exportsettings.h).
#include "exchange/exportsettings.h"

#include <algorithm>
#include <string>

#include "exchange/bindings/dxfoutdll.h"

// Keeps the export settings and prepares the line type and font assignments of a run.
// PrepareExport rebuilds the shared rows, lets an optional form confirm them, and has
// ApplyAssignments store them and pass the fonts to the writer.
int16_t DxfOutVersionCode = 14;
int16_t DxfOutKoordExact = -1;
int16_t DxfOutGradExact = -1;
uint8_t DxfOutAllLayers = 1;

namespace {

TExportAssignRows g_rows;
TExportFormHook g_form = nullptr;

// The leading count includes the closing zero: "AB" becomes 3, A, B, 0. Texts are cut to 254
// characters so that the count fits into one byte.
std::string Counted(const std::string& s) {
  std::string c(1, char(std::min<size_t>(s.size() + 1, 255)));
  c += s.substr(0, 254);
  c += '\0';
  return c;
}

// Two texts to one of the writer's entries, counted with a zero inside.
void HandTexts(void (*DwgDxfWEntries::*entry)(const uint8_t*, const uint8_t*), const std::string& a,
               const std::string& b) {
  const DwgDxfWEntries* w = DxfOut();
  if (!w) return;
  // The named copies keep the bytes alive until the writer's entry has returned.
  const std::string x = Counted(a), y = Counted(b);
  (w->*entry)(reinterpret_cast<const uint8_t*>(x.data()), reinterpret_cast<const uint8_t*>(y.data()));
}

}  // namespace

TExportAssignRows& ExportAssignRows() { return g_rows; }
void SetExportFormHook(TExportFormHook hook) { g_form = hook; }

void ApplyAssignments() {
  FreeLineTypeList(1);
  FreeFontList(1);
  StoreExportAssignments(g_rows.lineTypes, g_rows.fonts, "");
  for (const auto& f : g_rows.fonts) HandTexts(&DwgDxfWEntries::AddStyleFont, f.style, f.exchange);
}

namespace {
TExportWriterHooks WriterHooks() {
  TExportWriterHooks hooks;
  hooks.addLinetype = [](const std::string& name, const std::string& def) {
    HandTexts(&DwgDxfWEntries::AddLinetype, name, def);
  };
  hooks.addStyleFont = [](const std::string& style, const std::string& font) {
    HandTexts(&DwgDxfWEntries::AddStyleFont, style, font);
  };
  return hooks;
}
}  // namespace

void RefillExportRows() { FillExportAssignments(g_rows, WriterHooks()); }

bool PrepareExport(bool show) {
  FreeLineTypeList(1);
  FreeFontList(1);
  g_rows = TExportAssignRows{};
  PrepareExportRows(g_rows, WriterHooks());  // the styles in use and the file's assignments
  // The form runs before the rows are applied, so changes made through ExportAssignRows still
  // count. If it returns false, nothing is applied, but the old lists are already freed.
  if (show && g_form && !g_form()) return false;
  ApplyAssignments();
  return true;
}
