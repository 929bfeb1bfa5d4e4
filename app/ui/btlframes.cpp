// The catalogue browser's property frames (walls, windows, doors, jambs)
// and its preview pane of the element's symbol or 3D object (see btlbrowser.h).
#include "app/ui/btlbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <unordered_map>

#include "shell/eventgate.h"
#include "shell/elembind.h"
#include "shell/gdtcall.h"
#include "commands/building/catalogue/symbol3d.h"
#include <QFileDialog>
#include "commands/building/catalogue/btldownload.h"
#include "commands/building/catalogue/btlsymbol.h"
#include "commands/building/catalogue/btledit.h"
#include "commands/building/catalogue/btlsettings.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "design/dialogs/include/designdlg.h"
#include "design/fitout/include/fitout.h"
#include "design/small/preview/preview.h"
#include "kernel/base/palette.h"
#include "app/ui/btlbrowserkit.h"

using namespace catalogue;
using namespace btlbrowse;

// ---- Property frames ---------------------------------------------------------------------------

TFrameCustomBtlProps::TFrameCustomBtlProps(QWidget* parent) : QWidget(parent) {
  setMinimumSize(208, 65);
  // The frames place their fields at fixed pixel positions. The base takes the rows at 8 and 37,
  // so derived frames start at 66 and go on in steps of 29 for edit rows.
  EdElement = AddEdit("EdElement", "Element:", 8, &LElement);
  EdElement->setReadOnly(true);
  EdElement->setEnabled(false);
  LElement->setEnabled(false);
  EdName = AddEdit("EdName", "Jméno:", 37, &LName);
  EdName->setMaxLength(45);
  // Qt emits editingFinished on Enter and again when the focus leaves, so EdNameExit has to cope
  // with calls in which nothing changed.
  connect(EdName, &QLineEdit::editingFinished, this, [this] { EdNameExit(); });
}

// Makes a caption and its edit in one row and returns the edit. The caption goes out through label
// only when the caller asks for it, mostly to grey it. Both belong to the frame as Qt children.
QLineEdit* TFrameCustomBtlProps::AddEdit(const char* name, const QString& caption, int top, QLabel** label) {
  auto* l = new QLabel(caption, this);
  l->setGeometry(8, top + 3, 70, 17);
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setGeometry(80, top, 120, 21);
  if (label) *label = l;
  return e;
}

QCheckBox* TFrameCustomBtlProps::AddCheck(const char* name, const QString& caption, int top) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(name);
  // Right to left puts the box behind its caption, so it stands towards the edit column.
  c->setLayoutDirection(Qt::RightToLeft);
  c->setGeometry(8, top, 120, 17);
  c->setEnabled(false);
  return c;
}

// Item is set before the virtual call because the ShowValues overrides read it. Null goes to
// ClearValues, so ShowValues may use Item unchecked. The frame doesn't own the item and keeps the
// bare pointer for EdNameExit, so set another item or null before this one is deleted.
void TFrameCustomBtlProps::SetItem(TCommonBtlItem* item) {
  Item = item;
  if (item) ShowValues();
  else ClearValues();
}

void TFrameCustomBtlProps::ShowValues() {
  EdElement->setText(Q(Item->ID));
  EdName->setText(Q(Item->Name));
}

void TFrameCustomBtlProps::ClearValues() {
  // The search also finds the edits added by derived frames, so their overrides have only check
  // boxes left to reset, and the jamb frame needs no override.
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->clear();
}

void TFrameCustomBtlProps::EdNameExit() {
  // Compared in the ANSI form in which the item holds its name. With no item shown, or an
  // unchanged name, SetName isn't called.
  if (!Item || A(EdName->text()) == Item->Name) return;
  try {
    Item->SetName(A(EdName->text()));
  } catch (const std::exception&) {
  }
}

TFrameWallBtlProps::TFrameWallBtlProps(QWidget* parent) : TFrameCustomBtlProps(parent) {
  // Room for the last row, which ends at 153 + 17 = 170.
  setMinimumHeight(175);
  // Takes each row's caption in turn, just long enough to grey it.
  QLabel* l = nullptr;
  EdThickness = AddEdit("EdThickness", "Tloušťka:", 66, &l);
  l->setEnabled(false);
  EdType = AddEdit("EdType", "Typ:", 95, &l);
  l->setEnabled(false);
  EdDIN = AddEdit("EdDIN", "DIN276:", 124, &l);
  l->setEnabled(false);
  for (QLineEdit* e : {EdThickness, EdType, EdDIN}) e->setReadOnly(true), e->setEnabled(false);
  CBFixed = AddCheck("CBFixed", "Pevná tl.:", 153);
}

