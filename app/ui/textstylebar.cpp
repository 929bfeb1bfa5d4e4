// The text style bar.
#include "app/ui/textstylebar.h"

#include <cstring>
#include <utility>

#include "app/ui/fontcombo.h"
#include "app/ui/fontlist.h"
#include "app/ui/frmtxtstyle.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/strings.h"
#include "kernel/database/entops.h"
#include "kernel/database/textfonts.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

// Keeps the tool bar's controls, a style being edited and the current text settings in step.
// Showing the tool bar creates a TTextStyleBar, loads text settings 0 and shows them; hiding it
// reads the controls back, stores the settings and deletes the bar, so g_bar is null while it is
// hidden. In between, a user's change goes from a control to the bar, which updates its style,
// passes it on through callbacks set by ShowTextStyleInBar and refreshes the controls. The busy_
// flag keeps the bar from taking its own updates of the controls for input.
constexpr const char* kStandard = "STANDARD";
constexpr int16_t kCallerText = 1;
constexpr float kItalicSlant = 0.2618f;
const QColor kWindowColour(Qt::white);
const QColor kGreyColour(0xD4, 0xD0, 0xC8);

// Owned here: created and deleted as the tool bar is shown and hidden. It points at the tool bar's
// controls, so it must not outlive them.
TTextStyleBar* g_bar = nullptr;
// Not owned: the tool bar constructed last, which takes itself out in its destructor.
TTextStyleToolBar* g_toolbar = nullptr;

// Both palette roles are set, as it depends on the Qt style whether a combo box is painted with
// Base or Button.
void SetColour(QWidget* w, bool window) {
  QPalette p = w->palette();
  const QColor c = window ? kWindowColour : kGreyColour;
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  w->setPalette(p);
}

// A new style of the bar's style file.
TStyleData BarStyle() {
  TStyleData s;
  if (g_bar) s.FileName = g_bar->StyleFile();
  return s;
}

}  // namespace

TTextStyleBar* TextStyleBar() { return g_bar; }

// ---- TTextStyleBar ------------------------------------------------------------------------------

TTextStyleBar::TTextStyleBar(TTextStyleToolBar* controls, const std::string& styleFile)
    : c_(controls), styleFile_(styleFile) {
  names_ = StyleNameList(styleFile);
  {
    const QSignalBlocker block(c_->CBStyleName);
    c_->CBStyleName->clear();
    for (const std::string& n : names_) c_->CBStyleName->addItem(AnsiQ(n));
  }
  // saved_ is the style as the file has it and current_ the one being edited; Refresh compares the
  // two to colour the style name.
  saved_.FileName = styleFile;
  saved_.Load(kStandard);
  current_.FileName = styleFile;
  FillFaceCombo();
}

// Selects the first font, or none when the list is empty, so a caller that wants the current face
// shown has to show the style again afterwards.
void TTextStyleBar::FillFaceCombo() {
  c_->FaceName->FillList(FontListAll());
  const QSignalBlocker block(c_->FaceName->CB_Face);
  c_->FaceName->CB_Face->setCurrentIndex(c_->FaceName->CB_Face->count() > 0 ? 0 : -1);
}

// Fills just the fields the bar has controls for; width and italic angle keep what the caller put
// into the style. The name comes from currentName_ and not from the combo box.
void TTextStyleBar::ReadControls(TStyleData& style) const {
  style.Face = c_->FaceName->SelectedFace();
  style.StyleName = currentName_;
  style.Height = QAnsi(c_->FontHeight->text());
  style.Bold = c_->BoldFace->isChecked();
  style.Italic = c_->ItalicFace->isChecked();
}

