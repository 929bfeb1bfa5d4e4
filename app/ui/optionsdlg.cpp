// The options dialog.
#include "app/ui/optionsdlg.h"

#include <algorithm>

#include "shell/eventgate.h"
#include "app/ui/backcolour.h"
#include "app/ui/colordlg.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "platform/text/inifile.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Edits display options in a modal form whose settings reach the program by different routes.
// ShowOptionsDialog copies the switches and the mark size from the kernel globals into the form
// and writes them back only after OK. The background colour is held in Color and applied by the
// destructor, again only after OK. The palette switch acts as soon as it is toggled. The window's
// place is read in the constructor and saved in the destructor, however the form was closed.
constexpr const char* kSection = "OPTIONS";
constexpr int kRubberBandColour = 15;  // the palette entry exclusive-or previews draw with
constexpr int kPreviewSize = 34;

QColor Rgb(int index) { return DevicePaletteColor(index); }

}  // namespace

// Returns a reference, so the same call reads and sets the switch. It starts true and lives as
// long as the program.
bool& ToolTipsShown() {
  static bool on = true;
  return on;
}

TFOptions::TFOptions(QWidget* parent, bool trueColour) : TQxForm(parent) {
  setObjectName("FOptions");
  setWindowTitle(QString::fromUtf8("Možnosti"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  InfoAnzeigen = new QCheckBox(QString::fromUtf8("Zobrazovat bublinovou nápovědu"), this);
  InfoAnzeigen->setObjectName("InfoAnzeigen");
  PaletteAendern = new QCheckBox(QString::fromUtf8("Obrázky smí upravit paletu"), this);
  PaletteAendern->setObjectName("PaletteAendern");
  BezugsPunktAnzeigen = new QCheckBox(QString::fromUtf8("Zobrazovat vztažný bod"), this);
  BezugsPunktAnzeigen->setObjectName("BezugsPunktAnzeigen");
  FangPunktAnzeigen = new QCheckBox(QString::fromUtf8("Zobrazovat značku úchopu"), this);
  FangPunktAnzeigen->setObjectName("FangPunktAnzeigen");
  VirtuelleSchnittpunkte = new QCheckBox(QString::fromUtf8("Virtuální průsečíky"), this);
  VirtuelleSchnittpunkte->setObjectName("VirtuelleSchnittpunkte");
  FSizeBar = new QSlider(Qt::Horizontal, this);
  FSizeBar->setObjectName("FSizeBar");
  FSizeBar->setRange(0, 12);
  // Set before the slider is connected, so no preview is drawn while the label and the colours are
  // still missing.
  FSizeBar->setValue(4);
  FImageFangPunkt = new QLabel(this);
  FImageFangPunkt->setObjectName("FImageFangPunkt");
  FImageFangPunkt->setFixedSize(kPreviewSize, kPreviewSize);
  FImageFangPunkt->setScaledContents(true);
  BtnHintegrund = new QPushButton(QString::fromUtf8("Barva pozadí..."), this);
  BtnHintegrund->setObjectName("BtnHintegrund");
  BtnOK = new QPushButton("OK", this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setDefault(true);
  Abbrechen = new QPushButton(QString::fromUtf8("Zrušit"), this);
  Abbrechen->setObjectName("Abbrechen");
  auto* size = new QHBoxLayout;
  size->addWidget(new QLabel(QString::fromUtf8("Velikost značky:"), this));
  size->addWidget(FSizeBar, 1);
  size->addWidget(FImageFangPunkt);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnHintegrund);
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(Abbrechen);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : {static_cast<QWidget*>(InfoAnzeigen), static_cast<QWidget*>(BezugsPunktAnzeigen),
                     static_cast<QWidget*>(FangPunktAnzeigen), static_cast<QWidget*>(VirtuelleSchnittpunkte),
                     static_cast<QWidget*>(PaletteAendern)})
    layout->addWidget(w);
  layout->addLayout(size);
  layout->addLayout(buttons);
  // Accept and reject also set the result that the destructor reads to decide about the background
  // colour.
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnHintegrund, &QPushButton::clicked, this, [this] { OnClickHintegrundAnpassen(); });
  connect(FSizeBar, &QSlider::valueChanged, this, [this] { DrawPreview(); });
  // Writes the shared switch directly, without waiting for OK.
  connect(PaletteAendern, &QCheckBox::toggled, this, [](bool on) { PicturesAdaptPalette() = on; });

  // FormCreate: the colours, the place, the palette switch.
  Color = created_ = GetAktuelleColor();
  rubberColour_ = Rgb(kRubberBandColour);
  // Without kernel settings the mark is drawn in palette entry 8.
  snapMarkColour_ = Rgb(KernelSettings ? KernelSettings->HiliteColor : 8);
  // These values hold when there is no ini file; the same ones serve as defaults for missing keys.
  int left = 200, top = 100;
  if (!MainIniFileName().empty()) {
    plat::IniFile ini(MainIniFileName());
    left = ini.ReadInteger(kSection, "Left", 200);
    top = ini.ReadInteger(kSection, "Top", 100);
  }
  move(left, top);
  PaletteAendern->setEnabled(!trueColour);
  if (!trueColour) {
    // Without the blocker, showing the current value would run the toggled handler and write the
    // switch back. It ends with this block, so later clicks get through.
    const QSignalBlocker quiet(PaletteAendern);
    PaletteAendern->setChecked(PicturesAdaptPalette());
  }
  // Must come after the three colours are set, since the preview draws with all of them.
  DrawPreview();
}

