// The tools area, its panels and their toolbars.
#include "elemedit/tools.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "elemedit/texts.h"
#include "platform/text/codepage.h"

namespace elemedit {
namespace {

constexpr int kSeparator = 0;
// The top toolbar of every panel.
const int kTopTools[] = {kToolUndo, kToolRedo,   kSeparator,  kToolMaxSize, kSeparator,   kToolGrid,
                         kToolSnap, kSeparator,  kToolMove,   kToolRotate,  kToolMirror,  kToolStretch,
                         kToolTrim, kToolErase};
const std::vector<int> kGeneralTools = {kToolLines,     kToolArc,   kToolCircle, kToolPolyline,
                                        kToolRectangle, kToolHatch, kToolMarker, kToolBaseSymbol};
const std::vector<int> kControlTools = {kToolBorderLines, kToolHatchAdd, kToolWallLine, kToolWallMarker};

bool IsAction(int command) {
  return command == kToolUndo || command == kToolRedo || command == kToolMaxSize || command == kToolBaseSymbol;
}

// A small picture for a top toolbar button: the tool's first letters.
QIcon LetterIcon(int command) {
  QPixmap pm(24, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  QString t = Text(command);
  t = t.left(t.indexOf('\n') < 0 ? t.size() : t.indexOf('\n'));
  const QString label = command == kToolMaxSize ? QString("Max") : t.left(3);
  p.drawText(pm.rect(), Qt::AlignCenter, label);
  return QIcon(pm);
}

}  // namespace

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
    QAction* a = top_->addAction(LetterIcon(c), ToolTipText(c));
    a->setObjectName(QString::number(c));
    a->setToolTip(ToolTipText(c));
    a->setCheckable(!IsAction(c));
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
  ActionOf(kToolUndo)->setEnabled(false);
  ActionOf(kToolRedo)->setEnabled(false);
  Press(defaultTool_);
  currentTool_ = defaultTool_;
}

CDlg_Werkzeug::~CDlg_Werkzeug() { DestroyToolDialog(); }

QAction* CDlg_Werkzeug::ActionOf(int command) const {
  const QString id = QString::number(command);
  for (QToolBar* bar : {top_, side_})
    for (QAction* a : bar->actions())
      if (a->objectName() == id) return a;
  return nullptr;
}

bool CDlg_Werkzeug::HasTool(int command) const {
  QAction* a = ActionOf(command);
  return a && a->isCheckable();
}

void CDlg_Werkzeug::Press(int command) {
  for (QToolBar* bar : {top_, side_})
    for (QAction* a : bar->actions())
      if (a->isCheckable()) a->setChecked(a->objectName() == QString::number(command));
}

void CDlg_Werkzeug::SelectTool(int command) {
  const int tool = command == 0 || !HasTool(command) ? defaultTool_ : command;
  Press(tool);
  RebuildToolDialog(tool);
}

void CDlg_Werkzeug::DestroyToolDialog() {
  if (!toolDialog_) return;
  // The window goes first, then the object, whose tool is cancelled.
  toolDialog_->hide();
  if (edit2d::IZiZode2D* zz = Editor().zizode.get()) toolDialog_->Cancel(*zz);
  toolDialog_.reset();
}

void CDlg_Werkzeug::RebuildToolDialog(int command) {
  DestroyToolDialog();
  currentTool_ = command;
  toolDialog_ = MakeToolDialog(command, owner_, toolHolder_);
  if (!toolDialog_) return;
  toolHolder_->layout()->addWidget(toolDialog_.get());
  toolDialog_->Start(command);
  toolDialog_->show();
}

void CDlg_Werkzeug::RefreshToolDialog() { RebuildToolDialog(currentTool_); }

void CDlg_Werkzeug::SetUndoState(bool undo, bool redo, const QString& undoText, const QString& redoText) {
  ActionOf(kToolUndo)->setEnabled(undo);
  ActionOf(kToolRedo)->setEnabled(redo);
  ActionOf(kToolUndo)->setToolTip(undoText);
  ActionOf(kToolRedo)->setToolTip(redoText);
}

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
  if (!HasTool(command)) return;
  if (command == currentTool_ && toolDialog_) {
    Press(command);  // a pressed tool stays pressed
    return;
  }
  Press(command);
  RebuildToolDialog(command);
}

// ---- Tools areas -----------------------------------------------------------

CDlg_WerkzeugRahmen::CDlg_WerkzeugRahmen(CDlg_ZiZode* owner, QWidget* parent) {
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
  pages_[0] = new CDlg_Werkzeug(owner, nullptr, kControlTools, kToolBorderLines);
  pages_[0]->setObjectName("2028");
  pages_[1] = new CDlg_Werkzeug(owner, nullptr, kGeneralTools, kToolLines);
  pages_[1]->setObjectName("2029");
  sheet_->addTab(pages_[0], QString::fromUtf8("Řídící element"));
  sheet_->addTab(pages_[1], QString::fromUtf8("Obecný element"));
  QObject::connect(sheet_, &QTabWidget::currentChanged, sheet_, [this](int i) { PageChanged(i); });
}

QWidget* CPS_Werkzeug::Widget() { return sheet_; }
CDlg_Werkzeug* CPS_Werkzeug::ActivePanel() { return pages_[active_]; }

void CPS_Werkzeug::PageChanged(int index) {
  if (index < 0 || index > 1 || index == active_) return;
  // The page left cancels its command and keeps its tool.
  pages_[active_]->DestroyToolDialog();
  active_ = index;
  CDlg_Werkzeug* p = pages_[active_];
  if (owner_->Host()->Ready()) p->SelectTool(p->CurrentTool());
  p->SetUndoState(owner_->undoPossible, owner_->redoPossible, owner_->undoText, owner_->redoText);
}

}  // namespace elemedit
