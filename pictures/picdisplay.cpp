// The pictures on the work window and the picture port of the program.

#include "pictures/picdisplay.h"
#include "pictures/picref.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "shell/gdtcall.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/palette.h"
#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"
#include "pictures/picfile.h"
#include "pictures/picmark.h"
#include "pictures/picsets.h"
#include "pictures/piczoom.h"
#include "pictures/pixzoom.h"
#include "pictures/pof/pof.h"
#include "platform/sys/paths.h"
#include "pictures/placecmd.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/msgbox.h"

namespace {

// Keeps the drawing's picture slots and links the rest of the program to them. Outside calls
// arrive through the port object, which works on this table, while pixels leave through the sink
// object, which turns rows, colours and blocks into device calls. A redraw goes slot by slot: the
// corners are transformed to screen positions, the raster is drawn through the sink, and markers
// follow on top. PicturesInstall creates the table and sets the port, and PicturesRemove undoes
// both; the port methods that use the table test for its absence.
std::unique_ptr<PictureSlots> g_table;

// The zoom steps' mode word lives with the drawing (its kept views block):
// a save writes the current word, and a drawing opened with the picture
// steps (1 or 2) gets them back once its view is set up, so a placed photo
// is not shown blurred in the normal steps. A drawing without them starts
// in the normal steps its window record holds.
int16_t CurrentZoomMode() { return PictureState().zoomMode; }
void ApplyKeptZoomMode() {
  const int16_t m = DwgKeptZoomMode();
  if (m == 1 || m == 2) ZoomStepsSetMode(m);
  else PictureState().zoomMode = 0;
}

class TDeviceSink final : public IPictureSink {
 public:
  void PutRow(int32_t x, int32_t y, int32_t n, const uint8_t* v) override {
    // The device call takes inclusive corners, hence x + n - 1: ten pixels from x = 5 end at 14.
    // An empty row is skipped, as its right edge would lie left of its left one.
    if (n > 0) GdtPutBits(int16_t(x), int16_t(y), int16_t(x + n - 1), int16_t(y), v);
  }
  void SetPaletteEntry(int i, uint8_t r, uint8_t g, uint8_t b) override {
    // Sets the program's own palette copy and the device palette together, so that the two agree.
    PaletteSetRed(i, r), PaletteSetGreen(i, g), PaletteSetBlue(i, b);
    GdtSetPaletteRgb(int16_t(i), r, g, b);
  }
  void RealizePalette() override { GdtRealizePalette(); }
  void PutRgb(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* px, bool xorWindow) override {
    gdi::HBITMAP bm = gdi::CreateBitmapFromPixels(w, h, px);
    if (!bm) return;
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::HGDIOBJ old = gdi::SelectObject(dc, bm);
    // SRCINVERT combines the pixels with the screen by XOR, so drawing the same block a second
    // time at the same place brings the old screen back.
    GdtStretchBitBlt(0, x, y, w, h, dc, 0, 0, w, h, xorWindow ? gdi::SRCINVERT : gdi::SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old object
    // goes back in before the deletes.
    gdi::SelectObject(dc, old);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bm);
  }
  bool GetRgb(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t* px) override {
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::HBITMAP bm = dc ? gdi::CreateCompatibleBitmap(dc, w, h) : nullptr;
    if (!bm) {
      if (dc) gdi::DeleteDC(dc);
      return false;
    }
    gdi::HGDIOBJ old = gdi::SelectObject(dc, bm);
    const bool ok = GdtStretchBitBlt(1, 0, 0, w, h, dc, x, y + h, w, h, gdi::SRCCOPY) != 0;
    std::vector<uint32_t> got;
    // The caller's buffer is written only after both the copy from the screen and the pixel read
    // have worked and delivered enough pixels. On a false return px is untouched.
    const bool read = ok && gdi::GetBitmapPixels(bm, &got) && got.size() >= size_t(w) * size_t(h);
    if (read) std::copy_n(got.begin(), size_t(w) * size_t(h), px);
    gdi::SelectObject(dc, old);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bm);
    return read;
  }
  bool UserBreak() override { return CheckUserBreak() != 0; }
};

TDeviceSink g_sink;

// An empty text means that nothing went wrong, so callers can pass their message on without
// testing it.
void ShowPictureError(const std::string& text) {
  if (!text.empty() && PictureDialogs().error) PictureDialogs().error(text);
}

