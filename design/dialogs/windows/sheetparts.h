/*
 * Gives the element pages their common controls and text conversions, and holds the sheet that
 * edits a construction through a working copy. The geometry stays in the record K() returns;
 * width, height and thickness are derived from it by type, so pages that change the record call
 * the Calc methods afterwards. The description file carries type, texts and colours both ways,
 * while the measures are written there but not read back. A new type goes through TypeChanged,
 * which replaces the window by Recreate, fills in starting measures and ends in Refresh.
 */
#pragma once
// The parts the element sheets share: the page controls (colour lists,
// note, radios, import button), the note's form in the element file, the
// palette's colours as material values, and the window sheet, which the
// door sheet extends.
#include <QColor>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "design/dialogs/windows/elementsheet.h"
#include "platform/text/inifile.h"

class QComboBox;
class QPlainTextEdit;
class QRadioButton;

namespace sheets {

QString U(const char* s);
QString FromAnsi(const std::string& s);
std::string ToAnsi(const QString& s);
// The note on one line: line breaks as "||".
std::string NoteToFile(const QString& note);
QString NoteFromFile(const std::string& s);

// The colour combos of the general pages: palette entries 1..255 by name.
QComboBox* ColourCombo(CElementPage* page, int id, const QString& label, int x, int y, int which);
QPlainTextEdit* NoteEdit(CElementPage* page, int x, int y, int w, int h);
QRadioButton* Radio(CElementPage* page, int id, const QString& text, int x, int y, std::function<void()> clicked);
void ImportButton(CElementPage* page, int x, int y);
// The transom's width 1832 ("Šířka :", label labelId) in its group
// "Příčník" (groupId) from y.
void TransomRow(CElementPage* page, int y, int unitId, int groupId = 0, int labelId = 0);
// The glazing bars' rows from y: counts 1845 and 1846 (labels 1863, 1864),
// bar width 1847 and thickness 1848 (labels 1873, 1872).
void BarRows(CElementPage* page, int y, const QString& horizontal, const QString& vertical, int widthUnit,
             int thicknessUnit);
// A radio's store: when the page's fields validate, store, show, enable,
// colours and preview.
void RadioStore(CElementPage* page);
QColor PaletteColour(const CElementSheetDlg* d, int32_t index, bool* inside);
void SetColour(LmMaterial& m, const QColor& c);
// The export's result of an ended sheet.
int32_t SheetResult(const CElementSheetDlg& d, int r, bool view);

class CFensterKonstruktionSheetDlg;

// Keeps the owner a second time under its derived type; sheet and the base's owner are the same
// object.
class CWindowPage : public CElementPage {
 public:
  CWindowPage(CFensterKonstruktionSheetDlg* o, int id, const QString& title);
  CFensterKonstruktionSheetDlg* sheet;
};

class CFensterKonstruktionSheetDlg : public CElementSheetDlg {
 public:
  CFensterKonstruktionSheetDlg(QWidget* parent, FENSTER** w, CFensterCB* cb, ElementSettings* s, const PaletteEntry* p)
      : CElementSheetDlg(254, parent, w, cb, s, p, true) {
    type = 1;
    helpContext = 59;
  }
  void Open();

