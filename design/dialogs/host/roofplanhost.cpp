// The roof over an outline the user draws in designhost: corners taken by
// mouse, the roof computed by the roof library and its plan drawn.
#include "design/dialogs/host/roofplanhost.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

#include "dach_modell.h"
#include "platform/sys/dynlib.h"
#include "design/roof/include/roofgenx.h"
#include "libs/designvis/include/designvis.h"

namespace roofplanhost {
namespace {

// Lets the user click an outline, computes a roof over it and shows the result as a plan or as a
// 3D wireframe. Load fills this table, and Compute, which calls through it without further tests,
// needs Load to have returned true. Each press of the compute button runs ComputeRoof, which makes
// a new roof from the corners, copies its plan lines into PlanView, turns its slabs into a picture
// for SlabView and frees the roof again. The views therefore hold only their own copies, and a new
// corner or a new outline discards them.
struct Entries {
  decltype(&Dach32CreateHandle) create = nullptr;
  decltype(&Dach32FreeHandle) free = nullptr;
  decltype(&BerechneDasDachNeu) compute = nullptr;
  decltype(&DachErsatz2D_Erzeugen) symbol = nullptr;
  decltype(&DachErsatz2D_HeapFree) freeSymbol = nullptr;
  decltype(&DachSetSlapCallback) slabCallback = nullptr;
  decltype(&DachMitOeffnungenErzeugenStart) slabsStart = nullptr;
  decltype(&DachMitOeffnungenErzeugenEnde) slabsEnd = nullptr;
  // The stages of the slab output, each handing its slabs to the callback.
  decltype(&DachMitOeffnungenErzeugenEindeckung) slabStages[5] = {};
} roofs;
// Load binds name i to slabStages[i], and RoofSlabs runs the stages in this order. They all share
// the function type of the first one.
constexpr const char* kSlabStages[5] = {
    "DachMitOeffnungenErzeugenEindeckung", "DachMitOeffnungenErzeugenHolzkonstruktion",
    "DachMitOeffnungenErzeugenGesimskasten", "DachMitOeffnungenErzeugenRinne",
    "DachMitOeffnungenErzeugenFensterLaibung"};

constexpr double kSlope = 40;             // degrees, on every side
// kOutline is also passed by address to the symbol, and ComputeRoof sorts the returned lines by
// comparing with it.
constexpr int32_t kOutline = 1, kLevel = 2;  // the lines' attributes
// The plan: 30 px a metre, x from -2 m to 18 m, y from -2 m upwards.
constexpr int kScale = 30, kWidth = 600, kHeight = 420;

// Metres to pixels with y turned upwards: (0, 0) lands at (60, 360) and (12, 8) at (420, 120).
// mousePressEvent holds the inverse, so both must change together.
QPointF ToPixel(double x, double y) { return {kScale * (x + 2), kHeight - kScale * (y + 2)}; }

// The plan view: the grid, the outline's corners and, once computed, the
// roof's plan lines.
class PlanView : public QWidget {
 public:
  explicit PlanView(QWidget* parent) : QWidget(parent) { setFixedSize(kWidth, kHeight); }
  std::vector<QPointF> corners;  // metres
  std::vector<QLineF> outline, levels;
  std::function<void()> changed;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // The inverse of ToPixel, rounded to whole metres: a click at (431, 115) gives 12.37 and 8.17,
    // hence the corner (12, 8).
    const QPointF p(std::round(e->position().x() / kScale - 2), std::round((kHeight - e->position().y()) / kScale - 2));
    // Only the corner before is compared, which keeps a double click from adding an edge of no
    // length. An earlier corner can be clicked again and is taken.
    if (!corners.empty() && corners.back() == p) return;
    // The computed lines belong to the old corners. Clearing them also brings the dashed outline
    // back, since paintEvent draws it only while `outline` is empty.
    outline.clear(), levels.clear();
    corners.push_back(p);
    update();
    if (changed) changed();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(225, 225, 225), 1));
    for (int x = 0; x <= kWidth; x += kScale) p.drawLine(x, 0, x, kHeight);
    for (int y = kHeight; y >= 0; y -= kScale) p.drawLine(0, y, kWidth, y);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    // The outline so far, closed once it has three corners.
    const size_t n = corners.size();
    // Two corners give one line. From three on, i runs up to n and the modulo joins the last
    // corner to the first.
    for (size_t i = 0; outline.empty() && n >= 2 && i < (n >= 3 ? n : n - 1); ++i) {
      const QPointF &a = corners[i], &b = corners[(i + 1) % n];
      p.drawLine(ToPixel(a.x(), a.y()), ToPixel(b.x(), b.y()));
    }
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::darkGray);
    for (const QPointF& c : corners) p.drawEllipse(ToPixel(c.x(), c.y()), 3, 3);
    p.setPen(QPen(Qt::blue, 1));
    // Drawn before the outline, so the thicker black lines stay on top where the two cross.
    for (const QLineF& l : levels) p.drawLine(ToPixel(l.x1(), l.y1()), ToPixel(l.x2(), l.y2()));
    p.setPen(QPen(Qt::black, 2));
    for (const QLineF& l : outline) p.drawLine(ToPixel(l.x1(), l.y1()), ToPixel(l.x2(), l.y2()));
  }
};

