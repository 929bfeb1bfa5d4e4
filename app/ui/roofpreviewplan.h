#pragma once
// The roof editor's preview of the roof's plan: the library's plan symbol
// drawn as the plan view shows it (x to the right, y upwards, one scale for
// both, no turn), fitted into the preview area, with the selected side of
// the outline marked. The preview and clicks into it share one map from
// plan metres to pixels.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <vector>

struct DACH_Struktur;

// Plan point (metres) to pixel and back: a scale and a shift, y flipped
// from the plan's upwards to the screen's downwards.
struct TRoofPreviewMap {
  bool valid = false;
  double k = 1;               // pixels per metre
  double originX = 0, originY = 0;  // the pixel of the plan point (0, 0)
  QPointF Pixel(double x, double y) const { return QPointF(originX + k * x, originY - k * y); }
  bool Plan(const QPointF& at, double& x, double& y) const;
};

// The map that fits the lines (metres, x1 y1 x2 y2 each) into an area of
// the size with a margin all round, centred; not valid without lines.
TRoofPreviewMap FitRoofPreview(const std::vector<float>& lines, QSize size, double margin = 12);

struct TRoofPreviewPicture {
  std::vector<float> lines;    // the roof's plan symbol (metres, x1 y1 x2 y2)
  std::vector<float> marked;   // the selected side of the outline (metres, x1 y1 x2 y2), may be empty
  std::vector<float> dormers;  // dormers placed from the editor (metres, x1 y1 x2 y2)
  QString message;             // shown instead of the plan when there are no lines
  QString hint;                // shown at the bottom over the plan, may be empty
};

// The preview's picture of the size and the map it was drawn with.
QImage DrawRoofPreview(const TRoofPreviewPicture& picture, QSize size, TRoofPreviewMap& map);

// The roof's selected side (its AktiveKonturseite) as a line from its
// corner to the next one's (metres, from the record's centimetres); empty when the roof names no side of
// its outline.
std::vector<float> RoofPreviewSelectedSide(const DACH_Struktur* roof);
