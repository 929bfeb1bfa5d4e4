// pixview: shows a POF or BMP picture and saves it as a BMP file. With
// --save-bmp it converts without a window.
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/forms/qtmsgbox.h"
#include "platform/sys/endsignals.h"
#include "tools/pixview/core/pixargs.h"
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
  const pixview::TPixArgs args = pixview::ParsePixArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (args.action == pixview::TPixArgs::kHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.action == pixview::TPixArgs::kUsage) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& file = args.file;
  const std::string& out = args.out;
  if (args.action == pixview::TPixArgs::kConvert) {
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