// The 3D view: the computed roof's slabs as a wireframe from the front
// right above, fitted into the view.
class SlabView : public QWidget {
 public:
  explicit SlabView(QWidget* parent) : QWidget(parent) { setFixedSize(kWidth, kHeight); }
  QImage picture;  // null until a roof is computed

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!picture.isNull()) p.drawImage(0, 0, picture);
  }
};

// One slab as the callback gives it, copied (the library's record lives only
// during the call).
struct SlabCopy {
  // Its pointers still lead into the library's record until RoofSlabs redirects them to the
  // vectors below.
  DachSlap slab{};
  std::vector<SlapEcke> corners;
  std::vector<SlapLoch> holes;
  std::vector<std::vector<SlapLochEcke>> holePoints;
};

// Called by the library for each slab, with `user` being the vector RoofSlabs registered. It
// copies the record, its corners and the points of each hole, but leaves the pointers inside the
// copied record for RoofSlabs to set.
int32_t KeepSlab(void* user, const void* given) {
  const auto* s = static_cast<const DachSlap*>(given);
  auto& copies = *static_cast<std::vector<SlabCopy>*>(user);
  SlabCopy& c = copies.emplace_back();
  c.slab = *s;
  c.corners.assign(s->corners, s->corners + std::max(s->count, 0));
  for (int32_t h = 0; h < s->holeCount; ++h) {
    const SlapLoch& l = s->holes[h];
    // A hole without points is kept as an empty list, so the number of holes stays that of the
    // slab.
    c.holePoints.emplace_back(l.points, l.points + (l.points ? std::max(l.count, 0) : 0));
  }
  return 1;
}

// The computed roof's slabs from the staged output through the callback;
// false when the output fails.
bool RoofSlabs(DACH_Struktur* roof, std::vector<SlabCopy>& slabs) {
  // Registered before the start call, so that no slab of the output is missed.
  roofs.slabCallback(&slabs, KeepSlab);
  int32_t copied = 0;
  uint32_t flags = 0;
  bool ok = roofs.slabsStart(roof, 0, nullptr, 0, nullptr, &copied, 0, -1, &flags) == 1;
  if (ok) {
    // The stage stands left of &&, so it runs even after an earlier one has failed. The failure
    // stays in `ok`, and the end call still follows.
    for (auto* stage : roofs.slabStages) ok = stage(roof, 0, nullptr) == 1 && ok;
    roofs.slabsEnd(roof, copied, 0, nullptr);
  }
  // Takes the vector's address back from the library, as the vector lives only in the caller's
  // block.
  roofs.slabCallback(nullptr, nullptr);
  // With the output finished, each record is pointed at its own copied corners and holes. A later
  // copy of a SlabCopy would still point into the vectors of the one it was copied from, so the
  // list is passed on by reference.
  for (SlabCopy& c : slabs) {
    for (size_t h = 0; h < c.holePoints.size(); ++h)
      c.holes.push_back({int32_t(c.holePoints[h].size()), c.holePoints[h].data()});
    c.slab.corners = c.corners.data();
    c.slab.holes = c.holes.data();
    c.slab.holeCount = int32_t(c.holes.size());
  }
  // An output that succeeds but yields no slab counts as failed too.
  return ok && !slabs.empty();
}

