// The own base form, the file dialogs and the own controls.
#include "app/ui/forms/qxform.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QLocale>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/text/codepage.h"

namespace {

// Provides the base form, the file dialogs and the custom-painted or extended Qt controls.
// Handwritten characters arrive as events, one each; the window last named to IcrNotify collects
// them, and Enter puts the text into its focused control or, in a file dialog, into the file name.
// The file dialogs also refuse names the chosen code page can't hold. The number edit keeps its
// value only as text, which it parses and limits when needed, and the field derived from it
// filters characters both as keys and as changed text.
constexpr int kValueRole = Qt::UserRole + 1;  // combo items: the value (image index)
constexpr int kFontRole = Qt::UserRole + 2;   // combo items: the font the item is shown in
// Process id of the registered handwriting helper; 0 means none is registered.
int64_t gHelper = 0;
// The window that receives handwriting. It isn't owned: each window that claims it must give it up
// in its destructor, or the pointer would dangle.
QWidget* gTarget = nullptr;

QColor Sys(QPalette::ColorRole r) { return QApplication::palette().color(r); }

// Writes the collected text into the form's active control.
void FillActiveControl(QWidget* form, const QString& text) {
  // With no focused control this is null; each cast below then gives null too and the text is
  // dropped.
  QWidget* w = form->focusWidget();
  // A field that filters what is typed checks text written into it too.
  if (auto* f = dynamic_cast<TEdit_Field*>(w)) f->CheckNextChange(true);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (!e->isReadOnly()) e->setText(text);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    p->setPlainText(text);
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    t->setPlainText(text);
  } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
    if (g->currentRow() >= 0 && g->currentColumn() >= 0) {
      QTableWidgetItem* it = g->item(g->currentRow(), g->currentColumn());
      // A table cell that was never filled has no item yet, so one is made here; the table takes
      // ownership of it.
      if (!it) g->setItem(g->currentRow(), g->currentColumn(), it = new QTableWidgetItem);
      it->setText(text);
    }
  }
}

// Draws a one-pixel edge and shrinks r by a pixel on each side, so that a second call with the
// same r draws the next ring inside the first. The bottom and right lines come last and so own the
// two corners they share with the others.
void DrawBevel(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(bottomRight);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  r.adjust(1, 1, -1, -1);
}

}  // namespace

// ---- handwriting ---------------------------------------------------------------------------

void IcrRegisterHelper(int64_t processId) { gHelper = processId; }
// The test for 0 keeps a sender id of 0 from matching while no helper is registered.
bool IcrIsHelper(int64_t processId) { return gHelper != 0 && processId == gHelper; }
void IcrNotify(QWidget* window, int code) {
  (void)code;
  gTarget = window;
}
QWidget* IcrTarget() { return gTarget; }

// Returns true for every handwriting event, even one it ignores, so that the caller stops handling
// it. Text builds up across calls: 65, 98, 13 give "Ab", and only the last call sets enter. The
// caller must then use the text and clear it.
bool TIcrCollector::Take(QEvent* e, QWidget* owner, bool& enter) {
  enter = false;
  if (e->type() != TIcrCharEvent::kType) return false;
  auto* c = static_cast<TIcrCharEvent*>(e);
  // Only the program's own registered helper may type into its forms.
  if (!IcrIsHelper(c->sender) || IcrTarget() != owner) return true;
  const uint16_t ch = uint16_t(c->wparam & 0xFFFF);
  if (ch != 13) {
    text.append(QChar(char16_t(ch & 0xFF)));
    return true;
  }
  enter = true;
  return true;
}

TQxForm::TQxForm(QWidget* parent) : QDialog(parent) { IcrNotify(this, 0); }

TQxForm::~TQxForm() {
  // Another window may have become the target since; its claim must stay.
  if (IcrTarget() == this) IcrNotify(nullptr, 0);
}

bool TQxForm::event(QEvent* e) {
  bool enter = false;
  if (icr_.Take(e, this, enter)) {
    if (enter) {
      FillActiveControl(this, icr_.text);
      // Without this the next handwritten text would be appended to the one just written.
      icr_.text.clear();
    }
    return true;
  }
  return QDialog::event(e);
}

TQxOpenDialog::TQxOpenDialog(QWidget* parent) : QFileDialog(parent) {
  // Qt's own dialog is a plain widget that handles its input in this object, so the event and
  // accept overrides below take part in it.
  setOption(QFileDialog::DontUseNativeDialog, true);
}

TQxOpenDialog::~TQxOpenDialog() {
  if (IcrTarget() == this) IcrNotify(nullptr, 0);
}

void TQxOpenDialog::showEvent(QShowEvent* e) {
  QFileDialog::showEvent(e);
  // The claim comes with showing, not with construction as in TQxForm: a dialog that is built but
  // not shown leaves the target alone.
  IcrNotify(this, 0);
}