void TTextStyleBar::ShowControls(const TStyleData& style) {
  // A name the style file does not have falls back to STANDARD.
  currentName_ = saved_.Exists(style.StyleName) ? style.StyleName : kStandard;
  // The old value is restored, not false, because ShowStyle calls this while it is itself busy and
  // must stay so until its end.
  const bool was = busy_;
  busy_ = true;
  c_->CBStyleName->setCurrentIndex(c_->CBStyleName->findText(AnsiQ(currentName_), Qt::MatchFixedString));
  bool notFound = true;
  const int i = FaceComboIndex(style.Face, *c_->FaceName->CB_Face, notFound);
  // A face that is not in the list shows the first entry, or no entry when the list is empty.
  c_->FaceName->CB_Face->setCurrentIndex(notFound ? (c_->FaceName->CB_Face->count() > 0 ? 0 : -1) : i);
  c_->FontHeight->setText(AnsiQ(style.Height));
  c_->BoldFace->setChecked(style.Bold);
  c_->ItalicFace->setChecked(style.Italic);
  busy_ = was;
}

// busy_ covers the whole update, so the face change caused by filling the combo box is not taken
// for a user's choice. current_ must be assigned before Refresh, which shows bold and italic from
// it.
void TTextStyleBar::ShowStyle(const TStyleData& style) {
  busy_ = true;
  ShowControls(style);
  current_.Assign(style);
  c_->CBStyleName->setCurrentIndex(c_->CBStyleName->findText(AnsiQ(currentName_), Qt::MatchFixedString));
  Refresh();
  busy_ = false;
}

void TTextStyleBar::Refresh() {
  const bool was = busy_;
  busy_ = true;
  // The file's version is loaded again only when the name has changed, so an edited style is
  // compared with its own stored form.
  if (saved_.StyleName != current_.StyleName) saved_.Load(current_.StyleName);
  // White means the style is as stored, grey that it has been changed since.
  SetColour(c_->CBStyleName, current_.SameAs(saved_, 1));
  c_->BoldFace->setChecked(current_.Bold);
  c_->ItalicFace->setChecked(current_.Italic);
  // Without a callback the text counts as flush left, as does any value other than 1 and 2, so
  // exactly one of the three buttons ends up down. Setting them here sends no clicked signal and
  // so does not come back as input.
  const int16_t align = BarGetAlign ? BarGetAlign() : 0;
  c_->AlignLeft->setChecked(align != 1 && align != 2);
  c_->AlignCentered->setChecked(align == 1);
  c_->AlignRight->setChecked(align == 2);
  busy_ = was;
}

void TTextStyleBar::StyleChosen(const std::string& name) {
  if (busy_ || name.empty()) return;
  // current_ is loaded and shown first, then saved_ is loaded from the same name, so Refresh finds
  // the two alike. OnChange comes before Refresh so that the settings already hold the new style.
  current_.Load(name);
  ShowControls(current_);
  saved_.Load(name);
  if (OnChange) OnChange(current_);
  Refresh();
}

// Bold goes through its own callback and not through OnChange, so nothing but the weight is
// touched in the settings.
void TTextStyleBar::BoldChanged(bool down) {
  current_.Bold = down;
  if (BarSetBold) BarSetBold(down);
  Refresh();
}

void TTextStyleBar::ItalicChanged(bool down) {
  current_.Italic = down;
  if (BarSetItalic) BarSetItalic(down);
  Refresh();
}

void TTextStyleBar::FaceChanged(const std::string& face, bool toWindows, bool toVector) {
  if (busy_) return;
  current_.Face = face;
  // The new face must reach the settings before the weight and slant are proposed for it.
  // ProposeWeightSlant sends the style a second time if it changes something.
  if (OnChange) OnChange(current_);
  ProposeWeightSlant(toWindows, toVector);
  Refresh();
}