// The slabs as an axonometric wireframe of the view's size; null when
// designvis cannot make the object.
QImage SlabPicture(const std::vector<SlabCopy>& copies) {
  std::vector<DachSlap> slabs;
  int32_t materials = 1;
  for (const SlabCopy& c : copies) {
    // Copies the record but not what it points to, so `copies` must stay unchanged while `slabs`
    // is in use.
    slabs.push_back(c.slab);
    // The material list must reach the highest index used by a slab or one of its corners: with a
    // slab on 2 and a corner on 4, five materials are made. There is always at least one.
    materials = std::max(materials, c.slab.material + 1);
    for (const SlapEcke& e : c.corners) materials = std::max(materials, e.material + 1);
  }
  // The wireframe is drawn in black: the materials only carry the slabs into
  // the object.
  const std::vector<LmMaterial> grey(size_t(materials), LmMaterial{{0.6f, 0.6f, 0.6f}, {1, 1, 1}, 0, {0.2f, 0.4f, 0.4f}, 3, {}, 0, 0});
  const char names[2] = {};
  lmobjtyp* object = nullptr;
  if (!lmGenSlapsObjExt(int32_t(slabs.size()), slabs.data(), materials, grey.data(), names, &object, nullptr) || !object)
    return {};
  QImage picture;
  lmiobjtyp* instance = nullptr;
  if (lmMakeIObj(object, 0, nullptr, 0, 0, 1, 0, nullptr, &instance) && instance) {
    lmiobjtyp* list[] = {instance, nullptr};
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 3);
    // Zero means success here, unlike the calls above. QImage only wraps the buffer, whose rows
    // are packed at 600 * 3 = 1800 bytes, so copy() is needed for the picture to outlive `pixels`.
    if (dvis_project_rgb(list, DV_VIEW_AXONOMETRIC, DV_DRAW_WIRE, kWidth, kHeight, pixels.data()) == 0)
      picture = QImage(pixels.data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888).copy();
    // The instance was made from the object, so it is released first.
    lmDelIObj(&instance, nullptr);
  }
  lmDelObj(&object);
  return picture;
}

// The roof over the corners (metres), its plan lines into the view and its
// slabs into the 3D view; the state text.
QString ComputeRoof(PlanView* view, SlabView* slabView) {
  // Old results go first, so a run that fails keeps no lines or picture of the roof before.
  view->outline.clear(), view->levels.clear();
  slabView->picture = QImage();
  slabView->update();
  const size_t n = view->corners.size();
  if (n < 3) return "Obrys potřebuje nejméně 3 rohy";
  std::vector<float> xy;
  // Two floats a corner, x then y, while create is given the number of corners: 4 corners fill 8
  // floats.
  for (const QPointF& c : view->corners) xy.push_back(float(c.x())), xy.push_back(float(c.y()));
  DACH_Struktur* roof = nullptr;
  if (!roofs.create(int32_t(n), xy.data(), &roof) || !roof) return "Z obrysu nelze vytvořit střechu";
  // Each section of each side gets the same slope. This has to come before compute, which works
  // from these values.
  for (int32_t i = 0; i < roof->AnzahlKonturseiten; ++i)
    for (int32_t k = 0; k < roof->Konturseiten[i].AnzahlKnicke; ++k) roof->Konturseiten[i].Knicke[k].Neigung = kSlope;
  roof->NeuBerechnen = 1;
  QString text;
  if (roofs.compute(roof, 0) != 1) {
    text = "Střechu nelze vypočítat";
  } else {
    int32_t faces = 0;
    for (int32_t f = 0; f < roof->Eindeckung->AnzahlFlaechen; ++f)
      faces += roof->Eindeckung->Flaechen[f].Typ == EINDECKUNG;
    // The symbol only points to these arrays, so they must live until the call that reads them.
    const float heights[] = {0, 1.0f};
    const int32_t levelAttributes[] = {0, kLevel};
    DachErsatz2D symbol{};
    symbol.lUmriss = 1;
    symbol.pUmrissAttribut = &kOutline;
    symbol.lAnzahlEbenen = 1;
    symbol.pEbenenHoehen = heights;
    symbol.pEbenenAttribute = levelAttributes;
    if (roofs.symbol(roof, &symbol) != 1) {
      text = "Půdorys střechy nelze vytvořit";
    } else {
      int32_t edges = 0;
      for (int32_t i = 0; i < symbol.lAnzahlLinien; ++i) {
        const float* l = symbol.pLinien + 4 * i;
        (symbol.pAttribute[i] == kOutline ? view->outline : view->levels).push_back(QLineF(l[0], l[1], l[2], l[3]));
        // Only outline lines count as edges in the text; the level lines are drawn but not
        // counted.
        edges += symbol.pAttribute[i] == kOutline;
      }
      text = QString("Střecha: %1 ploch, %2 hran, sklon %3°").arg(faces).arg(edges).arg(kSlope);
    }
    // Runs after a failed symbol as well. The lines have already been copied into the view by now.
    roofs.freeSymbol(&symbol);
    std::vector<SlabCopy> slabs;
    // A failure from here on only adds to the text; the plan already taken over stays visible.
    if (!RoofSlabs(roof, slabs)) {
      text += ", 3D desky nelze vytvořit";
    } else {
      slabView->picture = SlabPicture(slabs);
      if (slabView->picture.isNull()) text += ", 3D pohled nelze vykreslit";
    }
  }
  // Every path that got a roof from create comes through here, including a failed computation.
  roofs.free(&roof);
  view->update();
  slabView->update();
  return text;
}

}  // namespace

