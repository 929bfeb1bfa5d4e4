#pragma once
// The element sheets: the window construction sheet (254), the door
// construction sheet (276) and the element view (286). A tabbed sheet on
// the left, the type and name, a 3D preview and the buttons on the right.
// Their values live in the element file SYM_3D.PAR (description sections
// and, for windows and doors, section kq-Params); its position in
// ZIZODE.INI. The element file is read once when a sheet opens and written
// once when it is left through an accepting button; "Storno" writes
// nothing.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/windows/fensterdlg.h"

class QTabWidget;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
namespace plat {
class IniFile;
}

// Numbers in the element file: "%f" (six decimals, point) and decimal
// integers, whatever the locale; readers take the leading number (0 when
// there is none).
std::string ParFloat(double v);
double ParReadFloat(const std::string& s);
int32_t ParReadInt(const std::string& s);

// One key of section kq-Params: name, kind ('i' int32, 'f' float32, 'd'
// double), the field, the window's and the door's default.
struct ParamKey {
  const char* name;
  char kind;
  void* (*field)(FENSTER* w);
  double window, door;
};
// The header and common keys in writing order, and the group of one
// construction kind (FK_Art 3, 5 or 6; empty for others).
const std::vector<ParamKey>& ParamHeaderKeys();
const std::vector<ParamKey>& ParamGroupKeys(int32_t art);
// Writes the section from the window (header, common part, its group).
void WriteParameters(plat::IniFile& ini, FENSTER* w);
// Reads it into the window: a kind that differs from the window's
// re-creates the window in that kind first (window is the caller's
// variable); the group read is the kind's. door: the door defaults.
void ReadParameters(plat::IniFile& ini, FENSTER** window, bool door);

class CElementSheetDlg;

// A page of a sheet: fields from and to the element.
class CElementPage : public QWidget {
 public:
  CElementPage(CElementSheetDlg* owner, int templateId, const QString& title);
  virtual void StoreToElement() {}
  virtual void LoadFromElement() {}
  virtual void UpdateControls() {}
  int templateId() const { return templateId_; }
  CElementSheetDlg* owner;
  int changed = 0;

  // Controls by id.
  QLineEdit* Length(int id, const QString& label, int x, int y, int unitId, int labelId = 0);
  QLineEdit* Count(int id, const QString& label, int x, int y, int labelId = 0);
  QWidget* Control(int id) const;
  void Add(int id, QWidget* w);
  // Values of the fields (cm for lengths); ok false when a text is no
  // number.
  void SetLen(int id, double cm);
  double GetLen(int id, bool* ok = nullptr);
  void SetCount(int id, int32_t v);
  int32_t GetCount(int id);
  void SetText(int id, const QString& text);
  void Enable(std::initializer_list<int> ids, bool on);
  void ShowIds(std::initializer_list<int> ids, bool on);
  // Every field of the page holds a usable value (else a message, the
  // focus on the field).
  bool Validate();

 private:
  int templateId_;
  std::vector<std::pair<int, QWidget*>> controls_;
  std::vector<int> counts_, lengths_;
};

class CElementSheetDlg : public QDialog {
 public:
  enum { kOk = 1825, kStorno = 1826, k2D = 1824, kHelp = 1827, kType = 1820, kName = 1875 };
  CElementSheetDlg(int templateId, QWidget* parent, FENSTER** window, CFensterCB* cb, ElementSettings* settings,
                   const PaletteEntry* palette, bool hasParameters);
  ~CElementSheetDlg() override;

  // Element values.
  virtual void ApplyColours();
  virtual void CalcWidth() {}
  virtual void CalcHeight() {}
  virtual void CalcThickness() {}
  virtual int32_t GetType() { return type; }
  virtual QString GetNote() { return note; }
  virtual void SetNote(const QString& n) { note = n; }
  virtual int32_t GetFill() { return 0; }
  virtual void SetFill(int32_t) {}
  virtual void WriteDescription(plat::IniFile& ini);
  virtual void ReadDescription(plat::IniFile& ini);
  // Called by the pages.
  void RefreshPreview();
  void PageLeftFocus(CElementPage* page, bool refresh, bool colours);
  void ColourChanged(int which, int selection);
  // The buttons: every accepting exit writes the element file first.
  void Finish(int flag, bool ok);

  FENSTER* W() const { return window ? *window : nullptr; }
  FENSTER_KONSTRUKTION* K() const { return W() ? W()->F_pKonstruktion : nullptr; }
  // Lengths shown and read through the settings' callbacks.
  QString Format(double cm) const;
  bool Parse(const QString& text, double* cm, QString* normal) const;
  QString UnitName() const;
  const PaletteEntry* Palette(int i) const { return i >= 0 && i < 256 && havePalette ? &palette[i] : nullptr; }

  FENSTER** window;
  CFensterCB* cb;
  ElementSettings* settings;
  std::array<PaletteEntry, 256> palette{};
  bool havePalette = false;
  bool hasParameters;
  MaterialListe materials{};
  int32_t frameColour = 7, glassColour = 13, panelColour = 7;
  double width = 100, height = 100, thickness = 5;
  double extents[3] = {};
  int32_t to2D = 0, import = 0, createSymbol = 0;
  int32_t version = 1, type = 1;
  QString name, note, typeName;
  QComboBox* typeBox = nullptr;
  QLineEdit* nameEdit = nullptr;
  QTabWidget* sheet = nullptr;
  CPreView* preview = nullptr;
  std::vector<CElementPage*> pages;
  int helpContext = 0;
  bool isDoor = false;
  // The element file, read once per opening; written when leaving.
  std::unique_ptr<plat::IniFile> par;
  std::string ParPath() const;
  std::string PositionPath() const;

 protected:
  // The common opening: position, element file, right column, sheet.
  void OpenCommon(const QString& title, const QString& typeLabel);
  void SetupMaterials();
  void ShowPages(const std::vector<CElementPage*>& wanted);
  void FillTypes(const std::vector<std::pair<int32_t, int>>& types);
  virtual void TypeChanged(int32_t newType) { (void)newType; }
  void ControlsFromFields();
  void FieldsFromControls();
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int lastTab_ = 0;
  bool positionWritten_ = false;
  void WritePosition();
};

// Registers the sheets' material list with fitout before a build; cleared
// when the sheet closes.
void RegisterMaterials(MaterialListe* list);

int32_t RunWindowSheet(QWidget* parent, FENSTER** window, tFensterDialogCallBacks* table, ElementSettings* settings,
                       const PaletteEntry* palette, bool door);
int32_t RunViewerSheet(QWidget* parent, tFensterDialogCallBacks* table, ElementSettings* settings);
