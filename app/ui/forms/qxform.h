#pragma once
// The base of the program's own forms and the small own controls the main
// window, the bars and the dialogs are built from:
//   TQxForm, TQxOpenDialog, TQxSaveDialog  forms that take text typed by the
//       handwriting-recognition helper;
//   TQXButton             the tool button of the function-key, navigation,
//                         state and switch bars (prefix column, toggle groups);
//   TQXNavigationButton   the arrow button of the navigation bar;
//   TQXEdit               the input field of the main window's input bar;
//   TQxComboBox           the owner-drawn combo box of font names.
//
// Handwriting text: the helper announces nothing itself; the program
// registers the helper's process when it starts it (IcrRegisterHelper) and
// each own form names itself as the receiving window while it lives
// (IcrNotify). Characters arrive as TIcrCharEvent (message 1338: the
// character in the low 16 bits of WParam, 13 ends a text). A form takes
// them only when they come from the registered helper; characters from any
// other sender are dropped.

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

// ---- The handwriting-recognition helper --------------------------------------------------
void IcrRegisterHelper(int64_t processId);  // 0: no helper
bool IcrIsHelper(int64_t processId);
// The window that receives the helper's characters (nullptr and 0: none).
void IcrNotify(QWidget* window, int code);
QWidget* IcrTarget();

class TIcrCharEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 314);  // message 1338
  TIcrCharEvent(int64_t senderProcess, uint32_t wParam)
      : QEvent(kType), sender(senderProcess), wparam(wParam) {}
  int64_t sender;
  uint32_t wparam;
};

// Collects the helper's characters; on Enter hands the text to the target
// and clears it. True when the event was a character event (taken or dropped).
class TIcrCollector {
 public:
  bool Take(QEvent* e, QWidget* owner, bool& enter);
  QString text;
};

class TQxForm : public QDialog {
 public:
  explicit TQxForm(QWidget* parent = nullptr);
  ~TQxForm() override;
  const QString& CollectedText() const { return icr_.text; }

 protected:
  bool event(QEvent* e) override;

 private:
  TIcrCollector icr_;
};

// The file dialogs: Enter writes the collected text into the file-name box.
class TQxOpenDialog : public QFileDialog {
 public:
  explicit TQxOpenDialog(QWidget* parent = nullptr);
  ~TQxOpenDialog() override;
  // The chosen names go on as the program's platform texts (the ANSI code
  // page; `SetNameCodePage` names another, such as the OEM page of the
  // macros' texts): a name with a character that code page lacks is
  // refused with a word that names it, and the dialog stays open, instead
  // of the file being written or looked for under a name without that
  // letter.
  // kAnyLetter takes every name (a caller that writes file-system names as
  // they are, without a code page).
  static constexpr int kAnyLetter = -1;
  void SetNameCodePage(int cp) { nameCodePage_ = cp; }
  // The first character of `path` code page `cp` lacks (empty: none).
  static QString LetterLost(const QString& path, int cp);

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void accept() override;

 private:
  TIcrCollector icr_;
  int nameCodePage_ = 0;  // 0: the ANSI code page
};
class TQxSaveDialog : public TQxOpenDialog {
 public:
  explicit TQxSaveDialog(QWidget* parent = nullptr);
};

// The save dialog every form shows for a file of one type: its caption and
// filter ("Tabulka CSV (*.csv)"), the extension a name typed without one
// gets (`suffix`, without its dot), and where it starts (`initial`, a
// file-system path: its folder when that exists, its name in the name
// field); a file that exists is asked about; the name's letters are those
// of `nameCodePage` (SetNameCodePage). The chosen path (UTF-8), or empty
// when cancelled.
std::string AskSaveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                            const std::string& initial, int nameCodePage = 0);

