// The font sample drawn in the assignment forms for a font without a
// preview picture, and the parse of the face description it is drawn in.
#include "app/ui/exchange/fontsample.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <cmath>

#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

// Works on a copy, so the caller's text stays as it is. The match is case-sensitive and hits the
// first occurrence anywhere: "Arial Bold Italic" loses "Italic", then "Bold", and the blanks left
// at the end are cut, giving "Arial" with both flags set.
TFontSampleFace FontSampleParse(const std::string& description) {
  TFontSampleFace f;
  std::string s = description;
  auto drop = [&](const char* word) {
    size_t p = s.find(word);
    if (p == std::string::npos) return false;
    s.erase(p, std::char_traits<char>::length(word));
    return true;
  };
  if (drop("Italic")) f.italic = true;
  if (drop("Kursiv")) f.italic = true;
  if (drop("Fett")) f.bold = true;
  if (drop("Bold")) f.bold = true;
  drop("Light");
  drop("Medium");
  s.resize(plat::TrimTextRightOf(s, " ").size());
  f.face = s;
  return f;
}

void DrawFontSample(const std::string& description, QPainter& painter, const QRect& client) {
  painter.fillRect(client, painter.background().color().isValid() ? painter.background() : QBrush(Qt::white));
  TFontSampleFace f = FontSampleParse(description);
  QFont font(QString::fromStdString(plat::AnsiToUtf8(f.face)));
  // The face's own height-to-width ratio decides the width at 30 pixels.
  QFontMetrics m(font);
  // A zero average width yields 0, which skips the stretch below and avoids dividing by zero.
  double r = m.averageCharWidth() > 0 ? double(m.height()) / m.averageCharWidth() : 0;
  font.setPixelSize(30);
  if (r > 1e-6) {
    QFontMetrics m30(font);
    // With height 20 and average width 8, r is 2.5 and want is 12; if the 30 pixel font averages
    // 15, the stretch becomes 80 percent. The clamp keeps to the range QFont accepts.
    int want = int(std::lround(30 / r));
    if (m30.averageCharWidth() > 0 && want > 0) font.setStretch(std::clamp(want * 100 / m30.averageCharWidth(), 1, 4000));
  }
  font.setItalic(f.italic);
  font.setWeight(f.bold ? QFont::Bold : QFont::Normal);
  painter.setFont(font);
  const int x = client.width() / 2;
  // For a client height of 200 this gives 100 - 37 - 15 = 48, so the lines start at 48, 86 and
  // 124.
  int y = client.height() / 2 - 75 / 2 - 30 / 2;
  for (const char* line : {"ABCDEF", "abcdef", "123456"}) {
    QFontMetrics lm(font);
    int w = lm.horizontalAdvance(QString::fromLatin1(line));
    // drawText takes the baseline, hence the added ascent; w is measured per line, so each is
    // centred by itself.
    painter.drawText(QPoint(client.left() + x - w / 2, client.top() + y + lm.ascent()), QString::fromLatin1(line));
    y += 38;
  }
}

void TFontSampleBox::SetDescription(const std::string& description) {
  description_ = description;
  update();
}

void TFontSampleBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // DrawFontSample fills with the painter's background, so this must precede it.
  p.setBackground(palette().window());
  DrawFontSample(description_, p, rect());
}

QString AssignPreviewFile(const QString& name) {
  ShortStr<255> folder;
  GetPath(23, folder);
  // No separator is inserted, so the folder has to end with one.
  return QString::fromStdString(plat::AnsiToUtf8(folder.str())) + name.trimmed() + ".BMP";
}

void ShowPreviewPicture(QLabel* pic, const QString& name) {
  const QString f = AssignPreviewFile(name);
  if (QFileInfo::exists(f)) pic->setPixmap(QPixmap(f));
  else pic->clear();
}

void ShowFontPreview(QLabel* pic, TFontSampleBox* box, const QString& face) {
  const QString f = AssignPreviewFile(face);
  if (QFileInfo::exists(f)) {
    pic->setPixmap(QPixmap(f));
    pic->show();
    box->hide();
  } else {
    pic->clear();
    pic->hide();
    box->show();
    // The box holds ANSI text, which DrawFontSample converts back to UTF-8.
    box->SetDescription(plat::Utf8ToAnsi(face.toStdString()));
  }
}