  // The record has a separate width field per family: types 5 and 6, type 8, and the rest. Without
  // a record, or with a type outside 1 to 8, 100 stands in.
  void CalcWidth() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k || type < 1 || type > 8) {
      width = 100;
      return;
    }
    width = type == 5 || type == 6 ? k->FV_ST_dBreite : type == 8 ? k->FV_AL_dBreite : k->FV_TE_dBreite;
  }
  void CalcHeight() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k || type < 1 || type > 8) {
      height = 100;
      return;
    }
    // The rise counts only for forms 8 and 9. Form 7 may still hold a rise in the record, so with
    // a base of 100 and a rise of 50 the height is 150 for form 9 but 100 for form 7.
    const bool arch = k->FV_TE_lOberlichtFormTyp == 8 || k->FV_TE_lOberlichtFormTyp == 9;
    switch (type) {
      case 1: height = k->FV_TE_dHoeheBasisElement; break;
      case 2: height = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheOberlicht + (arch ? k->FV_TE_dStichOberlicht : 0); break;
      case 3: height = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheBruestungsElement; break;
      case 4:
        height = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dHoeheOberlicht +
                 (arch ? k->FV_TE_dStichOberlicht : 0);
        break;
      // As high as wide: the pages keep both rises at half the width for this type, so their sum
      // is the width.
      case 5: height = k->FV_ST_dBreite; break;
      case 6: height = k->FV_ST_dHoehe + k->FV_ST_dStichOben + k->FV_ST_dStichUnten; break;
      case 7: height = k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dStichOberlicht; break;
      // The higher side decides, so sides of 100 and 150 give 150.
      case 8: height = std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts); break;
    }
  }
  void CalcThickness() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k || type < 1 || type > 8) {
      thickness = 5;
      return;
    }
    thickness = type == 5 || type == 6 || type == 8 ? k->FK_dRahmenDicke : k->FV_TE_dRahmenDicke;
  }
  // Entry 0 takes the frame colour, 7 the glass and 3 and 4 the panel. A colour without a palette
  // entry leaves its material as it was, and the count is checked before the higher entries are
  // touched.
  void ApplyColours() override {
    if (materials.lAnzahl <= 0) return;
    bool inside;
    QColor c = PaletteColour(this, frameColour, &inside);
    if (inside) SetColour(materials.pMaterialien[0], c);
    c = PaletteColour(this, glassColour, &inside);
    if (inside && materials.lAnzahl > 7) SetColour(materials.pMaterialien[7], c);
    c = PaletteColour(this, panelColour, &inside);
    if (inside && materials.lAnzahl > 4) SetColour(materials.pMaterialien[3], c), SetColour(materials.pMaterialien[4], c);
    RegisterMaterials(&materials);
  }
  // Missing keys fall back to the defaults given here. Sizes are left out because the Calc methods
  // derive them from the record.
  void ReadDescription(plat::IniFile& ini) override {
    version = ini.ReadInteger("Basics", "Version", 1);
    type = ini.ReadInteger("Basics", "Type", isDoor ? 9 : 1);
    typeName.clear();
    name = FromAnsi(ini.ReadString("Basics", "Name", ""));
    note = NoteFromFile(ini.ReadString("Basics", "Text", ""));
    frameColour = ini.ReadInteger("Colors", "Frame", 7);
    glassColour = ini.ReadInteger("Colors", "Glas", 13);
    panelColour = ini.ReadInteger("Colors", "Panel", 7);
    if (isDoor) SetFill(ini.ReadInteger("Colors", "Material", 0));
  }
  void WriteDescription(plat::IniFile& ini) override {
    ini.WriteInteger("Basics", "Element", isDoor ? 2 : 1);
    ini.WriteString("Basics", "Elementname", LoadStringID(isDoor ? 62188 : 62187));
    ini.WriteInteger("Basics", "Version", version);
    ini.WriteInteger("Basics", "Type", type);
    ini.WriteString("Basics", "Typename", ToAnsi(typeName));
    ini.WriteString("Basics", "Name", ToAnsi(name));
    ini.WriteString("Basics", "Text", NoteToFile(note));
    ini.WriteInteger("Colors", "Frame", frameColour);
    ini.WriteInteger("Colors", "Glas", glassColour);
    ini.WriteInteger("Colors", "Panel", panelColour);
    if (isDoor) ini.WriteInteger("Colors", "Material", GetFill());
    ini.WriteString("Measures", "Height", ParFloat(height));
    ini.WriteString("Measures", "Width", ParFloat(width));
    ini.WriteString("Measures", "Thick", ParFloat(thickness));
  }
  // Sizes come first because page 255 displays the stored height instead of working it out, and
  // colours are set before the preview is redrawn.
  void Refresh() {
    CalcWidth(), CalcHeight(), CalcThickness();
    ControlsFromFields();
    ShowPages(PagesFor(type));
    ApplyColours();
    RefreshPreview();
  }
  // Deletes the copy and makes a new window of the kind (the export's
  // variable follows).
  bool Recreate(int kind, bool v3) {
    // The result is freed while the window that holds it still exists. The variable is then set to
    // null, so a creation that yields nothing can be told from one that worked.
    const FitoutCalls& f = Fitout();
    FreeErgebnis(W());
    if (f.Loesche) f.Loesche(window);
    *window = nullptr;
    FENSTER_ERGEBNIS scratch{};
    // A function the library doesn't offer counts as a failed creation. The scratch result is
    // needed only for this call; the new window starts with no result attached.
    const int ok = v3 ? (f.ErzeugeV3 && f.ErzeugeV3(kind, window, 0.32f, 2.5f, 0.f, 0.f, &scratch))
                      : (f.Erzeuge && f.Erzeuge(kind, window, 0.32f, 2.5f, &scratch));
    if (f.LoescheErgebnis) f.LoescheErgebnis(&scratch);
    // The old window is already gone here, so after false a caller must not go on to use K().
    if (!ok || !*window) return false;
    (*window)->F_pErgebnis = nullptr;
    K()->FK_lMitFensterbank = 0;
    return true;
  }
  void TypeChanged(int32_t t) override;
  // The indices follow the order in which Open fills pages. Type 1 gets the first two pages and
  // type 4 all four. Type 7 gets no page 257, since page 256 edits its upper part.
  virtual std::vector<CElementPage*> PagesFor(int32_t t) {
    std::vector<CElementPage*> v = {pages[0], pages[1]};
    if (t == 2 || t == 4) v.push_back(pages[2]);
    if (t == 3 || t == 4 || t == 7) v.push_back(pages[3]);
    return v;
  }
};

// The door sheet (doorsheet.cpp), opened.
CFensterKonstruktionSheetDlg* MakeDoorSheet(QWidget* parent, FENSTER** w, CFensterCB* cb, ElementSettings* s,
                                            const PaletteEntry* p);

}  // namespace sheets
