// The 3D preview of an object file in a dialog of its own, with the wire
// switch, the bitmap file and printing (to the default printer, or into a
// PDF file when there is none).
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/include/designdlg.h"
#include "design/small/preview/preview.h"
#include "platform/print/printjob.h"
#include "platform/text/codepage.h"

namespace {

// Prints the preview's picture fitted on one page; false when the job fails.
bool PrintPreview(CPreView* view, const std::string& pdfFile) {
  adprint::PrintJob job;
  adprint::PrintSetup setup;
  // An empty name is what the print button passes when a default printer exists; otherwise it
  // holds the chosen PDF file.
  setup.file = pdfFile;
  setup.title = "3D náhled";
  if (job.Begin(setup) != adprint::kPrintOk) return false;
  auto* painter = static_cast<QPainter*>(job.NativePainter());
  if (!painter) return false;
  const QRect page = painter->viewport();
  // The smaller ratio keeps the proportions and fits both sides: a 480 by 360 drawing on a 4000 by
  // 6000 page scales by about 8.33 to 4000 by 3000. The lower bound of 1 prevents a division by
  // zero for an empty drawing.
  const double s = std::min(page.width() / double(std::max(1, view->drawingWidth())),
                            page.height() / double(std::max(1, view->drawingHeight())));
  // The scale applies to the picture alone; restore takes it off before the job ends.
  painter->save();
  painter->scale(s, s);
  view->ReDraw(1);
  view->OnPrint(painter);
  painter->restore();
  return job.End() == adprint::kPrintOk;
}

// Dialog around one CPreView, whose buttons act on the view directly. The controls are children of
// the dialog and go with it. The caller must show the dialog, initialize the view and load an
// object before running it.
class PreviewDialog : public CDesignDialog {
 public:
  PreviewDialog(QWidget* parent) : CDesignDialog(1030, parent) {
    setWindowTitle("3D náhled");
    view = new CPreView(this);
    view->setFixedSize(480, 360);
    auto* wire = new QCheckBox("Drátový model", this);
    auto* save = new QPushButton("Uložit BMP…", this);
    auto* print = new QPushButton("Tisk…", this);
    auto* close = new QPushButton("Zavřít", this);
    AddControl(1030, view), AddControl(1, close), AddControl(1031, wire), AddControl(1032, save),
        AddControl(1033, print);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(wire);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* box = new QVBoxLayout(this);
    box->addWidget(view);
    box->addLayout(buttons);
    connect(wire, &QCheckBox::toggled, this, [this](bool on) { view->SetWireMode(on ? 1 : 0); });
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    connect(save, &QPushButton::clicked, this, [this] {
      const QString f = QFileDialog::getSaveFileName(this, "Uložit obrázek", QString(), "BMP (*.bmp)");
      // The file dialog gives a QString, while the view is handed the path in the platform's code
      // page; the message keeps the original f so that the name shows correctly. An empty f means
      // the user cancelled, which is no error.
      if (!f.isEmpty() && !view->SaveAsBmp(plat::Utf8ToAnsi(f.toStdString()), 0, 0, 1))
        DesignMessage(this, QString("Obrázek se nepodařilo uložit do %1.").arg(f));
    });
    connect(print, &QPushButton::clicked, this, [this] {
      std::string file;
      if (adprint::DefaultPrinterName().empty()) {
        const QString f = QFileDialog::getSaveFileName(this, "Tisk do souboru PDF", QString(), "PDF (*.pdf)");
        // Cancelling the file choice ends the print quietly, before any job begins.
        if (f.isEmpty()) return;
        file = f.toStdString();
      }
      if (!PrintPreview(view, file)) DesignMessage(this, "Tisk se nepodařil.");
    });
  }
  CPreView* view;
};

}  // namespace

// Gives code outside this unit the same printing path as the dialog's button, without opening a
// dialog.
bool DesignPrintPreview(CPreView* view, const std::string& pdfFile) { return PrintPreview(view, pdfFile); }

extern "C" int32_t ddlg_open_preview(void* parent, const char* objectPath, const char* texturePath) {
  try {
    PreviewDialog dlg(static_cast<QWidget*>(parent));
    dlg.adjustSize();
    dlg.show();  // the view needs its size before the object opens
    dlg.view->Initialize();
    dlg.view->SetTexturePath(texturePath);
    // A null path is refused before LoadObject is called, and the message then shows an empty
    // name.
    if (!objectPath || !dlg.view->LoadObject(objectPath)) {
      DesignMessage(parent ? static_cast<QWidget*>(parent) : nullptr,
                    QString("Objekt %1 nelze načíst.").arg(QString::fromStdString(plat::AnsiToUtf8(objectPath ? objectPath : ""))));
      return 0;
    }
    dlg.view->setFocus();
    // Blocks until the dialog closes; the result is 1 however it was closed, since 0 is kept for a
    // failed start or an exception.
    dlg.exec();
    return 1;
  } catch (...) {
    // Exceptions stop here, so that none leaves through the C entry into the caller.
    return 0;
  }
}
