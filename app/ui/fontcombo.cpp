// The font selection frame.
#include "app/ui/fontcombo.h"

#include <cmath>

#include "app/ui/fontlist.h"
#include "kernel/database/entops.h"
#include "kernel/expansion/text/tttext.h"
#include "platform/text/codepage.h"
#include "ttfont.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QPainter>

namespace {

constexpr int kWidth = 233, kHeight = 33;

// The picture of a font kind: its kind letter in a small frame.
QPixmap KindPicture(const char* letter, const QColor& colour, bool italic) {
  QPixmap p(14, 14);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(colour);
  // The outline is one pixel wider and higher than the rectangle given, so 13 fills the 14-pixel
  // picture.
  g.drawRect(0, 0, 13, 13);
  QFont f = g.font();
  f.setPixelSize(11);
  f.setBold(true);
  f.setItalic(italic);
  g.setFont(f);
  g.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::fromLatin1(letter));
  return p;
}

// Limits before it rounds, as a value outside 16 bits would not survive the cast: 40000 becomes
// 32767.
int16_t ToShort(double v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return int16_t(std::lround(v));
}

}  // namespace

QString AnsiQ(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
std::string QAnsi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

TFontCombo::TFontCombo(QWidget* parent) : QWidget(parent) {
  setObjectName("FaceName");
  resize(kWidth, kHeight);
  setMinimumHeight(24);
  // The order is the item values' order (0 TrueType, 1 other Windows font, 2 vector font), because
  // FillList looks the picture up by that value.
  FaceImage = {KindPicture("T", QColor(0, 0, 160), false), KindPicture("W", QColor(0, 110, 0), false),
               KindPicture("S", QColor(160, 0, 0), true)};
  CB_Face = new TQxComboBox(this);
  CB_Face->setObjectName("CB_Face");
  CB_Face->SetImages(&FaceImage);
  CB_Face->setGeometry(0, 0, kWidth, 22);
  QObject::connect(CB_Face, &QComboBox::currentIndexChanged, this, [this](int) {
    if (OnFaceChange) OnFaceChange();
  });
}

void TFontCombo::FillList(const std::vector<std::string>& list) {
  // Holds back the index signals of clearing and adding until the function returns, so
  // OnFaceChange does not run while the list is half filled, nor afterwards for the new selection.
  const QSignalBlocker block(CB_Face);
  CB_Face->ClearItems();
  for (const std::string& entry : list) {
    // An entry needs its kind letter and at least one character of a name.
    if (entry.size() < 2) continue;
    const std::string name = entry.substr(1);
    if (entry[0] == 'S') {
      CB_Face->AddItemInfo(AnsiQ(name), kFontItemVector, AnsiQ(name));
    } else if (entry[0] == 'T' && TrueTypeUsable(name)) {
      CB_Face->AddItemInfo(AnsiQ(name), kFontItemTrueType, AnsiQ(name));
    }
  }
  // The closed box shows the selected item's picture too.
  for (int i = 0; i < CB_Face->count(); ++i) CB_Face->setItemIcon(i, FaceImage.value(QxComboItemValue(*CB_Face, i)));
}

bool TFontCombo::TrueTypeUsable(const std::string& face) {
  // Without a TrueType port the scale stays 1 and the text size is used as it is.
  float sx = 1, sy = 1, ox = 0, oy = 0;
  if (ITrueTypePort* port = TTPort()) port->ScreenTransform(sx, sy, ox, oy);
  TFontPara p;
  // The vertical scale may be negative, hence fabs. A text size of 8 at a scale of -2 gives a
  // height of 8 * 1.25 * 2 = 20 and a width of 14.
  p.height = ToShort(DwgTextParams(0).size * 1.25 * std::fabs(sy));
  p.width = int32_t(std::lround(p.height * 0.7));
  p.face = face;
  ::SetWindowsFont(nullptr, p.height, p.width, 0, p.weight, 0, 0, 0, p.charSet, 0, p.face.c_str());
  // 97 is "a"; glyph index 0 means that the selected face has no such character.
  const bool usable = ::GetGlyphIndex(97) != 0;
  return usable;
}

// Puts back the kind letter that FillList cut off: "TArial" is shown as "Arial" with value 0 and
// comes back as "TArial".
std::string TFontCombo::SelectedFace() const {
  const int i = CB_Face->currentIndex();
  if (i < 0) return {};
  return std::string(1, FontKindLetter(QxComboItemValue(*CB_Face, i))) + QAnsi(CB_Face->itemText(i));
}

int TFontCombo::SelectedKind() const { return QxComboItemValue(*CB_Face, CB_Face->currentIndex()); }

// Copies every item in combo order, without skipping one, so that the index found in the copy is
// also the combo box's index.
int FaceComboIndex(const std::string& prefixedName, const TQxComboBox& combo, bool& notFound) {
  std::vector<TFontItem> items;
  for (int i = 0; i < combo.count(); ++i) items.push_back({QAnsi(combo.itemText(i)), QxComboItemValue(combo, i)});
  return FaceItemIndex(prefixedName, items, notFound);
}
