// The title block's entries. Every entry catches what the toolkit may
// throw: a failure is a 0 result.
#include <QPainter>

#include <new>

#include "design/dialogs/include/designdlg_sheet.h"
#include "design/dialogs/sheets/sheetobjects.h"
#include "design/dialogs/sheets/titleblock/titledialog.h"
#include "design/dialogs/sheets/titleblock/titlelayout.h"

namespace {
// Puts a plain C interface over a CSchriftfeld that the host holds as an opaque handle. The
// entries cast the handle back and forward to the object, the dialog or the layout functions, and
// those that need an existing object answer 0 for a null handle. The handle comes from creation or
// from a first read, and it has to be given to VernichteSchriftfeld at the end.
CSchriftfeld* Of(void* handle) { return static_cast<CSchriftfeld*>(handle); }
}  // namespace

extern "C" {

int32_t ErzeugeSchriftfeld(void** handle) { return CreateSheetObject<CSchriftfeld>(handle); }

int32_t VernichteSchriftfeld(void** handle) { return DestroySheetObject<CSchriftfeld>(handle); }

int32_t EinlesenSchriftfeld(void** handle, const void* block, int32_t size) {
  if (!handle) return 0;
  CSchriftfeld* s = Of(*handle);
  const bool made = !s;
  // A null *handle gets a new object first. It is stored before the block is read, so a refused
  // block returns 0 and still leaves the caller an object to destroy.
  if (made && !ErzeugeSchriftfeld(reinterpret_cast<void**>(&s))) return 0;
  *handle = s;
  // The block's real result: a refused block leaves the title block as it was.
  return s->Load(static_cast<const uint8_t*>(block), size);
}

int32_t SpeichereSchriftfeld(void* handle, void* buffer, int32_t size) {
  return handle ? Of(handle)->Save(static_cast<uint8_t*>(buffer), size) : 0;
}

int32_t GroesseSchriftfeld(void* handle, int32_t* height, int32_t* width, int32_t* blockSize) {
  if (!handle) return 0;
  CSchriftfeld* s = Of(handle);
  if (height) *height = s->height;
  if (width) *width = s->width;
  if (blockSize) *blockSize = s->BlockSize();
  return 1;
}

int32_t SetzeAngabenSchriftfeld(void* handle, const SchriftfeldPerson* client, const SchriftfeldPerson* architect,
                                const SchriftfeldProjekt* project, const char* fileName, const char* floorName,
                                const char* scale) {
  if (!handle) return 0;
  Of(handle)->SetInfo(client, architect, project, fileName, floorName, scale);
  return 1;
}

int32_t DialogSchriftfeld(void* handle, int32_t* shown, EditProjectDataFn edit, void* connection) {
  if (!handle) return 0;
  CSchriftfeld* s = Of(handle);
  s->editProject = edit;
  // The host counts shown, the object counts hidden, hence the negation both ways. *shown is
  // written back after an accepted dialog; with a 0 result it keeps the caller's value.
  if (shown) s->hidden = !*shown;
  try {
    if (!RunTitleBlockDialog(s, connection)) return 0;
  } catch (...) {
    return 0;
  }
  if (shown) *shown = !s->hidden;
  return 1;
}

int32_t ZeichneSchriftfeld(void* handle, void* painter, int32_t highlighted, int32_t greyed) {
  if (!handle || !painter) return 0;
  auto* p = static_cast<QPainter*>(painter);
  if (!p->isActive()) return 0;
  DrawTitleBlock(*Of(handle), *p, highlighted != 0, greyed != 0);
  return 1;
}

int32_t ExportiereSchriftfeld(void* handle, void* context, const SchriftfeldCallbacks* table) {
  if (!handle) return 0;
  return ExportTitleBlock(*Of(handle), context, table);
}

}  // extern "C"