bool TQxOpenDialog::event(QEvent* e) {
  bool enter = false;
  if (icr_.Take(e, this, enter)) {
    if (enter) {
      selectFile(icr_.text);
      icr_.text.clear();
    }
    return true;
  }
  return QFileDialog::event(e);
}

// Returns the first character of the path that code page cp can't hold, or an empty string when
// all fit. A surrogate pair is tested and returned as one character of two units, so a message can
// show it whole.
QString TQxOpenDialog::LetterLost(const QString& path, int cp) {
  for (const QChar* c = path.constData(), *end = c + path.size(); c < end; ++c) {
    // The bound keeps a high surrogate at the very end from reading past the string; it is then
    // tested alone.
    const bool pair = c->isHighSurrogate() && c + 1 < end;
    const std::u16string one(reinterpret_cast<const char16_t*>(c), pair ? 2 : 1);
    bool lossy = false;
    (void)plat::Utf16ToSingleByte(cp, one, &lossy);
    if (lossy) return QString(c, pair ? 2 : 1);
    // Together with the loop's own step this moves past both units of the pair.
    if (pair) ++c;
  }
  return {};
}

void TQxOpenDialog::accept() {
  // Code page 0 stands for the ANSI code page. With kAnyLetter the loop below gets an empty list,
  // so no name is checked.
  const int cp = nameCodePage_ ? nameCodePage_ : plat::AnsiCodePage();
  for (const QString& f : nameCodePage_ == kAnyLetter ? QStringList() : selectedFiles()) {
    const QString lost = LetterLost(f, cp);
    if (lost.isEmpty()) continue;
    QMessageBox::warning(this, windowTitle(),
                         QString::fromUtf8("Jméno „%1“ nelze použít: znak „%2“ program v názvech souborů neunese "
                                           "(kódová stránka %3). Zvolte jiné jméno.")
                             .arg(QFileInfo(f).fileName(), lost)
                             .arg(cp));
    // Leaving without the base accept keeps the dialog open, so the user can correct the name.
    return;
  }
  QFileDialog::accept();
}

TQxSaveDialog::TQxSaveDialog(QWidget* parent) : TQxOpenDialog(parent) { setAcceptMode(QFileDialog::AcceptSave); }

// Returns the chosen path in UTF-8, or an empty string when the user cancels. The initial path is
// read as UTF-8 as well, whatever code page the name is checked against.
std::string AskSaveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                            const std::string& initial, int nameCodePage) {
  TQxSaveDialog d(parent);
  d.SetNameCodePage(nameCodePage);
  if (!caption.isEmpty()) d.setWindowTitle(caption);
  d.setDefaultSuffix(suffix);
  d.setNameFilter(filter);
  // Switching this option off makes the dialog ask before an existing file is replaced.
  d.setOption(QFileDialog::DontConfirmOverwrite, false);
  const QFileInfo file(QString::fromStdString(initial));
  // If the folder of the initial path is gone, the dialog keeps its own folder and still proposes
  // the file name.
  if (file.dir().exists()) d.setDirectory(file.dir());
  d.selectFile(file.fileName());
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first().toStdString();
}

// ---- TQXButton --------------------------------------------------------------------------------

TQXButton::TQXButton(QWidget* parent) : QWidget(parent) {
  resize(75, 25);
  color_ = Sys(QPalette::Button);
  colorPrefix_ = Sys(QPalette::ButtonText);
  colorPrefixHighlight_ = Sys(QPalette::HighlightedText);
  colorToggle_ = Sys(QPalette::Dark);
  colorCaptionHighlight_ = Sys(QPalette::HighlightedText);
  captionColour_ = palette().color(QPalette::WindowText);
}

void TQXButton::SetCaption(const QString& c) {
  caption_ = c;
  update();
}

void TQXButton::SetButtonStyle(TButtonStyle s) {
  if (s == style_) return;
  style_ = s;
  down_ = false;  // without notifying the group
  bevel_ = 5;
  update();
}

// Changes the state, the bevel (4 sunken, 5 raised) and, when the button goes down in a group,
// releases the sibling that was down. Siblings are the direct children of the same parent. Setting
// the same state again does nothing, so it neither repaints nor notifies.
void TQXButton::SetDown(bool value) {
  if (value == down_) return;
  down_ = value;
  bevel_ = down_ ? 4 : 5;
  if (down_ && groupIndex != 0 && parentWidget()) {
    int answered = 0;
    for (TQXButton* b : parentWidget()->findChildren<TQXButton*>(QString(), Qt::FindDirectChildrenOnly))
      b->GroupNotify(groupIndex, this, answered);
  }
  update();
}

// Releases this button if it is the one held down in the sender's group. The shared counter stops
// the round after the first answer, since a group has at most one other button down. Groups with
// an index of 0 or less never answer.
void TQXButton::GroupNotify(int16_t group, TQXButton* sender, int& answered) {
  if (answered >= 1 || groupIndex <= 0 || groupIndex != group || sender == this || !down_) return;
  // Going up sends no notice to the group, so this can't recurse.
  SetDown(false);
  answered = 1;
}