// ---- TQXButton --------------------------------------------------------------------------------
class TQXButton : public QWidget {
 public:
  enum TButtonStyle { bsNormal, bsToggle };
  explicit TQXButton(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& c);
  TButtonStyle ButtonStyle() const { return style_; }
  void SetButtonStyle(TButtonStyle s);
  bool Down() const { return down_; }
  void SetDown(bool value);
  QString Prefix() const { return prefix_; }
  void SetPrefix(const QString& p);
  int16_t SplitRange() const { return splitRange_; }
  void SetSplitRange(int16_t v);
  QColor Color() const { return color_; }
  void SetColor(const QColor& c);
  QColor ColorPrefix() const { return colorPrefix_; }
  void SetColorPrefix(const QColor& c);
  QColor ColorPrefixHighlight() const { return colorPrefixHighlight_; }
  void SetColorPrefixHighlight(const QColor& c);
  QColor ColorToggle() const { return colorToggle_; }
  void SetColorToggle(const QColor& c);
  QColor ColorCaptionHighlight() const { return colorCaptionHighlight_; }
  void SetColorCaptionHighlight(const QColor& c);
  int32_t ident = 0;         // for the owner: the key code a bar button sends
  int16_t groupIndex = 0;
  int Bevel() const { return bevel_; }  // 4 pressed, 5 raised

  std::function<void(TQXButton*)> OnClick, OnMouseEnter, OnMouseLeave;

  // Message 45080 of a button going down in group `group`: releases this
  // button when it belongs to the group, is not the sender, is down and no
  // other button answered yet (answered becomes 1).
  void GroupNotify(int16_t group, TQXButton* sender, int& answered);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  QString caption_, prefix_;
  TButtonStyle style_ = bsNormal;
  bool down_ = false, inside_ = false;
  int16_t splitRange_ = 30;
  QColor color_, colorPrefix_, colorPrefixHighlight_, colorToggle_, colorCaptionHighlight_, captionColour_;
  int bevel_ = 5;
};

// ---- TQXNavigationButton ------------------------------------------------------------------
class TQXNavigationButton : public QWidget {
 public:
  enum TBorderStyle { bsNone, bsSingle };
  enum TFrameStyle { fFlat, fRaised, fRecessed };
  enum TNavStyle { bsLeft, bsRight, bsUp, bsDown, bsCenter };
  explicit TQXNavigationButton(QWidget* parent = nullptr);

  int32_t ident = 0;
  void SetBorderStyle(TBorderStyle s);
  void SetFrameStyle(TFrameStyle s);
  void SetButtonStyle(TNavStyle s);
  // Accepted only when below half the client width.
  void SetFrameWidth(int16_t w);
  int16_t FrameWidth() const { return frameWidth_; }
  QColor color;
  std::function<void(TQXNavigationButton*)> OnClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  TBorderStyle border_ = bsNone;
  TFrameStyle frame_ = fRaised;
  TNavStyle style_ = bsCenter;
  int16_t frameWidth_ = 4;
};

// ---- TQXEdit ----------------------------------------------------------------------------------
class TQXEdit : public QLineEdit {
 public:
  explicit TQXEdit(QWidget* parent = nullptr);
  bool Insert() const { return insert_; }
  // The caret shape: 2 pixels wide (insert) or 8 (overwrite); the text itself always inserts.
  void SetInsert(bool on);
  int CaretWidth() const { return caretWidth_; }

 protected:
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void contextMenuEvent(QContextMenuEvent*) override {}

 private:
  bool insert_ = false;
  int caretWidth_ = 8;
  QPalette before_;
};

// ---- TQxComboBox ------------------------------------------------------------------------------
class TQxComboBox : public QComboBox {
 public:
  enum TShowStyle { ssText, ssExample, ssTextAndExample };
  explicit TQxComboBox(QWidget* parent = nullptr);
  // The item with its value (an image index) and the font it is shown in.
  void AddItemInfo(const QString& item, int32_t value, const QString& fontName);
  void ClearItems();
  virtual int SelectFont(const QFont& font);  // -1 when no item has the font's name
  virtual QString GetSelectedText() const;
  virtual void SelectText(const QString& text);  // case-insensitive; nothing selected when absent
  void SetShowStyle(TShowStyle s);
  TShowStyle ShowStyle() const { return showStyle_; }
  // The images of the items: an item's value is its image index (nullptr: none).
  void SetImages(const QList<QPixmap>* images);
  const QList<QPixmap>* Images() const { return images_; }

