// designhost: a small program that loads libdesigndlg.so by name and opens
// its exports on fixture records: the 3D preview of a box (or of the object
// file named on the command line), the preview of a textured box, and the
// cancel window of a long computation; the title block of the current
// project (its dialog, then the block drawn three times enlarged), the cost
// estimate and the material range dialog; the window construction sheet on
// a new window; the roof editor on a free-form roof (12 by 8 metres) of
// the roof library, whose sides it then lists; the roof of libroofgenx.so
// over an outline the user draws, shown as its plan symbol; through libpreviewdlg.so
// and libobjimport.so the preview of three boxes in foils, their export as
// an X3K file and its import (faces counted, outline drawn).
//
//   designhost [OBJECT-FILE]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QPainter>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design/dialogs/host/fixtures.h"
#include "design/dialogs/host/roofhost.h"
#include "design/dialogs/host/roofplanhost.h"
#include "design/dialogs/host/dormerhost.h"
#include "design/dialogs/host/stairhost.h"
#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/sheets/titleblock/fromproject.h"
#include "platform/sys/dynlib.h"
#include "platform/qtui/translations.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "design/fitout/include/fitout.h"

namespace {

struct Library {
  plat::LibHandle handle = nullptr;
  int32_t (*openPreview)(void*, const char*, const char*) = nullptr;
  int32_t (*announce)(const char*) = nullptr;
  int32_t (*query)() = nullptr;
  int32_t (*end)() = nullptr;
  int32_t (*windowSheet)(void*, void*, void*, ElementSettings*, const PaletteEntry*) = nullptr;

  bool Load() {
    handle = plat::LoadLibrary("libdesigndlg.so");
    if (!handle) return false;
    openPreview = plat::GetProc<decltype(openPreview)>(handle, "ddlg_open_preview");
    announce = plat::GetProc<decltype(announce)>(handle, "ZeigeAbbruchDialog");
    query = plat::GetProc<decltype(query)>(handle, "AbbruchDialogWurdeAbgebrochen");
    end = plat::GetProc<decltype(end)>(handle, "BeendeAbbruchDialog");
    windowSheet = plat::GetProc<decltype(windowSheet)>(handle, "QX_FensterDialog");
    erzeuge = plat::GetProc<decltype(erzeuge)>(handle, "ErzeugeSchriftfeld");
    angaben = plat::GetProc<decltype(angaben)>(handle, "SetzeAngabenSchriftfeld");
    dialog = plat::GetProc<decltype(dialog)>(handle, "DialogSchriftfeld");
    zeichne = plat::GetProc<decltype(zeichne)>(handle, "ZeichneSchriftfeld");
    groesse = plat::GetProc<decltype(groesse)>(handle, "GroesseSchriftfeld");
    kostenNeu = plat::GetProc<decltype(kostenNeu)>(handle, "ErzeugeKostenschaetzung");
    kostenDialog = plat::GetProc<decltype(kostenDialog)>(handle, "DialogKostenschaetzung");
    kostenFrei = plat::GetProc<decltype(kostenFrei)>(handle, "VernichteErgebnisdaten");
    slap = plat::GetProc<decltype(slap)>(handle, "SlapShowDialog");
    return openPreview && announce && query && end && windowSheet && erzeuge && angaben && dialog && zeichne && groesse &&
           kostenNeu && kostenDialog && kostenFrei && slap && roofhost::Load(handle);
  }
  int32_t (*erzeuge)(void**) = nullptr;
  int32_t (*angaben)(void*, const SchriftfeldPerson*, const SchriftfeldPerson*, const SchriftfeldProjekt*,
                     const char*, const char*, const char*) = nullptr;
  int32_t (*dialog)(void*, int32_t*, EditProjectDataFn, void*) = nullptr;
  int32_t (*zeichne)(void*, void*, int32_t, int32_t) = nullptr;
  int32_t (*groesse)(void*, int32_t*, int32_t*, int32_t*) = nullptr;
  int32_t (*kostenNeu)(void**) = nullptr;
  int32_t (*kostenDialog)(void*, const KostenProjektdaten*, KostenErgebnis**, int32_t) = nullptr;
  void (*kostenFrei)(int32_t, KostenErgebnis**) = nullptr;
  int32_t (*slap)(void*, SlapPolygon*) = nullptr;
};

// The current project and the records filled from it.
struct Project {
  projekt::TProjectRecord record;
  SchriftfeldPerson client{}, architect{};
  SchriftfeldProjekt project{};
  void Fill() {
    CurrentProjectRecord(&record);
    SchriftfeldAusProjekt(record, &client, &architect, &project);
  }
};
Project g_project;

// "Projektdaten editieren...": the current project once more.
int32_t EditProjectData(SchriftfeldPerson* client, SchriftfeldPerson* architect, SchriftfeldProjekt* project) {
  g_project.Fill();
  *client = g_project.client, *architect = g_project.architect, *project = g_project.project;
  return 1;
}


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

using Erzeuge = int32_t (*)(int32_t, FENSTER**, float, float, FENSTER_ERGEBNIS*);

constexpr int kHostWidth = 1020;
// Below the outline view, right of the title block, stand the stair,
// roof settings and dormer dialogs' buttons.
constexpr int kHostHeight = 400;

// The host window: its columns of buttons, the libraries it opens and the
// records they work on. Built in the order of the parts below (the journeys
// click the buttons at their fixed places).
struct Host {
  Host(Library& l, plat::LibHandle f, Erzeuge e, const std::string& fo, const std::string& b,
       const std::string& t)
      : lib(l), fitout(f), erzeuge(e), folder(fo), box(b), textured(t) {}

