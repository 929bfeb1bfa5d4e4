#pragma once
// The text style form "Nastavení textu": the user picks a style of the
// current style file, edits its values, saves it, saves it under another
// name, gives it a new name or deletes it, chooses another style file and
// sees three sample lines in the style. The form edits a TStyleData
// (textstyles.h); its entry points convert the caller's text settings into
// the style before it opens and back when the user presses OK.
//
// One form serves several callers (the caller kind): 1 the text settings,
// 2 and 4 the change of texts (change marks decide which values change),
// 3 the dimension texts, 5 and 6 the texts of editing commands, 0 a dialog
// of the macro language. Each kind has an enable mask and a hide mask, one
// bit per control (TStyleFormBit): a control is enabled only while its bit
// is clear in the enable mask, and shown only while it is clear in the
// hide mask.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/forms/qxform.h"
#include "app/ui/textstyles.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFontCombo;

// ---- Value checks and edit helpers (also used by the text style bar and the text search form)
// Each gives whether the text is valid; error receives the message of an invalid one.
bool CheckFontHeightText(const std::string& text, std::string* error = nullptr);  // a length above 0
bool CheckLineDistanceText(const std::string& text, std::string* error = nullptr);  // a real above 0.001
bool CheckWeightText(const std::string& text, std::string* error = nullptr);  // an integer above 0
bool CheckSlantText(const std::string& text, std::string* error = nullptr);   // a real
bool CheckAspectText(const std::string& text, std::string* error = nullptr);  // a real above 0.001
// A character just typed before the caret that is none of " ' , - . / and
// the digits is taken out again, with a beep.
void EditRejectBadChar(QLineEdit* edit);
// The character at a 0-based position becomes "." and the caret goes there.
void EditPutPointAt(QLineEdit* edit, int position);
// The first "," becomes "."; false when there was none.
bool ReplaceComma(QLineEdit* edit);

// The strokes of a sample line in a vector-font style at a height (in
// preview pixels), as pairs of end points, the text starting at the
// origin; false for a Windows font.
struct TPreviewStroke {
  float x1, y1, x2, y2;
};
bool StylePreviewStrokes(const std::string& text, const TStyleData& style, int height,
                         std::vector<TPreviewStroke>& list);

enum TStyleFormBit : int {
  kBitTextStyle, kBitFaceName, kBitHeight, kBitByPlotScale, kBitBold, kBitItalic, kBitWidth, kBitItalicAngle,
  kBitAspect, kBitLineDistFixed, kBitLineDistFree, kBitLineDistCombo, kBitLineDistance, kBitPreview,
  kBitSave, kBitSaveAs, kBitRename, kBitDelete, kBitOk, kBitCancel, kBitHelp, kBitChangeFontname,
  kBitChangeHeight, kBitChangeWeight, kBitChangeSlant, kBitChangeAspect, kBitLblLineDist,
  kBitLblChangeTextHint, kBitBevel1, kBitBevel2, kStyleFormBits
};

class TFrmTextStyle : public TQxForm {
 public:
  explicit TFrmTextStyle(QWidget* parent = nullptr);
  ~TFrmTextStyle() override;

  void SetCaller(int16_t kind);
  int16_t CallerKind() const { return caller_; }
  // The masks of a caller kind (they are applied at the next refresh).
  void InitialControlStateSettings(int16_t kind);
  uint32_t EnableMask() const { return enableMask_; }
  // Another enable mask for the caller kind's controls (applied at once).
  void SetEnableMask(uint32_t mask);
  uint32_t HideMask() const { return hideMask_; }
  bool IsWinFont() const;
  // The weight and slant proposed when bold or italic is switched on.
  void SetBoldItalicDefault(int16_t weight, float slant);
  void RememberWeight(const std::string& text);  // kept when an integer above 1
  void RememberSlant(const std::string& text);   // kept when a real above 1e-6
  const std::string& RememberedWeight() const { return rememberedWeight_; }
  const std::string& RememberedSlant() const { return rememberedSlant_; }

  // The style file; its styles fill the style list and STANDARD is shown.
  void SetStyleFile(const std::string& file);
  const std::string& CurrentStyleFile() const { return styleFile_; }
  void ShowStyle(const TStyleData& style);
  void FormToStyle(TStyleData& style) const;
  void StyleToForm(const TStyleData& style);
  void SelectStyle(const std::string& name);
  void RefreshControls(bool preview);
  const TStyleData& ShownStyle() const { return shown_; }
  const std::vector<std::string>& StyleList() const { return styles_; }
  // The style combo shows that the style differs from the one in the file.
  bool ShowsModified() const;
  const char* GetTopicID() const;
  std::string GetHelpFileName() const;