void TQXButton::SetPrefix(const QString& p) {
  // A prefix has at most three characters; the rest is cut before the comparison, so "ABCD" over
  // "ABC" counts as unchanged.
  QString v = p.left(3);
  if (v == prefix_) return;
  prefix_ = v;
  update();
}

void TQXButton::SetSplitRange(int16_t v) {
  splitRange_ = v;
  if (!prefix_.isEmpty()) update();
}

void TQXButton::SetColor(const QColor& c) {
  color_ = c;
  update();
}

void TQXButton::SetColorPrefix(const QColor& c) {
  if (c == colorPrefix_) return;
  colorPrefix_ = c;
  update();
}

void TQXButton::SetColorPrefixHighlight(const QColor& c) {
  if (c == colorPrefixHighlight_) return;
  colorPrefixHighlight_ = c;
  update();
}

void TQXButton::SetColorToggle(const QColor& c) {
  // The colour is dropped unless the button is already in toggle style, so the style must be set
  // first. The same holds for the highlighted caption colour.
  if (style_ != bsToggle) return;
  colorToggle_ = c;
  if (down_) update();
}

void TQXButton::SetColorCaptionHighlight(const QColor& c) {
  if (style_ != bsToggle) return;
  colorCaptionHighlight_ = c;
  if (down_) update();
}

void TQXButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  p.fillRect(r, color_);
  const bool toggledDown = style_ == bsToggle && down_;
  if (toggledDown) p.fillRect(r, colorToggle_);
  QRect b = r.adjusted(0, 0, -1, -1);
  const QColor light = Sys(QPalette::Light), frame = Sys(QPalette::Shadow), face = Sys(QPalette::Button),
               shadow = Sys(QPalette::Dark);
  // Two nested rings make the edge. The sunken look swaps the light and dark colours of both
  // rings.
  if (bevel_ == 5) {
    DrawBevel(p, b, light, frame);
    DrawBevel(p, b, face, shadow);
  } else {
    DrawBevel(p, b, frame, light);
    DrawBevel(p, b, shadow, face);
  }
  const QFontMetrics fm(font());
  const int th = fm.height();
  // Centres the text line and lifts it by a pixel. With a face from 2 to 21 (height 20) and a font
  // height of 15, y is 2 + 2 - 1 = 3. A font taller than the face starts at 1.
  const int y = th <= b.height() ? (b.height() - th) / 2 + b.top() - 1 : 1;
  if (prefix_.isEmpty()) {
    p.setPen(toggledDown ? colorCaptionHighlight_ : captionColour_);
    const int w = fm.horizontalAdvance(caption_);
    // A caption wider than the face starts at its left edge, so only its end is cut off, not both
    // ends.
    const int x = w > b.width() ? b.left() : b.left() + (b.width() - w) / 2;
    p.drawText(QRect(x, y, b.right() - x + 1, th), Qt::AlignLeft | Qt::AlignTop, caption_);
    return;
  }
  p.setPen(toggledDown ? colorPrefixHighlight_ : colorPrefix_);
  // The clip keeps a long prefix out of the caption's part. With a split of 30 and a face from 2
  // to 71, the prefix starts at 7 and shows up to 29, and the caption shows from 35 to 65.
  p.setClipRect(QRect(b.left(), b.top(), splitRange_ - b.left(), b.height()));
  p.drawText(QRect(b.left() + 5, y, splitRange_, th), Qt::AlignLeft | Qt::AlignTop, prefix_);
  p.setClipRect(QRect(splitRange_ + 5, b.top(), b.right() - 5 - (splitRange_ + 5), b.height()));
  p.setPen(toggledDown ? colorCaptionHighlight_ : captionColour_);
  p.drawText(QRect(splitRange_ + 5, y, b.width(), th), Qt::AlignLeft | Qt::AlignTop, caption_);
}

void TQXButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Only the look changes on the press; the down state waits for the release.
  bevel_ = 4;
  update();
}

void TQXButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (style_ == bsToggle) {
    // A button that is down in a group stays down when clicked, so the group doesn't lose its
    // choice; only a sibling going down or a direct SetDown releases it. SetDown sets the bevel
    // itself, while the other branch restates the sunken one.
    if (!(down_ && groupIndex > 0)) SetDown(!down_);
    else bevel_ = 4;
  } else {
    bevel_ = 5;
    update();
  }
  // Called after the state change, so the handler sees the new state. A release outside the button
  // isn't reported.
  if (OnClick && rect().contains(e->position().toPoint())) OnClick(this);
}

void TQXButton::enterEvent(QEnterEvent*) {
  inside_ = true;
  if (OnMouseEnter) OnMouseEnter(this);
}

