// The import dialog with its layer list and line preview, and the layer
// dialog.
#include "design/dialogs/sheets/slabimport/importdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstddef>
#include <cstring>
#include <vector>

#include "design/dialogs/services/outline.h"
#include "design/dialogs/sheets/sheetcontrols.h"
#include "design/exchange/foilxchg/include/foilxchg.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

// The foil exchange hands its own table and layer rows to this dialog.
static_assert(sizeof(tImportLayer) == sizeof(ImportLayerRow) && offsetof(tImportLayer, id) == offsetof(ImportLayerRow, number) &&
              offsetof(tImportLayer, selected) == offsetof(ImportLayerRow, active));
// Both structs describe the same memory, so a change to one has to be made in the other. The build
// compares just the total size and the place of arcs; the order of the remaining entries has to be
// kept equal by hand.
static_assert(sizeof(tImportDialogCallBacks) == sizeof(ImportDialogOps) &&
              offsetof(tImportDialogCallBacks, arcs) == offsetof(ImportDialogOps, preview_arcs));

namespace {

// A file-system path (UTF-8) as the callers' texts have it (CP1250, "/").
std::string Ansi(const QString& path) { return plat::FromNativePath(path.toStdString()); }

// Item data under this role holds a folder's absolute path. File rows leave it unset, and OnEntry
// tells the two apart by the empty text.
enum { kFolderEntry = Qt::UserRole + 1 };

}  // namespace

// A replaceable pointer, so that a caller can drive the dialog without the modal loop. A
// replacement has to return QDialog::Accepted for ImportOpenDialog to go on to the path.
int (*runImportDialog)(CImportDialog* d) = [](CImportDialog* d) { return d->exec(); };

// The callback table is kept by pointer and has to outlive the dialog. ShowFolder comes last
// because it reads the type box and fills the file list, which must exist by then.
CImportDialog::CImportDialog(const char* folder, const char* filter, const tImportDialogCallBacks* callbacks,
                             QWidget* parent)
    : CDesignDialog(kTemplate, parent), cb_(callbacks) {
  setWindowTitle(AnsiText("Import"));
  PlaceControl(this, 0, new QLabel(AnsiText("Slo\x9Eka:"), this), 10, 10, 60, 22);
  PlaceControl(this, kFolder, new QLabel(this), 70, 10, 380, 22);
  files_ = PlaceControl(this, kFiles, new QListWidget(this), 10, 36, 440, 220);
  PlaceControl(this, 0, new QLabel(AnsiText("N\xE1zev souboru:"), this), 10, 264, 110, 22);
  name_ = PlaceControl(this, kName, new QLineEdit(this), 120, 264, 330, 22);
  PlaceControl(this, 0, new QLabel(AnsiText("Typ soubor\xF9:"), this), 10, 292, 110, 22);
  types_ = PlaceControl(this, kTypes, new QComboBox(this), 120, 292, 330, 24);
  layerLabel_ = PlaceControl(this, kLayerLabel, new QLabel(AnsiText("Layer:"), this), 460, 10, 200, 22);
  layers_ = PlaceControl(this, kLayers, new QListWidget(this), 460, 36, 200, 280);
  layers_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PlaceControl(this, 0, new QLabel(AnsiText("N\xE1hled (bez text\xF9):"), this), 670, 10, 250, 22);
  preview_ = PlaceControl(this, kPreview, new CKonturVorschau(this), 670, 36, 250, 280);
  auto* ok = PlaceControl(this, 1, new QPushButton(AnsiText("OK"), this), 580, 330, 110, 26);
  auto* storno = PlaceControl(this, 2, new QPushButton(AnsiText("Storno"), this), 695, 330, 110, 26);
  // The literal is split because a hex escape takes every hex digit that follows: "d" and "a"
  // would otherwise become part of \xEC.
  auto* help = PlaceControl(this, kHelpId, new QPushButton(AnsiText("N\xE1pov\xEC" "da"), this), 810, 330, 110, 26);
  resize(930, 366);
  ok->setDefault(true);
  // accept is virtual, so the click runs CImportDialog::accept, which may keep the dialog open.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(storno, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });

  // The filter: pairs of texts (caption, patterns separated by ";").
  for (const char* p = filter; p && *p;) {
    // The pairs lie back to back and an empty text ends them. For "Text\0*.txt;*.csv\0\0" the
    // caption has 4 bytes, so p moves 5 to the patterns; these have 11, so p moves 12 and stands
    // on the closing zero.
    const std::string caption = p;
    p += caption.size() + 1;
    const std::string patterns = p;
    p += patterns.size() + 1;
    types_->addItem(AnsiText(caption), AnsiText(patterns));
    if (!*p) break;
  }
  // Connected after the loop: the first item added to an empty box changes its index, which would
  // list a folder before the start folder is known.
  connect(types_, &QComboBox::currentIndexChanged, this, [this] { ShowFolder(folder_); });
  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) { OnEntry(row, false); });
  // Moving to a row only previews a file; activating it also opens a folder.
  connect(files_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OnEntry(files_->row(item), true); });
  connect(layers_, &QListWidget::itemSelectionChanged, this, [this] { OnLayerSelection(); });
  QString start = folder && *folder ? QString::fromStdString(plat::OsPath(folder)) : QDir::currentPath();
  // A start folder that is missing, or is really a file, falls back to the working directory.
  if (!QFileInfo(start).isDir()) start = QDir::currentPath();
  ShowFolder(start);
}

