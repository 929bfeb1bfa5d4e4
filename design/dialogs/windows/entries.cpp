// The window and door entry points: the prompt and show exports, the
// dispatch that opens the dialog fitting an element on a copy of it, and
// the picture tables of the window, roof-window and door type lists.
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "design/dialogs/base/dib.h"
#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/windows/fensterdlg.h"

// The exported C entries turn raw host pointers into typed ones and pass them to two runners, one
// for windows and one for doors. A runner copies the caller's element and lets a modal dialog work
// on the copy. On OK it frees the original and stores the copy in the caller's handle; on cancel
// it frees the copy and the handle stays as it was. A second group of exports fills picture tables
// that remain owned by static storage here, with shared drawn pictures standing in where the
// catalogue data give none.
CFensterDialog* MakeSettingsDialog(QWidget* parent, int32_t unit, FENSTER* copy, bool roof, CFensterCB* cb,
                                   void* context);
CFensterDialog* MakeConstructionDialog(QWidget* parent, int32_t unit, FENSTER* copy, CFensterCB* cb, void* context);

// The flags come from the caller's window, while the dialog gets the copy. With F_IstFest set the
// settings dialog opens and is told whether it is a roof window. A roof window without F_IstFest
// yields null, and the runner then returns 0.
CFensterDialog* MakeWindowDialog(QWidget* parent, const FENSTER* caller, FENSTER* copy, CFensterCB* cb,
                                 void* context) {
  const int32_t unit = DesignDisplayUnit();
  if (caller->F_IstFest) return MakeSettingsDialog(parent, unit, copy, caller->F_Dachfenster != 0, cb, context);
  if (caller->F_Dachfenster) return nullptr;
  return MakeConstructionDialog(parent, unit, copy, cb, context);
}

int32_t ShowWindowDialog(QWidget* parent, FENSTER** handle, CFensterCB* cb, void* context) {
  const FitoutCalls& f = Fitout();
  if (!handle || !*handle || !f.KopiereHandle || !f.Loesche) return 0;
  FENSTER* copy = nullptr;
  if (!f.KopiereHandle(*handle, &copy) || !copy) return 0;
  int32_t result = 0;
  try {
    // The dialog keeps a pointer to the copy, so it is destroyed at the end of this block, before
    // the cleanup below can free that record.
    std::unique_ptr<CFensterDialog> d(MakeWindowDialog(parent, *handle, copy, cb, context));
    if (d) {
      DialogOpened(d.get());
      if (d->exec() == QDialog::Accepted) {
        // The window the copy replaces goes with its result, as a cancelled
        // copy does.
        FreeErgebnis(*handle);
        f.Loesche(handle);
        *handle = copy;
        // The caller owns the record from here on; clearing the pointer keeps the cleanup from
        // freeing it.
        copy = nullptr;
        result = 1;
      }
    }
  } catch (const std::exception&) {
    result = 0;
  }
  if (copy) {
    FreeErgebnis(copy);
    f.Loesche(&copy);
  }
  return result;
}

// A door's result goes with the door.
static void FreeDoorResult(TUER* door) {
  // The library's call releases what the result holds, and the record itself then goes back to the
  // C heap. Clearing the pointer lets a second call return at once.
  const FitoutCalls& f = Fitout();
  if (!door->T_pErgebnis || !f.TuerLoescheErgebnis) return;
  f.TuerLoescheErgebnis(door->T_pErgebnis);
  std::free(door->T_pErgebnis);
  door->T_pErgebnis = nullptr;
}

int32_t ShowDoorDialog(QWidget* parent, TUER** handle, CFensterCB* cb) {
  const FitoutCalls& f = Fitout();
  if (!handle || !*handle || !f.TuerKopiere || !f.TuerLoesche) return 0;
  TUER* copy = nullptr;
  if (!f.TuerKopiere(*handle, &copy) || !copy) return 0;
  int32_t result = 0;
  try {
    // A door of another kind opens nothing: its copy is freed below and the result stays 0.
    if ((*handle)->T_Art == 1) {
      std::unique_ptr<CFensterDialog> d(MakeDoorDialog(parent, copy, cb));
      DialogOpened(d.get());
      if (d->exec() == QDialog::Accepted) {
        FreeDoorResult(*handle);
        f.TuerLoesche(handle);
        *handle = copy;
        copy = nullptr;
        result = 1;
      }
    }
  } catch (const std::exception&) {
    result = 0;
  }
  if (copy) {
    FreeDoorResult(copy);
    f.TuerLoesche(&copy);
  }
  return result;
}

