#pragma once
// The text style bar "QXDBTextStyle" of the main window: quick text settings
// while texts are typed. A style combo CBStyleName, the font frame FaceName,
// the size edit FontHeight, the buttons BoldFace and ItalicFace, the three
// justification buttons and ExpandToDialog, which opens the whole text style
// form.
//
// TTextStyleBar holds the logic behind the controls. It exists while the bar
// is visible: showing the bar loads text style 0 of the drawing into the
// current text settings (CurTextSettings) and shows them; every change in
// the bar goes at once into the current settings and the drawing's text
// values; hiding the bar reads the controls once more and stores the
// current settings as text style 0 of the drawing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QToolBar>

#include "app/ui/textstyles.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class TFontCombo;
class TTextStyleToolBar;

class TTextStyleBar {
 public:
  // The procedures on the current settings that the owner installs.
  std::function<bool()> BarGetBold, BarGetItalic;
  std::function<int16_t()> BarGetAlign;
  std::function<std::string()> BarGetFace;
  std::function<void(bool)> BarSetBold, BarSetItalic;
  std::function<void(int16_t)> BarSetAlign;
  std::function<void(const TStyleData&)> OnChange;

  TTextStyleBar(TTextStyleToolBar* controls, const std::string& styleFile);

  void FillFaceCombo();
  void ReadControls(TStyleData& style) const;
  void ShowControls(const TStyleData& style);
  void ShowStyle(const TStyleData& style);
  void Refresh();
  void StyleChosen(const std::string& name);
  void BoldChanged(bool down);
  void ItalicChanged(bool down);
  void FaceChanged(const std::string& face, bool toWindows, bool toVector);
  void ProposeWeightSlant(bool toWindows, bool toVector);
  void HeightChanged(const std::string& text);
  void SetDisabled(bool value);
  bool Disabled() const { return disabled_; }
  bool Busy() const { return busy_; }
  bool CheckHeight();

  const TStyleData& CurrentStyle() const { return current_; }
  const std::string& CurrentName() const { return currentName_; }
  const std::string& StyleFile() const { return styleFile_; }
  const std::vector<std::string>& StyleNames() const { return names_; }

 private:
  TTextStyleToolBar* c_;
  TStyleData current_, saved_;
  std::vector<std::string> names_;
  std::string currentName_;
  bool busy_ = false;
  bool disabled_ = false;
  std::string styleFile_;
};

// The bar object while the bar is visible; nullptr otherwise.
TTextStyleBar* TextStyleBar();

// What the bar shows and writes: the current settings and the drawing's
// text values.
void ShowTextStyleInBar(const TTextSettings& settings);
void TextStyleBarApply(TTextSettings& settings);
void TextStyleBarSync(bool open);

// The tool bar with the controls and the main window's handlers of them.
class TTextStyleToolBar : public QToolBar {
 public:
  explicit TTextStyleToolBar(QWidget* parent);
  ~TTextStyleToolBar() override;

  QComboBox* CBStyleName;
  TFontCombo* FaceName;
  QLineEdit* FontHeight;
  QToolButton *BoldFace, *ItalicFace, *AlignLeft, *AlignCentered, *AlignRight, *ExpandToDialog;
  // Where the focus goes after a choice (the drawing window).
  std::function<void()> FocusDrawing;

  void QXDBTextStyleVisibleChanged(bool visible);
  void ExpandToDialogClick();
  void FontHeightExit();
  void QXDBTextStyleDockChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void CBStyleNameChange();
  void FaceNameChange();
  void ReturnFocus();

  std::string entered_;  // FontHeight's text when it got the focus
  bool open_ = false;
};

// The text style form for a text kind (TextStyleDialog); a visible bar
// closes around it, so that it stores its settings first and shows the
// form's result afterwards.
void TextStyleDialogAroundBar(int16_t kind);

// The text commands' entries to the bar and to the text style form
// (commands/draw2d/text/textcmds.h), installed by the main window.
void TextStyleBarInstallEntries(TTextStyleToolBar* bar);