void CImportDialog::ShowFolder(const QString& folder) {
  // Set before the rows are built, since OnEntry and accept resolve bare file names against
  // folder_.
  folder_ = QDir(folder).absolutePath();
  ControlAs<QLabel>(kFolder)->setText(folder_);
  QStringList patterns = types_->currentData().toString().split(';', Qt::SkipEmptyParts);
  if (patterns.isEmpty()) patterns << "*";
  // Without the block, rebuilding the list could report a changed row and make OnEntry read a file
  // halfway through.
  const QSignalBlocker block(files_);
  files_->clear();
  QDir dir(folder_);
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem("[..]", files_);
    // In /a/b this entry holds /a/b/.., which absolutePath() reduces to /a when the folder is
    // shown.
    up->setData(kFolderEntry, dir.absoluteFilePath(".."));
  }
  // The type patterns are not applied to folders, so every listed folder can be entered whichever
  // type is chosen.
  for (const QFileInfo& f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    auto* item = new QListWidgetItem("[" + f.fileName() + "]", files_);
    item->setData(kFolderEntry, f.absoluteFilePath());
  }
  for (const QFileInfo& f : dir.entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase))
    new QListWidgetItem(f.fileName(), files_);
}

void CImportDialog::OnEntry(int row, bool open) {
  // The row is -1 when the list has no current entry.
  QListWidgetItem* item = row >= 0 ? files_->item(row) : nullptr;
  if (!item) return;
  // A copy, needed because ShowFolder clears the list and deletes this item.
  const QString folder = item->data(kFolderEntry).toString();
  if (!folder.isEmpty()) {
    // A folder is no file to read: opening it shows its contents.
    if (open) ShowFolder(folder);
    return;
  }
  name_->setText(item->text());
  OnFileSelected(QDir(folder_).absoluteFilePath(item->text()));
}

void CImportDialog::ClearPreview() {
  preview_->Clear();
  preview_->update();
}

// Asks the callbacks for the current geometry and redraws. A missing callback leaves its counts at
// zero, so that part is not drawn. The arrays are not freed here.
void CImportDialog::FillPreview() {
  if (!cb_) return;
  int32_t nCoords = 0, nIndices = 0, nPoly = 0, nPolyIdx = 0, nArc = 0, nArcIdx = 0;
  float* coords = nullptr;
  int32_t* indices = nullptr;
  float box[4] = {};
  float *polyCoords = nullptr, *arcCoords = nullptr;
  int32_t *polyIdx = nullptr, *arcIdx = nullptr;
  void *polyRecords = nullptr, *arcRecords = nullptr;
  if (cb_->segments) cb_->segments(&nCoords, &coords, &nIndices, &indices, box);
  if (cb_->polylines) cb_->polylines(&nPoly, &polyCoords, &nPolyIdx, &polyIdx, &polyRecords);
  if (cb_->arcs) cb_->arcs(&nArc, &arcCoords, &nArcIdx, &arcIdx, &arcRecords);
  preview_->Clear();
  preview_->SetOutline(nCoords, coords, nIndices, indices, box);
  if (nPoly > 0 && nPolyIdx > 0) preview_->SetCircles(nPoly, polyCoords, nPolyIdx, polyIdx, polyRecords);
  if (nArc > 0 && nArcIdx > 0) preview_->SetArcs(nArc, arcCoords, nArcIdx, arcIdx, arcRecords);
  preview_->update();
}