void TQXButton::leaveEvent(QEvent*) {
  // A leave is reported only after an enter, so the two callbacks stay paired.
  if (!inside_) return;
  inside_ = false;
  if (OnMouseLeave) OnMouseLeave(this);
}

void TQXButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) {
    // The caption colour is a cached copy of the palette's and has to be read again here.
    captionColour_ = palette().color(QPalette::WindowText);
    update();
  }
  QWidget::changeEvent(e);
}

// ---- TQXNavigationButton ----------------------------------------------------------------------

TQXNavigationButton::TQXNavigationButton(QWidget* parent) : QWidget(parent) {
  resize(20, 20);
  color = Sys(QPalette::Shadow);
}

void TQXNavigationButton::SetBorderStyle(TBorderStyle s) {
  if (s == border_) return;
  border_ = s;
  update();
}
void TQXNavigationButton::SetFrameStyle(TFrameStyle s) {
  if (s == frame_) return;
  frame_ = s;
  update();
}
void TQXNavigationButton::SetButtonStyle(TNavStyle s) {
  if (s == style_) return;
  style_ = s;
  update();
}
void TQXNavigationButton::SetFrameWidth(int16_t w) {
  // A frame of half the width or more would leave no room for the glyph, so it is ignored. At a
  // width of 20, 9 is taken and 10 is not.
  if (w < width() / 2.0) frameWidth_ = w;
}

void TQXNavigationButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect().adjusted(0, 0, -1, -1);
  const QColor frameC = Sys(QPalette::Shadow), hl = Sys(QPalette::Light);
  if (border_ == bsSingle) {
    p.setPen(frameC);
    p.drawRect(r);
    r.adjust(1, 1, -1, -1);
  }
  // Raised gives a highlight at the top left, recessed one at the bottom right; flat uses the
  // frame colour for both.
  QColor light = frame_ == fRaised ? hl : frameC, dark = frame_ == fRecessed ? hl : frameC;
  if (frameWidth_ > 0) {
    QRect e = r;
    DrawBevel(p, e, light, dark);
    // The bevel is drawn one pixel wide whatever the frame width; the rest of the width stays as a
    // gap around the glyph.
    r.adjust(frameWidth_, frameWidth_, -frameWidth_, -frameWidth_);
  }
  const int L = r.left(), T = r.top(), R = r.right(), B = r.bottom(), cx = r.center().x(), cy = r.center().y();
  QPolygon glyph;
  switch (style_) {
    // In each arrow the first point is the tip. The edge drawing below relies on this point order
    // when it picks a colour for each side.
    case bsLeft: glyph << QPoint(L, cy) << QPoint(R - 1, T) << QPoint(R - 1, B - 1); break;
    case bsRight: glyph << QPoint(R, cy) << QPoint(L, B) << QPoint(L, T); break;
    case bsUp: glyph << QPoint(cx, T) << QPoint(R, B - 1) << QPoint(L, B - 1); break;
    case bsDown: glyph << QPoint(cx, B) << QPoint(L, T) << QPoint(R, T); break;
    case bsCenter:
      if (frame_ != fFlat) {
        p.setPen(light);
        p.setBrush(light);
        p.drawEllipse(r);
        p.setPen(dark);
        p.setBrush(dark);
        p.drawEllipse(r.translated(1, 1));
        r.adjust(1, 1, -1, -1);
      }
      p.setPen(color);
      p.setBrush(color);
      p.drawEllipse(r);
      // The round glyph is complete here; the code after the switch needs the three points of an
      // arrow.
      return;
  }
  // A glyph in the plain button colour isn't filled, only its edges are drawn.
  if (color != Sys(QPalette::Button)) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(glyph);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(style_ == bsLeft || style_ == bsDown ? light : dark);
  p.drawLine(glyph[0], glyph[1]);
  p.setPen(style_ == bsLeft || style_ == bsDown ? dark : light);
  p.drawLine(glyph[1], glyph[2]);
  p.setPen(style_ == bsUp || style_ == bsDown ? (style_ == bsUp ? light : dark) : (style_ == bsLeft ? dark : light));
  p.drawLine(glyph[2], glyph[0]);
}

void TQXNavigationButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnClick && rect().contains(e->position().toPoint())) OnClick(this);
}

// ---- TQXEdit ----------------------------------------------------------------------------------

TQXEdit::TQXEdit(QWidget* parent) : QLineEdit(parent) {
  QFont f("FixedSys");
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPixelSize(12);
  setFont(f);
  setContextMenuPolicy(Qt::NoContextMenu);
  SetInsert(false);
}

void TQXEdit::SetInsert(bool on) {
  insert_ = on;
  // The caret is a thin bar of 2 in insert mode and a block of 8 in overwrite mode.
  caretWidth_ = on ? 2 : 8;
  update();
}

