// The program's stair dialog and its host table (see stairdialog.h).
#include "app/ui/stairdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kernel/base/dllcase.h"
#include "commands/building/stairs/staircmd.h"
#include "commands/building/stairs/stairlib.h"
#include "commands/building/elements/sizeinfo.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "platform/text/codepage.h"

namespace {

class TStairDialogLib : public TDllCase {
 public:
  TStairDialogLib() : TDllCase("designdlg.dll") {}
  void BindEntries() override {
    Bind(prompt, "TreppenPromptDialog");
    Bind(setUnit, "DialogSetzeMassEinheit", false);
  }
  int32_t (*prompt)(void*, void*, void*, const char*, int32_t) = nullptr;
  int32_t (*setUnit)(int32_t) = nullptr;
};

QPointer<QWidget> g_mainForm;

// The preview: the stair's slabs seen from the front left, fitted to it.
class TStairPreview : public QWidget {
 public:
  using QWidget::QWidget;
  void Show(TREPPE* t) {
    slabs_.clear();
    TStairLib* lib = StairLib();
    TREPPE* work = nullptr;
    // Built on a copy: the preview never changes the dialog's stair.
    if (lib && t && lib->CopyHandle(t, &work) == 1 && work) {
      TStairOutput out;
      if (StairBuild(*lib, work, out)) slabs_ = std::move(out.slabs);
      lib->FreeHandle(work);
    }
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    auto project = [](const std::array<float, 3>& v) { return QPointF(v[0] + 0.45 * v[1], -(v[2] + 0.3 * v[1])); };
    QRectF box;
    bool first = true;
    for (const TStairSlab& s : slabs_)
      for (const auto* side : {&s.a, &s.b})
        for (const auto& v : *side) {
          const QPointF q = project(v);
          box = first ? QRectF(q, QSizeF(1e-6, 1e-6)) : box.united(QRectF(q, QSizeF(1e-6, 1e-6)));
          first = false;
        }
    if (slabs_.empty() || box.width() <= 0) {
      p.drawText(rect(), Qt::AlignCenter, QString::fromUtf8("Schodiště nelze zobrazit"));
      return;
    }
    const double k = std::min((width() - 16) / box.width(), (height() - 16) / std::max(1e-6, box.height()));
    auto at = [&](const std::array<float, 3>& v) {
      const QPointF q = project(v);
      return QPointF(8 + (q.x() - box.left()) * k, 8 + (q.y() - box.top()) * k);
    };
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 40, 20), 1));
    for (const TStairSlab& s : slabs_) {
      const size_t n = s.a.size();
      for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        p.drawLine(at(s.a[i]), at(s.a[j]));
        p.drawLine(at(s.b[i]), at(s.b[j]));
        p.drawLine(at(s.a[i]), at(s.b[i]));
      }
    }
  }

 private:
  std::vector<TStairSlab> slabs_;
};

// The host's state for one dialog: the preview, the texture boxes and the
// texture chosen for each part (CP1250, empty for none).
struct THost {
  QPointer<TStairPreview> preview;
  std::vector<QPointer<QComboBox>> combos;
  std::vector<std::string> textures;
  std::vector<char*> names;  // what GetTextures hands out, into `textures`
  std::vector<std::string> given;  // the stair's own textures (a placed stair opened again)
};
THost g_host;

const char* const kNone = "(bez textury)";

void Choose(int32_t part, const QString& text) {
  if (part < 0 || size_t(part) >= g_host.textures.size()) return;
  g_host.textures[size_t(part)] = text == QString::fromUtf8(kNone) ? std::string()
                                                                   : plat::Utf8ToAnsi(text.toStdString());
  QComboBox* c = size_t(part) < g_host.combos.size() ? g_host.combos[size_t(part)].data() : nullptr;
  if (!c || text.isEmpty()) return;
  int i = c->findText(text);
  if (i < 0) {
    c->addItem(text);
    i = c->count() - 1;
  }
  const bool blocked = c->blockSignals(true);
  c->setCurrentIndex(i);
  c->blockSignals(blocked);
}

