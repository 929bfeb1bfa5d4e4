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
  auto* state = new QLabel("Příliš žluťoučký kůň úpěl ďábelské ódy", &window);
  auto* layout = new QVBoxLayout(&window);
  for (QWidget* w : {static_cast<QWidget*>(box1), static_cast<QWidget*>(box2), static_cast<QWidget*>(cancel),
                     static_cast<QWidget*>(state)})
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
  window.resize(320, 160);
  window.show();
  return app.exec();
}