// Replaces width and angle when the kind of font changes, as the two kinds need different values.
// Bold italic text going to a vector font gets width "3" and angle "15.0"; going to a Windows font
// it gets "1" and "0.0". Text that is neither bold nor italic is left alone, as is a change within
// one kind.
void TTextStyleBar::ProposeWeightSlant(bool toWindows, bool toVector) {
  const bool b = BarGetBold ? BarGetBold() : current_.Bold;
  const bool i = BarGetItalic ? BarGetItalic() : current_.Italic;
  bool changed = false;
  if (toWindows) {
    if (b) current_.Width = "1", changed = true;
    if (i) current_.ItalicAngle = "0.0", changed = true;
  } else if (toVector) {
    if (b) current_.Width = "3", changed = true;
    if (i) current_.ItalicAngle = "15.0", changed = true;
  }
  if (changed && OnChange) OnChange(current_);
}

void TTextStyleBar::HeightChanged(const std::string& text) {
  if (busy_) return;
  // An unusable height is not taken: current_ keeps the last good one, which is what OnChange then
  // passes on. The field still shows the bad text until CheckHeight puts the good one back.
  if (CheckFontHeightText(text)) current_.Height = text;
  if (OnChange) OnChange(current_);
  Refresh();
}

void TTextStyleBar::SetDisabled(bool value) {
  disabled_ = value;
  for (QWidget* w : {static_cast<QWidget*>(c_->CBStyleName), static_cast<QWidget*>(c_->FaceName->CB_Face),
                     static_cast<QWidget*>(c_->FontHeight), static_cast<QWidget*>(c_->BoldFace),
                     static_cast<QWidget*>(c_->ItalicFace), static_cast<QWidget*>(c_->AlignLeft),
                     static_cast<QWidget*>(c_->AlignCentered), static_cast<QWidget*>(c_->AlignRight),
                     static_cast<QWidget*>(c_->ExpandToDialog)})
    w->setEnabled(!value);
  // A floating bar also takes the typed size and hands the focus back to the drawing.
  if (value && c_->isFloating()) c_->FontHeightExit();
}

// Returns whether the typed height was usable, and replaces an unusable one with the height last
// taken.
bool TTextStyleBar::CheckHeight() {
  const bool ok = CheckFontHeightText(QAnsi(c_->FontHeight->text()));
  if (!ok) {
    const QSignalBlocker block(c_->FontHeight);
    c_->FontHeight->setText(AnsiQ(current_.Height));
  }
  return ok;
}

// ---- The owner's operations -------------------------------------------------------------------

void ShowTextStyleInBar(const TTextSettings& settings) {
  if (!g_bar) return;
  TStyleData style = BarStyle();
  StyleFromTextSettings(style, settings, kCallerText);
  TTextStyleBar& b = *g_bar;
  b.BarGetBold = [] { return CurTextSettings().settingA != 0; };
  b.BarGetItalic = [] { return CurTextSettings().settingB != 0; };
  b.BarGetFace = [] { return CurTextSettings().fontText; };
  b.BarGetAlign = [] { return TextCmdSettings().justify; };
  b.BarSetBold = [](bool on) {
    TTextSettings& s = CurTextSettings();
    s.settingA = on;
    // A Windows font carries its weight in its font description, 700 for bold and 400 for normal.
    // Other fonts are drawn with the drawing's weight: settingC when bold, 1 when not.
    if (s.winFont) s.logFont.weight = on ? 700 : 400;
    else DwgTextParams(0).weight = on ? s.settingC : int16_t(1);
  };
  b.BarSetItalic = [](bool on) {
    TTextSettings& s = CurTextSettings();
    s.settingB = on;
    if (s.winFont) {
      s.logFont.italic = on ? 1 : 0;
      // A Windows font gets a fixed slant in the drawing along with its italic flag; other fonts
      // take theirs from settingD.
      DwgTextParams(0).slant = on ? kItalicSlant : 0.0f;
    } else {
      DwgTextParams(0).slant = on ? s.settingD : 0.0f;
    }
  };
  b.BarSetAlign = [](int16_t n) { TextCmdSettings().justify = n; };
  b.OnChange = [](const TStyleData& st) { TextSettingsFromStyle(st, CurTextSettings(), kCallerText); };
  // Comes last because ShowStyle ends in Refresh, which already asks BarGetAlign for the
  // justification.
  b.ShowStyle(style);
}