// The form's own widgets and the dialog result are still valid here, because the base classes are
// destroyed after this body. The place is saved on cancel too.
TFOptions::~TFOptions() {
  if (!MainIniFileName().empty()) {
    plat::IniFile ini(MainIniFileName());
    ini.WriteInteger(kSection, "Left", x());
    ini.WriteInteger(kSection, "Top", y());
  }
  if (result() == QDialog::Accepted && Color != created_)
    ApplyBackgroundColour(uint8_t(Color.red()), uint8_t(Color.green()), uint8_t(Color.blue()));
}

void TFOptions::SetInfoAnzeigen(bool v) { InfoAnzeigen->setChecked(v); }
bool TFOptions::GetInfoAnzeigen() const { return InfoAnzeigen->isChecked(); }
void TFOptions::SetReferencePunktAnzeigen(bool v) { BezugsPunktAnzeigen->setChecked(v); }
bool TFOptions::GetReferencePunktAnzeigen() const { return BezugsPunktAnzeigen->isChecked(); }
void TFOptions::SetFangTypAnzeigen(bool v) { FangPunktAnzeigen->setChecked(v); }
bool TFOptions::GetFangTypAnzeigen() const { return FangPunktAnzeigen->isChecked(); }
void TFOptions::SetVirtuelleSchnittpunkte(bool v) { VirtuelleSchnittpunkte->setChecked(v); }
bool TFOptions::GetVirtuelleSchnittpunkte() const { return VirtuelleSchnittpunkte->isChecked(); }

void TFOptions::SetFangMarkSize(int v) {
  // A size outside the slider's 0 to 12 is moved to the nearer end: 20 becomes 12, -3 becomes 0.
  FSizeBar->setValue(std::clamp(v, FSizeBar->minimum(), FSizeBar->maximum()));
  // The slider signals only a changed value, so this call covers setting the value it already had.
  DrawPreview();
}
int TFOptions::FangMarkSize() const { return FSizeBar->value(); }

// The drawing background is palette entry 0.
QColor TFOptions::GetAktuelleColor() const { return Rgb(0); }

void TFOptions::DrawPreview() {
  const int w = kPreviewSize, h = kPreviewSize;
  preview_ = QImage(w, h, QImage::Format_RGB32);
  QPainter p(&preview_);
  p.setBrush(Color);
  p.setPen(QPen(snapMarkColour_, 2));
  // The rectangle lies one pixel outside the image on every side, so its outline is cut off and
  // only the background fill shows.
  p.drawRect(-1, -1, w + 2, h + 2);
  // The added 1 keeps the mark visible at size 0. At size 4 a is 5 and the centre is 17, so the
  // corners are 12,12 and 24,24; at size 0 they are 16,16 and 20,20.
  const int a = FSizeBar->value() + 1;
  p.drawRect(QRect(QPoint(w / 2 - a, h / 2 - a), QPoint(w / 2 + a + 2, h / 2 + a + 2)));
  p.setPen(QPen(rubberColour_, 1));
  // The cross lines come last because the mark is filled with the background colour and would
  // cover them.
  p.drawLine(w / 2, 0, w / 2, h);
  p.drawLine(0, h / 2, w, h / 2);
  // The painter must let go of the image before it is turned into a pixmap.
  p.end();
  FImageFangPunkt->setPixmap(QPixmap::fromImage(preview_));
}

void TFOptions::OnClickHintegrundAnpassen() {
  // Made at the first click and used again for later ones while this form is open.
  if (!colourDialog_) colourDialog_ = new TFrmColorDlg(this);
  // Set before the colour dialog runs, so that it starts from the colour chosen so far, even if
  // that is not applied yet.
  colourDialog_->ActColor = Color;
  if (colourDialog_->Execute(this)) {
    if (colourDialog_->ActColor != Color) {
      Color = colourDialog_->ActColor;
      DrawPreview();
    }
  } else {
    // After a cancel the colour dialog may hold a colour that was tried but not taken; this puts
    // the valid one back.
    colourDialog_->ActColor = Color;
  }
  // Zero is the rejected result, so choosing a colour does not count as OK for this form.
  setResult(0);
}

void ShowOptionsDialog(QWidget* parent) {
  TKernelGlobals* g = KernelGlobals;
  {
    // The inner block ends the form's life before the key code below is queued, so the destructor
    // has already saved the place and applied the background.
    TFOptions form(parent, true);
    form.SetInfoAnzeigen(ToolTipsShown());
    if (g) {
      form.SetReferencePunktAnzeigen(g->ShowRefPoint != 0);
      form.SetFangTypAnzeigen(g->FangTypAnzeigen != 0);
      form.SetVirtuelleSchnittpunkte(g->VirtuelleSchnittpunkte != 0);
      // A stored size of 0 or less is shown as 5.
      form.SetFangMarkSize(g->FangMarkSize > 0 ? g->FangMarkSize : 5);
    }
    if (form.exec() == QDialog::Accepted && g) {
      ToolTipsShown() = form.GetInfoAnzeigen();
      g->ShowRefPoint = form.GetReferencePunktAnzeigen();
      g->FangTypAnzeigen = form.GetFangTypAnzeigen();
      g->VirtuelleSchnittpunkte = form.GetVirtuelleSchnittpunkte();
      // The slider gives 0 to 12, so the narrowing loses nothing.
      g->FangMarkSize = int16_t(form.FangMarkSize());
    }
  }
  // Code 27 is Escape in ASCII. It is queued after OK and after cancel alike, provided there is a
  // gate.
  if (TEventGate* gate = EventGate()) gate->PutChar(27);
}