void TFrameWallBtlProps::ShowValues() {
  TFrameCustomBtlProps::ShowValues();
  // The cast is unchecked: this frame must only be given wall items, so the frame has to match the
  // browser kind.
  auto* w = static_cast<TWallItem*>(Item);
  EdThickness->setText(Q(w->ThicknessText()));
  EdType->setText(Q(BtlWallTypeName(w->WallType)));
  EdDIN->setText(Q(w->DIN));
  CBFixed->setChecked(w->FixMeasure);
}

void TFrameWallBtlProps::ClearValues() {
  TFrameCustomBtlProps::ClearValues();
  CBFixed->setChecked(false);
}

TFrameWinBtlProps::TFrameWinBtlProps(QWidget* parent) : TFrameCustomBtlProps(parent) {
  setMinimumHeight(150);
  QLabel* l = nullptr;
  EdWidth = AddEdit("EdWidth", "Šířka:", 66, &l);
  l->setEnabled(false);
  EdHeight = AddEdit("EdHeight", "Výška:", 95, &l);
  l->setEnabled(false);
  EdWidth->setEnabled(false);
  EdHeight->setEnabled(false);
  CBFixed = AddCheck("CBFixed", "Pevný rozměr:", 124);
}

void TFrameWinBtlProps::ShowValues() {
  TFrameCustomBtlProps::ShowValues();
  auto* w = static_cast<TWindowItem*>(Item);
  EdWidth->setText(Q(w->WidthText()));
  EdHeight->setText(Q(w->HeightText()));
  CBFixed->setChecked(w->FixMeasure);
}

void TFrameWinBtlProps::ClearValues() {
  TFrameCustomBtlProps::ClearValues();
  CBFixed->setChecked(false);
}

TFrameDoorBtlProps::TFrameDoorBtlProps(QWidget* parent) : TFrameWinBtlProps(parent) {
  setMinimumHeight(171);
  // Sits one step of 25 below the window frame's check box at 124 and ends at 149 + 17 = 166,
  // within the height of 171.
  CBDoubleDoor = AddCheck("CBDoubleDoor", "Dvojité dveře:", 149);
}

void TFrameDoorBtlProps::ShowValues() {
  // The window part casts the same item to TWindowItem, so a door item has to be one as well.
  TFrameWinBtlProps::ShowValues();
  CBDoubleDoor->setChecked(static_cast<TDoorItem*>(Item)->DoubleDoor);
}

void TFrameDoorBtlProps::ClearValues() {
  TFrameWinBtlProps::ClearValues();
  CBDoubleDoor->setChecked(false);
}

TFrameJambBtlProps::TFrameJambBtlProps(QWidget* parent) : TFrameCustomBtlProps(parent) {
  setMinimumHeight(98);
  QLabel* l = nullptr;
  EdDepth = AddEdit("EdDepth", "Hloubka:", 66, &l);
  l->setEnabled(false);
  EdDepth->setReadOnly(true);
  EdDepth->setEnabled(false);
}

void TFrameJambBtlProps::ShowValues() {
  TFrameCustomBtlProps::ShowValues();
  EdDepth->setText(Q(static_cast<TJambItem*>(Item)->DepthText()));
}

// ---- Preview pane ------------------------------------------------------------------------------

TBtlPreview::~TBtlPreview() = default;

namespace {

// The 3D object file beside a symbol file: the same name with ".x3k", else
// with ".ovo"; empty when there is neither.
std::string ObjectFileBeside(const std::string& symbolFile) {
  if (symbolFile.empty()) return {};
  const size_t slash = symbolFile.find_last_of("/\\");
  const size_t dot = symbolFile.rfind('.');
  // A dot counts as the start of an extension only after the last slash. "lib.v2/door" keeps its
  // full name and gives "lib.v2/door.x3k", while "lib/door.sym" is cut to "lib/door".
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? symbolFile.substr(0, dot) : symbolFile;
  std::string found;
  // The order makes ".x3k" win when both files exist.
  for (const char* ext : {".x3k", ".ovo"})
    if (plat::FindFileNoCase(stem + ext, &found)) return found;
  return {};
}

}  // namespace