void TextStyleBarApply(TTextSettings& settings) {
  if (!g_bar) return;
  // The style is first filled from the settings and then overwritten by the controls, so values
  // the bar does not show survive the way there and back. Without a bar the settings stay as they
  // are.
  TStyleData style = BarStyle();
  StyleFromTextSettings(style, settings, kCallerText);
  g_bar->ReadControls(style);
  TextSettingsFromStyle(style, settings, kCallerText);
}

// Opening loads text settings 0 and shows them; closing stores them again. On closing the bar must
// still exist, or the controls are not read and the settings are stored without them.
void TextStyleBarSync(bool open) {
  if (open) {
    GetTextSettings(0, CurTextSettings());
    ShowTextStyleInBar(CurTextSettings());
    return;
  }
  TextStyleBarApply(CurTextSettings());
  PutTextSettings(0, CurTextSettings());
}

// ---- The tool bar -----------------------------------------------------------------------------

namespace {

// The bar is the button's parent and deletes it. Buttons appear in the order of these calls, since
// each is added at the end.
QToolButton* Button(QToolBar* bar, const char* name, const char* text, const char* hint, bool checkable) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setText(QString::fromUtf8(text));
  b->setToolTip(QString::fromUtf8(hint));
  b->setCheckable(checkable);
  bar->addWidget(b);
  return b;
}

// The picture of a justification: lines of text flush left (0), centred
// (1) or flush right (2).
QIcon AlignIcon(int kind) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QPen(Qt::black, 1));
  const int lengths[] = {14, 9, 12, 7};
  for (int i = 0; i < 4; ++i) {
    const int len = lengths[i];
    // A line of 9 runs from x 1 to 9 flush left, 3 to 11 centred and 6 to 14 flush right, so the
    // picture keeps a margin of one pixel on both sides.
    const int x = kind == 0 ? 1 : kind == 1 ? (16 - len) / 2 : 15 - len;
    g.drawLine(x, 2 + 4 * i, x + len - 1, 2 + 4 * i);
  }
  return QIcon(p);
}

}  // namespace