class TPicturesPort final : public IPicturePort {
 public:
  int16_t FreeSlot() override { return g_table ? int16_t(FindFreePictureSlot(*g_table)) : int16_t(-1); }
  void SetFile(int16_t slot, const std::string& file, uint8_t invert, uint8_t transparent,
               uint8_t ownPalette) override {
    if (!g_table || !g_table->At(slot)) return;
    SetPictureSlot(*g_table, slot, Str255(file), invert, transparent, ownPalette, 0, 0);
    PictureSlot& s = *g_table->At(slot);
    // The old bitmap goes before the new file is tried, so a failed load cannot leave the previous
    // picture under the new name. For a POF file the slot stays without a bitmap and only the file
    // information is read, here for the monochrome flag.
    s.bitmap.reset();
    std::string why;
    if (IsPofName(file)) {
      int16_t w, h;
      uint8_t flag = 0;
      if (PictureFileInfo(file, w, h, flag, &why) == 0) s.monochrome = flag == 1;
    } else {
      s.bitmap = LoadImageFile(file, &why);
      s.monochrome = s.bitmap && s.bitmap->monochrome;
    }
    ShowPictureError(why);
  }
  void Move(int16_t slot, float x1, float y1, float x2, float y2) override {
    if (g_table) MoveDrawingPicture(*g_table, slot, TVec3{x1, y1, 0}, TVec3{x2, y2, 0});
  }
  void UpdateScreenRect(int16_t slot) override {
    if (!g_table) return;
    std::string why;
    if (!UpdatePictureScreenRect(*g_table, slot, &why)) ShowPictureError(why);
  }
  void StoreAttr(int16_t slot) override {
    if (!g_table || !g_table->At(slot)) return;
    StorePictureSlot(*g_table, slot);
    PictureState().picturesShown = 1;
    // One bit per slot number: slot 3 adds 8 to the mask. Bits of other slots stay set.
    PictureState().shownMask |= uint16_t(1u << slot);
  }
  // Reports that no resolution is available and leaves the argument as the caller set it.
  bool Resolution(float&) override { return false; }
  void SetPixelSize(float value) override { PictureState().pixelSize = value; }
  void DefaultScale() override {
    // Falls back to 1.0 if the settings are absent or hold zero or a negative size.
    PictureState().pixelSize = KernelSettings && KernelSettings->PicPixelWorldSize > 0
                                   ? KernelSettings->PicPixelWorldSize
                                   : 1.0f;
  }
  void RedrawPictures() override {
    if (g_table) RedrawDrawingPictures(*g_table);
  }
  void DrawingOpened() override {
    // Comes before the table test because the zoom mode belongs to the drawing and applies even
    // without a table.
    ApplyKeptZoomMode();
    if (!g_table) return;
    // Clears the slots first, so that no picture of the previously open drawing remains beside the
    // newly loaded ones.
    PictureSlotsReset(*g_table);
    LoadDrawingPictures(*g_table);
  }
  void WidenExtents(bool& first, TVec3& min, TVec3& max) override {
    if (g_table) PictureSlotsExtents(*g_table, first, min, max);
  }
  bool PixelZoomAvailable() override { return true; }
  bool PixelZoomOn() override { return PixelZoom().on; }
  void SetPixelZoomOn(bool on) override {
    PixelZoom().on = on;
    // Switching off also puts back the screen under the zoom window, which would otherwise stay
    // visible.
    if (!on) PixelZoomRestoreBackground(ScreenPort(), PixelZoom());
  }
  int16_t* PixelZoomScale() override { return &PixelZoom().zoomScale; }
  void PointerDrawn(int16_t x, int16_t y) override {
    PixelZoomRec& z = PixelZoom();
    if (!z.on || z.zoomScale < 1) return;
    // The screen under the window must be saved before the window is drawn over it. PointerErasing
    // restores it before the pointer moves on, so the two calls work as a pair.
    PixelZoomSaveBackground(ScreenPort(), z);
    PixelZoomDraw(ScreenPort(), x, y, z, kPixelZoomFrameColour, kPixelZoomCursorColour);
  }
  void PointerErasing() override { PixelZoomRestoreBackground(ScreenPort(), PixelZoom()); }
  bool PrintPicture(int16_t n, TVec3& lowerLeft, TVec3& upperRight, int32_t& width, int32_t& height,
                    std::vector<uint32_t>& pixels, bool& invert) override {
    const PictureSlot* s = g_table ? g_table->At(n) : nullptr;
    if (!s || !s->used || PictureState().picturesShown != 1) return false;
    // A POF picture (and a slot of the older form) keeps no bitmap: the
    // screen streams it from its file, and the page reads it from there.
    image::TRaster fromFile;
    // picture points either at the slot's own bitmap or at fromFile. That is why fromFile is
    // declared outside the branch: it must live until the pixels are copied below.
    const image::TRaster* picture = s->bitmap.get();
    if (!picture) {
      const std::string file = s->fileName.str();
      if (file.empty()) return false;
      if (IsPofName(file)) {
        if (pof::PofReadFile(plat::OsPath(file), fromFile) != image::kOk) return false;
      } else if (std::unique_ptr<image::TRaster> r = LoadImageFile(file, nullptr)) {
        fromFile = std::move(*r);
      } else {
        return false;
      }
      picture = &fromFile;
    }
    if (picture->width <= 0) return false;
    const image::TRaster& r = *picture;
    lowerLeft = s->lowerLeft, upperRight = s->upperRight;
    width = r.width, height = r.height;
    // The output holds the rows one after another without padding, so pixel (x, y) is at y * width
    // + x. With a width of 100, pixel (5, 2) is at 205.
    pixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        uint8_t cr = 0, cg = 0, cb = 0;
        r.Rgb(x, y, cr, cg, cb);
        // Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7: 255, 128, 0
        // becomes 0xFF8000. The top byte stays 0.
        pixels[size_t(y) * size_t(width) + size_t(x)] = uint32_t(cr) << 16 | uint32_t(cg) << 8 | cb;
      }
    invert = s->invert;
    return true;
  }
};

