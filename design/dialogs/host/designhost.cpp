// designhost: a small program that loads libdesigndlg.so by name and opens
// its exports on fixture records: the 3D preview of a box (or of the object
// file named on the command line), the preview of a textured box, and the
// cancel window of a long computation; and the roof editor on a free-form
// roof (12 by 8 metres) of the roof library, whose sides it then lists.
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
#include <cstring>
#include <string>

#include "design/dialogs/host/fixtures.h"
#include "dach_modell.h"
#include "design/dialogs/include/dachcb.h"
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
    editRoof = plat::GetProc<decltype(editRoof)>(handle, "DachEditDialog");
    // The roof library comes with the dialog library.
    plat::LibHandle roofs = plat::LoadLibrary("libroofgen.so");
    createRoof = plat::GetProc<decltype(createRoof)>(roofs, "Dach32CreateHandle");
    return openPreview && announce && query && end && editRoof && createRoof;
  }
  int32_t (*editRoof)(void*, DACH_Struktur**, const tDachDialogCallBacks*, int32_t, void*) = nullptr;
  int32_t (*createRoof)(int32_t, const float*, DACH_Struktur**) = nullptr;
};

// The roof's sides as the host shows them: slope and section count each.
std::string DescribeRoof(const DACH_Struktur* roof) {
  if (!roof) return "žádná střecha";
  std::string text = "Střecha:";
  for (int32_t i = 0; i < roof->AnzahlKonturseiten; ++i) {
    const Konturseite& s = roof->Konturseiten[i];
    char part[64];
    std::snprintf(part, sizeof part, " %d: %.1f°/%d", int(i + 1), s.Knicke ? s.Knicke[0].Neigung : 0.0,
                  int(s.AnzahlKnicke));
    text += part;
  }
  return text;
}

int g_handedOver = 0;
long HostSetHandle(DACH_Struktur*) { return ++g_handedOver, 1; }

}  // namespace
namespace {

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
  auto* roofButton = new QPushButton("Editor střechy", &window);
  auto* state = new QLabel("Příliš žluťoučký kůň úpěl ďábelské ódy", &window);
  auto* layout = new QVBoxLayout(&window);
  for (QWidget* w : {static_cast<QWidget*>(box1), static_cast<QWidget*>(box2), static_cast<QWidget*>(cancel),
                     static_cast<QWidget*>(roofButton), static_cast<QWidget*>(state)})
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
  // The roof editor on a free-form roof; the host keeps the edited roof.
  DACH_Struktur* roof = nullptr;
  const float plan[8] = {0, 0, 12, 0, 12, 8, 0, 8};
  lib.createRoof(4, plan, &roof);
  static tDachDialogCallBacks table{};
  table.SetHandle = &HostSetHandle;
  QObject::connect(roofButton, &QPushButton::clicked, [&] {
    const int32_t ok = lib.editRoof(&window, &roof, &table, 0, nullptr);
    const std::string text = (ok ? "OK " : "Storno ") + DescribeRoof(roof);
    state->setText(QString::fromStdString(text));
    std::printf("designhost: %s (předáno %d×)\n", text.c_str(), g_handedOver);
    std::fflush(stdout);
  });
  window.resize(420, 200);
  window.show();
  return app.exec();
}