 private:
  TShowStyle showStyle_ = ssText;
  const QList<QPixmap>* images_ = nullptr;
};
// The value of item n; -1 for n < 0 or n not below the count.
int32_t QxComboItemValue(const TQxComboBox& combo, int n);

// ---- TButtonEdit and TEdit_Field ---------------------------------------------------------------
// A one-line edit with an optional button at its right edge: a spin button
// (up and down, whole numbers between MinValue and MaxValue; equal limits
// mean no limits) or a link button that opens a chooser (OnButtonClick).
// The text never runs under the button.
class TButtonEdit : public QLineEdit {
 public:
  enum TButtonFormat { bfNone, bfSpin, bfLink };
  explicit TButtonEdit(QWidget* parent = nullptr);
  ~TButtonEdit() override;

  bool autoSelect = true;
  bool editorEnabled = true;
  int32_t increment = 1;
  int32_t minValue = 0, maxValue = 0;

  TButtonFormat ButtonFormat() const { return format_; }
  void SetButtonFormat(TButtonFormat f);
  // The whole number of the text; MinValue when the text is none.
  int32_t Value() const;
  // Only in the spin format: the text := v, kept within the limits.
  void SetValue(int32_t v);
  void SetOnButtonClick(std::function<void()> click);
  void SetButtonImages(const QList<QPixmap>* images);
  void SetButtonImageIndex(int32_t index);
  int32_t ButtonImageIndex() const { return imageIndex_; }
  void SetButtonGlyph(const QPixmap& glyph);
  // The link button's width, else the spin button's, else 0; a width set is
  // kept for the link button.
  int32_t ButtonWidth() const;
  void SetButtonWidth(int32_t w);
  QWidget* SpinButton() const { return spin_; }
  class QToolButton* SpinUp() const { return up_; }
  class QToolButton* SpinDown() const { return down_; }
  class QToolButton* LinkButton() const { return link_; }
  // The picture the link button shows now.
  QPixmap LinkGlyph() const;
  int BeepCount() const { return beeps_; }

  virtual bool IsValidChar(QChar c) const;
  virtual void UpClick();
  virtual void DownClick();

 protected:
  virtual void CreateSpinButton();
  virtual void FreeSpinButton();
  virtual void CreateLinkButton();
  virtual void FreeLinkButton();
  void Beep();
  // Typed characters after the key-down part; the spin format drops what
  // IsValidChar refuses.
  virtual void KeyPress(QKeyEvent* e);
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool event(QEvent* e) override;

 private:
  int32_t Checked(int32_t v) const;
  void CheckText();
  void UpdateGlyph();
  void Relayout();

  TButtonFormat format_ = bfNone;
  QWidget* spin_ = nullptr;
  class QToolButton *up_ = nullptr, *down_ = nullptr, *link_ = nullptr;
  std::function<void()> onButtonClick_;
  const QList<QPixmap>* images_ = nullptr;
  int32_t imageIndex_ = -1;
  QPixmap glyph_;
  int32_t linkWidth_ = 17;
  int beeps_ = 0;
};

// A TButtonEdit that takes only the characters of CharAllowed (a comma is
// typed as a point), moves on to the next field with Enter, and checks text
// that arrives by other ways than typing (handwriting, program code) once
// CheckNextChange was set: such text with a character it does not allow is
// refused and the field keeps its previous text.
class TEdit_Field : public TButtonEdit {
 public:
  explicit TEdit_Field(QWidget* parent = nullptr);
  QString charAllowed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // Raised on every key-down with the key code, which it may change (0 drops the key).
  std::function<void(TEdit_Field*, uint16_t& key, Qt::KeyboardModifiers shift)> onEditFieldEvent;
  void CheckNextChange(bool flag) { check_ = flag; }
  // A change handler of the form's own replaces the check.
  void SetOnChange(std::function<void(const QString&)> change) { onChange_ = std::move(change); }

 protected:
  void KeyPress(QKeyEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Changed(const QString& text);
  QString accepted_;
  bool check_ = false;
  bool inCheck_ = false;
  std::function<void(const QString&)> onChange_;
};