TPicturesPort g_port;

constexpr int kResConvertPof = 64880, kResPofMissing = 64881;
const TResourceString kTexts[] = {
    {kResConvertPof,
     "Výkres obsahuje jeden nebo více obrázků ve formátu POF.\r\nTento POF většinou není podporován.\r\n\r\n"
     "Mohu konvertovat obrazový soubor(y) na bitmapu?\r\n\r\nUpozornění: Po konverzi nebude možné obrazové\r\n"
     "soubory otevřít ve starších verzích VELMARu.\r\n\r\nPřejete si je přesto konvertovat?"},
    {kResPofMissing,
     "Výkres obsahuje jeden nebo více obrázků ve formátu POF.\r\nTento POF většinou není podporován.\r\n\r\n"
     "Obrazový soubor(y) nebyl na disku nalezen!\r\n\r\n"},
};

std::string Res(int id) {
  std::string s;
  GetResourceString(id, s);
  return s;
}

// The boxes of the program; a caller that installed its own keeps them.
void InstallBoxes() {
  RegisterKernelResourceTexts();
  RegisterResourceStrings(kTexts, int(std::size(kTexts)));
  TPictureDialogs& d = PictureDialogs();
  if (!d.askConvert)
    d.askConvert = [] {
      return plat::MessageBox(Res(kResConvertPof), Res(kResCaption), plat::MB_YESNO | plat::MB_ICONINFORMATION) ==
             plat::IDYES;
    };
  if (!d.pofMissing)
    d.pofMissing = [] { plat::MessageBox(Res(kResPofMissing), Res(kResCaption), plat::MB_OK | plat::MB_ICONINFORMATION); };
  if (!d.error)
    d.error = [](const std::string& text) {
      plat::MessageBox(text, Res(kResCaption), plat::MB_OK | plat::MB_ICONERROR);
    };
}

}  // namespace

// Null before PicturesInstall and after PicturesRemove, so callers have to test it.
PictureSlots* PictureTable() { return g_table.get(); }

TPictureOutput& PictureOutput() {
  static TPictureOutput o;
  return o;
}

IPictureSink& DevicePictureSink() { return g_sink; }

void DrawPictureOutline(const TVec3& a, const TVec3& b) {
  // All four corners are transformed one by one, in order round the rectangle, so the outline also
  // fits a view in which its sides are not parallel to the screen edges.
  float x[4], y[4];
  TransformPoint(a.x, a.y, x[0], y[0]);
  TransformPoint(a.x, b.y, x[1], y[1]);
  TransformPoint(b.x, b.y, x[2], y[2]);
  TransformPoint(b.x, a.y, x[3], y[3]);
  auto line = [&](int i, int j) {
    GdtLine(ClampToScreenCoord(x[i]), ClampToScreenCoord(y[i]), ClampToScreenCoord(x[j]),
            ClampToScreenCoord(y[j]), 1);
  };
  // Four sides, then the two diagonals, which cross in the middle of the frame.
  line(0, 1), line(1, 2), line(2, 3), line(3, 0), line(0, 2), line(1, 3);
}

