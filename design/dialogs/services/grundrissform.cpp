// The stair plan chooser: the catalogue's tree, the chosen plan's name and
// area, and its outline through the flat import of foilxchg.
#include "design/dialogs/services/grundrissform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <cstdio>
#include <vector>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/services/outline.h"
#include "design/dialogs/services/warning.h"
#include "design/exchange/foilxchg/include/foilxchg.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }

// The entry of dir whose name equals part ignoring case; part itself when
// none does (the path then names a missing file).
QString Matching(const QDir& dir, const QString& part) {
  // Hidden entries are listed too, so a hidden plans folder is still found. Where two entries
  // differ only in case, the first one listed wins.
  for (const QString& e : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    if (e.compare(part, Qt::CaseInsensitive) == 0) return e;
  return part;
}
}  // namespace

// Shared by every instance of the dialog. PlanPath reads it on each call, so a new value takes
// effect at the next outline load without a new dialog.
std::string CGrundrissformDlg::programFolder;

int FileExists(const char* path) {
  if (!path || !*path) return 0;
  FILE* f = plat::OpenFileStreamNative(path, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

// The index is the catalogue's group number, and FillPlanTree walks the same range 0 to 3, so a
// new group needs both the table and that loop changed. The text is UTF-8 and static: callers
// convert it with fromUtf8 and never free it.
const char* PlanGroupText(int32_t group) {
  static const char* const t[4] = {"Prostorově úsporné", "Rodinné a dvougenerační domy", "Bytové domy",
                                   "Vřetenová schodiště"};
  return group >= 0 && group < 4 ? t[group] : "Noname";
}

const char* PlanShapeText(int32_t shape) {
  static const char* const t[6] = {"Přímé jednoramenné",    "Přímé dvouramenné", "Čtvrtotočové",
                                   "Dvakrát čtvrtotočové", "Půltočové",   "Standard"};
  return shape >= 0 && shape < 6 ? t[shape] : "Noname";
}

// Only a reference to the list is kept, so the list must outlive the dialog. The tree stays empty
// and preview_ null until Start runs.
CGrundrissformDlg::CGrundrissformDlg(QWidget* parent, const PlanCatalogue& list) : QDialog(parent), list_(list) {
  setObjectName("designdlg220");
  setWindowTitle(QString::fromUtf8("Výběr tvaru půdorysu"));
  resize(612, 374);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("1023");
  tree_->setHeaderHidden(true);
  tree_->setGeometry(8, 8, 322, 346);
  // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
  auto* label = new QLabel(QString::fromUtf8("Typ :"), this);
  label->setObjectName("1024");
  label->setGeometry(344, 8, 40, 24);
  name_ = new QLineEdit(this);
  name_->setObjectName("1025");
  name_->setMaxLength(kMaxName);
  name_->setGeometry(388, 8, 216, 24);
  area_ = new QLabel("qm", this);
  area_->setObjectName("1732");
  area_->setGeometry(344, 40, 260, 24);
  auto button = [this](int id, const char* text, int y) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::number(id));
    // Id 1 sits at x 344, id 2 at 432 and any other id at 520. With a width of 84 the last one
    // ends at 604, flush with the name box.
    b->setGeometry(344 + (id == 1 ? 0 : id == 2 ? 88 : 176), y, 84, 28);
    return b;
  };
  QPushButton* ok = button(1, "Převzít", 332);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(button(2, "Storno", 332), &QPushButton::clicked, this, [this] { reject(); });
  button(57670, "Nápověda", 332);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { Selected(item); });
}

CGrundrissformDlg::~CGrundrissformDlg() = default;

int CGrundrissformDlg::exec() {
  Start();
  return QDialog::exec();
}

// Set planName before the first call: it is matched against the catalogue here, and later calls
// return at once without reading it again. That lets a caller run Start ahead of exec without
// building the preview twice.
bool CGrundrissformDlg::Start() {
  if (started_) return preview_ != nullptr;
  started_ = true;
  int32_t entry = list_.FindPlan(planName);
  // An unknown name falls back to the first entry. With an empty catalogue that entry is absent,
  // its name is empty and LoadPlanOutline returns without a message.
  if (entry < 0) entry = 0;
  planName = list_.PlanName(entry);
  area_->setText(U(list_.Area(entry)));
  preview_ = new CKonturVorschau(this);
  preview_->setObjectName(QString::number(kPreview));
  preview_->setGeometry(344, 72, 260, 252);
  preview_->show();
  raise();
  activateWindow();
  LoadPlanOutline();
  name_->setText(U(planName));
  FillPlanTree();
  return true;
}

