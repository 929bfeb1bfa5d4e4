#pragma once
// Compares a rendered image with a reviewed reference PNG. Tests only.
//
// A pixel differs when any of its channels differs by more than `channelTol`;
// the images match when at most `maxBadFraction` of the pixels differ and the
// sizes are equal. On a mismatch the actual image and a difference image
// (differing pixels red on a faded copy of the reference) are written beside
// the test's working folder as <name>.actual.png and <name>.diff.png, and the
// failure message names them.
//
// Making or renewing a reference: run the test with AD_UPDATE_REFERENCES=1;
// the actual image is written over the reference and the test fails once, so
// that nobody commits an image nobody looked at. Open the file and look at it
// before committing it.

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace testimage {

struct CompareOptions {
  int channelTol = 8;            // per channel, 0..255
  double maxBadFraction = 0.002; // share of pixels allowed to differ
};

inline std::string OutputBase(const std::string& refPath) {
  QFileInfo fi(QString::fromStdString(refPath));
  return fi.completeBaseName().toStdString();
}

inline ::testing::AssertionResult ImageMatchesReference(const QImage& actualIn, const std::string& refPath,
                                                        CompareOptions opt = {}) {
  QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
  const std::string base = OutputBase(refPath);
  const char* update = std::getenv("AD_UPDATE_REFERENCES");
  if (update && *update && std::string(update) != "0") {
    if (!actual.save(QString::fromStdString(refPath), "PNG"))
      return ::testing::AssertionFailure() << "cannot write reference " << refPath;
    return ::testing::AssertionFailure() << "reference written to " << refPath
                                         << "; look at it, then run again without AD_UPDATE_REFERENCES";
  }
  QImage ref(QString::fromStdString(refPath));
  const std::string actualPath = base + ".actual.png";
  if (ref.isNull()) {
    actual.save(QString::fromStdString(actualPath), "PNG");
    return ::testing::AssertionFailure() << "no reference image " << refPath << "; actual written to "
                                         << actualPath << " (make it with AD_UPDATE_REFERENCES=1)";
  }
  ref = ref.convertToFormat(QImage::Format_ARGB32);
  if (ref.size() != actual.size()) {
    actual.save(QString::fromStdString(actualPath), "PNG");
    return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                         << " differs from the reference's " << ref.width() << "x"
                                         << ref.height() << "; actual written to " << actualPath;
  }
  QImage diff(ref.size(), QImage::Format_ARGB32);
  long bad = 0;
  int worst = 0;
  for (int y = 0; y < ref.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    const QRgb* r = reinterpret_cast<const QRgb*>(ref.constScanLine(y));
    QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
    for (int x = 0; x < ref.width(); ++x) {
      int dev = std::max({std::abs(qRed(a[x]) - qRed(r[x])), std::abs(qGreen(a[x]) - qGreen(r[x])),
                          std::abs(qBlue(a[x]) - qBlue(r[x])), std::abs(qAlpha(a[x]) - qAlpha(r[x]))});
      worst = std::max(worst, dev);
      if (dev > opt.channelTol) {
        ++bad;
        d[x] = qRgb(255, 0, 0);
      } else {
        int g = (qGray(r[x]) + 3 * 255) / 4;
        d[x] = qRgb(g, g, g);
      }
    }
  }
  const long total = long(ref.width()) * ref.height();
  if (bad <= long(opt.maxBadFraction * double(total))) return ::testing::AssertionSuccess();
  const std::string diffPath = base + ".diff.png";
  actual.save(QString::fromStdString(actualPath), "PNG");
  diff.save(QString::fromStdString(diffPath), "PNG");
  return ::testing::AssertionFailure() << bad << " of " << total << " pixels differ from " << refPath
                                       << " (largest channel difference " << worst << "); actual "
                                       << actualPath << ", difference " << diffPath;
}

}  // namespace testimage
