// The tools area, its panels and their toolbars.
#include "elemedit/tools.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "elemedit/texts.h"
#include "platform/text/codepage.h"

namespace elemedit {
namespace {

// Zero can't clash with a command: the command numbers start at 2125, and SelectTool likewise
// takes 0 as no command.
constexpr int kSeparator = 0;
// The top toolbar of every panel.
const int kTopTools[] = {kToolUndo, kToolRedo,   kSeparator,  kToolMaxSize, kSeparator,   kToolGrid,
                         kToolSnap, kSeparator,  kToolMove,   kToolRotate,  kToolMirror,  kToolStretch,
                         kToolTrim, kToolErase};
const std::vector<int> kGeneralTools = {kToolLines,     kToolArc,   kToolCircle, kToolPolyline,
                                        kToolRectangle, kToolHatch, kToolMarker, kToolBaseSymbol};
const std::vector<int> kControlTools = {kToolBorderLines, kToolHatchAdd, kToolWallLine, kToolWallMarker};

// These commands run once per click and never become the current tool. Their buttons are made
// uncheckable, and HasTool, Press and the end of Click go by that, so a new one-shot command has
// to be listed here.
bool IsAction(int command) {
  return command == kToolUndo || command == kToolRedo || command == kToolMaxSize || command == kToolBaseSymbol;
}

// An arrow's head at tip, pointing along the direction (dx, dy).
void ArrowHead(QPainter& p, QPointF tip, QPointF dir, double size = 4.0) {
  const double len = std::hypot(dir.x(), dir.y());
  // A zero direction has no unit vector; returning here avoids the division by zero below.
  if (len <= 0) return;
  const QPointF u(dir.x() / len, dir.y() / len), n(-u.y(), u.x());
  // u is the unit direction and n is u turned by a right angle. For tip (22, 9), direction (1, 0)
  // and size 4, back is (18, 9) and the base corners are (18, 11.4) and (18, 6.6).
  const QPointF back = tip - u * size;
  p.drawPolygon(QPolygonF{tip, back + n * (size * 0.6), back - n * (size * 0.6)});
}

// A curved arrow over the top, its head at the left (undo) or the right end.
void DrawTurnArrow(QPainter& p, bool left) {
  QPainterPath arc;
  const QRectF round(4.5, 3, 15, 16);
  // Qt counts angles in degrees counter-clockwise from three o'clock. Undo starts at -20, low on
  // the right, and sweeps 190 over the top to 170 on the left; redo starts at 200 and sweeps
  // clockwise to 10.
  arc.arcMoveTo(round, left ? -20 : 200);
  arc.arcTo(round, left ? -20 : 200, left ? 190 : -190);
  // With a brush set, drawPath would also fill the area between the arc and its chord. The brush
  // comes back afterwards for the solid head.
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setBrush(p.pen().color());
  const QPointF end = arc.currentPosition();
  ArrowHead(p, end + QPointF(0, 4.5), QPointF(0, 1), 5.0);
}

// A frame with its four corners pointing outwards.
void DrawMaxSize(QPainter& p) {
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(8.5, 5.5, 7, 7));
  const QPointF corners[] = {{2.5, 1.5}, {21.5, 1.5}, {2.5, 16.5}, {21.5, 16.5}};
  for (QPointF c : corners) {
    // The signs point from the corner to the middle of the picture: (2.5, 1.5) gives 1, 1 and
    // (21.5, 16.5) gives -1, -1. Both strokes of a corner therefore stay inside the frame's reach.
    const double sx = c.x() < 12 ? 1 : -1, sy = c.y() < 9 ? 1 : -1;
    p.drawPolyline(QPolygonF{c + QPointF(0, 4 * sy), c, c + QPointF(4 * sx, 0)});
    p.drawLine(c, c + QPointF(4 * sx, 3.5 * sy));
  }
}

void DrawGrid(QPainter& p) {
  // Without a pen the squares keep their exact size of 2 × 2, filled by the brush that ToolPicture
  // has set; five columns and four rows result.
  p.setPen(Qt::NoPen);
  for (int x = 4; x <= 20; x += 4)
    for (int y = 3; y <= 15; y += 4) p.drawRect(QRectF(x - 1, y - 1, 2, 2));
}

// A cross hair catching a point in its square.
void DrawSnap(QPainter& p) {
  p.drawLine(QPointF(3, 9), QPointF(21, 9));
  p.drawLine(QPointF(12, 0), QPointF(12, 18));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(7.5, 4.5, 9, 9));
}