// ---- picture tables ---------------------------------------------------------------------

namespace {

// The library's pictures, made once and shared by every table.
QImage* CachedPicture(int id) {
  // The images are held through pointers, so an address handed to a table stays valid while the
  // map grows. A new id gets an empty slot, which is filled below.
  static std::map<int, std::unique_ptr<QImage>> cache;
  auto& slot = cache[id];
  if (slot) return slot.get();
  auto img = std::make_unique<QImage>(48, 48, QImage::Format_RGB32);
  img->fill(Qt::white);
  QPainter p(img.get());
  p.setPen(QPen(Qt::black, 2));
  switch (id) {
    case 140:  // simple construction window
      p.drawRect(10, 6, 28, 36), p.drawLine(24, 6, 24, 42);
      break;
    case 142:  // extended: mullions and transoms
      p.drawRect(6, 6, 36, 36), p.drawLine(18, 6, 18, 42), p.drawLine(30, 6, 30, 42), p.drawLine(6, 24, 42, 24);
      break;
    case 196:  // top light and parapet element
      p.drawRect(10, 14, 28, 30), p.drawArc(10, 4, 28, 20, 0, 180 * 16), p.drawLine(10, 34, 38, 34);
      break;
    default:  // 141: no picture
      p.setPen(QPen(Qt::gray, 2));
      p.drawRect(8, 8, 32, 32), p.drawLine(8, 8, 40, 40), p.drawLine(40, 8, 8, 40);
  }
  slot = std::move(img);
  return slot.get();
}

// A picture of the screen's format from a device-independent one; null
// when it has no pixels.
QImage* ScreenPicture(const CDibBitmap& dib) {
  // The height may be negative, so its magnitude counts: -48 gives 48 rows. The limit of 4096 per
  // side bounds the memory a damaged header can ask for.
  const int32_t w = dib.Width(), h = dib.Height() < 0 ? -dib.Height() : dib.Height();
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  auto* img = new QImage(w, h, QImage::Format_RGB32);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) img->setPixel(x, y, 0xff000000u | dib.Pixel(x, y));
  return img;
}

// The tables the library keeps (the last of each kind) and the pictures
// made from catalogue data for them.
struct PictureTables {
  std::vector<void*> tables[3];
  std::vector<std::unique_ptr<QImage>> made[3];
};
PictureTables& Tables() {
  static PictureTables t;
  return t;
}

