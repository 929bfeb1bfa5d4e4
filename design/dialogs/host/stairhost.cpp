// The stair part of designhost: an L-shaped stair with a landing opened in
// the stair dialog with the host's own preview.
#include "design/dialogs/host/stairhost.h"

#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <vector>

#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "libs/designvis/include/designvis.h"

namespace stairhost {
namespace {

// Opens stairs made by fitout in the stair dialog, with a preview the host draws itself. The
// dialog reaches the host through `table`: HostInit makes the view, HostSetHandle has the stair
// generated anew and HostExit forgets the view. During generation fitout passes slabs to TakeSlab,
// which gathers them in g_slabs for the view to copy and paint. Load must come first, as it binds
// the entries, registers TakeSlab and makes the stair for Edit; EditCatalogue makes its own at the
// first call.
int32_t (*prompt)(void*, void*, void*, const char*, int32_t) = nullptr;
int32_t (*create)(int32_t, TREPPE**, float, float, float) = nullptr;
int32_t (*evalInfo)(TREPPE*, TreppenInfo*, int32_t) = nullptr;
int32_t (*generate)(TREPPE*, void*, void*) = nullptr;
int32_t (*setCallback)(int32_t, TREPPE_SLAP_CALLBACK) = nullptr;
TREPPE* stair = nullptr;

// The slabs of the last generation: each a prism of face A and face B.
using Prism = std::vector<SlapEcke>;
std::vector<Prism> g_slabs;
// Copies the elements, so nothing of the group is needed after the call. A null or empty group is
// passed over.
void TakeSlab(int32_t, const void* group) {
  const auto* g = static_cast<const SLAP_GRUPPE*>(group);
  if (g && g->count > 0 && g->elements) g_slabs.emplace_back(g->elements, g->elements + g->count);
}

// The host's preview: the slabs seen from the front left, fitted to it.
class StairView : public QWidget {
 public:
  using QWidget::QWidget;
  // Clears the shared list, lets generate fill it through TakeSlab and copies it straight after,
  // so the slabs must arrive before generate returns. With no stair the view ends up empty.
  void Regenerate(TREPPE* t) {
    g_slabs.clear();
    if (generate && t) generate(t, nullptr, nullptr);
    slabs_ = g_slabs;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Depth shifts a point right and up, and the minus turns height upwards on the screen: (1, 2,
    // 3) becomes (1.9, -3.6).
    auto project = [](const float* v) { return QPointF(v[0] + 0.45 * v[1], -(v[2] + 0.3 * v[1])); };
    QRectF box;
    for (const Prism& s : slabs_)
      for (const SlapEcke& e : s)
        for (const float* v : {e.a, e.b}) {
          const QPointF q = project(v);
          // A rectangle of no size counts as null and united() would ignore it, so each point gets
          // a tiny extent.
          box = box.isNull() ? QRectF(q, QSizeF(1e-6, 1e-6)) : box.united(QRectF(q, QSizeF(1e-6, 1e-6)));
        }
    if (slabs_.empty() || box.width() <= 0) {
      p.drawText(rect(), Qt::AlignCenter, "—");
      return;
    }
    // The smaller ratio wins, leaving 8 px on each side: a 316 x 216 view and a box of 3 x 4 give
    // min(100, 50) = 50.
    const double k = std::min((width() - 16) / box.width(), (height() - 16) / std::max(1e-6, box.height()));
    auto at = [&](const float* v) {
      const QPointF q = project(v);
      return QPointF(8 + (q.x() - box.left()) * k, 8 + (q.y() - box.top()) * k);
    };
    p.setPen(QPen(QColor(60, 40, 20), 1));
    for (const Prism& s : slabs_) {
      // Each corner draws its edge on face A, its edge on face B and the line joining them; four
      // corners make 12 lines.
      for (size_t i = 0; i < s.size(); ++i) {
        const SlapEcke& e = s[i];
        const SlapEcke& n = s[(i + 1) % s.size()];
        p.drawLine(at(e.a), at(n.a));
        p.drawLine(at(e.b), at(n.b));
        p.drawLine(at(e.a), at(e.b));
      }
    }
  }

 private:
  std::vector<Prism> slabs_;
};

StairView* g_view = nullptr;

int32_t HostInit(StairHandle window, void* rect, int32_t, StairHandle*) {
  auto* frame = static_cast<QWidget*>(window);
  if (!frame) return 0;
  // The frame becomes the parent and deletes the view with itself.
  g_view = new StairView(frame);
  const QRect r = rect ? *static_cast<QRect*>(rect) : frame->rect();
  g_view->setGeometry(r.adjusted(1, 1, -1, -1));
  g_view->show();
  return 1;
}
int32_t HostSetHandle(TREPPE* t) {
  if (g_view) g_view->Regenerate(t);
  return 1;
}
int32_t HostExit(int) {
  g_view = nullptr;  // it goes with the dialog
  return 1;
}
tTreppenDialogCallBacks table{};

std::string Describe(TREPPE* t) {
  TreppenInfo info{};
  if (!t || !evalInfo || !evalInfo(t, &info, 1)) return "žádné schodiště";
  char text[160];
  // Bit 2 is the left railing and bit 1 the right, so 3 prints " vlevo vpravo".
  std::snprintf(text, sizeof text, "Schodiště: %d+%d stupňů, zábradlí%s%s", int(info.Steigungen),
                int(info.Steigungen2), info.Gelaender & 2 ? " vlevo" : "", info.Gelaender & 1 ? " vpravo" : "");
  return text;
}

}  // namespace

bool Load(plat::LibHandle dialogs, plat::LibHandle fitout) {
  prompt = plat::GetProc<decltype(prompt)>(dialogs, "TreppenPromptDialog");
  if (!fitout) return false;
  create = plat::GetProc<decltype(create)>(fitout, "Treppen32CreateHandle");
  evalInfo = plat::GetProc<decltype(evalInfo)>(fitout, "Treppen32EvalInfo");
  generate = plat::GetProc<decltype(generate)>(fitout, "Treppen32Erzeugen");
  setCallback = plat::GetProc<decltype(setCallback)>(fitout, "Treppen32SetSlapCallback");
  if (!prompt || !create || !evalInfo || !generate || !setCallback) return false;
  setCallback(0, &TakeSlab);
  table.InitDialog = &HostInit;
  table.SetHandle = &HostSetHandle;
  table.ExitDialog = &HostExit;
  // Kind 2: the timber L stair with landing.
  return create(2, &stair, 0, 0, 0) == 1;
}

std::string EditCatalogue(void* parent) {
  // Made once and kept, so a later call opens the stair as the last one left it.
  static TREPPE* catalogueStair = nullptr;
  if (!prompt || !create) return "Storno žádné schodiště";
  if (!catalogueStair) {
    if (create(16, &catalogueStair, 0, 0, 0) != 1 || !catalogueStair) return "Storno žádné schodiště";
    // The shape name is reached by its byte offset in the record. The 16 bytes are zeroed first,
    // so the six characters copied in end with a null.
    char* shape = reinterpret_cast<char*>(catalogueStair) + 220;
    std::memset(shape, 0, 16);
    std::memcpy(shape, "G16-90", 6);
  }
  const int32_t ok = prompt(parent, catalogueStair, &table, nullptr, 0);
  TreppenInfo info{};
  if (evalInfo) evalInfo(catalogueStair, &info, 1);
  char text[160];
  // At most 15 characters are read, which keeps the print inside the 16-byte field.
  std::snprintf(text, sizeof text, "%sKatalog: %.15s, výška %.0f", ok ? "OK " : "Storno ",
                reinterpret_cast<const char*>(catalogueStair) + 220, double(info.Hoehe));
  return text;
}

std::string Edit(void* parent) {
  if (!prompt || !stair) return "Storno žádné schodiště";
  // The dialog gets the pointer itself, so `stair` remains the same object and Describe reads it
  // as the dialog left it.
  const int32_t ok = prompt(parent, stair, &table, nullptr, 0);
  return (ok ? "OK " : "Storno ") + Describe(stair);
}

}  // namespace stairhost
