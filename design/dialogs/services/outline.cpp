// The outline preview: fit, conversion to pixels, drawing.
#include "design/dialogs/services/outline.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/designcore/include/designcore.h"

namespace {
// Records are untyped arrays of 4-byte words, so field f of record i lies at word i * words + f:
// record 2 of five-word records, field 3, is word 13, byte 52. The memcpy reads it without asking
// anything of the buffer's alignment or type. The index is not checked here.
int32_t Word(const void* records, int32_t index, int32_t words, int32_t field) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(records) + (size_t(index) * size_t(words) + size_t(field)) * 4, 4);
  return v;
}
float Real(const void* records, int32_t index, int32_t words, int32_t field) {
  float v;
  std::memcpy(&v, static_cast<const char*>(records) + (size_t(index) * size_t(words) + size_t(field)) * 4, 4);
  return v;
}
}  // namespace

CKonturVorschau::CKonturVorschau(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
  // rectangle itself before it draws.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName("Náhled obrysu");
}
CKonturVorschau::~CKonturVorschau() { Clear(); }

void CKonturVorschau::Clear() {
  points_.clear(), indices_.clear(), arcCentres_.clear(), circles_.clear(), arcShapes_.clear();
}

// The index counts points, not floats. Model y grows upwards and pixel y downwards, hence the
// subtraction from yOrigin_. The result depends on the fit that SetOutline stored last.
void CKonturVorschau::Point(const float* points, int32_t index, int32_t* x, int32_t* y) const {
  const float px = points[2 * index], py = points[2 * index + 1];
  *x = int32_t(std::trunc((px + shiftX_) * scaleX_)) + xOffset_;
  *y = yOrigin_ - int32_t(std::trunc((py + shiftY_) * scaleY_));
}

int32_t CKonturVorschau::SetOutline(int32_t nCoords, const float* points, int32_t nIndices, const int32_t* indices,
                                    const float* box) {
  // Without a box the previous fit stays in force, but the outline itself is emptied below.
  if (box) {
    // One scale for both axes, the smaller of the two that fit, so the
    // outline keeps its proportions in any window; centred both ways.
    const float cw = float(width()), ch = float(height());
    // In a 200 x 100 window a box from (0, 0) to (10, 10) gives s = min(20, 10) = 10, xOffset_ =
    // 50 and yOrigin_ = 100, so (0, 0) lands on pixel (50, 100) and (10, 10) on (150, 0). A box
    // flat in one direction is scaled by the other alone, which avoids a division by zero; a
    // single point keeps scale 1.
    const float w = box[2] - box[0], h = box[3] - box[1];
    shiftX_ = -box[0], shiftY_ = -box[1];
    float s = 1;
    if (w > 0 && h > 0) s = std::min(cw / w, ch / h);
    else if (w > 0) s = cw / w;
    else if (h > 0) s = ch / h;
    scaleX_ = scaleY_ = s;
    xOffset_ = int32_t(std::trunc((cw - w * s) * 0.5f));
    yOrigin_ = int32_t(std::trunc(ch - (ch - h * s) * 0.5f));
  }
  if (box && nCoords > 0 && nIndices > 0 && points && indices) {
    // An odd trailing coordinate is dropped: 7 floats give 3 points.
    points_.resize(size_t(nCoords / 2) * 2);
    for (int32_t i = 0; i < nCoords / 2; ++i) Point(points, i, &points_[size_t(2 * i)], &points_[size_t(2 * i + 1)]);
    indices_.assign(indices, indices + nIndices);
  } else {
    points_.clear();
    indices_.clear();
    repaint();
  }
  return 1;
}