TTextStyleToolBar::TTextStyleToolBar(QWidget* parent) : QToolBar(QString::fromUtf8("Styl textu"), parent) {
  setObjectName("QXDBTextStyle");
  CBStyleName = new QComboBox(this);
  CBStyleName->setObjectName("CBStyleName");
  CBStyleName->setMinimumWidth(120);
  // Lets the white or grey set by SetColour fill the box.
  CBStyleName->setAutoFillBackground(true);
  addWidget(CBStyleName);
  FaceName = new TFontCombo(this);
  FaceName->setFixedSize(180, 24);
  FaceName->CB_Face->setGeometry(0, 1, 180, 22);
  addWidget(FaceName);
  FontHeight = new QLineEdit(this);
  FontHeight->setObjectName("FontHeight");
  FontHeight->setFixedWidth(70);
  FontHeight->installEventFilter(this);
  addWidget(FontHeight);
  BoldFace = Button(this, "BoldFace", "B", "Tučně", true);
  QFont f = BoldFace->font();
  f.setBold(true);
  BoldFace->setFont(f);
  ItalicFace = Button(this, "ItalicFace", "I", "Kurzíva", true);
  // The font object is used again for the second button, so bold has to be switched off first.
  f.setBold(false);
  f.setItalic(true);
  ItalicFace->setFont(f);
  addSeparator();
  AlignLeft = Button(this, "AlignLeft", "", "Zarovnat vlevo", true);
  AlignCentered = Button(this, "AlignCentered", "", "Zarovnat na střed", true);
  AlignRight = Button(this, "AlignRight", "", "Zarovnat vpravo", true);
  AlignLeft->setIcon(AlignIcon(0));
  AlignCentered->setIcon(AlignIcon(1));
  AlignRight->setIcon(AlignIcon(2));
  addSeparator();
  ExpandToDialog = Button(this, "ExpandToDialog", "...", "Nastavení textu", false);

  // This signal creates and deletes the bar, so code that needs the bar to store or reload its
  // values simply hides or shows the tool bar.
  connect(this, &QToolBar::visibilityChanged, this, [this](bool v) { QXDBTextStyleVisibleChanged(v); });
  connect(this, &QToolBar::topLevelChanged, this, [this](bool) { QXDBTextStyleDockChanged(); });
  // activated is sent for a user's choice but not for setCurrentIndex, so showing a style does not
  // choose it again.
  connect(CBStyleName, &QComboBox::activated, this, [this] { CBStyleNameChange(); });
  FaceName->OnFaceChange = [this] { FaceNameChange(); };
  connect(BoldFace, &QToolButton::clicked, this, [this](bool down) {
    if (g_bar) g_bar->BoldChanged(down);
  });
  connect(ItalicFace, &QToolButton::clicked, this, [this](bool down) {
    if (g_bar) g_bar->ItalicChanged(down);
  });
  // The buttons form no group: a click on the one already down would release it. The Refresh after
  // each click sets all three again from the stored justification.
  const std::pair<QToolButton*, int16_t> aligns[] = {{AlignLeft, 0}, {AlignCentered, 1}, {AlignRight, 2}};
  for (const auto& a : aligns)
    connect(a.first, &QToolButton::clicked, this, [n = a.second] {
      if (!g_bar) return;
      if (g_bar->BarSetAlign) g_bar->BarSetAlign(n);
      g_bar->Refresh();
    });
  connect(ExpandToDialog, &QToolButton::clicked, this, [this] { ExpandToDialogClick(); });
  // textEdited is sent for typing but not for setText, so putting a height back does not run these
  // corrections.
  connect(FontHeight, &QLineEdit::textEdited, this, [this] {
    EditRejectBadChar(FontHeight);
    ReplaceComma(FontHeight);
  });
  g_toolbar = this;
}

TTextStyleToolBar::~TTextStyleToolBar() {
  // open_ means that the bar was made for this tool bar and points at its controls, so it has to
  // go with them.
  if (open_) {
    delete g_bar;
    g_bar = nullptr;
  }
  if (g_toolbar == this) g_toolbar = nullptr;
}

void TTextStyleToolBar::QXDBTextStyleVisibleChanged(bool visible) {
  // The signal can repeat a state. Acting on it twice would rebuild the bar and load the settings
  // over what the user has changed since.
  if (visible == open_) return;
  open_ = visible;
  if (visible) {
    delete g_bar;
    g_bar = new TTextStyleBar(this, StyleFileName(false, true));
    TextStyleBarSync(true);
    return;
  }
  // Before the delete, since storing reads the controls through the bar.
  TextStyleBarSync(false);
  delete g_bar;
  g_bar = nullptr;
}

void TTextStyleToolBar::ExpandToDialogClick() {
  // Hiding stores the bar's values, so the dialog starts from them; showing builds a new bar that
  // loads what the dialog left. With the bar left open, its older values would overwrite the
  // dialog's when it closes.
  hide();
  TextStyleDialog(0);
  show();
}

void TTextStyleToolBar::CBStyleNameChange() {
  if (g_bar) g_bar->StyleChosen(QAnsi(CBStyleName->currentText()));
  ReturnFocus();
}