  void BuildColumns();
  void BuildBoxesAndFiles();
  void ConnectPreviews();
  void ConnectWindowSheet();
  void BuildSheetServices();
  void ConnectRoofs();
  void BuildDormer();
  void BuildStairs();
  void showTitleBlock();
  void stairEdit(std::string (*edit)(void*));

  Library& lib;
  plat::LibHandle fitout;
  Erzeuge erzeuge;
  const std::string folder, box, textured;
  QWidget window;
  QPushButton *box1 = nullptr, *box2 = nullptr, *cancel = nullptr;
  QLabel* state = nullptr;
  QPushButton *windowButton = nullptr, *roofButton = nullptr, *roofPlanButton = nullptr;
  QPushButton *foils = nullptr, *exportX3k = nullptr, *importX3k = nullptr;
  OutlineView* outline = nullptr;
  QPushButton *settingsButton = nullptr, *variantButton = nullptr;
  SmallLibraries small;
  bool smallLoaded = false;
  SmallLibraries::Entry entries[3] = {};
  SmallLibraries::Object objects[3] = {};
  std::vector<lmobjtyp*> boxObjects;
  std::string x3k;
  std::string boxA, texturedA, folderA;
  QLabel* drawn = nullptr;
  void* titleBlock = nullptr;
  const std::string drawingName = plat::Utf8ToAnsi("přízemí.vx6"), floor = plat::Utf8ToAnsi("Přízemí");
  bool stairLoaded = false;
};


// The buttons stand in columns of fixed places (the journeys click them
// there): the preview and the long computation with the state line, the
// sheet services, the element and roof dialogs, the foils and X3K files
// beside the imported outline.
void Host::BuildColumns() {
  auto* first = new QWidget(&window);
  first->setGeometry(0, 0, 320, 160);
  box1 = new QPushButton("3D náhled", first);
  box2 = new QPushButton("3D náhled s texturou", first);
  cancel = new QPushButton("Dlouhý výpočet", first);
  state = new QLabel("Příliš žluťoučký kůň úpěl ďábelské ódy", first);
  auto* layout = new QVBoxLayout(first);
  for (QWidget* w : {static_cast<QWidget*>(box1), static_cast<QWidget*>(box2), static_cast<QWidget*>(cancel),
                     static_cast<QWidget*>(state)})
    layout->addWidget(w);
  auto* elements = new QWidget(&window);
  elements->setGeometry(480, 0, 160, 160);
  windowButton = new QPushButton("Konstrukce okna", elements);
  roofButton = new QPushButton("Editor střechy", elements);
  roofPlanButton = new QPushButton("Výpočet střechy", elements);
  auto* elementLayout = new QVBoxLayout(elements);
  for (QWidget* w : {static_cast<QWidget*>(windowButton), static_cast<QWidget*>(roofButton),
                     static_cast<QWidget*>(roofPlanButton)})
    elementLayout->addWidget(w);
  elementLayout->addStretch();
  auto* files = new QWidget(&window);
  files->setGeometry(640, 0, 160, 160);
  foils = new QPushButton("Náhled fólií", files);
  exportX3k = new QPushButton("Export X3K", files);
  importX3k = new QPushButton("Import X3K", files);
  auto* fileLayout = new QVBoxLayout(files);
  for (QWidget* w : {static_cast<QWidget*>(foils), static_cast<QWidget*>(exportX3k), static_cast<QWidget*>(importX3k)})
    fileLayout->addWidget(w);
  outline = new OutlineView(&window);
  outline->setGeometry(800, 0, 220, 160);
  // The roof settings and the roof variant dialog, below the outline view.
  auto* roofSettings = new QWidget(&window);
  roofSettings->setGeometry(760, 160, 260, 80);
  settingsButton = new QPushButton("Nastavení střechy", roofSettings);
  variantButton = new QPushButton("Varianty střechy", roofSettings);
  auto* roofSettingsLayout = new QVBoxLayout(roofSettings);
  for (QWidget* w : {static_cast<QWidget*>(settingsButton), static_cast<QWidget*>(variantButton)})
    roofSettingsLayout->addWidget(w);
}

void Host::BuildBoxesAndFiles() {
  // Three boxes in three foils of one layer, each its own entry.
  smallLoaded = small.Load();
  if (!smallLoaded) std::fprintf(stderr, "designhost: the preview or import library cannot be loaded: %s\n",
                                 plat::LibraryError().c_str());
  const std::string names[3] = {"0100Stavba", "0101Příliš žluťoučký kůň", "0102úpěl ďábelské ódy"};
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
  x3k = plat::Utf8ToAnsi(folder + "/Příliš žluťoučký kůň.x3k");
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
    state->setText(QString("Importováno – plochy: %1, hrany: %2").arg(r.faces).arg(outline->lines.size()));
    std::printf("import faces %d colours %d edges %zu\n", r.faces, r.colours, outline->lines.size());
    std::fflush(stdout);
  });
}

