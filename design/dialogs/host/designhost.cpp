// designhost: a small program that loads libdesigndlg.so by name and opens
// its exports on fixture records: the 3D preview of a box (or of the object
// file named on the command line), the preview of a textured box, and the
// cancel window of a long computation.
//
//   designhost [OBJECT-FILE]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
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
    return openPreview && announce && query && end && windowSheet;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // fitout first: the dialogs reach it as a library already loaded.
  plat::LibHandle fitout = plat::LoadLibrary("libfitout.so");
  using Erzeuge = int32_t (*)(int32_t, FENSTER**, float, float, FENSTER_ERGEBNIS*);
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

  QWidget window;
  window.setWindowTitle("designhost");
  auto* box1 = new QPushButton("3D náhled", &window);
  auto* box2 = new QPushButton("3D náhled s texturou", &window);
  auto* cancel = new QPushButton("Dlouhý výpočet", &window);
  auto* sheet = new QPushButton("Konstrukce okna", &window);
  auto* state = new QLabel("Příliš žluťoučký kůň úpěl ďábelské ódy", &window);
  auto* layout = new QVBoxLayout(&window);
  for (QWidget* w : {static_cast<QWidget*>(box1), static_cast<QWidget*>(box2), static_cast<QWidget*>(cancel),
                     static_cast<QWidget*>(sheet), static_cast<QWidget*>(state)})
    layout->addWidget(w);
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
  QObject::connect(sheet, &QPushButton::clicked, [&] {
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
  window.resize(320, 200);
  window.show();
  return app.exec();
}
