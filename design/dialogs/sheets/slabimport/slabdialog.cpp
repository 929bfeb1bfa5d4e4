// The polygon editor window and the material range dialog.
#include "design/dialogs/sheets/slabimport/slabdialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "design/dialogs/sheets/sheetcontrols.h"
#include "design/dialogs/sheets/slabimport/slabdxf.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

namespace {


}  // namespace

// ---- the polygon editor --------------------------------------------------------

CPolygonEditorWnd::CPolygonEditorWnd(QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
  setAutoFillBackground(false);
  ResetView();
}

// Leaves the points alone. The origin is the window position of model point (0, 0) and depends on
// the current size, so a view reset before the window has its final size must be reset again.
void CPolygonEditorWnd::ResetView() {
  origin = QPointF(width() / 2.0, height() / 2.0);
  scale = 0.01;
  zoom = 1;
  update();
}

void CPolygonEditorWnd::RemoveAll() {
  points.clear();
  update();
}

void CPolygonEditorWnd::AddPoint(QPointF model) {
  points.push_back(model);
  update();
}

// Model units per pixel, used by ToWindow, ToModel, Fit and paintEvent. A positive zoom divides
// the scale and a negative one multiplies it: with scale 0.01, zoom 4 gives 0.0025 and zoom -4
// gives 0.04. Zoom must never be 0, which would make the step 0 and ToWindow divide by it.
double CPolygonEditorWnd::Step() const { return zoom > 0 ? scale / zoom : scale * -zoom; }

// Model y runs upward, the window's downward.
QPointF CPolygonEditorWnd::ToWindow(QPointF m) const { return QPointF(m.x() / Step() + origin.x(), origin.y() - m.y() / Step()); }
// The exact inverse of ToWindow; both must change together or clicks land beside what is drawn.
QPointF CPolygonEditorWnd::ToModel(QPointF w) const {
  return QPointF((w.x() - origin.x()) * Step(), (origin.y() - w.y()) * Step());
}

// Running it twice adds nothing: the closing point is appended only when first and last differ.
// Fewer than three points are left as they are.
void CPolygonEditorWnd::CloseAndOrient() {
  if (points.size() < 3) return;
  if (points.front() != points.back()) points.push_back(points.front());
  // The shoelace sum, twice the signed area, negative for a clockwise polygon. For (0,0), (0,1),
  // (1,1), (1,0) it is -2, so the order is reversed. A closed list stays closed when reversed,
  // which is why closing comes first.
  double area = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    area += points[i].x() * points[i + 1].y() - points[i + 1].x() * points[i].y();
  if (area < 0) std::reverse(points.begin(), points.end());
  update();
}

void CPolygonEditorWnd::Fit() {
  // A window this small has no useful view, and a zero width or height would be divided by below.
  if (points.empty() || width() < 8 || height() < 8) return;
  double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
  for (const QPointF& p : points) {
    x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x());
    y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
  }
  // Model units a pixel that show the whole polygon with a margin.
  const double need = std::max((x1 - x0) / (width() * 0.8), (y1 - y0) / (height() * 0.8));
  // Both branches round towards the larger step, so the polygon still fits. In a 420 by 320 window
  // a polygon of 5 by 4 needs max(5/336, 4/256) = 0.0156, which is above 0.01: ceil(1.56) gives
  // zoom -2 and a step of 0.02. A need of 0.003 gives int(3.33) = 3. A single point needs 0 and
  // gets zoom 1.
  if (need <= 0 || need <= scale) zoom = need <= 0 ? 1 : std::clamp(int(scale / need), 1, 100);
  else zoom = -std::clamp(int(std::ceil(need / scale)), 2, 100);
  const double s = Step();
  // Puts the middle of the bounding box at the middle of the window. The y term is added because
  // window y runs downward. It needs the step of the zoom just chosen.
  origin = QPointF(width() / 2.0 - (x0 + x1) / 2 / s, height() / 2.0 + (y0 + y1) / 2 / s);
  update();
}

void CPolygonEditorWnd::resizeEvent(QResizeEvent*) {
  // Only an empty editor is centred again; with points the origin stays, so the drawing does not
  // jump when the window is resized.
  if (points.empty()) origin = QPointF(width() / 2.0, height() / 2.0);
}

