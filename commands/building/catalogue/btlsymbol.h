#pragma once
// TSymbol: one symbol file of the catalogue, read through a temporary copy
// (so the catalogue file is never held open), drawn as 2D segments for a
// preview, or copied onto a temporary layer of the current drawing.
//
// The symbol's segments are handed to a sink in the preview's pixel
// coordinates: the largest square inside the view less 20 pixels, the
// symbol's extents fitted into it keeping their proportions.

#include <cstdint>
#include <functional>
#include <string>

#include "kernel/database/records.h"

namespace catalogue {

struct TPreviewRect {
  int left = 0, top = 0, width = 0, height = 0;
};
// The area a symbol of w x h (drawing units) takes in a view of the size.
TPreviewRect FitPreviewArea(int viewWidth, int viewHeight, double w, double h);

class TSymbol {
 public:
  TSymbol();
  ~TSymbol();
  TSymbol(const TSymbol&) = delete;
  TSymbol& operator=(const TSymbol&) = delete;

  // Loads another file (names compared without regard to case).
  void SetFileName(const std::string& name);
  const std::string& FileName() const { return fileName_; }
  // Reads the file again (a missing file closes the copy).
  void Reload();
  bool Open() const { return file_ != nullptr; }
  // -1 when not open; the "SYMVERSION" attribute, 0 without it.
  int16_t SymbolVersion() const;
  TVec3 Min() const { return body_.min; }
  TVec3 Max() const { return body_.max; }
  // The 3D object file beside the symbol (".x3k", else ".ovo"); empty when none.
  std::string ObjectFile() const;

  // Every segment of the symbol in view pixels (y downwards), with its colour.
  using TSegmentSink = std::function<void(int x1, int y1, int x2, int y2, int16_t colour)>;
  void Draw(int viewWidth, int viewHeight, const TSegmentSink& sink) const;

  // Copies the entities onto the temporary layer and makes it current;
  // false when not open or the layer cannot be made.
  bool InsertToLayer();

 private:
  void Close();
  std::string fileName_, copy_;
  TPageFile* file_ = nullptr;
  TSymRec body_{};
  TLglAddr savedLayer_{};
  bool haveSaved_ = false;
  TLglAddr tempLayer_{};
  bool haveTemp_ = false;
  std::string tempLayerName_;
};

}  // namespace catalogue