  // Asking for a name (Save As, Rename) and for a style file; tests set
  // their own answers. False: the user cancelled.
  using TNameQuery = bool (*)(QWidget* parent, const std::string& caption, const std::string& prompt,
                              std::string& value);
  using TFileQuery = bool (*)(QWidget* parent, std::string& file);
  static void SetQueries(TNameQuery name, TFileQuery file);

  QComboBox* CBTextStyle;
  TFontCombo* FaceName;
  QLineEdit *Height, *Width, *ItalicAngle, *Aspect, *LineDistance, *StyleFile;
  QCheckBox *ByPlotScale, *bold, *italic;
  QRadioButton *RBLineDistFixed, *RBLineDistFree;
  QComboBox* LineDistCombo;
  QWidget* PreviewBox;
  QPushButton *Save, *SaveAs, *Rename, *Delete, *Ok, *Cancel, *Help, *OpenStyleFile;
  QCheckBox *ChBxChangeFontname, *ChBxChangeHeight, *ChBxChangeWeight, *ChBxChangeSlant, *ChBxChangeAspect;
  QLabel *LblLineDist, *LblChangeTextHint;
  QFrame *Bevel1, *Bevel2;

  // Paints the preview into a painter's device of the box's size.
  void PaintPreview(class QPainter& p);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildControls();
  QWidget* MaskControl(int bit) const;
  void ApplyEnableMask();
  void ApplyHideMask();
  void GreyDisabled();
  void LoadStyleFile();
  void FillStyleCombo(const std::string& select);
  void SetColour(QWidget* w, bool window);
  void FaceChanged();
  void BoldClick();
  void ItalicClick();
  void LineDistComboChange();
  void LineSpacingClick();
  bool EditExit(QLineEdit* edit);
  void SaveClick();
  void SaveAsClick();
  void RenameClick();
  void DeleteClick();
  void ChangeMarkClick(QCheckBox* box);
  void HelpClick();

  int16_t caller_ = 0;
  std::vector<std::string> styles_;
  TStyleData shown_, saved_;
  std::string currentName_;
  uint32_t enableMask_ = 0, hideMask_ = 0;
  std::string rememberedWeight_ = "4", rememberedSlant_ = "0";
  std::string styleFile_;
  std::string entryValue_;  // the text an edit had when it got the focus
  bool wasVector_ = true;   // the font kind before the last font change
  bool checking_ = false;   // a value check's box is up
  bool rejected_ = false;   // the last value check refused its edit's text
};

// The open form; nullptr while none is open.
TFrmTextStyle* FrmTextStyle();

// Entry points: each creates the form for its caller, shows it modally and
// frees it; true when the user pressed OK (the settings are then stored).
// TextStyleDialog: text style 0 with the text values; kind 1 edits the
// dimension font, kind 2 the third font in place of the text font, and
// kind 2 also makes the edited settings the current ones.
bool TextStyleDialog(int16_t kind);
// Text style 1 with the dimension text values.
bool DimTextStyleDialog();
// The change of texts: the user marks the values to change. Without a
// stored style the values come from and go to the change record; the
// other form also keeps them as text style 2 (text size, slant and aspect,
// the dimension weight and font). ok: the user pressed OK.
struct TChangeData;
void ChangeTextDialog(TChangeData& data, bool& ok);
void ChangeTextStyleDialog(TChangeData& data, bool& ok);
// The change record from the form's change marks and values.
void ChangeDataFromForm(const TFrmTextStyle& form, TChangeData& data);
// The form as a macro asks for it (caller kind 0): the controls whose bits
// are set in disabled stay disabled; the record's values are shown and, on
// OK, every value of the form is written back. Gives the modal result: 1
// OK, 2 cancel.
int16_t MacroTextStyleDialog(uint32_t disabled, TChangeData& data);
// Makes the change forms those of the commands that change texts (the
// dimension change's style key); off: none.
void TextStyleFormsInstall(bool on);
// Text style 3 with the dimension text values (caller kind 5).
bool TextStyleDialog3();