void Host::ConnectPreviews() {
  // The library's texts and paths are CP1250.
  boxA = plat::Utf8ToAnsi(box);
  texturedA = plat::Utf8ToAnsi(textured);
  folderA = plat::Utf8ToAnsi(folder);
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
}

// The window construction sheet on a new window of the window library.
void Host::ConnectWindowSheet() {
  QObject::connect(windowButton, &QPushButton::clicked, [&] {
    FENSTER* w = nullptr;
    FENSTER_ERGEBNIS result{};
    if (!erzeuge || !erzeuge(2, &w, 0.32f, 2.5f, &result)) {
      state->setText("fitout chybí");
      return;
    }
    w->F_pErgebnis = nullptr;  // the result above stays the host's
    ElementSettings settings{};
    const std::string element = folderA + "/";
    std::snprintf(settings.programFolder, sizeof settings.programFolder, "%s", element.c_str());
    std::snprintf(settings.elementFolder, sizeof settings.elementFolder, "%s", element.c_str());
    settings.unitFactor = 10;
    std::snprintf(settings.unitName, sizeof settings.unitName, "cm");
    std::vector<PaletteEntry> palette(256);
    for (int i = 0; i < 256; ++i) {
      std::snprintf(palette[size_t(i)].name, sizeof palette[size_t(i)].name, "Barva %d", i);
      palette[size_t(i)].red = int16_t(i), palette[size_t(i)].green = int16_t(255 - i / 2), palette[size_t(i)].blue = 200;
    }
    // Palette names are CP1250, as the program's are.
    auto named = [&](int i, const char* name, int16_t r, int16_t g, int16_t b) {
      std::snprintf(palette[size_t(i)].name, sizeof palette[size_t(i)].name, "%s", plat::Utf8ToAnsi(name).c_str());
      palette[size_t(i)].red = r, palette[size_t(i)].green = g, palette[size_t(i)].blue = b;
    };
    named(7, "Šedá", 160, 160, 160);
    named(13, "Modrá", 120, 170, 230);
    static void* table[9] = {};
    const int32_t r = lib.windowSheet(&window, &w, table, &settings, palette.data());
    plat::IniFile par(element + "SYM_3D.PAR");
    std::printf("window sheet: %d type %d width %s\n", r, par.ReadInteger("Basics", "Type", 0),
                par.ReadString("Measures", "Width", "-").c_str());
    std::fflush(stdout);
    state->setText(QString("Konstrukce okna: %1").arg(r));
  });
}