void CPolygonEditorWnd::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  QPointF m = ToModel(e->position());
  // Grid 0 switches snapping off and also keeps the division below from dividing by zero. With
  // grid 10 the spacing is 0.1, so a click at 1.27 becomes 1.3.
  if (snap && grid > 0) {
    const double g = grid * 0.01;  // the grid in centimetres
    m = QPointF(std::round(m.x() / g) * g, std::round(m.y() / g) * g);
  }
  AddPoint(m);
}

void CPolygonEditorWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const double s = Step();
  // Dots closer than 6 pixels are left out, which also bounds the double loop. At scale 0.01 grid
  // 10 is 10 pixels apart at zoom 1 and drawn, but 5 pixels at zoom -2 and not drawn.
  if (grid > 0 && grid * 0.01 / s >= 6) {
    const double g = grid * 0.01;
    p.setPen(QColor(190, 190, 190));
    // The lower left and upper right window corners, which are the smallest and largest model
    // coordinates because y is flipped.
    const QPointF a = ToModel(QPointF(0, height())), b = ToModel(QPointF(width(), 0));
    for (double x = std::floor(a.x() / g) * g; x <= b.x(); x += g)
      for (double y = std::floor(a.y() / g) * g; y <= b.y(); y += g) p.drawPoint(ToWindow(QPointF(x, y)));
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 160), 1.5));
  // Written as i + 1 < size() because size() - 1 would wrap around for an empty list. The outline
  // stays open on screen until CloseAndOrient appends the first point.
  for (size_t i = 0; i + 1 < points.size(); ++i) p.drawLine(ToWindow(points[i]), ToWindow(points[i + 1]));
  p.setBrush(QColor(200, 0, 0));
  for (const QPointF& pt : points) p.drawEllipse(ToWindow(pt), 2.5, 2.5);
}

// ---- the dialog -------------------------------------------------------------------

std::string (*CMaterialbereichDlg::chooseFile)(QWidget*, const QString&, bool) = [](QWidget* owner, const QString& title,
                                                                                     bool save) {
  const QString filter = QString::fromUtf8("Soubor DXF (*.dxf)");
  const QString path = save ? QFileDialog::getSaveFileName(owner, title, QString(), filter)
                            : QFileDialog::getOpenFileName(owner, title, QString(), filter);
  // LoadFile and SaveFile take CP1250 paths. A cancelled chooser returns an empty string, which
  // OnLoad and OnSave test for.
  return plat::Utf8ToAnsi(path.toStdString());
};

// SlapShowDialog runs the dialog through this pointer, so a replacement can drive the controls
// without a modal loop; it must return what exec would.
int (*runSlabDialog)(CMaterialbereichDlg* d) = [](CMaterialbereichDlg* d) { return d->exec(); };

