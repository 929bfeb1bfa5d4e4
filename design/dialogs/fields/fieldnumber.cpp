// Numbers in the fields: shown in the locale's form, read back in it or with a point.
#include "design/dialogs/fields/fieldnumber.h"

#include <QLocale>

#include <cmath>

// Converts by swapping separators in text: showing formats with a point and then puts in the
// locale's separator, reading turns it back and parses in the C locale.
QString ShownDecimals(QString pointText) {
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) pointText.replace(QLatin1Char('.'), point);
  return pointText;
}

QString PointDecimals(QString shownText) {
  const QString point = QLocale().decimalPoint();
  if (point != QLatin1String(".")) shownText.replace(point, QLatin1String("."));
  // Catches a comma under a locale that uses a point; "1.234,5" becomes "1.234.5", which the parse
  // refuses.
  return shownText.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString ShownNumber(double v, char format, int precision) {
  return ShownDecimals(QString::number(v, format, precision));
}

bool ReadShownNumber(const QString& text, double& v) {
  const QString t = PointDecimals(text.trimmed());
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double d = c.toDouble(t, &ok);
  // The parse accepts "inf" and "nan", hence the second test.
  if (!ok || !std::isfinite(d)) return false;
  v = d;
  return true;
}