void CGrundrissformDlg::FillPlanTree() {
  const QIcon icons[4] = {style()->standardIcon(QStyle::SP_DriveHDIcon), style()->standardIcon(QStyle::SP_DirIcon),
                          style()->standardIcon(QStyle::SP_DirOpenIcon), style()->standardIcon(QStyle::SP_FileIcon)};
  // Clearing and filling the tree can change its current item. Blocked signals keep that from
  // reaching Selected, which would replace planName.
  const QSignalBlocker block(tree_);
  tree_->clear();
  auto* root = new QTreeWidgetItem(tree_, {QString::fromUtf8("KENNGOTT – normové půdorysy")});
  root->setIcon(0, icons[0]);
  const int32_t n = list_.Count();
  // The list is scanned once per pair of group and shape, so plans keep their catalogue order
  // within a branch. All four groups appear even when empty, a shape only once it has a plan, and
  // entries with a group or shape outside the ranges are left out.
  for (int32_t group = 0; group < 4; ++group) {
    auto* g = new QTreeWidgetItem(root, {QString::fromUtf8(PlanGroupText(group))});
    g->setIcon(0, icons[1]);
    for (int32_t shape = 0; shape < 6; ++shape) {
      QTreeWidgetItem* s = nullptr;
      for (int32_t i = 0; i < n; ++i) {
        if (list_.Group(i) != group || list_.Shape(i) != shape) continue;
        if (!s) {
          s = new QTreeWidgetItem(g, {QString::fromUtf8(PlanShapeText(shape))});
          s->setIcon(0, icons[2]);
        }
        auto* plan = new QTreeWidgetItem(s, {U(list_.DisplayName(i))});
        plan->setIcon(0, icons[3]);
        // Stored one higher than the index, since a node without data reads as 0. Entry 0 is
        // stored as 1, and Selected takes the 1 off again, so root, group and shape nodes choose
        // nothing.
        plan->setData(0, Qt::UserRole, i + 1);
      }
    }
  }
  root->setExpanded(true);
}

void CGrundrissformDlg::Selected(QTreeWidgetItem* item) {
  const int data = item ? item->data(0, Qt::UserRole).toInt() : 0;
  if (data > 0) Show(data - 1);
}

// planName must be set first, because LoadPlanOutline reads it. It changes on selection, before
// OK, so a caller should use it only when the dialog was accepted.
void CGrundrissformDlg::Show(int32_t entry) {
  planName = list_.PlanName(entry);
  LoadPlanOutline();
  area_->setText(U(list_.Area(entry)));
  name_->setText(U(planName));
}

std::string CGrundrissformDlg::PlanPath(const std::string& plan) const {
  QString folder = programFolder.empty() ? QCoreApplication::applicationDirPath() : U(programFolder);
  const QString parts[4] = {DesignText(61756), DesignText(62086), "Dxf", U(plan) + ".dxf"};
  // Each part is looked up in the folder found so far, so "Dxf" may resolve to "DXF" on disk. Once
  // a folder is missing its listing is empty, and the remaining parts are appended as written.
  for (const QString& p : parts) folder = QDir(folder).filePath(Matching(QDir(folder), p));
  return folder.toStdString();
}

int CGrundrissformDlg::LoadPlanOutline() {
  // No plan chosen yet: nothing to show, and no box naming "…/Dxf/.dxf".
  if (planName.empty()) return 0;
  const std::string path = PlanPath(planName);
  if (!FileExists(path.c_str())) {
    DesignWarning(this, DesignText(62104), U(path));
    return 0;
  }
  // The file name goes to the import in the family's code page.
  const std::string ansi = plat::Utf8ToAnsi(path);
  // The import calls pass no handle, so they work on one shared state and their order matters:
  // reset, read, get the sizes, fetch the lines.
  ImportReset();
  int shown = 0;
  ImportInfo info{};
  if (ImportReReadAFile(ansi.c_str(), nullptr) && ImportGetInfo(&info) && info.floats > 0 && info.points > 0) {
    std::vector<float> coords(size_t(info.floats));
    std::vector<int32_t> points(size_t(info.points));
    // At least one row is allocated so that the pointer handed over is valid even when the file
    // has no polys; the count passed on is still the real one.
    std::vector<ImportPolyRow> polys(size_t(info.polys > 0 ? info.polys : 1));
    if (ImportGetLines(coords.data(), info.floats, points.data(), info.points, polys.data(), info.polys)) {
      // The import gives min x, max x, min y, max y; the preview takes min
      // x, min y, max x, max y.
      const float box[4] = {info.xmin, info.ymin, info.xmax, info.ymax};
      // The old outline is dropped only here, after every import step has succeeded, which is what
      // keeps it on a failure.
      preview_->Clear();
      preview_->SetOutline(info.floats, coords.data(), info.points, points.data(), box);
      preview_->repaint();
      shown = 1;
    }
  }
  ImportReset();
  return shown;
}

void CGrundrissformDlg::accept() {
  // The name box has the last word: text typed by hand replaces the tree's choice and is not
  // looked up in the catalogue.
  planName = name_->text().toStdString();
  QDialog::accept();
}
