// The coordinate bar of the main window.
#include "app/ui/coordbar.h"

#include <cmath>

#include "commands/draw2d/input/coordinput.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/geometry/vecmath.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>

namespace {

QString Show(const std::string& oem) { return QString::fromStdString(plat::OemToUtf8(oem)); }

// A length with "-" in front when it is negative.
std::string Signed(float v) {
  Str255 t;
  LenToStr(t, std::fabs(v));
  return (v < 0 ? "-" : "") + t.str();
}

std::string Angle(float a) {
  Str255 t;
  FormatAngle(t, 255, false, false, a);
  return t.str();
}

const char* const kNames[6] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"};
const char* const kValues[6] = {"Lx", "Ly", "Lw", "Ld", "Lzb", "Lzh"};
const char* const kCaptions[6] = {"X", "Y", "Ú", "D", "Z-B", "Z-V"};

}  // namespace

TCoordBar::TCoordBar(QWidget* parent) : QToolBar(QString::fromUtf8("Souřadnice"), parent) {
  setObjectName("QXDBCoord");
  coordSys_ = new QLabel(this);
  coordSys_->setObjectName("LCoordSys");
  coordSys_->setAlignment(Qt::AlignCenter);
  // Fixed sizes: the texts changing as the cursor moves never resize the
  // dock, and with it the work window.
  coordSys_->setFixedWidth(110);
  addWidget(coordSys_);
  for (int i = 0; i < 6; ++i) {
    auto* cell = new QWidget(this);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 4, 0);
    names_[i] = new QLabel(QString::fromUtf8(kCaptions[i]), cell);
    names_[i]->setObjectName(kNames[i]);
    values_[i] = new QLabel(QStringLiteral("0.0"), cell);
    values_[i]->setObjectName(kValues[i]);
    values_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    names_[i]->setFixedWidth(28);
    values_[i]->setFixedWidth(80);
    row->addWidget(names_[i]);
    row->addWidget(values_[i]);
    cells_[i] = cell;
    addWidget(cell);
  }
  connect(&timer_, &QTimer::timeout, this, [this] {
    ShowCursorPos();
    ShowBaseHeight();
  });
  timer_.start(50);
}

void TCoordBar::SetValue(int i, const std::string& oem) {
  if (shown_[i] == oem) return;
  shown_[i] = oem;
  QLabel* v = values_[i];
  const QString text = Show(oem);
  // A text wider than its field is shown in a smaller font, whole: right-
  // aligned and cut, it lost its sign and first digits ("-4999.999 mm" read
  // ".4999.999 mm"). The fields keep their width, and with it the window.
  QFont font = v->parentWidget()->font();
  const int room = v->contentsRect().width() - 2;
  const int wide = QFontMetrics(font).horizontalAdvance(text);
  if (wide > room && room > 0) {
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    double fitted = size * room / wide;
    font.setPointSizeF(fitted);
    // Point sizes are rounded to what the font has: smaller until it fits.
    while (QFontMetrics(font).horizontalAdvance(text) > room && fitted > 3) font.setPointSizeF(fitted -= 0.25);
  }
  if (v->font() != font) v->setFont(font);
  v->setText(text);
}

void TCoordBar::SetLabelMode(int mode) {
  if (!inputMode_ || mode == labelMode_) return;
  labelMode_ = mode;
  static const char* const kTable[4][3] = {{"X", "Y", "Z"}, {"D", "W", "Z"}, {"D", "LW", "BW"}, {"X", "Y", "W"}};
  const int row = mode >= 0 && mode <= 2 ? mode : 3;
  for (int i = 0; i < 3; ++i) names_[i]->setText(QString::fromUtf8(kTable[row][i]));
  cells_[3]->setVisible(row == 3);
}

void TCoordBar::SetInputMode(bool on) {
  if (on == inputMode_) return;
  if (!on && labelMode_ != 3) SetLabelMode(3);
  inputMode_ = on;
}

void TCoordBar::ShowCursorPos() {
  if (!KernelGlobals) return;
  const TKernelGlobals& g = *KernelGlobals;
  const TVec3 origin = g.RefPoint;
  if (CoordInputWaiting()) {
    SetInputMode(true);
    const int16_t m = CoordInputMode();
    Str255 name;
    GetMsgText16(int16_t(kMsgCoordModeName + m), name, 255);
    const QString sys = Show(name.str().substr(0, 9));
    if (coordSys_->text() != sys) coordSys_->setText(sys);
    const TVec3 off{g.CursorPoint.x - origin.x, g.CursorPoint.y - origin.y, g.CurBase - origin.z};
    if (m <= 1) {
      SetLabelMode(0);
      SetValue(0, Signed(off.x));
      SetValue(1, Signed(off.y));
      SetValue(2, Signed(off.z));
    } else if (m <= 3) {
      SetLabelMode(1);
      TVec3 c;
      CartToCyl(off, c);
      SetValue(0, Signed(c.x));
      SetValue(1, Angle(c.y));
      SetValue(2, Signed(c.z));
    } else {
      SetLabelMode(2);
      TVec3 sph;
      CartToSph(off, sph);
      SetValue(0, Signed(sph.x));
      SetValue(1, Angle(sph.y));
      SetValue(2, Angle(sph.z));
    }
    return;
  }
  SetInputMode(false);
  if (!coordSys_->text().isEmpty()) coordSys_->clear();
  const float dx = g.CursorPoint.x - origin.x, dy = g.CursorPoint.y - origin.y;
  SetValue(0, Signed(dx));
  SetValue(1, Signed(dy));
  SetValue(2, Angle(AngleOfXY(dx, dy)));
  Str255 d;
  LenToStr(d, std::hypot(dx, dy));
  SetValue(3, d.str());
}

void TCoordBar::ShowBaseHeight() {
  if (!KernelGlobals) return;
  SetValue(4, Signed(KernelGlobals->CurBase));
  SetValue(5, Signed(KernelGlobals->CurHite));
}