void Host::BuildSheetServices() {
  // The sheet services: buttons beside the title block as drawn.
  auto* sheet = new QWidget(&window);
  sheet->setGeometry(320, 0, 160, 160);
  auto* titleButton = new QPushButton("Razítko výkresu", sheet);
  auto* costButton = new QPushButton("Odhad nákladů", sheet);
  auto* slabButton = new QPushButton("Oblasti materiálu", sheet);
  auto* sheetLayout = new QVBoxLayout(sheet);
  for (QWidget* w : {static_cast<QWidget*>(titleButton), static_cast<QWidget*>(costButton), static_cast<QWidget*>(slabButton)})
    sheetLayout->addWidget(w);
  drawn = new QLabel(&window);
  drawn->setObjectName("titleblock");
  drawn->setGeometry(0, 160, 760, 1040);
  drawn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lib.erzeuge(&titleBlock);
  QObject::connect(titleButton, &QPushButton::clicked, [&] {
    g_project.Fill();
    lib.angaben(titleBlock, &g_project.client, &g_project.architect, &g_project.project, drawingName.c_str(),
                floor.c_str(), "1:100");
    int32_t shown = 1;
    if (lib.dialog(titleBlock, &shown, &EditProjectData, nullptr)) showTitleBlock();
  });
  QObject::connect(costButton, &QPushButton::clicked, [&] {
    static void* estimate = nullptr;
    if (!estimate) lib.kostenNeu(&estimate);
    const std::string name = g_project.record.name.empty() ? "Projekt" : g_project.record.name;
    KostenProjektdaten data{name.c_str(), 120, 360, 95, {600, 0, 360, 360, 80, 0, 0}};
    KostenErgebnis* result = nullptr;
    if (lib.kostenDialog(estimate, &data, &result, 0)) {
      state->setText(QString::asprintf("Celkem: %.1f", double(result->sumMean)));
      lib.kostenFrei(0, &result);
    }
  });
  QObject::connect(slabButton, &QPushButton::clicked, [&] {
    static SlapPolygon slab = [] {
      SlapPolygon p{};
      p.thickness = 0.25;  // a 25 cm slab, no polygon yet
      return p;
    }();
    if (lib.slap(&window, &slab)) state->setText(QString("Bodů: %1").arg(slab.count));
  });
}

void Host::ConnectRoofs() {
  // The roof editor on a free-form roof; the host keeps the edited roof.
  QObject::connect(roofButton, &QPushButton::clicked, [&] {
    const std::string text = roofhost::Edit(&window);
    state->setText(QString::fromStdString(text));
    std::printf("designhost: %s (předáno %d×)\n", text.c_str(), roofhost::HandedOver());
    std::fflush(stdout);
  });
  // The roof of the roof kernel over an outline the user draws.
  const bool roofPlanLoaded = roofplanhost::Load();
  if (!roofPlanLoaded) std::fprintf(stderr, "designhost: libroofgenx.so cannot be loaded: %s\n", plat::LibraryError().c_str());
  roofPlanButton->setEnabled(roofPlanLoaded);
  QObject::connect(roofPlanButton, &QPushButton::clicked, [&] {
    const std::string text = roofplanhost::Compute(&window);
    state->setText(QString::fromStdString(text));
  });
  QObject::connect(settingsButton, &QPushButton::clicked, [&] {
    const std::string text = roofhost::Settings(&window);
    state->setText(QString::fromStdString(text));
    std::printf("designhost: %s\n", text.c_str());
    std::fflush(stdout);
  });
  QObject::connect(variantButton, &QPushButton::clicked, [&] {
    const std::string text = roofhost::EditVariant(&window);
    state->setText(QString::fromStdString(text));
    std::printf("designhost: %s (předáno %d×)\n", text.c_str(), roofhost::HandedOver());
    std::fflush(stdout);
  });
}

