// The stair entry points: the dispatch that opens the dialog of a stair's
// kind on a copy of it and hands the result to the caller's stair, and the
// pictures of the stair type list.
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <memory>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/frame/massunit.h"
#include "design/dialogs/frame/newelposts.h"
#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/stairs/kenngottdlg.h"
#include "design/dialogs/stairs/treppendlg.h"

namespace {

// The stair type (TREPPE's lTreppenart) each dialog kind belongs to.
int32_t TypeOfKind(int32_t kind) {
  static const int32_t types[18] = {1, 1, 2, 2, 3, 3, 4, 4, 7, 7, 5, 5, 6, 8, 9, 9, 10, 10};
  return kind >= 0 && kind < 18 ? types[kind] : -1;
}

}  // namespace

int32_t ShowStairDialog(QWidget* parent, TREPPE* stair, CTreppeCB* cb, const char* text, int32_t context) {
  const StairCalls& s = Stairs();
  if (!stair || !s.CopyHandle || !s.FreeHandle || !s.EvalInfo) return 0;
  NewelPostCatalogue();
  TREPPE* copy = nullptr;
  if (!s.CopyHandle(stair, &copy) || !copy) return 0;
  int32_t result = 0;
  try {
    TreppenInfo info{};
    // A kind outside the table, or one that is not the stair's own type,
    // opens nothing.
    if (s.EvalInfo(copy, &info, 1) && TypeOfKind(info.Dialogtyp) == copy->lTreppenart) {
      std::unique_ptr<CDesignDialog> d;
      if (info.Dialogtyp >= 16) {
        // The catalogue stair: its own dialog, without locks or connection.
        d.reset(new CKenngottTreppenDlg(parent, DesignDisplayUnit(), &info, cb, copy));
      } else {
        CTreppenDialog* s =
            MakeStairDialog(info.Dialogtyp, parent, DesignDisplayUnit(), &info, cb, copy, text, context);
        if (s && (info.Dialogtyp == 14 || info.Dialogtyp == 15)) s->posts = NewelPostCatalogue();
        d.reset(s);
      }
      if (d) {
        DialogOpened(d.get());
        if (d->exec() == QDialog::Accepted) {
          // The confirmed values go to the working copy, where every
          // change so far was reconciled one at a time, and the copy then
          // replaces the caller's record whole: applied at once to the
          // caller's stair, a change of risers and going together would be
          // reconciled against the old values and store another stair than
          // the one the dialog showed. The flags word comes with it.
          // A copy that refuses the values is no stair to keep: the
          // caller's record stays as it was and the user is told. The entry's
          // text gives 1 for every confirmed dialog; this one answers 0, so
          // the caller does not rebuild a stair that did not change.
          const int32_t kind = info.Dialogtyp;
          if (s.EvalInfo(copy, &info, 0)) {
            std::memcpy(stair, copy, sizeof(TREPPE));
            if (kind >= 16 && s.KenngottInvalidiere) s.KenngottInvalidiere(stair);
            result = 1;
          } else {
            DesignMessage(parent, QString::fromUtf8(
                "Schodiště nelze se zadanými hodnotami sestavit; zůstává beze změny."));
          }
        }
      }
    }
  } catch (const std::exception&) {
    result = 0;
  }
  s.FreeHandle(copy);
  return result;
}

namespace {

// The type list's pictures: a plan sketch of each kind, made once.
QImage* KindPicture(int kind) {
  static std::map<int, std::unique_ptr<QImage>> cache;
  auto& slot = cache[kind];
  if (slot) return slot.get();
  auto img = std::make_unique<QImage>(48, 48, QImage::Format_RGB32);
  img->fill(Qt::white);
  QPainter p(img.get());
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kind % 2 ? Qt::darkGray : QColor(120, 70, 20), 2));
  const int type = TypeOfKind(kind);
  switch (type) {
    case 1:
      p.drawRect(16, 4, 16, 40);
      for (int y = 10; y < 44; y += 6) p.drawLine(16, y, 32, y);
      break;
    case 2:
    case 4:
      p.drawRect(4, 4, 14, 40), p.drawRect(18, 4, 26, 14);
      for (int y = 24; y < 44; y += 6) p.drawLine(4, y, 18, y);
      for (int x = 24; x < 44; x += 6) p.drawLine(x, 4, x, 18);
      break;
    case 3:
    case 5:
      p.drawRect(4, 4, 40, 14), p.drawRect(4, 18, 16, 26), p.drawRect(28, 18, 16, 26);
      for (int y = 24; y < 44; y += 6) p.drawLine(4, y, 20, y), p.drawLine(28, y, 44, y);
      break;
    case 6:
      p.drawEllipse(4, 4, 40, 40), p.drawEllipse(20, 20, 8, 8);
      for (int a = 0; a < 360; a += 45) p.drawLine(24, 24, 24 + int(20 * std::cos(a * 0.01745)), 24 + int(20 * std::sin(a * 0.01745)));
      break;
    case 7:
      p.drawArc(4, 4, 80, 80, 90 * 16, 90 * 16), p.drawArc(20, 20, 48, 48, 90 * 16, 90 * 16);
      break;
    case 8:
      p.drawLine(4, 40, 44, 12), p.drawLine(4, 40, 44, 40), p.drawLine(44, 12, 44, 40);
      break;
    default:
      p.drawPolygon(QPolygon({QPoint(6, 42), QPoint(10, 8), QPoint(38, 6), QPoint(42, 40)}));
  }
  slot = std::move(img);
  return slot.get();
}

}  // namespace

extern "C" {

DDLG_EXPORT int32_t TreppenPromptDialog(void* parent, void* stair, void* table, const char* text, int32_t context) {
  try {
    CTreppeHostCB cb(static_cast<tTreppenDialogCallBacks*>(table));
    return ShowStairDialog(static_cast<QWidget*>(parent), static_cast<TREPPE*>(stair), &cb, text, context);
  } catch (...) {
    return 0;
  }
}

DDLG_EXPORT int32_t ShowTreppenDialog(void* parent, void* stair, void* controller, const char* text) {
  try {
    return ShowStairDialog(static_cast<QWidget*>(parent), static_cast<TREPPE*>(stair),
                           static_cast<CTreppeCB*>(controller), text, 0);
  } catch (...) {
    return 0;
  }
}

DDLG_EXPORT int32_t TreppenGetBitmapIDs(void** table, int32_t count) {
  if (!table) return 0;
  for (int32_t i = 0; i < count && i < 17; ++i) table[i] = KindPicture(i);
  return 1;
}

}  // extern "C"