CMaterialbereichDlg::CMaterialbereichDlg(QWidget* parent, SlapPolygon* record)
    : CDesignDialog(kTemplate, parent), record_(record) {
  // The literal is split because a hex escape takes in every hex digit that follows: the "e" would
  // otherwise become part of \xE8.
  setWindowTitle(AnsiText("Ur\xE8" "en\xED oblasti materi\xE1lu"));
  editor_ = PlaceControl(this, kFrame, new CPolygonEditorWnd(this), 10, 10, 420, 320);
  const struct { int id; const char* label; const char* unit; int y; } fields[] = {
      {kGrid, "Rastry", "", 14}, {kThickness, "Tlou\x9A\x9D" "ka", "cm", 44}, {kSlope, "Sklon", "\xB0", 74},
      {kZoom, "Zv\xECt\x9Aov\xE1n\xED", "", 134}};
  for (const auto& f : fields) {
    PlaceControl(this, 0, new QLabel(AnsiText(f.label), this), 444, f.y, 90, 22);
    auto* e = PlaceControl(this, f.id, new QLineEdit(this), 534, f.y, 70, 22);
    PlaceControl(this, 0, new QLabel(AnsiText(f.unit), this), 608, f.y, 40, 22);
    // textEdited fires for typing but not for setText, so the fields that OnSpin and LoadFile
    // rewrite do not come back through OnFieldChanged.
    connect(e, &QLineEdit::textEdited, this, [this] { OnFieldChanged(); });
  }
  auto* snapBox = PlaceControl(this, kSnap, new QCheckBox(AnsiText("Uchopov\xE1n\xED"), this), 444, 104, 200, 22);
  connect(snapBox, &QCheckBox::clicked, this, [this] { OnFieldChanged(); });
  auto* up = PlaceControl(this, 0, new QToolButton(this), 608, 130, 22, 14);
  auto* down = PlaceControl(this, 0, new QToolButton(this), 608, 144, 22, 14);
  up->setArrowType(Qt::UpArrow), down->setArrowType(Qt::DownArrow);
  // Both halves of the spin control are placed with id 0; the object names tell them apart.
  up->setObjectName("1023up"), down->setObjectName("1023down");
  connect(up, &QToolButton::clicked, this, [this] { OnSpin(true); });
  connect(down, &QToolButton::clicked, this, [this] { OnSpin(false); });
  const struct { int id; const char* text; int y; } buttons[] = {
      {1, "OK", 180}, {2, "Storno", 212}, {kClear, "Vymazat", 244}, {kLoad, "Na\xE8\xEDst", 276}, {kSave, "Ulo\x9Eit", 308}};
  for (const auto& b : buttons) {
    auto* button = PlaceControl(this, b.id, new QPushButton(AnsiText(b.text), this), 534, b.y, 110, 26);
    // The id is captured by value because the loop variable is gone by the time of the click. The
    // last branch stands for kSave.
    connect(button, &QPushButton::clicked, this, [this, id = b.id] {
      if (id == 1) accept();
      else if (id == 2) reject();
      else if (id == kClear) editor_->RemoveAll();
      else if (id == kLoad) OnLoad();
      else OnSave();
    });
  }
  resize(660, 344);
  // The editor's constructor reset the view before PlaceControl positioned it, so the origin is
  // centred once more.
  editor_->ResetView();
  UpdateData(false);
  if (record_) {
    editor_->thickness = record_->thickness;
    editor_->slope = record_->slope;
    // The record's points are model coordinates: kept as they are.
    for (int32_t i = 0; record_->points && i < record_->count; ++i)
      editor_->AddPoint(QPointF(record_->points[2 * i], record_->points[2 * i + 1]));
    // The dialog holds centimetres, the record and the editor metres: 0.25 is shown as 25. The
    // members must be set before UpdateData shows them.
    thicknessCm = record_->thickness * 100;
    slope = record_->slope;
    UpdateData(false);
    editor_->Fit();
  }
}

// Each range check follows the transfer of its own field. The limits are repeated in
// OnFieldChanged and must be kept equal there.
void CMaterialbereichDlg::DoDataExchange(CDataExchange* dx) {
  DDX_ExprInt(dx, kGrid, grid);
  DDV_MinMaxInt(dx, kGrid, grid, 0, 500);
  DDX_ExprDouble(dx, kThickness, thicknessCm);
  DDV_MinMaxFloat(dx, kThickness, thicknessCm, 0, 10000);
  DDX_ExprDouble(dx, kSlope, slope);
  DDV_MinMaxFloat(dx, kSlope, slope, -360, 360);
  auto* c = ControlAs<QCheckBox>(kSnap);
  if (dx->save) snap = c->isChecked() ? 1 : 0;
  else c->setChecked(snap != 0);
  DDX_ExprInt(dx, kZoom, zoomField);
  DDV_MinMaxInt(dx, kZoom, zoomField, -100, 100);
}

void CMaterialbereichDlg::OnFieldChanged() {
  // Applied while typing only when every field holds a valid value (quietly:
  // a half-typed number is no error yet).
  double v[4];
  const int ids[4] = {kGrid, kThickness, kSlope, kZoom};
  const double lo[4] = {0, 0, -360, -100}, hi[4] = {500, 10000, 360, 100};
  for (int i = 0; i < 4; ++i) {
    const std::string text = plat::Utf8ToAnsi(ControlAs<QLineEdit>(ids[i])->text().toStdString());
    if (EvalInputExpression(this, text.c_str(), &v[i]) != 0 || v[i] < lo[i] || v[i] > hi[i]) return;
  }
  // Reached only when all four values passed, so the dialog and the editor never take over half of
  // the input. The casts cut decimals off: 2.9 becomes 2.
  grid = int32_t(v[0]), thicknessCm = v[1], slope = v[2], zoomField = int32_t(v[3]);
  snap = ControlAs<QCheckBox>(kSnap)->isChecked() ? 1 : 0;
  editor_->thickness = thicknessCm / 100;
  editor_->slope = slope;
  editor_->grid = grid;
  editor_->snap = snap;
  // Step cannot work with 0, and -1 would show the same as 1, so both become 1 here while the
  // field keeps what was typed.
  editor_->zoom = zoomField == 0 || zoomField == -1 ? 1 : zoomField;
  editor_->update();
}