void Host::BuildDormer() {
  // The dormer dialog on the host's standing dormer; the host keeps the
  // edited dormer.
  auto* dormers = new QWidget(&window);
  dormers->setGeometry(760, 240, 260, 80);
  auto* dormerLayout = new QVBoxLayout(dormers);
  auto* dormerButton = new QPushButton("Vikýř", dormers);
  dormerLayout->addWidget(dormerButton);
  dormerLayout->addStretch();
  const bool dormerLoaded = dormerhost::Load(lib.handle);
  dormerButton->setEnabled(dormerLoaded);
  QObject::connect(dormerButton, &QPushButton::clicked, [&] {
    const std::string text = dormerhost::Edit(&window);
    state->setText(QString::fromStdString(text));
    std::printf("designhost: %s\n", text.c_str());
    std::fflush(stdout);
  });
}

void Host::BuildStairs() {
  // The stair dialog on an L-shaped stair with landing; the host keeps the
  // confirmed stair.
  auto* stairs = new QWidget(&window);
  stairs->setGeometry(760, 320, 260, 80);
  auto* stairButton = new QPushButton("Schodiště do L", stairs);
  auto* stairLayout = new QVBoxLayout(stairs);
  stairLayout->addWidget(stairButton);
  auto* catalogueButton = new QPushButton("Schodiště z katalogu", stairs);
  stairLayout->addWidget(catalogueButton);
  stairLayout->addStretch();
  stairLoaded = stairhost::Load(lib.handle, fitout);
  QObject::connect(stairButton, &QPushButton::clicked, [&] { stairEdit(&stairhost::Edit); });
  QObject::connect(catalogueButton, &QPushButton::clicked, [&] { stairEdit(&stairhost::EditCatalogue); });
}

// The title block drawn three times enlarged below the buttons.
void Host::showTitleBlock() {
  int32_t h = 0, w = 0, size = 0;
  lib.groesse(titleBlock, &h, &w, &size);
  QImage img(3 * w + 2, 3 * h + 2, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(1, 1);
  p.scale(3, 3);
  lib.zeichne(titleBlock, &p, 0, 0);
  p.end();
  drawn->setPixmap(QPixmap::fromImage(img));
  window.resize(std::max(kHostWidth, img.width()), std::max(kHostHeight, 160 + img.height()));
}

void Host::stairEdit(std::string (*edit)(void*)) {
  if (!stairLoaded) return;
  const std::string text = edit(&window);
  state->setText(QString::fromStdString(text));
  std::printf("designhost: %s\n", text.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QtTranslationsInstall();
  // fitout first: the dialogs reach it as a library already loaded.
  plat::LibHandle fitout = plat::LoadLibrary("libfitout.so");
  auto erzeuge = fitout ? plat::GetProc<Erzeuge>(fitout, "FensterErzeuge") : nullptr;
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

  Host host(lib, fitout, erzeuge, folder, box, textured);
  QWidget& window = host.window;
  window.setWindowTitle("designhost");
  host.BuildColumns();
  host.BuildBoxesAndFiles();
  host.ConnectPreviews();
  host.ConnectWindowSheet();
  host.BuildSheetServices();
  host.ConnectRoofs();
  host.BuildDormer();
  host.BuildStairs();
  window.resize(kHostWidth, kHostHeight);
  window.show();
  const int r = app.exec();
  char scratch[64];
  for (auto& o : host.objects)
    if (o.object) lmDelIObj(&o.object, scratch);
  for (lmobjtyp*& o : host.boxObjects) lmDelObj(&o);
  return r;
}