void TQXEdit::focusInEvent(QFocusEvent* e) {
  // Saved before the highlight colour is set, so that losing the focus restores exactly the
  // palette from before.
  before_ = palette();
  QPalette p = palette();
  p.setColor(QPalette::Base, Sys(QPalette::ToolTipBase));
  setPalette(p);
  QLineEdit::focusInEvent(e);
  SetInsert(insert_);
  // This must follow the base handler, which may select the whole text when the focus comes by
  // keyboard.
  setCursorPosition(0);
  deselect();
}

void TQXEdit::focusOutEvent(QFocusEvent* e) {
  setPalette(before_);
  QLineEdit::focusOutEvent(e);
}

void TQXEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Insert) SetInsert(!insert_);
  QLineEdit::keyPressEvent(e);
}

void TQXEdit::mousePressEvent(QMouseEvent* e) {
  // A click only focuses: no caret placement, no selection by mouse.
  if ((e->button() == Qt::LeftButton || e->button() == Qt::RightButton) && !hasFocus()) setFocus(Qt::MouseFocusReason);
}

// ---- TQxComboBox ------------------------------------------------------------------------------

// Items are drawn 24 pixels in, the image (the item's value as an index) in
// that margin, the text in the control's font, in the item's own font, or
// both halves with a separator line.
class TQxComboDelegate : public QStyledItemDelegate {
 public:
  // The combo is also the delegate's parent and deletes it, so the raw back pointer stays valid
  // for the delegate's life.
  explicit TQxComboDelegate(TQxComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QSize s = QStyledItemDelegate::sizeHint(o, i);
    // Every row has the height of the control's own font plus 4, even when its text is shown in a
    // larger font of its own.
    s.setHeight(QFontMetrics(combo_->font()).height() + 4);
    return s;
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QRect r = o.rect;
    p->fillRect(r, (o.state & QStyle::State_Selected) ? o.palette.highlight() : o.palette.base());
    r.setLeft(r.left() + 24);
    const int value = i.data(kValueRole).toInt();
    // An image is optional: without a list, or with a value outside it, the margin just stays
    // empty.
    if (combo_->Images() && value >= 0 && value < combo_->Images()->size())
      p->drawPixmap(r.left() - 20, r.top(), (*combo_->Images())[value]);
    const QColor text = !combo_->isEnabled() ? o.palette.color(QPalette::Disabled, QPalette::Text)
                        : (o.state & QStyle::State_Selected) ? o.palette.highlightedText().color()
                                                             : o.palette.text().color();
    p->setPen(text);
    const QString item = i.data(Qt::DisplayRole).toString();
    const QFont own(i.data(kFontRole).toString());
    const int offset = (r.height() - QFontMetrics(combo_->font()).height()) / 2;
    switch (combo_->ShowStyle()) {
      case TQxComboBox::ssText:
        p->setFont(combo_->font());
        p->drawText(r.adjusted(2, offset, 0, 0), Qt::AlignLeft | Qt::AlignTop, item);
        break;
      case TQxComboBox::ssExample:
        p->setFont(own);
        p->drawText(r.adjusted(2, offset, 0, 0), Qt::AlignLeft | Qt::AlignTop, item);
        break;
      case TQxComboBox::ssTextAndExample: {
        // The row is split in two. With 176 pixels right of the margin, half is 84: the name
        // starts at 2, the line stands at 86 and the sample starts at 90.
        const int half = r.width() / 2 - 4;
        p->setFont(combo_->font());
        p->drawText(QRect(r.left() + 2, r.top() + offset, half, r.height()), Qt::AlignLeft | Qt::AlignTop, item);
        p->drawLine(r.left() + half + 2, r.top(), r.left() + half + 2, r.bottom());
        p->setFont(own);
        p->drawText(QRect(r.left() + half + 6, r.top() + offset, r.width() - half - 6, r.height()),
                    Qt::AlignLeft | Qt::AlignTop, item);
        break;
      }
    }
  }

 private:
  TQxComboBox* combo_;
};

TQxComboBox::TQxComboBox(QWidget* parent) : QComboBox(parent) {
  setInsertPolicy(QComboBox::InsertAlphabetically);
  setItemDelegate(new TQxComboDelegate(this));
}

void TQxComboBox::SetShowStyle(TShowStyle s) {
  showStyle_ = s;
  update();
}

void TQxComboBox::SetImages(const QList<QPixmap>* images) {
  // Only the pointer is kept, so the list must outlive the combo or be replaced by null first.
  images_ = images;
  update();
}

void TQxComboBox::AddItemInfo(const QString& item, int32_t value, const QString& fontName) {
  // Sorted: the item goes before the first larger text.
  int at = 0;
  while (at < count() && itemText(at).compare(item, Qt::CaseInsensitive) <= 0) ++at;
  // The insert policy covers only what a user types in, so the place is worked out here. Texts
  // equal but for case go after those already there: "arial" added to "Arial", "Courier" lands at
  // index 1. This works only while the list is already sorted.
  insertItem(at, item);
  setItemData(at, value, kValueRole);
  setItemData(at, fontName, kFontRole);
}