void DrawMove(QPainter& p) {
  p.drawLine(QPointF(5, 9), QPointF(19, 9));
  p.drawLine(QPointF(12, 3), QPointF(12, 15));
  ArrowHead(p, {2, 9}, {-1, 0});
  ArrowHead(p, {22, 9}, {1, 0});
  ArrowHead(p, {12, 0.5}, {0, -1});
  ArrowHead(p, {12, 17.5}, {0, 1});
}

// Three quarters of a circle ending in an arrow, round a centre point.
void DrawRotate(QPainter& p) {
  QPainterPath arc;
  const QRectF round(4.5, 1.5, 15, 15);
  arc.arcMoveTo(round, 90);
  // From the top the sweep runs counter-clockwise by way of the left and the bottom, and ends at
  // (19.5, 9).
  arc.arcTo(round, 90, 270);
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setBrush(p.pen().color());
  // Its head at the right, going on round upwards.
  ArrowHead(p, arc.currentPosition() + QPointF(0, -3.5), {0, -1}, 4.5);
  p.drawEllipse(QPointF(12, 9), 1.2, 1.2);
}

// A dashed axis between a shape and its mirror image.
void DrawMirror(QPainter& p) {
  QPen axis = p.pen();
  // Dash lengths are multiples of the pen width, so at width 1.4 this gives dashes of 2.8 and gaps
  // of 2.1. Saving and restoring the painter keeps the triangles' outlines solid.
  axis.setDashPattern({2, 1.5});
  p.save();
  p.setPen(axis);
  p.drawLine(QPointF(12, 0.5), QPointF(12, 17.5));
  p.restore();
  p.drawPolygon(QPolygonF{{9.5, 3}, {9.5, 15}, {2.5, 15}});
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygonF{{14.5, 3}, {14.5, 15}, {21.5, 15}});
}

// A box pulled out at one corner: its dashed larger outline and the arrow.
void DrawStretch(QPainter& p) {
  // Drawn while the brush is still set, so the small box is solid. It shares its lower left corner
  // (2.5, 15.5) with the dashed outline.
  p.drawRect(QRectF(2.5, 8.5, 7, 7));
  QPen dashed = p.pen();
  dashed.setDashPattern({1.5, 1.5});
  p.save();
  p.setPen(dashed);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(2.5, 1.5, 19, 14));
  p.restore();
  // The shaft stops short of the tip at (20, 3), and the head covers the rest. Its direction (7,
  // -3.5) is the shaft's own, so the two must be changed together.
  p.drawLine(QPointF(10, 8), QPointF(17, 4.5));
  ArrowHead(p, {20, 3}, {7, -3.5});
}

// A line cut at a cutting edge: the part beyond it dashed away.
void DrawTrim(QPainter& p) {
  QPen edge = p.pen();
  edge.setWidthF(2);
  p.save();
  p.setPen(edge);
  p.drawLine(QPointF(13, 1), QPointF(13, 17));
  p.restore();
  p.drawLine(QPointF(2, 9), QPointF(13, 9));
  QPen gone = p.pen();
  gone.setDashPattern({1.2, 1});
  p.setPen(gone);
  p.drawLine(QPointF(15.5, 9), QPointF(23, 9));
}

// An eraser lying aslant, its working end filled, on the line it rubs out.
void DrawErase(QPainter& p) {
  p.save();
  // The eraser is drawn round the origin and then placed. Negative angles turn counter-clockwise
  // on the screen, which brings the filled left end down to the line. The restore has to come
  // before that line, or it would be slanted too.
  p.translate(12, 8);
  p.rotate(-35);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(-8, -3.5, 16, 7), 1.5, 1.5);
  p.setBrush(p.pen().color());
  p.drawRoundedRect(QRectF(-8, -3.5, 6, 7), 1.5, 1.5);
  p.restore();
  p.drawLine(QPointF(3, 16.5), QPointF(21, 16.5));
}

}  // namespace