// The list picks records out of the circle table by index, and word 0 of a record in turn picks
// the centre out of the points. Centres and radii use the fit already stored, so a later
// SetOutline with another box leaves them at the old scale.
int32_t CKonturVorschau::SetCircles(int32_t nCoords, const float* points, int32_t nCircles, const int32_t* list,
                                    const void* circles) {
  circles_.clear();
  if (!nCoords || nCircles <= 0 || !points || !list || !circles) {
    repaint();
    return 1;
  }
  for (int32_t j = 0; j < nCircles; ++j) {
    int32_t x, y;
    Point(points, Word(circles, list[j], 5, 0), &x, &y);
    circles_.insert(circles_.end(), {x, y, int32_t(std::trunc(Real(circles, list[j], 5, 3) * scaleX_))});
  }
  return 1;
}

int32_t CKonturVorschau::SetArcs(int32_t nCoords, const float* points, int32_t nArcs, const int32_t* list,
                                 const void* arcs) {
  arcCentres_.clear();
  arcShapes_.clear();
  if (!nCoords || nArcs <= 0 || !points || !list || !arcs) {
    repaint();
    return 1;
  }
  // Each arc adds two ints to arcCentres_ and four floats to arcShapes_; paintEvent relies on this
  // fixed ratio to find both parts of an arc.
  for (int32_t i = 0; i < nArcs; ++i) {
    const int32_t a = list[i];
    int32_t x, y;
    Point(points, Word(arcs, a, 7, 0), &x, &y);
    arcCentres_.insert(arcCentres_.end(), {x, y});
    const float r = Real(arcs, a, 7, 3);
    arcShapes_.insert(arcShapes_.end(), {r * scaleX_, r * scaleY_, Real(arcs, a, 7, 4), Real(arcs, a, 7, 5)});
  }
  return 1;
}

void CKonturVorschau::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(QPen(QColor(78, 78, 78), 0));
  for (size_t k = 0; k + 1 < indices_.size(); k += 2) {
    const int32_t start = indices_[k], end = indices_[k + 1];
    // Start and end are positions of x values in the int array, so the last y read is at end + 1.
    // A pair reaching outside the array is skipped, for instance when the outline holds fewer
    // points than its indices expect.
    if (start > end || start < 0 || size_t(end) + 1 >= points_.size()) continue;
    for (int32_t i = start; i + 2 <= end; i += 2)
      p.drawLine(points_[size_t(i)], points_[size_t(i + 1)], points_[size_t(i + 2)], points_[size_t(i + 3)]);
  }
  for (size_t k = 0; k + 2 < circles_.size(); k += 3) {
    const int32_t x = circles_[k], y = circles_[k + 1], r = circles_[k + 2];
    p.drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
  }
  // k moves by two ints per arc, so 2 * k is the start of its four floats: the second arc has k =
  // 2 and its shape at 4 to 7.
  for (size_t k = 0; k + 1 < arcCentres_.size(); ++k, ++k) {
    const int32_t cx = arcCentres_[k], cy = arcCentres_[k + 1];
    const float rx = arcShapes_[2 * k], ry = arcShapes_[2 * k + 1], a0 = arcShapes_[2 * k + 2], a1 = arcShapes_[2 * k + 3];
    const int32_t sx = cx + int32_t(std::trunc(cos_deg(a0) * rx)), sy = cy - int32_t(std::trunc(sin_deg(a0) * ry));
    const int32_t ex = cx + int32_t(std::trunc(cos_deg(a1) * rx)), ey = cy - int32_t(std::trunc(sin_deg(a1) * ry));
    if (sx == ex && sy == ey) {
      p.drawLine(sx, sy, sx + 1, sy + 1);
      continue;
    }
    // The sweep is brought into the range above 0 up to 360 so that the arc runs counter-clockwise
    // across the zero direction: from 350 to 10 degrees the remainder is -340 and the span 20. Qt
    // takes angles in sixteenths of a degree, hence the factor 16.
    double span = std::fmod(double(a1) - double(a0), 360.0);
    if (span <= 0) span += 360;
    const int32_t irx = int32_t(std::trunc(rx)), iry = int32_t(std::trunc(ry));
    p.drawArc(QRect(cx - irx, cy - iry, 2 * irx, 2 * iry), int(std::lround(a0 * 16)), int(std::lround(span * 16)));
  }
}