void TQxComboBox::ClearItems() { clear(); }

int TQxComboBox::SelectFont(const QFont& font) {
  // The family must match exactly, including case. With no match the index is -1, which clears the
  // selection and is returned.
  int i = findText(font.family(), Qt::MatchExactly);
  setCurrentIndex(i);
  return i;
}

QString TQxComboBox::GetSelectedText() const { return currentIndex() < 0 ? QString() : currentText(); }

// Ignores case, unlike SelectFont; a text that isn't found clears the selection.
void TQxComboBox::SelectText(const QString& text) { setCurrentIndex(findText(text, Qt::MatchFixedString)); }

int32_t QxComboItemValue(const TQxComboBox& combo, int n) {
  if (n < 0 || n >= combo.count()) return -1;
  // An item that was inserted without AddItemInfo has no stored value and gives 0.
  return combo.itemData(n, kValueRole).toInt();
}

// ---- TButtonEdit -------------------------------------------------------------------------------

namespace {

constexpr int kSpinWidth = 15, kSpinHeight = 17, kLinkHeight = 17;

// The link button's own picture: three dots.
const QPixmap& LinkPicture() {
  // Drawn once, on the first call. A pixmap needs the application object, so this can't be a
  // constant set up at program start.
  static const QPixmap p = [] {
    QPixmap m(11, 5);
    m.fill(Qt::transparent);
    QPainter g(&m);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 0, 0));
    for (int i = 0; i < 3; ++i) g.drawRect(i * 4, 2, 2, 2);
    return m;
  }();
  return p;
}

// The key code a field's key-down handler sees (the virtual key where the
// keyboard has one).
uint16_t KeyCodeOf(const QKeyEvent* e) {
  const int k = e->key();
  // Qt's codes for A to Z and 0 to 9 equal the virtual key codes, so they pass unchanged.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return uint16_t(k);
  switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default:
      // The function keys follow one another in both tables: F5 gives 0x70 + 4 = 0x74.
      if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return uint16_t(0x70 + (k - Qt::Key_F1));
      return uint16_t(k & 0xFFFF);
  }
}

bool IsPasteOrCut(const QKeyEvent* e) {
  return e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
         (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier)) ||
         (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ShiftModifier));
}

}  // namespace

TButtonEdit::TButtonEdit(QWidget* parent) : QLineEdit(parent) {
  setText("0");
  Relayout();
}

TButtonEdit::~TButtonEdit() {
  // The buttons are children: they go with the edit; it only forgets them.
  spin_ = nullptr;
  up_ = down_ = link_ = nullptr;
}

// Keeps the rule that at most one of the spin and link buttons exists. The glyph and the layout
// come after the switch because they depend on which button is there now.
void TButtonEdit::SetButtonFormat(TButtonFormat f) {
  if (f == format_) return;
  format_ = f;
  switch (f) {
    case bfNone:
      FreeSpinButton();
      FreeLinkButton();
      break;
    case bfSpin:
      CreateSpinButton();
      FreeLinkButton();
      break;
    case bfLink:
      FreeSpinButton();
      CreateLinkButton();
      break;
  }
  UpdateGlyph();
  Relayout();
  update();
}

void TButtonEdit::CreateSpinButton() {
  if (spin_) return;
  spin_ = new QWidget(this);
  spin_->setObjectName("SpinButton");
  spin_->setFixedSize(kSpinWidth, kSpinHeight);
  up_ = new QToolButton(spin_);
  up_->setObjectName("SpinUp");
  down_ = new QToolButton(spin_);
  down_->setObjectName("SpinDown");
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);  // repeats while held
    // A click on an arrow must leave the focus in the edit; otherwise each click would run the
    // focus handlers and their text check.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFocusProxy(this);
  }
  // The odd height is shared out as 17 / 2 = 8 for the upper button and the remaining 9 for the
  // lower.
  up_->setGeometry(0, 0, kSpinWidth, kSpinHeight / 2);
  down_->setGeometry(0, kSpinHeight / 2, kSpinWidth, kSpinHeight - kSpinHeight / 2);
  connect(up_, &QToolButton::clicked, this, [this] { UpClick(); });
  connect(down_, &QToolButton::clicked, this, [this] { DownClick(); });
  spin_->show();
}

void TButtonEdit::FreeSpinButton() {
  // Deletes the two arrow buttons too, as they are its children, so their pointers must be cleared
  // along with it.
  delete spin_;
  spin_ = nullptr;
  up_ = down_ = nullptr;
}

void TButtonEdit::CreateLinkButton() {
  if (link_) return;
  link_ = new QToolButton(this);
  link_->setObjectName("LinkButton");
  link_->setFocusPolicy(Qt::NoFocus);
  link_->setCursor(Qt::ArrowCursor);
  // The width is remembered even while no link button exists, so one set earlier takes effect
  // here.
  link_->resize(linkWidth_, kLinkHeight);
  link_->setIcon(QIcon(LinkPicture()));
  connect(link_, &QToolButton::clicked, this, [this] {
    if (onButtonClick_) onButtonClick_();
  });
  link_->show();
}

