// The dimension sketch and its parameter dialog.
#include "design/dialogs/services/masssketch.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <cmath>

#include "libs/designcore/include/designcore.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"

// Draws a dimension picture with one letter per field onto an off-screen canvas shown in a label,
// and leads mouse clicks on it to the nearest field. SetFieldCount makes the table and SetField
// attaches the widgets; only then can values be bound by edit id, while SetSketchSize sets the
// scale that drawing and hit test share. DrawSketch repaints the background, so letters must be
// drawn after it. A double click opens CParameterDlg, which writes straight into the bound
// variable, and the owner then refreshes its controls. This hook, when set, runs that dialog in
// place of exec.
int (*CMassSkizze::runParameterDialog)(QDialog* d) = nullptr;

CMassSkizze::CMassSkizze(int templateId, CDesignDialog* owner, QLabel* picture, int32_t bitmapId)
    : CDesignDialog(templateId, owner), owner_(owner), picture_(picture) {
  // The address of a static member lies inside this module, which is how the module's folder is
  // found.
  std::string where = plat::ModuleFolder(reinterpret_cast<const void*>(&CMassSkizze::runParameterDialog));
  // Linked into a program rather than loaded as the library, the system
  // may not name the module: the program's folder holds the data then.
  if (where.empty()) where = plat::ProgramFolder();
  const QString folder = QString::fromStdString(where);
  // The family's data sit beside the library (designdlg/, as the string table).
  const QString name = QString("designdlg/sketch%1.png").arg(bitmapId & 0xFFFF);
  // If neither place has the picture, bitmap_ stays null and DrawSketch uses a plain white ground.
  if (!bitmap_.load(folder + "/" + name)) bitmap_.load(folder + "/data/" + name);
  if (picture_) {
    // The canvas takes the label's size once, here, so the label needs its final geometry before
    // construction. DrawPoint measures from the canvas height, GetFieldScreenPos from the label's.
    // The 1 by 1 minimum avoids a null image that could not be painted on.
    canvas_ = QImage(picture_->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas_.fill(Qt::white);
  }
}

CMassSkizze::~CMassSkizze() = default;

void CMassSkizze::SetFieldCount(int n) {
  // Assigning replaces every entry, so widgets and values set earlier are gone; a count of 0 or
  // less leaves the table alone.
  if (n > 0) fields_.assign(size_t(n), Field{});
}

// Indexes count from 1, and x and y are in sketch units with y pointing up. The value binding is
// left untouched.
void CMassSkizze::SetField(int index, int x, int y, QLineEdit* edit, QLabel* caption, QLabel* symbol, QLabel* unit,
                           QWidget* group) {
  if (!Valid(index)) return;
  Field& f = fields_[size_t(index - 1)];
  f.x = x, f.y = y, f.edit = edit, f.caption = caption, f.symbol = symbol, f.unit = unit, f.group = group;
}

void CMassSkizze::SetSketchSize(int width, int height) {
  if (!picture_ || width == 0 || height == 0) return;
  // Pixels per sketch unit: a label 300 pixels wide for a sketch width of 150 gives 2. Zero sizes
  // were turned away above, as they would divide by zero.
  scaleX_ = float(std::abs(double(picture_->width())) / width);
  scaleY_ = float(std::abs(double(picture_->height())) / height);
}

// Finds fields by the edit's object name, the id in decimal, so SetField must have run. The
// pointer is kept, not the number, so the variable must outlive the sketch. Its kind is stored
// with it because later reads and writes cast by that kind.
void CMassSkizze::SetFloatValue(int editId, float* value) {
  for (Field& f : fields_)
    if (f.edit && f.edit->objectName() == QString::number(editId)) f.kind = kFloat, f.value = value;
}
void CMassSkizze::SetDoubleValue(int editId, double* value) {
  for (Field& f : fields_)
    if (f.edit && f.edit->objectName() == QString::number(editId)) f.kind = kDouble, f.value = value;
}
void CMassSkizze::SetFloatValueAt(int index, float* value) {
  if (Valid(index)) fields_[size_t(index - 1)].kind = kFloat, fields_[size_t(index - 1)].value = value;
}
void CMassSkizze::SetDoubleValueAt(int index, double* value) {
  if (Valid(index)) fields_[size_t(index - 1)].kind = kDouble, fields_[size_t(index - 1)].value = value;
}

QPoint CMassSkizze::DrawPoint(int i) const {
  const Field& f = fields_[size_t(i - 1)];
  // Flips y, since the canvas counts downwards: with a scale of 2, y 50 on a canvas 200 high lands
  // at 100.
  return QPoint(int(std::trunc(f.x * scaleX_)), canvas_.height() - int(std::trunc(f.y * scaleY_)));
}

void CMassSkizze::Show() {
  if (picture_) picture_->setPixmap(QPixmap::fromImage(canvas_));
}

void CMassSkizze::DrawSketch() {
  if (!picture_) return;
  QPainter p(&canvas_);
  if (bitmap_.isNull())
    canvas_.fill(Qt::white);
  else
    p.drawImage(canvas_.rect(), bitmap_);
  p.end();
  Show();
}

// Tests isHidden rather than isVisible, so a control counts as usable while merely its parent is
// off screen.
bool CMassSkizze::Usable(const QWidget* w) { return w && w->isEnabled() && !w->isHidden(); }

void CMassSkizze::DrawFieldSymbol(QWidget* edit, QColor colour) {
  if (!edit || !picture_) return;
  QPainter p(&canvas_);
  p.setPen(colour);
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    if (f.edit != edit) continue;
    if (!f.symbol) break;
    const QString t = f.symbol->text();
    // The first and last characters of the symbol text are dropped, so "(h)" draws "h"; shorter
    // texts have nothing between them.
    if (t.size() < 3) continue;
    const QString letter = t.mid(1, t.size() - 2);
    // Centred on the point, standing on it.
    const QPoint at = DrawPoint(int(i + 1));
    const QFontMetrics fm(p.font());
    p.drawText(at.x() - fm.horizontalAdvance(letter) / 2, at.y() - fm.descent(), letter);
  }
  p.end();
  Show();
}