std::function<void(const QString&)>& TBtlPreview::InfoBox() {
  static std::function<void(const QString&)> box = [](const QString& t) {
    QMessageBox::information(QApplication::activeWindow(), QString(), t);
  };
  return box;
}

// Tests isHidden, not isVisible, so a shown view still counts while the form around it is hidden.
QWidget* TBtlPreview::Object3DView() const { return view3d_ && !view3d_->isHidden() ? view3d_ : nullptr; }

// The object file into the 3D view (made on first use); false when there is
// none or it cannot be read, and the 2D drawing shows instead.
bool TBtlPreview::Show3D() {
  if (objectFile_.empty()) return false;
  if (!view3d_) {
    static bool told = false;
    view3d_ = new CPreView(this);
    view3d_->setGeometry(rect());
    if (!view3d_->Initialize()) {
      delete view3d_;
      view3d_ = nullptr;
      // The failed view is deleted, so the next object file tries again, but the static flag keeps
      // the message to one per run across all panes.
      if (!told) {
        told = true;
        InfoBox()(QString::fromUtf8("X3k Player není korektně nainstalován."));
      }
      return false;
    }
  }
  // A view kept from an earlier symbol may still have the pane's old size.
  view3d_->setGeometry(rect());
  view3d_->Initialize();
  if (!view3d_->LoadObject(objectFile_.c_str())) return false;
  view3d_->show();
  view3d_->raise();
  return true;
}

void TBtlPreview::ShowSymbol(const std::string& file, const QString& text) {
  // Without a symbol, paintEvent falls back to the label's own text.
  if (file.empty()) symbol_.reset();
  else {
    if (!symbol_) symbol_ = std::make_unique<TSymbol>();
    symbol_->SetFileName(file);
    symbol_->Reload();  // the file may have been replaced by an edit or a drop
  }
  objectFile_ = ObjectFileBeside(file);
  if (!Show3D()) {
    // Cleared so that ObjectFile names a file only while it is shown in 3D.
    objectFile_.clear();
    if (view3d_) {
      view3d_->CloseVisu();
      view3d_->hide();
    }
  }
  setText(text);
  // The drawing may have changed under an unchanged text, so the repaint is asked for explicitly.
  update();
}

void TBtlPreview::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  // Loads the object again at the new size, but only while the 3D view is showing.
  if (Object3DView()) Show3D();
}

void TBtlPreview::paintEvent(QPaintEvent* e) {
  // Counted afresh on each paint, so SegmentsDrawn tells of the last one and stays 0 when no
  // symbol opens.
  drawn_ = 0;
  if (!symbol_ || !symbol_->Open()) return QLabel::paintEvent(e);
  QPainter p(this);
  auto colour = [](int16_t index) {
    int16_t r = 0, g = 0, b = 0;
    GdtGetPaletteRgb(index, r, g, b);
    return QColor(r & 255, g & 255, b & 255);
  };
  p.fillRect(rect(), colour(0));
  symbol_->Draw(width(), height(), [&](int x1, int y1, int x2, int y2, int16_t c) {
    QColor pen = colour(c);
    // A segment in the background colour would vanish, so it turns black on a light background and
    // white on a dark one: lightness 255 gives black, 0 gives white.
    if (pen == colour(0)) pen = pen.lightness() > 128 ? Qt::black : Qt::white;
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
    ++drawn_;
  });
  p.setPen(colour(0).lightness() > 128 ? Qt::black : Qt::white);
  // Only the text up to the first line break is drawn over the symbol, 4 pixels in from the edges.
  p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignBottom, text().section('\n', 0, 0));
}

TBtlPreview::TBtlPreview(QWidget* parent) : QLabel(parent) {
  setObjectName("PPreview");
  setAcceptDrops(true);
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setMinimumHeight(120);
}

void TBtlPreview::dragEnterEvent(QDragEnterEvent* e) {
  // A drag without URLs is left unaccepted, so Qt delivers no drop for it.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TBtlPreview::dropEvent(QDropEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (urls.isEmpty()) return;
  // The first URL decides for the whole drop: if it is local, the list goes on as file paths,
  // otherwise that one link alone is passed on.
  if (urls.front().isLocalFile()) {
    QStringList files;
    for (const QUrl& u : urls) files << u.toLocalFile();
    if (OnFilesDropped) OnFilesDropped(files);
  } else if (OnUrlDropped) {
    OnUrlDropped(urls.front().toString());
  }
  e->acceptProposedAction();
}
