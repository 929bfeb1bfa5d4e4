// designhost: a small program that loads libdesigndlg.so by name and opens
// its exports on fixture records: the 3D preview of a box (or of the object
// file named on the command line), the preview of a textured box, and the
// cancel window of a long computation; through libpreviewdlg.so and
// libobjimport.so the preview of three boxes in foils, their export as an
// X3K file and its import (faces counted, outline drawn).
//
//   designhost [OBJECT-FILE]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "design/dialogs/host/fixtures.h"
#include "design/dialogs/include/designdlg.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"

namespace {

struct Library {
  plat::LibHandle handle = nullptr;
  int32_t (*openPreview)(void*, const char*, const char*) = nullptr;
  int32_t (*announce)(const char*) = nullptr;
  int32_t (*query)() = nullptr;
  int32_t (*end)() = nullptr;

  bool Load() {
    handle = plat::LoadLibrary("libdesigndlg.so");
    if (!handle) return false;
    openPreview = plat::GetProc<decltype(openPreview)>(handle, "ddlg_open_preview");
    announce = plat::GetProc<decltype(announce)>(handle, "ZeigeAbbruchDialog");
    query = plat::GetProc<decltype(query)>(handle, "AbbruchDialogWurdeAbgebrochen");
    end = plat::GetProc<decltype(end)>(handle, "BeendeAbbruchDialog");
    return openPreview && announce && query && end;
  }
};

// The preview dialog, the export and the import, by name.
struct SmallLibraries {
  struct Entry {
    int32_t visible, listed;
    char name[256];
  };
  struct Object {
    lmiobjtyp* object;
    int32_t entry;
  };
  struct Receiver {
    void* own;
    void (*face)(Receiver*, int32_t, const float*, const uint8_t*);
    void (*colour)(Receiver*, int32_t, int32_t, int32_t);
    int faces = 0, colours = 0;
  };
  int32_t (*show)(int32_t, Object*, int32_t, Entry*) = nullptr;
  int32_t (*exportTo)(int32_t, Object*, int32_t, Entry*, const char*) = nullptr;
  int32_t (*pipe)(Receiver*, const char*) = nullptr;
  int32_t (*linesStart)(const char*) = nullptr;
  bool (*linesNext)(double*, double*, double*, double*) = nullptr;
  bool Load() {
    plat::LibHandle p = plat::LoadLibrary("libpreviewdlg.so"), i = plat::LoadLibrary("libobjimport.so");
    if (!p || !i) return false;
    show = plat::GetProc<decltype(show)>(p, "ZeigeVorschauDialog");
    exportTo = plat::GetProc<decltype(exportTo)>(p, "ExportX3K_NoDialog");
    pipe = plat::GetProc<decltype(pipe)>(i, "X3kImportPipeFile");
    linesStart = plat::GetProc<decltype(linesStart)>(i, "X3K_GetLinesStart");
    linesNext = plat::GetProc<decltype(linesNext)>(i, "X3K_GetLinesNext");
    return show && exportTo && pipe && linesStart && linesNext;
  }
};

// The plan outline of an imported file.
class OutlineView : public QWidget {
 public:
  explicit OutlineView(QWidget* parent) : QWidget(parent) { setMinimumHeight(120); }
  std::vector<QLineF> lines;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (lines.empty()) return;
    QRectF box(lines[0].p1(), lines[0].p1());
    for (const QLineF& l : lines) box |= QRectF(l.p1(), l.p2()).normalized();
    const double s = std::min((width() - 20) / std::max(0.01, box.width()), (height() - 20) / std::max(0.01, box.height()));
    p.setPen(QPen(Qt::darkBlue, 2));
    for (const QLineF& l : lines) {
      auto at = [&](QPointF q) { return QPointF(10 + (q.x() - box.left()) * s, height() - 10 - (q.y() - box.top()) * s); };
      p.drawLine(at(l.p1()), at(l.p2()));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Library lib;
  if (!lib.Load()) {
    std::fprintf(stderr, "designhost: libdesigndlg.so cannot be loaded: %s\n", plat::LibraryError().c_str());
    return 2;
  }
  QTemporaryDir fixtures;
  const std::string folder = fixtures.path().toStdString();
  std::string box = argc > 1 ? argv[1] : folder + "/kvádr.lmo";
  const std::string textured = folder + "/kvádr_textura.lmo";
  if (argc <= 1) fixture::WriteBoxFile(box, 2.0f, 1.2f, 0.8f);
  fixture::WriteCheckerPng(folder + "/šachovnice.png");
  fixture::WriteBoxFile(textured, 1.0f, 1.0f, 1.0f, ">šachovnice.png");

  QWidget window;
  window.setWindowTitle("designhost");
  auto* box1 = new QPushButton("3D náhled", &window);
  auto* box2 = new QPushButton("3D náhled s texturou", &window);
  auto* cancel = new QPushButton("Dlouhý výpočet", &window);
  auto* foils = new QPushButton("Náhled fólií", &window);
  auto* exportX3k = new QPushButton("Export X3K", &window);
  auto* importX3k = new QPushButton("Import X3K", &window);
  auto* state = new QLabel("Příliš žluťoučký kůň úpěl ďábelské ódy", &window);
  auto* outline = new OutlineView(&window);
  auto* layout = new QVBoxLayout(&window);
  for (QWidget* w : {static_cast<QWidget*>(box1), static_cast<QWidget*>(box2), static_cast<QWidget*>(cancel),
                     static_cast<QWidget*>(foils), static_cast<QWidget*>(exportX3k), static_cast<QWidget*>(importX3k),
                     static_cast<QWidget*>(state), static_cast<QWidget*>(outline)})
    layout->addWidget(w);

  // Three boxes in three foils of one layer, each its own entry.
  SmallLibraries small;
  const bool smallLoaded = small.Load();
  if (!smallLoaded) std::fprintf(stderr, "designhost: the preview or import library cannot be loaded: %s\n",
                                 plat::LibraryError().c_str());
  const std::string names[3] = {"0100Stavba", "0101Příliš žluťoučký kůň", "0102úpěl ďábelské ódy"};
  SmallLibraries::Entry entries[3] = {};
  SmallLibraries::Object objects[3] = {};
  std::vector<lmobjtyp*> boxObjects;
  for (int i = 0; i < 3; ++i) {
    entries[i].visible = 1;
    std::snprintf(entries[i].name, sizeof entries[i].name, "%s", plat::Utf8ToAnsi(names[i]).c_str());
    const std::string file = folder + "/box" + std::to_string(i) + ".lmo";
    fixture::WriteBoxFile(file, 1.0f, 1.0f, 0.5f + 0.5f * float(i));
    char scratch[512];
    LmoHeader head{};
    lmobjtyp* o = nullptr;
    int32_t extra = 0;
    lmLoadObj(file.c_str(), scratch, 1, &head, &o, &extra);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2.0f * float(i), 0, 0, 1};
    if (o) lmMakeIObj(o, 0, nullptr, 0, 0, -1, -1, m, &objects[i].object), boxObjects.push_back(o);
    objects[i].entry = i;
  }
  const std::string x3k = plat::Utf8ToAnsi(folder + "/Příliš žluťoučký kůň.x3k");
  QObject::connect(foils, &QPushButton::clicked, [&] {
    if (!smallLoaded) return;
    small.show(3, objects, 3, entries);
    std::printf("visible %d %d %d\n", entries[0].visible, entries[1].visible, entries[2].visible);
    std::fflush(stdout);
  });
  QObject::connect(exportX3k, &QPushButton::clicked, [&] {
    if (!smallLoaded) return;
    const int32_t r = small.exportTo(3, objects, 3, entries, x3k.c_str());
    state->setText(r ? "X3K uložen: Příliš žluťoučký kůň.x3k" : "X3K se nepodařilo uložit");
    std::printf("export %d\n", r);
    std::fflush(stdout);
  });
  QObject::connect(importX3k, &QPushButton::clicked, [&] {
    if (!smallLoaded) return;
    SmallLibraries::Receiver r{nullptr,
                               [](SmallLibraries::Receiver* self, int32_t, const float*, const uint8_t*) { ++self->faces; },
                               [](SmallLibraries::Receiver* self, int32_t, int32_t, int32_t) { ++self->colours; }};
    small.pipe(&r, x3k.c_str());
    outline->lines.clear();
    if (small.linesStart(x3k.c_str())) {
      double a, b, c, d;
      while (small.linesNext(&a, &b, &c, &d)) outline->lines.push_back(QLineF(a, b, c, d));
    }
    outline->update();
    state->setText(QString("Importováno %1 ploch, %2 hran").arg(r.faces).arg(outline->lines.size()));
    std::printf("import faces %d colours %d edges %zu\n", r.faces, r.colours, outline->lines.size());
    std::fflush(stdout);
  });
  // The library's texts and paths are CP1250.
  const std::string boxA = plat::Utf8ToAnsi(box), texturedA = plat::Utf8ToAnsi(textured), folderA = plat::Utf8ToAnsi(folder);
  QObject::connect(box1, &QPushButton::clicked, [&] { lib.openPreview(&window, boxA.c_str(), folderA.c_str()); });
  QObject::connect(box2, &QPushButton::clicked, [&] { lib.openPreview(&window, texturedA.c_str(), folderA.c_str()); });
  QObject::connect(cancel, &QPushButton::clicked, [&] {
    // Ten seconds of work in steps, asking for the cancel button each time.
    lib.announce(plat::Utf8ToAnsi("Probíhá výpočet střechy…").c_str());
    QElapsedTimer t;
    t.start();
    bool cancelled = false;
    while (t.elapsed() < 10000 && !(cancelled = lib.query())) QThread::msleep(5);
    lib.end();
    state->setText(cancelled ? "Výpočet přerušen" : "Výpočet dokončen");
  });
  window.resize(320, 360);
  window.show();
  const int r = app.exec();
  char scratch[64];
  for (auto& o : objects)
    if (o.object) lmDelIObj(&o.object, scratch);
  for (lmobjtyp*& o : boxObjects) lmDelObj(&o);
  return r;
}