// Blue marks a field that can be edited and has a value bound, grey the rest.
void CMassSkizze::DrawAllValues() {
  for (const Field& f : fields_)
    if (f.edit)
      DrawFieldSymbol(f.edit, Usable(f.edit) && f.value ? QColor(0, 0, 255) : QColor(180, 180, 180));
}

// Only adds the red letter. One drawn red earlier stays red until it is drawn again, for example
// by DrawAllValues.
void CMassSkizze::OnEditSetFocus(QWidget* focused) {
  for (const Field& f : fields_)
    if (f.edit && f.edit == focused && Usable(f.edit)) DrawFieldSymbol(f.edit, QColor(255, 0, 0));
}

int CMassSkizze::IsInSketch(QPoint screen) const {
  if (!picture_) return 0;
  const QRect r(picture_->mapToGlobal(QPoint(0, 0)), picture_->size());
  // A QRect's right edge is left + width - 1, so a label 100 wide at 10 covers 10 to 109; the
  // adjustment takes in 110 as well.
  return r.adjusted(0, 0, 1, 1).contains(screen) ? 1 : 0;  // edges included
}

int CMassSkizze::GetFieldScreenPos(int index, QPoint* out) const {
  if (!Valid(index) || !picture_) return 0;
  const Field& f = fields_[size_t(index - 1)];
  const QPoint tl = picture_->mapToGlobal(QPoint(0, 0));
  *out = QPoint(tl.x() + int(std::trunc(f.x * scaleX_)), tl.y() + picture_->height() - int(std::trunc(f.y * scaleY_)));
  return 1;
}

// Returns the 1-based index of the field nearest to the click, with no limit on distance inside
// the picture; on a tie the lower index wins. Fields without an edit are passed over.
int CMassSkizze::HitTest(QPoint ownerPoint) const {
  if (!picture_ || !Usable(picture_) || !owner_) return 0;
  const QPoint screen = owner_->mapToGlobal(ownerPoint);
  if (!IsInSketch(screen)) return 0;
  int best = 0;
  double bestD = 1e30;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!fields_[i].edit) continue;
    QPoint at;
    GetFieldScreenPos(int(i + 1), &at);
    const double dx = at.x() - screen.x(), dy = at.y() - screen.y();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < bestD) bestD = d, best = int(i + 1);
  }
  if (!best) return 0;
  const Field& f = fields_[size_t(best - 1)];
  // Usability is checked after the search, so a click nearest to a disabled or unbound field hits
  // nothing instead of jumping to its neighbour.
  return Usable(f.edit) && f.value ? best : 0;
}

int CMassSkizze::OnLButtonDown(int x, int y) {
  const int field = HitTest(QPoint(x, y));
  if (!field) return 0;
  QLineEdit* e = fields_[size_t(field - 1)].edit;
  if (!e) return 0;
  e->setFocus(Qt::MouseFocusReason);
  e->selectAll();
  return 1;
}

int CMassSkizze::OnLButtonDblClk(int x, int y) {
  const int field = HitTest(QPoint(x, y));
  if (!field) return 0;
  const Field& f = fields_[size_t(field - 1)];
  if (!f.symbol || GetValueKind(field) == kNone) return 1;
  if (!Usable(f.edit)) return 0;
  CParameterDlg dlg(owner_, field, this);
  const int result = runParameterDialog ? runParameterDialog(&dlg) : dlg.exec();
  // The dialog changed the variable, not the owner's edit, so the owner must reload its controls.
  // HitTest gives 0 without an owner, so owner_ is set here.
  if (result == QDialog::Accepted) owner_->UpdateData(false);
  return 1;
}