// Steps through ..., -3, -2, 1, 2, 3, ... between -100 and 100, starting from the editor's zoom
// and not from the field's text. Up from -2 passes -1 and lands on 1; down from 1 passes 0 and
// lands on -2.
void CMaterialbereichDlg::OnSpin(bool up) {
  int32_t z = editor_->zoom;
  if (up && z < 100) {
    ++z;
    if (z == 0 || z == -1) z = 1;
  } else if (!up && z >= -99) {
    --z;
    if (z == 0 || z == -1) z = -2;
  }
  zoomField = editor_->zoom = z;
  ControlAs<QLineEdit>(kZoom)->setText(QString::number(z));
  editor_->update();
}

// Replaces the polygon and the view. A file without a thickness leaves the current one in place.
void CMaterialbereichDlg::LoadFile(const std::string& path) {
  editor_->ResetView();
  editor_->RemoveAll();
  zoomField = editor_->zoom;
  ControlAs<QLineEdit>(kZoom)->setText(QString::number(zoomField));
  const SlabDxf dxf = ReadSlabDxf(path.c_str());
  if (dxf.hasThickness) {
    // setText does not trigger OnFieldChanged, so the editor, the member and the field are each
    // set here.
    editor_->thickness = dxf.thickness;
    thicknessCm = dxf.thickness * 100;
    ControlAs<QLineEdit>(kThickness)->setText(FieldNumber(thicknessCm, 15));
  }
  // Loaded points are kept as the file gives them. The written behaviour
  // rounds them to 0.01 model units because its points came in through the
  // pixels of the reset view; here they are added as numbers, and rounding
  // would only move a corner the file states exactly.
  for (const SlabPoint& p : dxf.points) editor_->AddPoint(QPointF(p.x, p.y));
  editor_->Fit();
  zoomField = editor_->zoom;
  ControlAs<QLineEdit>(kZoom)->setText(QString::number(zoomField));
}

void CMaterialbereichDlg::SaveFile(const std::string& path) {
  // Works on the editor's own points, so the polygon on screen is closed and oriented by saving as
  // well.
  editor_->CloseAndOrient();
  std::vector<SlabPoint> points;
  for (const QPointF& p : editor_->points) points.push_back({p.x(), p.y()});
  // A write that fails is reported, where the written behaviour is silent
  // about write errors: a user told nothing would take the file for saved.
  if (!WriteSlabDxf(path.c_str(), points, editor_->thickness))
    DesignMessage(this, AnsiText("Soubor nelze zapsat: ") + AnsiText(path));
}

void CMaterialbereichDlg::OnLoad() {
  const std::string path = chooseFile(this, AnsiText("Na\xE8\xEDst mnoho\xFAheln\xEDk desky (SLAP)"), false);
  if (!path.empty()) LoadFile(path);
}

void CMaterialbereichDlg::OnSave() {
  if (editor_->points.size() < 3) return;
  const std::string path = chooseFile(this, AnsiText("Ulo\x9Eit mnoho\xFAheln\xEDk desky (SLAP)"), true);
  if (!path.empty()) SaveFile(path);
}

// Writes the result into the record. With fewer than three points OK acts as a cancel and the
// record is not touched.
void CMaterialbereichDlg::accept() {
  if (editor_->points.size() < 3) {
    reject();
    return;
  }
  editor_->CloseAndOrient();
  if (record_) {
    const size_t n = editor_->points.size();
    // Two doubles of 8 bytes for each point. The array comes from heap_malloc because the record's
    // owner releases it with heap_free, and it is allocated before the old one is freed so that a
    // failure loses nothing.
    auto* array = static_cast<double*>(heap_malloc(16 * n));
    if (!array) {
      DesignMessage(this, AnsiText("Nedostatek pam\xECti."));
      return;  // the record stays as it was; the dialog stays open
    }
    for (size_t i = 0; i < n; ++i) array[2 * i] = editor_->points[i].x(), array[2 * i + 1] = editor_->points[i].y();
    heap_free(record_->points);
    record_->points = array;
    // Counts the closing point too: a triangle drawn with three clicks gives 4.
    record_->count = int32_t(n);
    record_->thickness = editor_->thickness;
    record_->slope = editor_->slope;
  }
  CDesignDialog::accept();
}

extern "C" int32_t SlapShowDialog(void* parent, SlapPolygon* record) {
  // No exception may leave a function with C linkage, whose callers may not be able to handle it;
  // a failure looks like a cancel.
  try {
    CMaterialbereichDlg d(static_cast<QWidget*>(parent), record);
    return runSlabDialog(&d) == QDialog::Accepted ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