bool Load() {
  plat::LibHandle lib = plat::LoadLibrary("libroofgenx.so");
  if (!lib) return false;
  roofs.create = plat::GetProc<decltype(roofs.create)>(lib, "Dach32CreateHandle");
  roofs.free = plat::GetProc<decltype(roofs.free)>(lib, "Dach32FreeHandle");
  roofs.compute = plat::GetProc<decltype(roofs.compute)>(lib, "BerechneDasDachNeu");
  roofs.symbol = plat::GetProc<decltype(roofs.symbol)>(lib, "DachErsatz2D_Erzeugen");
  roofs.freeSymbol = plat::GetProc<decltype(roofs.freeSymbol)>(lib, "DachErsatz2D_HeapFree");
  roofs.slabCallback = plat::GetProc<decltype(roofs.slabCallback)>(lib, "DachSetSlapCallback");
  roofs.slabsStart = plat::GetProc<decltype(roofs.slabsStart)>(lib, "DachMitOeffnungenErzeugenStart");
  roofs.slabsEnd = plat::GetProc<decltype(roofs.slabsEnd)>(lib, "DachMitOeffnungenErzeugenEnde");
  bool stages = true;
  for (size_t i = 0; i < std::size(kSlabStages); ++i) {
    // decltype of an array element is a reference type, which has to be stripped to get the plain
    // function pointer.
    roofs.slabStages[i] = plat::GetProc<std::remove_reference_t<decltype(roofs.slabStages[0])>>(lib, kSlabStages[i]);
    stages = stages && roofs.slabStages[i];
  }
  return roofs.create && roofs.free && roofs.compute && roofs.symbol && roofs.freeSymbol && roofs.slabCallback &&
         roofs.slabsStart && roofs.slabsEnd && stages;
}

std::string Compute(void* parent) {
  QDialog dialog(static_cast<QWidget*>(parent));
  dialog.setWindowTitle("Výpočet střechy");
  dialog.setFixedSize(kWidth + 20, kHeight + 90);
  auto* prompt = new QLabel(&dialog);
  prompt->setGeometry(10, 8, kWidth, 28);
  auto* view = new PlanView(&dialog);
  view->move(10, 40);
  auto* slabView = new SlabView(&dialog);
  // Both views take the same place, and the switch below shows one of them at a time.
  slabView->move(10, 40);
  slabView->hide();
  // The view switch: the plan with its outline, or the roof's slabs in 3D.
  auto* plan = new QRadioButton("Půdorys", &dialog);
  plan->setGeometry(290, kHeight + 50, 90, 30);
  plan->setChecked(true);
  auto* threeD = new QRadioButton("3D", &dialog);
  threeD->setGeometry(390, kHeight + 50, 60, 30);
  // The two radio buttons share a parent and so exclude each other. Choosing the plan unchecks
  // this one, and the signal arrives with false.
  QObject::connect(threeD, &QRadioButton::toggled, [&](bool on) {
    view->setVisible(!on);
    slabView->setVisible(on);
  });
  auto* compute = new QPushButton("Vypočítat", &dialog);
  compute->setGeometry(10, kHeight + 50, 120, 30);
  auto* again = new QPushButton("Nový obrys", &dialog);
  again->setGeometry(140, kHeight + 50, 120, 30);
  auto* close = new QPushButton("Zavřít", &dialog);
  close->setGeometry(kWidth - 110, kHeight + 50, 120, 30);
  const QString ask = "Zadejte rohy obrysu, pak Vypočítat";
  prompt->setText(ask);
  const QString notComputed = "Střecha nevypočtena";
  QString state = notComputed;
  // A changed outline leaves no roof computed.
  view->changed = [&] {
    prompt->setText(QString("Rohů: %1. Další roh, nebo Vypočítat").arg(view->corners.size()));
    // No repaint is asked for: the plan can be clicked only while the 3D view is hidden, and that
    // view paints when it is shown again.
    slabView->picture = QImage();
    state = notComputed;
  };
  QObject::connect(compute, &QPushButton::clicked, [&] {
    state = ComputeRoof(view, slabView);
    prompt->setText(state);
    std::printf("designhost: %s\n", state.toStdString().c_str());
    // Flushed at once, so each result can be read from the output while the window is still open.
    std::fflush(stdout);
  });
  QObject::connect(again, &QPushButton::clicked, [&] {
    // Clearing the corners directly does not call `changed`, so the picture, prompt and state are
    // reset here as well.
    view->corners.clear(), view->outline.clear(), view->levels.clear();
    view->update();
    slabView->picture = QImage();
    slabView->update();
    prompt->setText(ask);
    state = notComputed;
  });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.exec();
  return state.toStdString();
}

}  // namespace roofplanhost