void TButtonEdit::FreeLinkButton() {
  delete link_;
  link_ = nullptr;
}

void TButtonEdit::SetOnButtonClick(std::function<void()> click) { onButtonClick_ = std::move(click); }

void TButtonEdit::SetButtonImages(const QList<QPixmap>* images) {
  images_ = images;
  UpdateGlyph();
}

void TButtonEdit::SetButtonImageIndex(int32_t index) {
  imageIndex_ = index;
  UpdateGlyph();
}

void TButtonEdit::SetButtonGlyph(const QPixmap& glyph) {
  glyph_ = glyph.copy();
  UpdateGlyph();
}

int32_t TButtonEdit::ButtonWidth() const {
  if (link_) return link_->width();
  if (spin_) return spin_->width();
  return 0;
}

void TButtonEdit::SetButtonWidth(int32_t w) {
  linkWidth_ = w;
  if (link_) {
    link_->resize(w, link_->height());
    Relayout();
  }
}

QPixmap TButtonEdit::LinkGlyph() const { return link_ ? link_->icon().pixmap(link_->iconSize()) : QPixmap(); }

void TButtonEdit::UpdateGlyph() {
  if (!link_) return;
  QPixmap p;
  // A valid index into the image list wins, then the edit's own glyph, then the three dots.
  if (images_ && imageIndex_ >= 0 && imageIndex_ < images_->size()) p = images_->at(imageIndex_);
  else if (glyph_.isNull()) p = LinkPicture();
  else p = glyph_;
  link_->setIcon(QIcon(p));
  link_->setIconSize(p.size());
}

// Reads the number from the text each time; nothing is cached. Text that isn't a 32-bit integer,
// an empty one for example, counts as minValue.
int32_t TButtonEdit::Value() const {
  bool ok = false;
  const int32_t v = text().trimmed().toInt(&ok);
  return ok ? v : minValue;
}

int32_t TButtonEdit::Checked(int32_t v) const {
  // Equal bounds mean no limit at all. With bounds 1 and 10, 12 becomes 10 and -3 becomes 1.
  if (minValue == maxValue) return v;
  return std::min(std::max(v, minValue), maxValue);
}

void TButtonEdit::SetValue(int32_t v) {
  // Outside the spin format the text is free and isn't touched, so the format must be set before a
  // value.
  if (format_ != bfSpin) return;
  // An unchanged text keeps its selection.
  const QString t = QString::number(Checked(v));
  if (t != text()) setText(t);
}

void TButtonEdit::Beep() {
  ++beeps_;
  QApplication::beep();
}

void TButtonEdit::UpClick() {
  if (isReadOnly()) return Beep();
  // The step starts from the text as it stands, including a number just being typed, and SetValue
  // limits the result: 9 plus 3 with a maximum of 10 gives 10.
  SetValue(Value() + increment);
}

void TButtonEdit::DownClick() {
  if (isReadOnly()) return Beep();
  SetValue(Value() - increment);
}

bool TButtonEdit::IsValidChar(QChar c) const {
  if (!editorEnabled) return false;
  // Control characters such as Backspace (8) must pass, or the text couldn't be edited.
  if (c.unicode() < 32) return true;
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == QLocale().decimalPoint().at(0);
}

void TButtonEdit::CheckText() {
  // Reading and writing back tidies the text: "007" becomes "7", an empty text becomes minValue
  // and a number out of range moves to the nearest bound.
  if (format_ == bfSpin) SetValue(Value());
}

void TButtonEdit::KeyPress(QKeyEvent* e) {
  const QString t = e->text();
  if (format_ == bfSpin && !t.isEmpty() && !IsValidChar(t.at(0))) {
    Beep();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void TButtonEdit::keyPressEvent(QKeyEvent* e) {
  // Tested first because Ctrl+V would otherwise fall through to the base class at the end, past
  // the character filter.
  if (IsPasteOrCut(e)) {
    if (editorEnabled && !isReadOnly()) QLineEdit::keyPressEvent(e);
    return;
  }
  if (format_ == bfSpin && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    if (e->key() == Qt::Key_Up) UpClick();
    else DownClick();
    return;
  }
  const QString t = e->text();
  // KeyPress is reached only with a non-empty text, which the derived field's version relies on.
  // Keys with Ctrl or Alt go straight to the base class.
  if (!t.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return KeyPress(e);
  QLineEdit::keyPressEvent(e);
}

void TButtonEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // On a mouse click the selection is left out, so the click can place the caret.
  if (autoSelect && !(QApplication::mouseButtons() & Qt::LeftButton)) selectAll();
  CheckText();
}

void TButtonEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  CheckText();
}

void TButtonEdit::contextMenuEvent(QContextMenuEvent* e) {
  // Its paste and cut would pass the key check.
  if (editorEnabled && !isReadOnly()) QLineEdit::contextMenuEvent(e);
}

bool TButtonEdit::event(QEvent* e) {
  // The shortcuts of paste and cut are the edit's own keys here.
  if (e->type() == QEvent::ShortcutOverride && IsPasteOrCut(static_cast<QKeyEvent*>(e))) {
    // Accepting makes Qt deliver the key as a normal key press instead of running a shortcut, so
    // keyPressEvent gets to decide about it.
    e->accept();
    return true;
  }
  return QLineEdit::event(e);
}

void TButtonEdit::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  Relayout();
}