int32_t HostInit(StairHandle window, void* rect, int32_t n, StairHandle* combos) {
  auto* frame = static_cast<QWidget*>(window);
  std::vector<std::string> given = std::move(g_host.given);
  g_host = THost{};
  g_host.given = std::move(given);
  if (frame) {
    g_host.preview = new TStairPreview(frame);
    const QRect r = rect ? *static_cast<QRect*>(rect) : frame->rect();
    g_host.preview->setGeometry(r.adjusted(1, 1, -1, -1));
    g_host.preview->show();
  }
  const int32_t parts = std::max<int32_t>(0, std::min<int32_t>(n, 16));
  g_host.textures.assign(size_t(parts), std::string());
  for (int32_t i = 0; i < parts; ++i) {
    auto* c = combos ? static_cast<QComboBox*>(combos[i]) : nullptr;
    g_host.combos.emplace_back(c);
    if (!c) continue;
    const bool blocked = c->blockSignals(true);
    if (c->findText(QString::fromUtf8(kNone)) < 0) c->insertItem(0, QString::fromUtf8(kNone));
    // The template's own item (when it has one) is the part's texture.
    c->setCurrentIndex(c->count() > 1 ? 1 : 0);
    c->blockSignals(blocked);
    if (c->count() > 1) g_host.textures[size_t(i)] = plat::Utf8ToAnsi(c->itemText(1).toStdString());
  }
  // A placed stair opened again shows the textures it was placed with.
  for (size_t i = 0; i < g_host.given.size() && i < size_t(parts); ++i) {
    if (g_host.given[i].empty()) continue;
    g_host.textures[i] = g_host.given[i];
    Choose(int32_t(i), QString::fromStdString(plat::AnsiToUtf8(g_host.given[i])));
  }
  return 1;
}

int32_t HostExit(int) {
  g_host.preview = nullptr;  // it goes with the dialog
  g_host.combos.clear();
  return 1;
}

int32_t HostSetHandle(TREPPE* t) {
  if (g_host.preview) g_host.preview->Show(t);
  return 1;
}

int32_t HostSelChange(int32_t part, int32_t index) {
  QComboBox* c = part >= 0 && size_t(part) < g_host.combos.size() ? g_host.combos[size_t(part)].data() : nullptr;
  if (c && index >= 0 && index < c->count()) Choose(part, c->itemText(int(index)));
  return 1;
}

int32_t HostQueryTexture(int32_t part) {
  const QString file = QFileDialog::getOpenFileName(
      QApplication::activeWindow(), QString::fromUtf8("Textura části schodiště"), QString(),
      QString::fromUtf8("Obrázky (*.bmp *.jpg *.jpeg *.png *.tga);;Všechny soubory (*)"));
  if (file.isEmpty()) return 0;
  Choose(part, QFileInfo(file).fileName());
  return 1;
}

// The stair dialogs' connection data: nothing of it is the host's, so the
// dialog keeps its own values.
int32_t HostSetData(void*, uint32_t, uint32_t, const DlgTransferVariant*) { return 0; }
int32_t HostGetData(void*, uint32_t, uint32_t, DlgTransferVariant*) { return 0; }

int32_t HostGetTextures(char*** names, int32_t* count) {
  if (!names || !count) return 0;
  g_host.names.clear();
  for (std::string& t : g_host.textures) g_host.names.push_back(t.empty() ? nullptr : t.data());
  *names = g_host.names.data();
  *count = long(g_host.names.size());
  return 1;
}

int32_t HostSetTexture(int32_t part, char* name) {
  if (part < 0) return -1;
  if (size_t(part) >= g_host.textures.size()) g_host.textures.resize(size_t(part) + 1);
  g_host.textures[size_t(part)] = name ? name : "";
  if (name && *name) Choose(part, QString::fromStdString(plat::AnsiToUtf8(name)));
  return 0;
}

int32_t HostCanClose() { return 1; }

tTreppenDialogCallBacks g_table = {HostInit,    HostExit,        HostSetHandle,  HostSelChange,  HostQueryTexture,
                                   HostSetData, HostGetData,     HostGetTextures, HostSetTexture, HostCanClose};

int32_t RunStairDialog(TREPPE* stair, std::vector<std::string>& textures) {
  static TStairDialogLib lib;
  if (!lib.Loaded() && !lib.LoadDll()) return 0;
  if (!lib.prompt) return 0;
  // The dialogs show lengths in the drawing's unit (the stair record itself
  // is in centimetres, as the stair library has it; the dialogs convert).
  if (lib.setUnit) lib.setUnit(DesignUnitOfDrawing());
  QWidget* parent = g_mainForm ? g_mainForm.data() : QApplication::activeWindow();
  g_host = THost{};
  g_host.given = textures;
  const int32_t ok = lib.prompt(parent, stair, &g_table, nullptr, 0);
  // The textures chosen go with the stair into the drawing.
  if (ok == 1) textures = g_host.textures;
  g_host = THost{};
  return ok == 1 ? 1 : 0;
}

}  // namespace

void InstallStairDialog(QWidget* mainForm) {
  g_mainForm = mainForm;
  SetStairDialogProc(&RunStairDialog);
}
