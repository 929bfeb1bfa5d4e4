#pragma once
// The clipboard picture of drawing data on the system clipboard: the
// kernel's exporter (kernel/expansion/clipboard.h) made with the toolkit.
//
// The measuring pass collects the extents of the lines; Begin makes the
// canvas of the extents with a one-unit margin; the drawing pass records the
// lines; End puts the picture on the clipboard twice over, as an SVG document
// ("image/svg+xml", the vector picture) and as an image (the canvas drawn at
// one pixel per unit on a transparent ground, scaled down to at most
// kQxClipboardImageMax pixels on its longer side).

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/expansion/clipboard.h"

// The rule draws the image at one pixel per unit whatever the size; a large
// drawing would then ask for an image of gigabytes, so it is scaled down to
// this bound. The SVG keeps the full size.
constexpr int kQxClipboardImageMax = 4096;

class TQxClipboard : public IClipboardPicture {
 public:
  struct TLine {
    int16_t x1, y1, x2, y2, width;
    uint8_t red, green, blue;
  };

  void AddExtents(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
  bool ExtentsEmpty() const override { return !measured_; }
  bool Begin() override;
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t red, uint8_t green,
            uint8_t blue) override;
  bool End() override;

  // The canvas (valid after Begin): its origin in screen units and its size.
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const std::vector<TLine>& Lines() const { return lines_; }
  // The picture as an SVG document.
  std::string Svg() const;

 private:
  void Widen(int32_t x, int32_t y);

  bool measured_ = false;
  bool begun_ = false;
  int32_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::vector<TLine> lines_;
};

// Makes TQxClipboard the kernel's clipboard picture and routes the clipboard
// output of the screen line primitive (output modes 1 and 2) to it.
void QxClipboardInstall();