void TTextStyleToolBar::FaceNameChange() {
  if (!g_bar || g_bar->Busy()) return;  // the bar showing a style
  // Read before FaceChanged, which puts the new face into the settings. A face text beginning with
  // 'S' counts as a vector font and an empty one does not. The two flags passed on are never both
  // true, and both are false when the kind stays the same.
  const std::string was = g_bar->BarGetFace ? g_bar->BarGetFace() : g_bar->CurrentStyle().Face;
  const bool wasVector = !was.empty() && was[0] == 'S';
  const bool isVector = FaceName->SelectedKind() == kFontItemVector;
  g_bar->FaceChanged(FaceName->SelectedFace(), wasVector && !isVector, !wasVector && isVector);
  ReturnFocus();
}

void TTextStyleToolBar::FontHeightExit() {
  if (g_bar && isVisible()) g_bar->HeightChanged(QAnsi(FontHeight->text()));
  ReturnFocus();
}

void TTextStyleToolBar::QXDBTextStyleDockChanged() {
  if (!g_bar) return;
  // Refilling selects the first font, so the style is shown again at the end. The typed size is
  // stored before that if it can be read as a length, as showing the style rewrites the field.
  g_bar->FillFaceCombo();
  double len = 0;
  if (EditStrToLen(Str255(QAnsi(FontHeight->text())), len)) DwgTextParams(0).size = float(len);
  ShowTextStyleInBar(CurTextSettings());
}

void TTextStyleToolBar::ReturnFocus() {
  if (FocusDrawing) FocusDrawing();
}

bool TTextStyleToolBar::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FontHeight) {
    if (e->type() == QEvent::FocusIn) {
      // Kept so that Escape can put back the text the field had when it was entered.
      entered_ = QAnsi(FontHeight->text());
    } else if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The size is taken first and the field corrected after, so a bad entry falls back to the
        // last good height. Returning true keeps the key from the field and from Qt's own handling
        // of Tab.
        FontHeightExit();
        if (g_bar) g_bar->CheckHeight();
        if (CBStyleName->isEnabled()) CBStyleName->setFocus();
        return true;
      }
      if (key == Qt::Key_Escape) {
        FontHeight->setText(AnsiQ(entered_));
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && g_bar && isVisible()) {
      // Leaving the size takes it; an invalid one is put back as shown.
      g_bar->HeightChanged(QAnsi(FontHeight->text()));
      g_bar->CheckHeight();
    }
  }
  return QToolBar::eventFilter(watched, e);
}

// Hides the bar around the dialog for the same reason as ExpandToDialogClick, but for any kind,
// and shows it again only if it was visible before.
void TextStyleDialogAroundBar(int16_t kind) {
  const bool shown = g_toolbar && g_toolbar->isVisible();
  if (shown) g_toolbar->hide();
  TextStyleDialog(kind);
  if (shown) g_toolbar->show();
}

void TextStyleBarInstallEntries(TTextStyleToolBar* bar) {
  TTextUiEntries ui;
  ui.styleDialog = &TextStyleDialogAroundBar;
  ui.styleBarShow = [](bool visible) {
    if (!g_toolbar) return;
    // Showing the tool bar makes the bar through the visibility signal, which is why g_bar is
    // looked at only after this call.
    g_toolbar->setVisible(visible);
    // Weight and slant follow the font kind of the settings just loaded.
    if (visible && g_bar) {
      const TTextSettings& s = CurTextSettings();
      // Setting the values they already have is not idle: the callbacks also write the weight and
      // slant into the drawing's text parameters.
      if (g_bar->BarSetItalic) g_bar->BarSetItalic(s.settingB != 0);
      if (g_bar->BarSetBold) g_bar->BarSetBold(s.settingA != 0);
    }
  };
  ui.styleBarDisable = [](bool disabled) {
    if (!g_bar) return;
    // A size typed but not taken is checked before typing starts.
    if (disabled) g_bar->CheckHeight();
    g_bar->SetDisabled(disabled);
  };
  // The argument only switches: null installs an empty set of entries and so takes these out. The
  // entries themselves work on g_toolbar and g_bar.
  SetTextUiEntries(bar ? ui : TTextUiEntries{});
}
