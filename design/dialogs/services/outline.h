#pragma once
// CKonturVorschau: a 2D outline (polylines, circles, arcs) fitted into a
// small window, dark grey on white. Geometry is converted to pixels once, when
// it is handed over; call the setters after the window has its size, in the
// order outline, circles, arcs, after Clear.
#include <QWidget>

#include <cstdint>
#include <vector>

class CKonturVorschau : public QWidget {
 public:
  explicit CKonturVorschau(QWidget* parent = nullptr);
  ~CKonturVorschau() override;

  void Clear();
  // nCoords floats (x, y pairs); nIndices polyline indices (start, end pairs
  // counted in ints of the point array); box: min x, min y, max x, max y.
  int32_t SetOutline(int32_t nCoords, const float* points, int32_t nIndices, const int32_t* indices,
                     const float* box);
  // Circle records: five words (centre point index, -, -, radius, -).
  int32_t SetCircles(int32_t nCoords, const float* points, int32_t nCircles, const int32_t* list,
                     const void* circles);
  // Arc records: seven words (centre index, -, -, radius, start, end (degrees), -).
  int32_t SetArcs(int32_t nCoords, const float* points, int32_t nArcs, const int32_t* list, const void* arcs);

  // The fit, for tests.
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  int32_t yOrigin() const { return yOrigin_; }
  int32_t xOffset() const { return xOffset_; }
  const std::vector<int32_t>& points() const { return points_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Point(const float* points, int32_t index, int32_t* x, int32_t* y) const;

  std::vector<int32_t> points_, indices_, arcCentres_, circles_;
  std::vector<float> arcShapes_;
  float shiftX_ = 0, shiftY_ = 0, scaleX_ = 1, scaleY_ = 1;
  int32_t yOrigin_ = 0, xOffset_ = 0;
};