bool UpdatePictureScreenRect(PictureSlots& t, int n, std::string* error) {
  PictureSlot* s = t.At(n);
  // An unused slot counts as success, since there is nothing to draw and no error to report.
  if (!s || !s->used) return true;
  // A working view of any kind but 0 gets only the crossed outline; the raster is not drawn there.
  if (WorkingView().kind != 0) {
    DrawPictureOutline(s->lowerLeft, s->upperRight);
    return true;
  }
  float x1, y1, x2, y2;
  TransformPoint(s->lowerLeft.x, s->lowerLeft.y, x1, y1);
  TransformPoint(s->upperRight.x, s->upperRight.y, x2, y2);
  // The signs are kept here and dropped only for the raster call. Corners at x1 = 300 and x2 = 100
  // give a width of -200, a left edge at 100, a drawn width of 200 and mirror value 2.
  PictureOutput().width = int32_t(std::lround(x2 - x1));
  PictureOutput().height = int32_t(std::lround(y2 - y1));
  s->screenX = int32_t(std::lround(std::min(x1, x2)));
  s->screenY = int32_t(std::lround(std::min(y1, y2)));
  int16_t aw = 0, ah = 0;
  ScreenPort().AreaSize(aw, ah);
  TPictureRasterArgs a;
  a.x = s->screenX, a.y = s->screenY, a.areaWidth = aw, a.areaHeight = ah;
  a.deviceColours = 256;
  a.file = s->fileName.str();
  a.ownPalette = s->ownPalette, a.scale = s->pixelScale, a.transparent = s->transparent, a.invert = s->invert;
  // Corners given right to left or top to bottom turn the picture over.
  a.mirror = int16_t(x2 < x1 ? 2 : y2 < y1 ? 1 : 0);
  a.bitmap = s->bitmap.get();
  a.width = std::abs(PictureOutput().width), a.height = std::abs(PictureOutput().height);
  // The raster call reports failure by a negative number; zero and above count as drawn.
  return DrawPictureRaster(DevicePictureSink(), a, error) >= 0;
}

void DrawControlPointMarkers(PictureSlots& t, int n) {
  const PictureSlot* s = t.At(n);
  if (!s || !s->used || s->fileName.len() == 0 || s->controlCount <= 0) return;
  // The stored count is capped at the array size, so a larger value cannot lead the loop past the
  // control array.
  for (int i = 0; i < std::min<int>(s->controlCount, kMaxControlPoints); ++i) {
    // The marker is a temporary entity filled in here and drawn at once. It takes its colour from
    // entry 2 of the photo settings, the one AskColour edits in state 30.
    TEntRec e;
    EntInit(e, VXEntMrk);
    e.mrk.mrkpnt = s->control[i].picture;
    e.mrk.mrktyp = 2;
    e.mrk.mrksiz = 5;
    e.color = PhotoSettings().value[2];
    DrawEnt(e, 1, 0);
  }
}

void RedrawDrawingPictures(PictureSlots& t) {
  if (PictureState().picturesShown != 1) return;
  for (int n = 1; n <= kPictureSlots; ++n) {
    // Called without an error text, so a picture that cannot be drawn is passed over without a
    // message box and the remaining slots still follow. The markers come after the raster, which
    // would otherwise cover them.
    UpdatePictureScreenRect(t, n);
    DrawControlPointMarkers(t, n);
    const PictureSlot& s = *t.At(n);
    // The mark point is stored in drawing coordinates and transformed anew at each redraw, so it
    // follows the picture when the view changes.
    if (s.markShown) {
      float sx, sy;
      TransformPoint(s.markPoint.x, s.markPoint.y, sx, sy);
      DrawPictureMark(ScreenPort(), t, n, sx, sy, PhotoSettings().value[0]);
    }
  }
  // The pixel-zoom window's saved screen is out of date now.
  PixelZoomDiscardBackground(PixelZoom());
}

void PicturesInstall() {
  DwgKeptSetZoomModeSource(&CurrentZoomMode);
  // The table is allocated once; a repeated call keeps it and only clears its slots. It is in
  // place before the port is set, so calls through the port find it from the start.
  if (!g_table) PictureSlotsAlloc(g_table);
  if (g_table) PictureSlotsReset(*g_table);
  PicturePortSet(&g_port);
  InstallBoxes();
  PhotoTablesAlloc();
  RegisterPictureCommands();
  RegisterPictureRefCommand();
}

void PicturesRemove() {
  DwgKeptSetZoomModeSource(nullptr);
  // The port is taken out only if it is still this one, so a port set by someone else stays. The
  // table is freed last, when this port is no longer reachable through PicturePort.
  if (PicturePort() == &g_port) PicturePortSet(nullptr);
  PictureSlotsFree(g_table);
}