// The order matters: the old rows go first, then the reader forgets the previous file, and only
// then is the new one read and its layers listed.
void CImportDialog::OnFileSelected(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    const QSignalBlocker block(layers_);
    layers_->clear();
  }
  if (cb_ && cb_->forget) cb_->forget();
  const QFileInfo info(path);
  if (!path.isEmpty() && info.exists() && !info.isDir()) {
    const std::string ansi = Ansi(path);
    if (cb_ && cb_->read && cb_->read(ansi.c_str())) {
      int32_t count = 0;
      tImportLayer* records = nullptr;
      if (cb_->layers) cb_->layers(&count, &records);
      // Selecting the first row below must not trigger OnLayerSelection yet; the one call at the
      // end of this method does it.
      const QSignalBlocker block(layers_);
      for (int32_t i = 0; records && i < count; ++i) {
        char name[129];
        // The record's name may fill all 128 bytes without a terminator, so the 129th byte
        // supplies one.
        std::memcpy(name, records[i].name, 128);
        name[128] = 0;
        auto* item = new QListWidgetItem(AnsiText(name), layers_);
        // The unconverted bytes are kept beside the shown text, because select is given the name
        // exactly as the reader supplied it.
        item->setData(Qt::UserRole, QByteArray(name));
      }
      if (layers_->count()) layers_->item(0)->setSelected(true), layers_->setCurrentRow(0);
    }
    const bool hasLayers = layers_->count() > 0;
    layers_->setEnabled(hasLayers);
    layerLabel_->setEnabled(hasLayers);
    // With layers the picture is drawn by OnLayerSelection below. Without any, that method returns
    // at once, so the whole drawing has to be fetched here.
    if (hasLayers) ClearPreview();
    else FillPreview();
  } else {
    ClearPreview();
  }
  OnLayerSelection();
  QApplication::restoreOverrideCursor();
}

void CImportDialog::OnLayerSelection() {
  if (!layers_->count() || !cb_) return;
  bool any = false;
  for (int i = 0; i < layers_->count(); ++i) {
    QListWidgetItem* item = layers_->item(i);
    const QByteArray name = item->data(Qt::UserRole).toByteArray();
    any |= item->isSelected();
    // Each layer's state is sent, not just the changed one: with the second of three selected, the
    // calls carry 0, 1, 0. The reader thus matches the list before FillPreview asks for geometry.
    if (cb_->select) cb_->select(name.constData(), item->isSelected() ? 1 : 0);
  }
  if (any) FillPreview();
  else ClearPreview();
}

// An empty name leaves the dialog open, and a folder's name, such as "..", opens that folder
// instead of closing.
void CImportDialog::accept() {
  const QString name = name_->text();
  if (name.isEmpty()) return;
  // An absolute path typed as the name is taken as it stands, without folder_ in front.
  const QString path = QDir(folder_).absoluteFilePath(name);
  if (QFileInfo(path).isDir()) {
    ShowFolder(path);
    name_->clear();
    return;
  }
  chosen_ = path;
  CDesignDialog::accept();
}

// Returns 1 only when the path has been written. Storno, a missing or short buffer and an
// exception all give 0 with the buffer untouched. A path of 10 bytes needs a size of at least 11.
// Exceptions are caught so that none crosses the C interface.
extern "C" int32_t ImportOpenDialog(const char* folder, const char* filter, char* buffer, int32_t size,
                                    const tImportDialogCallBacks* callbacks) {
  try {
    CImportDialog d(folder, filter, callbacks);
    if (runImportDialog(&d) != QDialog::Accepted) return 0;
    const std::string path = Ansi(d.chosenPath());
    // The path with its zero must fit the caller's buffer.
    if (!buffer || size <= 0 || size_t(size) <= path.size()) return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 1;
  } catch (...) {
    return 0;
  }
}

// ---- the layer dialog -------------------------------------------------------------

int (*runLayerDialog)(QDialog* d) = [](QDialog* d) { return d->exec(); };

// The argument is not used, and the result tells only OK (1) from Storno or an exception (0); no
// selection is handed back.
extern "C" int32_t ExportLayerOpenDialog(int32_t) {
  try {
    // The list stays empty: its callers give it no layers.
    CDesignDialog d(214, nullptr);
    d.setWindowTitle(AnsiText("Hladiny"));
    // The controls are children of d and are deleted with it when the function ends.
    auto* list = PlaceControl(&d, 1668, new QListWidget(&d), 10, 10, 220, 200);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* ok = PlaceControl(&d, 1, new QPushButton(AnsiText("OK"), &d), 10, 218, 105, 26);
    auto* storno = PlaceControl(&d, 2, new QPushButton(AnsiText("Storno"), &d), 125, 218, 105, 26);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(storno, &QPushButton::clicked, &d, &QDialog::reject);
    d.resize(240, 254);
    return runLayerDialog(&d) == QDialog::Accepted ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
