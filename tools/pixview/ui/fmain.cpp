// The picture viewer's window (see fmain.h).
#include "tools/pixview/ui/fmain.h"

#include <QFileDialog>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

#include "tools/pixview/core/viewerpicture.h"

namespace {

// Builds the viewer's form and carries a picture between disk, memory and screen. A menu action
// asks one of the replaceable dialog functions for a name, and a non-empty answer goes on to
// LoadPicture or SavePicture, which report on the status line. picture_ holds the raster last
// loaded and current_ its file name; an empty current_ means there is nothing to save. The start
// file is loaded at the first show event, after the constructor has restored the placement.
QImage ToImage(const image::TRaster& r) {
  const image::TRaster rgb = r.ToRgb();
  QImage img(rgb.width, rgb.height, QImage::Format_RGB888);
  // QImage aligns each scan line to 4 bytes, so rows are copied one by one: 5 pixels fill 15 bytes
  // of a 16-byte line, and a single block copy would shift the rows after the first.
  for (int y = 0; y < rgb.height; ++y)
    std::memcpy(img.scanLine(y), rgb.pixels.data() + size_t(y) * size_t(rgb.RowBytes()), size_t(rgb.RowBytes()));
  return img;
}

QString U(const std::string& s) { return QString::fromUtf8(s.c_str()); }

}  // namespace

TFMain::TFMain(QWidget* parent) : TQxForm(parent) {
  setObjectName("FMain");
  setWindowTitle("pixview");
  setWindowFlags(Qt::Window);
  QFont f("MS Sans Serif");
  setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu("&Soubor");
  open_ = file->addAction("Otevřít");
  open_->setObjectName("Open");
  saveAs_ = file->addAction("Uložit &jako...");
  saveAs_->setObjectName("SaveAs");
  saveAs_->setEnabled(false);
  file->addSeparator();
  exit_ = file->addAction("&Konec");
  exit_->setObjectName("Exit");
  layout->setMenuBar(bar);
  scroll_ = new QScrollArea(this);
  image_ = new QLabel;
  image_->setObjectName("Image");
  image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_->setWidget(image_);
  scroll_->setWidgetResizable(false);
  layout->addWidget(scroll_, 1);
  status_ = new QLabel(this);
  status_->setObjectName("StatusBar");
  status_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(status_);
  connect(open_, &QAction::triggered, this, [this] { OpenExecute(); });
  connect(saveAs_, &QAction::triggered, this, [this] { SaveAsExecute(); });
  connect(exit_, &QAction::triggered, this, [this] { ExitExecute(); });

  // The filters named the formats "Tessaron Bitmap" and "Bitmaps"; they
  // name them as the user knows them, in Czech.
  OpenPictureDlg = [this]() {
    return QFileDialog::getOpenFileName(this, "Otevřít", QString(),
                                        "Obrázky POF (*.pof);;Obrázky BMP (*.bmp)")
        .toUtf8()
        .toStdString();
  };
  // A name typed without an extension is a bitmap's, with ".bmp".
  SavePictureDlg = [this](const std::string& start) {
    // The picture is written under its file-system name: every letter.
    return AskSaveFileName(this, "Uložit jako", "Obrázky BMP (*.bmp)", "bmp", start, TQxOpenDialog::kAnyLetter);
  };

  // FormCreate: the default placement, then the stored one.
  move(10, 10);
  resize(620, 460);
  QXWinStore = new TQXWinStore(this);
  // Loading holds back the restore in the two setters below. SetStoreType also replaces the key,
  // so it comes before SetKey. Loaded() then restores from the general key, and the last SetKey
  // restores again from the viewer's own key, which the save on close uses too.
  QXWinStore->SetLoading(true);
  QXWinStore->SetStoreType(stREG);
  QXWinStore->SetKey("SOFTWARE\\Tessaron");
  QXWinStore->Loaded();
  QXWinStore->SetKey("SOFTWARE\\Tessaron\\pixview\\1.0");
}

// Konec: the window closes, and closing keeps its placement.
void TFMain::ExitExecute() { close(); }

void TFMain::showEvent(QShowEvent* e) {
  TQxForm::showEvent(e);
  // A form can be shown more than once; without this flag a later show would load the start file
  // over a picture opened since.
  if (shown_) return;
  shown_ = true;
  if (!startFile_.empty()) LoadPicture(startFile_);
}

bool TFMain::LoadPicture(const std::string& file) {
  image::TRaster r;
  // Loading goes into a local raster, so a failure leaves the old picture on view, but it can no
  // longer be saved.
  if (pixview::LoadViewerPicture(file, r) != image::kOk) {
    current_.clear();
    saveAs_->setEnabled(false);
    status_->setText(U(pixview::LoadErrorText(file)));
    return false;
  }
  picture_ = r;
  image_->setPixmap(QPixmap::fromImage(ToImage(picture_)));
  // The scroll area does not resize its widget, so the label must take the picture's size itself.
  image_->resize(picture_.width, picture_.height);
  current_ = file;
  saveAs_->setEnabled(true);
  status_->setText(U(pixview::LoadedText(file, picture_)));
  return true;
}

bool TFMain::SavePicture(const std::string& file) {
  if (pixview::SaveViewerBitmap(file, picture_) != image::kOk) {
    status_->setText(U(pixview::SaveErrorText(file)));
    return false;
  }
  status_->setText(U(pixview::SavedText(file)));
  return true;
}

void TFMain::OpenExecute() {
  const std::string file = OpenPictureDlg();
  if (!file.empty()) LoadPicture(file);
}

void TFMain::SaveAsExecute() {
  if (current_.empty()) return;
  const std::string file = SavePictureDlg(pixview::BitmapNameFor(current_));
  if (!file.empty()) SavePicture(file);
}