void TButtonEdit::Relayout() {
  // The smallest height that shows the font: 4 borders, the character
  // height and a quarter of the smaller of it and the system font's.
  const int own = fontMetrics().height(), sys = QFontMetrics(QApplication::font()).height();
  // With a font height of 20 and a system font of 13 this gives 4 + 20 + 3 + 2 = 29.
  const int minHeight = 4 + own + std::min(own, sys) / 4 + 2;
  if (minimumHeight() != minHeight) setMinimumHeight(minHeight);
  const int bw = ButtonWidth();
  QWidget* button = link_ ? static_cast<QWidget*>(link_) : spin_;
  if (button) {
    const int frame = hasFrame() ? 2 : 0;
    // The button sits at the right inside the frame: at a width of 100, a button of 15 and a frame
    // of 2 it starts at 83. A very low edit still gives it a height of 1.
    button->setGeometry(width() - bw - frame, frame, bw, std::max(1, height() - 2 * frame));
    if (spin_) {
      up_->setGeometry(0, 0, bw, spin_->height() / 2);
      down_->setGeometry(0, spin_->height() / 2, bw, spin_->height() - spin_->height() / 2);
    }
  }
  // Reserves the button's width at the right, so that the text doesn't run under it; without a
  // button the margin is 0.
  setTextMargins(0, 0, bw, 0);
}

// ---- TEdit_Field ---------------------------------------------------------------------------------

TEdit_Field::TEdit_Field(QWidget* parent) : TButtonEdit(parent) {
  // The base constructor has already set "0", so that is the first text to fall back on. The
  // signal is connected only after it.
  accepted_ = text();
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    // A handler set here replaces Changed, so the check of written text then runs only if the
    // handler calls it.
    if (onChange_) onChange_(t);
    else Changed(t);
  });
}

void TEdit_Field::keyPressEvent(QKeyEvent* e) {
  if (onEditFieldEvent) {
    uint16_t key = KeyCodeOf(e);
    onEditFieldEvent(this, key, e->modifiers());
    // A key of 0 after the handler means it has dealt with the event; the edit then never sees it.
    if (key == 0) return;
  }
  TButtonEdit::keyPressEvent(e);
}

void TEdit_Field::KeyPress(QKeyEvent* e) {
  QString t = e->text();
  QChar c = t.at(0);
  // The comma of the numeric keypad or a Czech keyboard counts as a point, and is converted before
  // the filter: it passes exactly when '.' is allowed.
  if (c == ',') c = '.';
  if (c.unicode() > 28 && !charAllowed.contains(c)) return;
  if (c.unicode() == 13) {
    // Enter moves on to the next field of the form and types nothing.
    if (parentWidget()) QMetaObject::invokeMethod(this, [this] { focusNextChild(); }, Qt::QueuedConnection);
    return;
  }
  if (c != t.at(0)) {
    // The base class types the event's own text, so a changed character needs an event of its own.
    // It is used up before this returns, so it can live on the stack.
    QKeyEvent point(e->type(), Qt::Key_Period, e->modifiers(), QString(c));
    return TButtonEdit::KeyPress(&point);
  }
  TButtonEdit::KeyPress(e);
}

// Checks text that was written or pasted as a whole. With digits and the point allowed, "1,5"
// becomes "1.5", while "1x" is refused entirely and the last accepted text returns. Without check_
// any text is taken as it is and becomes the new accepted one.
void TEdit_Field::Changed(const QString& text) {
  if (inCheck_) return;
  bool refused = false;
  QString t = text;
  if (check_ && t != accepted_) {
    for (qsizetype i = 0; i < t.size(); ++i) {
      if (t[i] == ',') t[i] = '.';
      else if (t[i].unicode() > 28 && !charAllowed.contains(t[i])) {
        refused = true;
        break;
      }
    }
  }
  // The check covers one change only; the next needs a new request.
  check_ = false;
  // The setText below raises textChanged again; this flag makes that nested call return at once.
  inCheck_ = true;
  if (refused) setText(accepted_);
  else if (t != text) setText(t);
  inCheck_ = false;
  // Read back from the edit rather than from t, which still holds the bad text after a refusal.
  accepted_ = this->text();
}