// Sets up the pen and brush that the drawing functions above take for granted; each may change
// them freely, as only one runs per picture.
QIcon ToolPicture(int command, const QColor& ink) {
  QPixmap pm(24, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(ink, 1.4);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(ink);
  switch (command) {
    case kToolUndo: DrawTurnArrow(p, true); break;
    case kToolRedo: DrawTurnArrow(p, false); break;
    case kToolMaxSize: DrawMaxSize(p); break;
    case kToolGrid: DrawGrid(p); break;
    case kToolSnap: DrawSnap(p); break;
    case kToolMove: DrawMove(p); break;
    case kToolRotate: DrawRotate(p); break;
    case kToolMirror: DrawMirror(p); break;
    case kToolStretch: DrawStretch(p); break;
    case kToolTrim: DrawTrim(p); break;
    case kToolErase: DrawErase(p); break;
    default: break;
  }
  // Painting has to end before the pixmap is copied into the icon.
  p.end();
  return QIcon(pm);
}

// Builds both toolbars and presses the default button, but starts no tool: the tool dialog first
// appears through SelectTool, RebuildToolDialog or Click.
CDlg_Werkzeug::CDlg_Werkzeug(CDlg_ZiZode* owner, QWidget* parent, std::vector<int> sideTools, int defaultTool)
    : QWidget(parent), owner_(owner), sideTools_(std::move(sideTools)), defaultTool_(defaultTool) {
  setObjectName("2030");
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(2, 2, 2, 2);
  top_ = new QToolBar(this);
  top_->setObjectName("2045");
  top_->setIconSize(QSize(24, 18));
  top_->setStyleSheet("QToolButton { padding: 0px; margin: 0px; }");
  for (int c : kTopTools) {
    if (c == kSeparator) {
      top_->addSeparator();
      continue;
    }
    // A pictogram on the button, the whole name in its text, tool tip and
    // accessible name: the row has room for no word.
    QAction* a = top_->addAction(ToolPicture(c, top_->palette().color(QPalette::ButtonText)), ToolTipText(c));
    // The command number as object name is the key by which ActionOf and Press find a button
    // again.
    a->setObjectName(QString::number(c));
    a->setToolTip(ToolTipText(c));
    if (QWidget* w = top_->widgetForAction(a)) w->setAccessibleName(ToolTipText(c));
    a->setCheckable(!IsAction(c));
    // Qt emits triggered for a user's click but not for setChecked, so Press can't lead back into
    // Click.
    connect(a, &QAction::triggered, this, [this, c] { Click(c); });
  }
  box->addWidget(top_);
  auto* row = new QHBoxLayout;
  side_ = new QToolBar(this);
  side_->setObjectName("2048");
  side_->setOrientation(Qt::Vertical);
  side_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (int c : sideTools_) {
    QString caption = Text(c);
    // Only the text before the first line break fits as a caption; a text without one is taken
    // whole.
    caption = caption.left(caption.indexOf('\n') < 0 ? caption.size() : caption.indexOf('\n'));
    QAction* a = side_->addAction(caption);
    a->setObjectName(QString::number(c));
    a->setToolTip(ToolTipText(c));
    a->setCheckable(!IsAction(c));
    connect(a, &QAction::triggered, this, [this, c] { Click(c); });
  }
  // Each button as wide as the widest.
  for (QAction* a : side_->actions())
    if (QWidget* w = side_->widgetForAction(a)) w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row->addWidget(side_, 0, Qt::AlignTop);
  toolHolder_ = new QWidget(this);
  toolHolder_->setObjectName("toolDialog");
  auto* holderBox = new QVBoxLayout(toolHolder_);
  holderBox->setContentsMargins(0, 0, 0, 0);
  holderBox->setAlignment(Qt::AlignTop);
  toolHolder_->setMinimumWidth(220);
  row->addWidget(toolHolder_, 1);
  box->addLayout(row, 1);
  // Both stay disabled until SetUndoState is called. The results of ActionOf are used unchecked
  // here and there, which relies on kTopTools holding both commands.
  ActionOf(kToolUndo)->setEnabled(false);
  ActionOf(kToolRedo)->setEnabled(false);
  Press(defaultTool_);
  currentTool_ = defaultTool_;
}

// The explicit call makes sure that the tool's Cancel is reached; destroying the member alone
// would skip that step.
CDlg_Werkzeug::~CDlg_Werkzeug() { DestroyToolDialog(); }

// Returns nullptr for a command that neither bar has, such as kToolWallLine in a panel built with
// kGeneralTools. Separators have no object name and so never match.
QAction* CDlg_Werkzeug::ActionOf(int command) const {
  const QString id = QString::number(command);
  for (QToolBar* bar : {top_, side_})
    for (QAction* a : bar->actions())
      if (a->objectName() == id) return a;
  return nullptr;
}

// False both for a command missing from this panel and for a one-shot command such as kToolUndo,
// though that has a button.
bool CDlg_Werkzeug::HasTool(int command) const {
  QAction* a = ActionOf(command);
  return a && a->isCheckable();
}

// Stands in for an exclusive action group across the two bars: the named button goes down and the
// other checkable ones come up. A command without a checkable button releases them all.
void CDlg_Werkzeug::Press(int command) {
  for (QToolBar* bar : {top_, side_})
    for (QAction* a : bar->actions())
      if (a->isCheckable()) a->setChecked(a->objectName() == QString::number(command));
}

void CDlg_Werkzeug::SelectTool(int command) {
  // In a panel of general tools, kToolWallLine (2163) falls back to the default kToolLines (2127),
  // and so does kToolUndo, which is no tool.
  const int tool = command == 0 || !HasTool(command) ? defaultTool_ : command;
  Press(tool);
  RebuildToolDialog(tool);
}

// Leaves currentTool_ alone, so that the same tool can be started again later.
void CDlg_Werkzeug::DestroyToolDialog() {
  if (!toolDialog_) return;
  // The window goes first, then the object, whose tool is cancelled.
  toolDialog_->hide();
  if (edit2d::IZiZode2D* zz = Editor().zizode.get()) toolDialog_->Cancel(*zz);
  toolDialog_.reset();
}

// The old tool is cancelled before the new one starts. currentTool_ is set even if the command has
// no dialog; the panel then has a current tool and a null toolDialog_.
void CDlg_Werkzeug::RebuildToolDialog(int command) {
  DestroyToolDialog();
  currentTool_ = command;
  toolDialog_ = MakeToolDialog(command, owner_, toolHolder_);
  if (!toolDialog_) return;
  toolHolder_->layout()->addWidget(toolDialog_.get());
  toolDialog_->Start(command);
  toolDialog_->show();
}

// Restarts the tool even though it is unchanged: its dialog is cancelled, destroyed and built
// anew.
void CDlg_Werkzeug::RefreshToolDialog() { RebuildToolDialog(currentTool_); }

void CDlg_Werkzeug::SetUndoState(bool undo, bool redo, const QString& undoText, const QString& redoText) {
  ActionOf(kToolUndo)->setEnabled(undo);
  ActionOf(kToolRedo)->setEnabled(redo);
  ActionOf(kToolUndo)->setToolTip(undoText);
  ActionOf(kToolRedo)->setToolTip(redoText);
}

// The one-shot commands return from the switch and leave the current tool and its dialog as they
// are. Without a main editor object, undo, redo and maximum size do nothing.
void CDlg_Werkzeug::Click(int command) {
  edit2d::IEdit2DMain* m = Editor().main.get();
  switch (command) {
    case kToolUndo:
      if (m) m->e2D_KeyDown(190, 0), m->e2D_KeyPress(46);
      return;
    case kToolRedo:
      if (m) m->e2D_KeyPress(58);
      return;
    case kToolMaxSize:
      if (m) m->e2D_MaxGross(owner_->Variant().wall ? 1 : 0, 1);
      return;
    case kToolBaseSymbol: {
      // The current directory belongs to the whole process, and a file dialog may change it. It is
      // put back whether a file was chosen or not, and before the host loads the symbol.
      const QString previous = QDir::currentPath();
      QFileDialog dialog(this, Text(kToolBaseSymbol).section('\n', 0, 0));
      dialog.setObjectName("baseSymbolFile");
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setDefaultSuffix("sm6");
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      dialog.setOption(QFileDialog::ReadOnly, false);
      // The filter text: pairs of caption and pattern separated by "|".
      const QStringList parts = Text(2156).split('|', Qt::SkipEmptyParts);
      QStringList filters;
      // Of "A|p|B|q" only A and B are kept. A last caption without a pattern is dropped, as i + 1
      // must still be a valid index.
      for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
      dialog.setNameFilters(filters);
      const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
      QDir::setCurrent(previous);
      if (ok)
        owner_->Host()->HostLoadBaseSymbol(plat::Utf8ToAnsi(dialog.selectedFiles().first().toStdString()),
                                           owner_->view, owner_->SelectedDetail());
      return;
    }
    default: break;
  }
  // The tool keys can ask for a command this panel doesn't offer; it is ignored, with no fallback
  // to the default as in SelectTool.
  if (!HasTool(command)) return;
  // Qt has already released the checkable button by the time this runs, hence the Press. If the
  // dialog is gone, the click goes on and builds it again.
  if (command == currentTool_ && toolDialog_) {
    Press(command);  // a pressed tool stays pressed
    return;
  }
  Press(command);
  RebuildToolDialog(command);
}

// ---- Tools areas -----------------------------------------------------------

CDlg_WerkzeugRahmen::CDlg_WerkzeugRahmen(CDlg_ZiZode* owner, QWidget* parent) {
  // The group belongs to its Qt parent and the panel to the group; this class only keeps pointers
  // to them.
  auto* group = new QGroupBox(QString::fromUtf8("Pracovní nástroje"), parent);
  group->setObjectName("2026");
  auto* box = new QVBoxLayout(group);
  box->setContentsMargins(2, 6, 2, 2);
  panel_ = new CDlg_Werkzeug(owner, group, kGeneralTools, kToolLines);
  box->addWidget(panel_);
  frame_ = group;
}

CPS_Werkzeug::CPS_Werkzeug(CDlg_ZiZode* owner, QWidget* parent) : owner_(owner) {
  sheet_ = new QTabWidget(parent);
  sheet_->setObjectName("sheet");
  // Created without a parent, since addTab hands the pages over to the tab widget.
  pages_[0] = new CDlg_Werkzeug(owner, nullptr, kControlTools, kToolBorderLines);
  pages_[0]->setObjectName("2028");
  pages_[1] = new CDlg_Werkzeug(owner, nullptr, kGeneralTools, kToolLines);
  pages_[1]->setObjectName("2029");
  sheet_->addTab(pages_[0], QString::fromUtf8("Řídící element"));
  sheet_->addTab(pages_[1], QString::fromUtf8("Obecný element"));
  // Connected after the pages are added, so the signal for the first tab isn't handled. This class
  // is no QObject, so sheet_ is the context, and the object must outlive any page change.
  QObject::connect(sheet_, &QTabWidget::currentChanged, sheet_, [this](int i) { PageChanged(i); });
}

QWidget* CPS_Werkzeug::Widget() { return sheet_; }
CDlg_Werkzeug* CPS_Werkzeug::ActivePanel() { return pages_[active_]; }

void CPS_Werkzeug::PageChanged(int index) {
  // Qt reports -1 when no page is current. The test against active_ keeps a repeated signal from
  // restarting the tool.
  if (index < 0 || index > 1 || index == active_) return;
  // The page left cancels its command and keeps its tool.
  pages_[active_]->DestroyToolDialog();
  active_ = index;
  CDlg_Werkzeug* p = pages_[active_];
  // Until the host is ready, the page only shows its pressed button. Afterwards a page left with
  // kToolWallLine starts that tool again on return.
  if (owner_->Host()->Ready()) p->SelectTool(p->CurrentTool());
  // Brings this panel's undo and redo buttons up to date with the owner's state, whatever they
  // showed before.
  p->SetUndoState(owner_->undoPossible, owner_->redoPossible, owner_->undoText, owner_->redoText);
}

}  // namespace elemedit
