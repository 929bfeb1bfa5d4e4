// pixview: shows a POF or BMP picture and saves it as a BMP file. With
// --save-bmp it converts without a window.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/forms/qtmsgbox.h"
#include "platform/sys/endsignals.h"
#include "tools/pixview/core/viewerpicture.h"
#include "tools/pixview/ui/fmain.h"

namespace {

const char kUsage[] =
    "Použití: pixview [SOUBOR] [--save-bmp VÝSTUP]\n"
    "  SOUBOR             obrázek POF nebo BMP, otevřený po startu\n"
    "  --save-bmp VÝSTUP  uloží obrázek jako BMP bez okna\n"
    "  --help             tento text\n";

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit (ulimit -f) fails as on a full disk:
  // the save says so and leaves nothing behind, instead of the signal
  // ending the program in the middle of the write.
  plat::IgnoreFileSizeLimit();
  std::string file, out;
  bool convert = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--save-bmp")) {
      if (i + 1 >= argc) {
        std::fputs(kUsage, stderr);
        return 2;
      }
      out = argv[++i];
      convert = true;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      // An option it does not know is no picture's name: the usage, code 2,
      // as the other programs of the suite answer it.
      std::fprintf(stderr, "pixview: neznámá volba %s\n", argv[i]);
      std::fputs(kUsage, stderr);
      return 2;
    } else if (file.empty()) {
      file = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (convert) {
    if (file.empty()) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    image::TRaster r;
    if (pixview::LoadViewerPicture(file, r) != image::kOk) {
      std::fprintf(stderr, "%s\n", pixview::LoadErrorText(file).c_str());
      return 1;
    }
    if (pixview::SaveViewerBitmap(out, r) != image::kOk) {
      std::fprintf(stderr, "%s\n", pixview::SaveErrorText(out).c_str());
      return 1;
    }
    std::printf("%s\n", pixview::SavedText(out).c_str());
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("pixview");
  QtMessageBoxInstall();
  QtTranslationsInstall();
  TFMain form;
  form.SetStartFile(file);
  form.show();
  return app.exec();
}