// Kind 0 is windows, 1 roof windows and 2 doors. The new table is built completely before it
// replaces the old one, so a failed allocation of the entries leaves the previous table in place.
int32_t BuildTable(int kind, void*** table, int32_t count, int32_t* rows) {
  if (!table || count < 0) return 0;
  PictureTables& t = Tables();
  std::vector<void*> entries;
  std::vector<std::unique_ptr<QImage>> made;
  try {
    entries.assign(size_t(count), nullptr);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const FitoutCalls& f = Fitout();
  // The window list opens with three construction kinds, so its entry 3 is catalogue entry 0; the
  // other two lists start with the catalogue.
  const int first = kind == 0 ? 3 : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (kind == 0 && i < 3) {
      static const int construction[3] = {140, 142, 196};
      entries[size_t(i)] = CachedPicture(construction[i]);
      continue;
    }
    const int entry = i - first;
    CDibBitmap dib;
    bool loaded = false;
    // Doors name a picture file and a position in it; the other kinds hand over a picture in
    // memory.
    if (kind == 2) {
      char path[1024] = {};
      int32_t position = 0;
      if (f.TuerFestHoleBitmapData && f.TuerFestHoleBitmapData(entry, path, &position))
        loaded = dib.LoadFile(path, position) != 0;
    } else {
      const uint8_t* data = nullptr;
      auto get = kind == 0 ? f.FestHoleBitmapData : f.DachFestHoleBitmapData;
      // The data are a whole picture file: its length is in its header,
      // checked against what the reader needs.
      if (get && get(entry, &data) && data && data[0] == 'B' && data[1] == 'M') {
        // The length is little-endian in bytes 2 to 5: 36 10 00 00 (hex) gives 0x1036, or 4150.
        // The top byte is widened before its shift so that it cannot run into an int's sign bit.
        const uint32_t size = uint32_t(data[2] | data[3] << 8 | data[4] << 16 | uint32_t(data[5]) << 24);
        loaded = dib.LoadFromMemory(data, size) != 0;
      }
    }
    QImage* img = loaded ? ScreenPicture(dib) : nullptr;
    if (img) {
      made.emplace_back(img);
      entries[size_t(i)] = img;
    } else {
      // Missing or unreadable data get the crossed box, so the finished table holds no null entry.
      entries[size_t(i)] = CachedPicture(141);
    }
  }
  // After the swap the locals hold the previous table and its pictures, which are freed on return.
  // Pointers the host kept from an earlier call for the same kind are then invalid; the other
  // kinds are untouched.
  t.tables[kind].swap(entries);
  t.made[kind].swap(made);
  *table = t.tables[kind].data();
  // 15 entries give 2 rows, 16 give 3, and an empty list gives 1.
  if (rows) *rows = count / 8 + 1;
  return 1;
}

}  // namespace

extern "C" {

DDLG_EXPORT int32_t FensterPromptDialog(void* parent, void* handle, void* table, int32_t context) {
  try {
    // The controller can live on the stack because the dialog is modal and gone before the call
    // returns. Exceptions are stopped here since the caller is reached through a C interface.
    CFensterHostCB cb(static_cast<tFensterDialogCallBacks*>(table));
    return ShowWindowDialog(static_cast<QWidget*>(parent), static_cast<FENSTER**>(handle), &cb,
                            reinterpret_cast<void*>(intptr_t(context)));
  } catch (...) {
    return 0;
  }
}

DDLG_EXPORT int32_t FensterVelmarPromptDialog(void* parent, void* handle, void* table, int32_t context) {
  if (!table) return 0;  // the library's own preview needs the host's table
  try {
    // This controller reports tableGiven 0, which makes the dialog create its own preview.
    CFensterPreviewCB cb(static_cast<tFensterDialogCallBacks*>(table));
    return ShowWindowDialog(static_cast<QWidget*>(parent), static_cast<FENSTER**>(handle), &cb,
                            reinterpret_cast<void*>(intptr_t(context)));
  } catch (...) {
    return 0;
  }
}

// The pointer is cast from void straight to CFensterCB, so the caller must pass the address of
// that base, even for a derived controller. No context is handed on.
DDLG_EXPORT int32_t ShowFensterDialog(void* parent, void* handle, void* controller) {
  try {
    return ShowWindowDialog(static_cast<QWidget*>(parent), static_cast<FENSTER**>(handle), static_cast<CFensterCB*>(controller), nullptr);
  } catch (...) {
    return 0;
  }
}

DDLG_EXPORT int32_t ShowTuerenDialog(void* parent, void* handle, void* controller) {
  try {
    return ShowDoorDialog(static_cast<QWidget*>(parent), static_cast<TUER**>(handle), static_cast<CFensterCB*>(controller));
  } catch (...) {
    return 0;
  }
}

DDLG_EXPORT int32_t FensterGetBitmapIDs(void*** table, int32_t count, int32_t* rows) {
  return BuildTable(0, table, count, rows);
}
DDLG_EXPORT int32_t DachFensterGetBitmapIDs(void*** table, int32_t count, int32_t* rows) {
  return BuildTable(1, table, count, rows);
}
DDLG_EXPORT int32_t TuerenGetBitmapIDs(void*** table, int32_t count, int32_t* rows) {
  return BuildTable(2, table, count, rows);
}

}  // extern "C"