// ---- the parameter dialog ------------------------------------------------------

CParameterDlg::CParameterDlg(CDesignDialog* owner, int field, CMassSkizze* sketch)
    : CDesignDialog(213, owner), field_(field), sketch_(sketch) {
  setWindowTitle("Parameter");
  auto* text = new QLabel("Text", this);
  auto* edit = new QLineEdit(this);
  auto* unit = new QLabel("cm", this);
  auto* ok = new QPushButton("OK", this);
  auto* storno = new QPushButton("Storno", this);
  // Dialog units of the template at about 1.75 pixels each.
  text->setGeometry(12, 28, 40, 16);
  edit->setGeometry(56, 24, 52, 21);
  unit->setGeometry(114, 28, 18, 14);
  ok->setGeometry(142, 12, 88, 24);
  storno->setGeometry(142, 38, 88, 24);
  resize(243, 75);
  // The ids tie the widgets to the data exchange: DoDataExchange addresses the edit as 1715, so
  // this must come before the UpdateData at the end.
  AddControl(1716, text), AddControl(1715, edit), AddControl(1713, unit), AddControl(1, ok), AddControl(2, storno);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(storno, &QPushButton::clicked, this, [this] { reject(); });

  // Caption: the field's group, else the sketch's title.
  if (QWidget* g = sketch_->GetGroupLabel(field_)) {
    // A label gives its text; other group widgets give their window title or, if that is empty,
    // their title property, as a group box has.
    if (auto* l = qobject_cast<QLabel*>(g)) setWindowTitle(l->text());
    else setWindowTitle(g->windowTitle().isEmpty() ? g->property("title").toString() : g->windowTitle());
  } else if (QString t; sketch_->GetTitle(&t) && !t.isEmpty()) {
    setWindowTitle(t);
  }
  QPoint at;
  if (sketch_->GetFieldScreenPos(field_, &at)) {
    int dx = 0;
    if (QLabel* c = sketch_->GetCaptionLabel(field_)) {
      const QSize old = text->size();
      text->resize(c->size());
      // Keeps the caption's vertical centre: growing from 16 to 24 high moves it up by 4.
      text->move(text->x(), text->y() - (c->height() - old.height()) / 2);
      dx = c->width() - old.width();
    }
    unit->move(unit->x() + dx, unit->y());
    edit->move(edit->x() + dx, edit->y());
    if (QLabel* u = sketch_->GetUnitLabel(field_)) {
      const int old = unit->width();
      unit->resize(u->size());
      // The edit and unit have already moved by the caption's growth alone; the buttons and the
      // dialog width need the unit's growth too. A caption going from 40 to 90 and a unit from 18
      // to 30 make dx 62 and the width 305.
      dx += u->width() - old;
    }
    resize(width() + dx, height());
    ok->move(ok->x() + dx, ok->y());
    storno->move(storno->x() + dx, storno->y());
    // The edit box starts at the letter; kept inside the owner sideways.
    int left = at.x() - edit->x();
    const QRect ownerRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    const int right = left + width();
    if (left < ownerRect.left()) left = ownerRect.left();
    // With the owner spanning 0 to 800, a letter at 780 and the edit at 106, left is 674 and a
    // dialog 305 wide would end at 979, so it moves back to 495. This test comes last, so a dialog
    // wider than its owner lines up on the right.
    if (right > ownerRect.left() + ownerRect.width()) left = ownerRect.left() + ownerRect.width() - width();
    move(left, at.y());
  }
  if (QLabel* u = sketch_->GetUnitLabel(field_)) unit->setText(u->text());
  if (QLabel* c = sketch_->GetCaptionLabel(field_)) text->setText(c->text());
  void* p = sketch_->GetValuePtr(field_);
  if (p) value = sketch_->GetValueKind(field_) == CMassSkizze::kFloat ? double(*static_cast<float*>(p))
                                                                      : *static_cast<double*>(p);
  // The result of pround is what the box shows, so pressing OK without typing stores that number,
  // not the exact one read.
  value = pround(value, -3);
  UpdateData(false);
}

// Serves both directions of UpdateData. The range check follows the transfer because it tests the
// number just read.
void CParameterDlg::DoDataExchange(CDataExchange* dx) {
  DDX_ExprDouble(dx, 1715, value);
  DDV_MinMaxFloat(dx, 1715, value, -100000, 100000);
}

void CParameterDlg::accept() {
  // On failure the dialog stays open and the bound variable keeps its old value.
  if (!UpdateData(true)) return;
  void* p = sketch_->GetValuePtr(field_);
  if (p && sketch_->GetValueKind(field_) == CMassSkizze::kFloat) *static_cast<float*>(p) = float(value);
  else if (p) *static_cast<double*>(p) = value;
  CDesignDialog::accept();
}
