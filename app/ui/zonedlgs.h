#pragma once
// The zone dialogs: the new zone dialog (TFrmNeueZone: a zone's name and
// its two levels) and the zone table editor (TFZoneEdit: the zones of a
// building with their levels, zone heights and ceilings, highest first,
// and a total row), which is the change command's zone table form.
// Neither changes the drawing; the change command reads the table back.
//
// Texts: zone names cross to the commands in the drawing's code page
// (OEM); lengths are written with LenToStrAny and read back cleaned
// (NumberTextClean) with StrToDis.

#include <cstdint>
#include <string>
#include <vector>

#include "commands/edit2d/change/zonetable.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "app/ui/forms/qxform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;

// ---- Text rules of both dialogs (ANSI code page) ------------------------------------------
bool ZoneNameCharOk(unsigned char c);
bool NumberCharOk(unsigned char c);
// Without the no-unit-marks switch every character that is not a number
// character goes; nothing left gives "0.0".
void NumberTextClean(std::string& text);
// Commas become full stops; false for an empty text or one with another
// character than the number characters.
bool NumberTextValid(std::string& text);
// A cleaned length text read in internal units; 0 when it cannot be read.
double ZoneLengthValue(const std::string& text);
// A length as a cell shows it: the magnitude, "-" before a negative value.
std::string ZoneLengthText(float value, bool withSign = true);

// A zone definition between the two dialogs (UTF-8 texts).
struct TEntry {
  std::string name, zBase, zHite, spare;
};

// ---- The new zone dialog ----------------------------------------------------------------
class TFrmNeueZone : public TQxForm {
 public:
  explicit TFrmNeueZone(QWidget* parent = nullptr);
  // Shows the dialog once with the texts; true (texts copied back) when
  // it was confirmed.
  bool ShowNewZoneDialog(TEntry& e, bool nameMayStay);

  QLineEdit *EdtZonenKZ, *EdtZBase, *EdtZhite;
  QPushButton *BtnOK, *BtnCancel;

  void BtnOKClicked();
  // Leaving one of the edits.
  void IsNameValid(QLineEdit* sender);

 private:
  bool ZBaseAboveZHeight() const;
  bool ZBaseEqualsZHeight() const;
  QString initialName_;
  bool nameMayStay_ = false;
  bool checking_ = false;
};

// ---- The zone table editor --------------------------------------------------------------
class TFZoneEdit : public TQxForm, public IZoneTableForm {
 public:
  explicit TFZoneEdit(QWidget* parent = nullptr);
  ~TFZoneEdit() override;

  // IZoneTableForm
  void AddZoneRow(const std::string& name, float base, float hite, float ceiling) override;
  void FinishList() override;
  bool RunZoneEditor(int32_t& deleted, int32_t& created) override;
  int ZoneRowCount() const override;
  bool ReadZoneRow(int n, std::string& name, float& base, float& hite) const override;

  // The tool buttons' actions.
  void DeleteZone();
  void CreateZone();
  // The printout, one text per line.
  std::vector<std::string> ZonePrintLines() const;
  void PrintZones();
  // The cell of a zone row (1 = first) and column changed to a text, as an
  // edit confirmed with Tab or Enter does.
  void EditCell(int row, int column, const QString& text);
  QString CellText(int row, int column) const;

  QTableWidget* StringGrid;
  QToolButton *ZEditDruck, *ZEditEinfuegen, *ZEditLoeschen;
  QCheckBox* ZoneAnpassen;
  QPushButton *BtnOK, *BtnCancel;
  QLabel* StatusText;  // the second panel: the number of zone rows

  int32_t DeletedCount() const { return deleted_; }
  int32_t CreatedCount() const { return created_; }

 private:
  int ZoneRows() const;  // rows without the total row
  void SetCell(int row, int column, const QString& text);
  void SortRows();
  void UpdateTotal();
  void UpdateStatus();
  void UpdateDeleteButton();
  void RememberRow(int row);
  void RestoreRow(int row);
  bool ZoneNameExists(const QString& name) const;
  void InsertZoneRow(const TEntry& e);
  void CellEdited(int row, int column);
  bool CheckRowLevels(int row, int column);
  void AdjustZoneAbove(int row, double d);
  void AdjustZoneBelow(int row, double d);
  double CellValue(int row, int column, bool* ok = nullptr) const;

  QStringList remembered_;
  int rememberedRow_ = -1;
  bool applying_ = false;
  bool hasTotal_ = false;  // the list is finished: its last row is the total
  int32_t deleted_ = 0, created_ = 0;
};

// The room command's label style form: the text style form for a label
// style kind (1 line 4, 2 line 1, 3 lines 2 and 3) over its text style (4, 5
// or 6) and the line's values in the room settings; on OK the style is
// stored and the line's height, style name, italic angle, aspect and
// spacing go into the settings. The two conversions it makes:
struct TRoomSettings;
struct TTextSettings;
class TStyleData;
void RoomLineToStyle(const TRoomSettings& r, int16_t kind, const TTextSettings& settings, TStyleData& style);
void RoomLineFromStyle(const TStyleData& style, int16_t kind, TRoomSettings& r, TTextSettings& settings);
bool TextStyleDialogRecord(int16_t kind, TRoomSettings& r);

// Installs the change command's forms: the zone table editor as its zone
// table and the text style form in its change role, and the room command's
// label style form (off: none).
void ChangeFormsInstall(bool on);
