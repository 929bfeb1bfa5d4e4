// The stair maker's catalogue stair dialog (see kenngottdlg.h).
#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/fields/fieldnumber.h"
#include "design/dialogs/services/grundrissform.h"
#include "design/dialogs/services/warning.h"
#include "design/dialogs/stairs/kenngottdlg.h"
#include "design/small/preview/preview.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

// The catalogue stair's record fields (byte offsets) the dialog reads or writes.
constexpr int kEndPostAt = 216, kShapeAt = 220, kBarAt = 236, kPostAt = 252, kBoltAt = 268, kDirectionAt = 284,
              kGroupAt = 324, kLineAt = 328, kHandrailAt = 872, kNameField = 16;
// Indexed by row_, in the same order as kHandrailCodes, so a radio's position here is its row in
// names_, slots_ and the catalogue tables.
const int kRadios[4] = {CKenngottTreppenDlg::kStahltex, CKenngottTreppenDlg::kChopin, CKenngottTreppenDlg::kMozart,
                        CKenngottTreppenDlg::kStuttgart};
// The record's handrail code for rows 0 to 3. RowOfCode is the way back, so a change here must be
// made there too.
const int kHandrailCodes[4] = {4, 5, 6, 7};
// String ids by texture slot 0 to 5, not in numeric order: slot 2 takes 62093 and slot 3 goes on
// with 62090. SaveAsDefault builds its ini keys from them.
const int kSlotWords[6] = {62088, 62089, 62093, 62090, 62091, 62092};
// Entry i of the 2D display list stands for bit i here in ulFlags. Together they are the mask
// accept() clears before it sets one.
const uint32_t kDisplayBits[4] = {4, 8, 16, 32};
constexpr const char* kMime = "application/x-archdesk-texture";

// A code outside 4 to 7 lands on row 1, as 5 does, so the result can index the four-row arrays
// without a check. Code 0 gives row 1, and ApplyShapeRule then writes 5 back into the record.
int RowOfCode(int32_t code) { return code == 4 ? 0 : code == 6 ? 2 : code == 7 ? 3 : 1; }

// An entry from its last ">" on, whole without one.
std::string Tail(const char* s) {
  // A null entry counts as no choice. Otherwise the ">" itself stays in the result: "a>b>c" gives
  // ">c", and "c" stays "c".
  if (!s) return {};
  const char* g = std::strrchr(s, '>');
  return g ? g : s;
}

// Record and catalogue texts are in the ANSI code page, so they need this step before a widget can
// show them.
QString Ansi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }

// Turns the pressed button into the numbers askProc promises. Whatever is neither Ignore nor Retry
// counts as abort (0).
int AskBox(QWidget* owner, const QString& caption, const QString& text) {
  const auto r = QMessageBox::warning(owner, caption, text, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
  return r == QMessageBox::Ignore ? 2 : r == QMessageBox::Retry ? 1 : 0;
}

// The preview frame: takes texture items dropped on it.
class DropFrame : public QFrame {
 public:
  explicit DropFrame(CKenngottTreppenDlg* d) : QFrame(d), d_(d) { setAcceptDrops(true); }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasFormat(kMime)) e->acceptProposedAction();
  }
  // Qt sends move events only after the enter event was accepted, so the format needs no second
  // check here.
  void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
  void dropEvent(QDropEvent* e) override {
    // The payload is the dragged row as decimal text, written by TextureList::startDrag.
    const int index = e->mimeData()->data(kMime).toInt();
    // The drop point is relative to this frame, while DropTexture tests it against the frame's
    // geometry in the dialog. Without mapTo the two would be 340 by 10 pixels apart.
    if (d_->DropTexture(index, mapTo(d_, e->position().toPoint()))) e->acceptProposedAction();
  }

 private:
  CKenngottTreppenDlg* d_;
};

// A texture list whose items are dragged by their index.
class TextureList : public QListWidget {
 public:
  explicit TextureList(QWidget* parent) : QListWidget(parent) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
  }

 protected:
  // Only the row number travels. It serves as an index into the catalogue cell because
  // FillTextureList adds one item per entry, in catalogue order. The QDrag takes ownership of the
  // mime data.
  void startDrag(Qt::DropActions) override {
    auto* mime = new QMimeData;
    mime->setData(kMime, QByteArray::number(currentRow()));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (QListWidgetItem* i = currentItem()) drag->setPixmap(i->icon().pixmap(24, 24));
    drag->exec(Qt::CopyAction);
  }
};

}  // namespace

// The captions of the standard and the exclusive line, and of the service note.
constexpr int32_t kCaptionStandard = 9125, kCaptionExclusive = 9126, kCaptionService = 9127;

CKenngottTreppenDlg::AskProc CKenngottTreppenDlg::askProc = &AskBox;

CKenngottTreppenDlg::CKenngottTreppenDlg(QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb,
                                         TREPPE* stair)
    : CDesignDialog(kTemplate, parent), unit_(unit), info_(info), cb_(cb), stair_(stair) {
  // The dialog makes its own view only when the host reports that it supplies none. Init gives the
  // view its parent later, so until then this pointer is its only owner.
  if (cb_ && cb_->tableGiven == 0) ownPreview_ = new CPreView;
  // 62087 is the family ini's section of the maker's stairs (a key, German
  // as the files have it); the caption is the table's Czech text.
  setWindowTitle(DesignText(kCaptionStandard));
  // Only the controls are made here. Reading the stair and the catalogue waits for the first
  // showEvent, so the lists are empty until then.
  Build();
}

// The view is deleted before the base class destroys the child widgets. A deleted widget leaves
// its parent's child list, so it is not destroyed twice; one that was never shown has no parent
// and is freed here alone.
CKenngottTreppenDlg::~CKenngottTreppenDlg() { delete ownPreview_; }

// Raw access to the stair record by byte offset, with no null check: stair_ must be set before a
// call.
char* CKenngottTreppenDlg::Field(int offset) const { return reinterpret_cast<char*>(stair_) + offset; }
// Returns a reference into the caller's record, so an assignment through it takes effect at once
// and not only on OK. The offsets used with it are multiples of 4, as an int32_t needs.
int32_t& CKenngottTreppenDlg::IntField(int offset) const { return *reinterpret_cast<int32_t*>(Field(offset)); }

// Places the controls at fixed pixel positions and registers them by id, which is how ControlAs
// finds them in the other methods. The user signals used here (activated, clicked, textEdited) do
// not fire when code sets a value, so Init and ShowValues can fill the controls without starting a
// recalculation.
void CKenngottTreppenDlg::Build() {
  auto label = [this](const char* text, int x, int y, int w, int id = 0) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(x, y, w, 20);
    if (id) AddControl(id, l);
    return l;
  };
  auto group = [this](const char* text, int x, int y, int w, int h, int id) {
    auto* g = new QGroupBox(QString::fromUtf8(text), this);
    g->setGeometry(x, y, w, h);
    // The box is a sibling of the controls inside it, so it goes to the bottom of the stack or it
    // would cover those made earlier.
    g->lower();
    if (id) AddControl(id, g);
  };
  auto button = [this](const QString& text, int x, int y, int w, int id) {
    auto* b = new QPushButton(text, this);
    b->setGeometry(x, y, w, 26);
    AddControl(id, b);
    return b;
  };
  auto combo = [this](int x, int y, int w, int id) {
    auto* c = new QComboBox(this);
    c->setGeometry(x, y, w, 24);
    AddControl(id, c);
    return c;
  };
  // Plan shape and direction.
  group("Tvar půdorysu", 10, 8, 320, 60, 1004);
  // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
  label("Typ :", 20, 32, 40, 1005);
  auto* shapes = combo(60, 30, 150, kShape);
  connect(shapes, &QComboBox::activated, this, [this, shapes](int i) {
    if (closing_) return;
    if (i < 0) {
      shape_ = k_.shapes.Name(0);
      return;
    }
    // The item's data holds the catalogue index that Init stored with it, and the name is looked
    // up from that instead of from the converted caption.
    ChooseShape(k_.shapes.Name(shapes->itemData(i).toInt()));
  });
  connect(button(QString::fromUtf8("Vybrat..."), 220, 29, 100, kChoose), &QPushButton::clicked, this,
          [this] { ChooseShapeFromList(); });
  group("Směr výstupu", 10, 72, 320, 50, 1060);
  auto* directions = new QButtonGroup(this);
  const struct { int id, text; const char* caption; int x; } dirs[] = {{kLeft, 1067, "vlevo", 20}, {kRight, 1068, "vpravo", 170}};
  for (const auto& d : dirs) {
    auto* r = new QRadioButton(QString::fromUtf8(d.caption), this);
    r->setGeometry(d.x, 94, 140, 22);
    AddControl(d.id, r);
    directions->addButton(r);
    const int id = d.id;
    connect(r, &QRadioButton::clicked, this, [this, id] {
      // A click on the direction already chosen changes nothing, so the stair is not calculated
      // again.
      const bool changed = direction_ != id;
      direction_ = id;
      if (changed && !closing_) {
        Recalculate();
        edited_ = false;
      }
    });
  }
  // Geometry.
  group("Geometrie", 10, 126, 320, 170, 0);
  // "shown" marks the results that are only displayed. Their edits are disabled and get no
  // handlers; level and height are the two the user can type.
  const struct { int id; const char* caption; int unit; bool shown; } fields[] = {
      {kLevel, "Úroveň nástupu :", 1017, false}, {kHeight, "Výška :", 1019, false},
      {kGoing, "Šířka stupně :", 1053, true},     {kRise, "Výška stupně :", 1020, true},
      {kStep, "Krok:", 1021, true}};
  int y = 146;
  QString unitText = "cm";
  mass_.LoadUnitText(unit_, &unitText);
  for (const auto& f : fields) {
    label(f.caption, 20, y + 2, 150);
    auto* e = new QLineEdit(this);
    e->setGeometry(175, y, 90, 24);
    e->setEnabled(!f.shown);
    AddControl(f.id, e);
    label("cm", 270, y + 2, 40, f.unit)->setText(unitText);
    if (!f.shown) {
      // Set only by typing, so leaving a field that was merely visited does not recalculate.
      connect(e, &QLineEdit::textEdited, this, [this] { edited_ = true; });
      const int id = f.id;
      ApplyOnLeave(f.id, [this, id] {
        if (edited_ && !closing_) {
          // A new height has to pass the maker's limits first; HeightLeft calls Recalculate itself
          // once the value is taken. The level has no such limits.
          if (id == kHeight) HeightLeft();
          else Recalculate();
        }
        edited_ = false;
      });
    }
    y += 28;
  }
  // Handrail type and its kinds.
  group("Typ madla", 10, 300, 320, 50, 1030);
  auto* rails = new QButtonGroup(this);
  const char* railNames[4] = {"Stahltex", "Chopin", "Mozart", "Stuttgart"};
  for (int r = 0; r < 4; ++r) {
    auto* b = new QRadioButton(QString::fromUtf8(railNames[r]), this);
    b->setGeometry(20 + 76 * r, 322, 76, 22);
    AddControl(kRadios[r], b);
    rails->addButton(b);
    connect(b, &QRadioButton::clicked, this, [this, r] { SetHandrailRow(r); });
  }
  const struct { const char* caption; int group, id, y; } kinds[] = {
      {"Příčky", 1041, kBars, 354}, {"Sloupky", 0, kPosts, 404}, {"Čepy", 1045, kBolts, 454}};
  for (int t = 0; t < 3; ++t) {
    group(kinds[t].caption, 10, kinds[t].y, 320, 48, kinds[t].group);
    auto* c = combo(20, kinds[t].y + 18, 180, kinds[t].id);
    connect(c, &QComboBox::activated, this, [this, t](int) { KindChanged(t); });
  }
  auto* endPost = new QCheckBox(QString::fromUtf8("Se sloupkem u výstupu"), this);
  endPost->setGeometry(20, 506, 300, 22);
  AddControl(kEndPost, endPost);
  connect(endPost, &QCheckBox::clicked, this, [this](bool on) {
    endPost_ = on ? 1 : 0;
    // Written to the record before the call, because Recalculate reads endPost_ back from there
    // and would otherwise undo the click.
    IntField(kEndPostAt) = endPost_;
    Recalculate();
  });
  group("Zobrazení ve 2D", 10, 532, 320, 54, 1550);
  combo(20, 552, 300, kDisplay2D);
  connect(button(QString::fromUtf8("Původní hodnoty"), 10, 592, 150, kRestore), &QPushButton::clicked, this,
          [this] { RestoreOriginals(); });

  // Preview and textures.
  auto* frame = new DropFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(340, 10, 360, 300);
  AddControl(kPreview, frame);
  group("Textury", 340, 316, 360, 276, 1037);
  const char* partNames[6] = {"Stupně", "Madlo", "Pouzdra", "Příčky", "Sloupky", "Čepy"};
  for (int s = 0; s < 6; ++s) {
    auto* b = button(QString::fromUtf8(partNames[s]), 350 + 57 * s, 336, 55, kPartButtons[s]);
    b->setCheckable(true);
    const int id = kPartButtons[s];
    connect(b, &QPushButton::clicked, this, [this, id] { SelectPart(id); });
  }
  auto* mode = button(QString::fromUtf8("≡"), 670, 366, 26, kListMode);
  mode->setCheckable(true);
  connect(mode, &QPushButton::clicked, this, [this] { ToggleListMode(); });
  // Both lists lie on the same rectangle. FillTextureList shows the one visibleList() names and
  // hides the other.
  for (int id : {kStepList, kPartList}) {
    auto* l = new TextureList(this);
    l->setGeometry(350, 366, 316, 218);
    AddControl(id, l);
  }
  const struct { int id; const char* text; } buttons[] = {
      {1, "OK"}, {2, "Storno"}, {kStandard, "Jako výchozí"}, {kHelpId, "Nápověda"}, {kService, "Servis..."}};
  int bx = 10;
  for (const auto& b : buttons) {
    button(QString::fromUtf8(b.text), bx, 630, 130, b.id);
    bx += 138;
  }
  ControlAs<QPushButton>(1)->setDefault(true);
  connect(ControlAs<QPushButton>(1), &QPushButton::clicked, this, [this] { accept(); });
  connect(ControlAs<QPushButton>(2), &QPushButton::clicked, this, [this] { reject(); });
  connect(ControlAs<QPushButton>(kStandard), &QPushButton::clicked, this, [this] { SaveAsDefault(); });
  connect(ControlAs<QPushButton>(kService), &QPushButton::clicked, this, [this] { ShowKenngottService(this); });
  setFixedSize(710, 666);
}

// A dialog can be shown more than once, but a second Init would append the combo entries again and
// overwrite the opening state. The flag is set before the call because Init may put up a warning,
// which runs its own event loop.
void CKenngottTreppenDlg::showEvent(QShowEvent* e) {
  CDesignDialog::showEvent(e);
  if (!initialised_) {
    initialised_ = true;
    Init();
  }
}

std::string CKenngottTreppenDlg::CataloguePath() const {
  // The catalogue lies beside the maker's model files. The file table puts
  // it below the program's own folder; the station's program folder holds
  // no maker files, while the models lie below the family ini's folder, so
  // the catalogue is looked for there too.
  char path[256] = {};
  const StairCalls& s = Stairs();
  const std::string name = LoadStringID(stair_ && IntField(kLineAt) == 1 ? 62161 : 62160);
  if (!s.KenngottModellDateiPath || !s.KenngottModellDateiPath(name.c_str(), path)) return {};
  return path;
}

// The order matters. ApplyShapeRule fixes row_, under which TakeNames stores the stair's kinds;
// FillKinds then turns those names into indices, and SelectPart needs the indices to find its
// catalogue cell. The opening state is copied last, after the textures are aligned.
void CKenngottTreppenDlg::Init() {
  auto* display = ControlAs<QComboBox>(kDisplay2D);
  for (int i = 0; i < 4; ++i) display->addItem(DesignText(61949 + i));
  int entry = 0;
  // Runs downwards so that the lowest set bit wins: with 8 and 32 both set, entry is first 3 and
  // then 1. With none set it stays 0.
  for (int i = 3; i >= 0; --i)
    if (stair_->ulFlags & kDisplayBits[i]) entry = i;
  display->setCurrentIndex(entry);
  edited_ = closing_ = false;
  if (IntField(kLineAt) == 1) setWindowTitle(DesignText(kCaptionExclusive));
  direction_ = IntField(kDirectionAt) == 0 ? kRight : kLeft;
  // The field is 16 bytes and may be full without a terminator, so the length is bounded.
  shape_ = std::string(Field(kShapeAt), strnlen(Field(kShapeAt), kNameField));
  ApplyShapeRule();
  endPost_ = IntField(kEndPostAt) == 1 ? 1 : 0;
  loaded_ = LadeKatalog(CataloguePath(), &k_) == 1;
  if (!k_.refused.empty()) {
    QString text;
    for (const std::string& r : k_.refused) text += QString::fromStdString(r) + "\n";
    DesignWarning(this, windowTitle(), text.trimmed());
  }
  if (loaded_) TakeNames();
  ControlAs<QRadioButton>(direction_)->setChecked(true);
  auto* shapes = ControlAs<QComboBox>(kShape);
  for (int32_t i = 0; i < k_.shapes.capacity; ++i) shapes->addItem(Ansi(k_.shapes.Name(i)), i);
  // A shape the catalogue does not hold shows the first entry, while shape_ and the record keep
  // the stair's own name.
  const int at = k_.shapes.Find(shape_);
  shapes->setCurrentIndex(at >= 0 ? at : 0);
  FillKinds();
  // EvalInfo with a last argument of 1 fills the info from the stair, and Recalculate uses 0 for
  // the other way. Without that call the caller's values are used.
  TreppenInfo i{};
  if (Stairs().EvalInfo) Stairs().EvalInfo(stair_, &i, 1);
  else i = *info_;
  float f = 1;
  mass_.FactorFromCm(unit_, &f);
  FromRecord(i);
  // The catalogue's limits are brought from centimetres to the user's unit once, as HeightLeft
  // compares them with typed values. With a factor of 0.01, 260 becomes 2.6.
  minH_ = k_.minHeight * f, maxH_ = k_.maxHeight * f;
  CentreOverParent(this);
  SelectPart(1063);
  ShowValues();
  // The preview: the host draws into the area, or the dialog's own view.
  QWidget* area = Control(kPreview);
  if (cb_ && cb_->tableGiven == 1) {
    QRect r = area->rect();
    cb_->InitDialog(static_cast<StairHandle>(area), &r, 0, nullptr);
  } else if (cb_ && ownPreview_) {
    ownPreview_->setParent(area);
    // Inset by one pixel on every side so that the frame's border stays visible.
    ownPreview_->setGeometry(area->rect().adjusted(1, 1, -1, -1));
    ownPreview_->show();
    ownPreview_->Initialize();
    cb_->InitDialogNew(ownPreview_, 0, nullptr);
  }
  if (cb_) cb_->SetHandle(stair_);
  char** names = nullptr;
  int32_t count = 0;
  if (cb_ && cb_->GetTextures(&names, &count) > 0 && names) {
    // Slot 0, the steps, has one choice for all handrail types. Slots 1 to 5 are kept per row,
    // shifted down by one.
    if (count > 0) slot0_ = Tail(names[0]);
    for (int32_t s = 1; s < count && s < 6; ++s) slots_[size_t(row_)][size_t(s - 1)] = Tail(names[s]);
  }
  AlignTextures();
  // The initialiser is positional and must follow the order of Opening's fields. The two empty
  // braces are the arrays filled just below.
  opening_ = {direction_, row_, endPost_, height_, level_, shape_, {}, slot0_, {}};
  for (int t = 0; t < 3; ++t) opening_.names[t] = names_[size_t(row_)][size_t(t)];
  for (int s = 0; s < 5; ++s) opening_.rowSlots[s] = slots_[size_t(row_)][size_t(s)];
}

// Fills the current row only. The other rows stay empty until the user picks a kind there, and
// FillKinds shows their first entry.
void CKenngottTreppenDlg::TakeNames() {
  const int offsets[3] = {kBarAt, kPostAt, kBoltAt};
  for (int t = 0; t < 3; ++t)
    names_[size_t(row_)][size_t(t)] = std::string(Field(offsets[t]), strnlen(Field(offsets[t]), kNameField));
}

// The record's lengths are in centimetres and the members in the user's unit, so this multiplies
// where Recalculate and accept() divide.
void CKenngottTreppenDlg::FromRecord(const TreppenInfo& i) {
  float f = 1;
  mass_.FactorFromCm(unit_, &f);
  level_ = i.Niveau * f, height_ = i.Hoehe * f, going_ = i.Auftritt * f, rise_ = i.Steigung * f,
  step_ = i.Schrittmass * f;
}

// Shapes whose name begins with "ZSR" allow only the first handrail type: the code is forced to 4
// and the radios are locked. Call this after shape_ changes, and before anything that uses row_.
// Going back to another shape unlocks the radios but leaves the handrail at code 4.
void CKenngottTreppenDlg::ApplyShapeRule() {
  const bool spiral = shape_.compare(0, 3, "ZSR") == 0;
  IntField(kGroupAt) = spiral ? 6 : 0;
  if (spiral) IntField(kHandrailAt) = 4;
  row_ = RowOfCode(IntField(kHandrailAt));
  // Writes the code back so that the record agrees with the row shown, even when it held a code
  // RowOfCode does not know.
  IntField(kHandrailAt) = kHandrailCodes[row_];
  for (int r = 0; r < 4; ++r) {
    auto* b = ControlAs<QRadioButton>(kRadios[r]);
    b->setChecked(r == row_);
    b->setEnabled(!spiral);
  }
}

// Rebuilds the three kind lists for row_ and sets their indices from the remembered names. It must
// follow every change of row_, since Cell and CopyKindNames read indices_ for the current row.
void CKenngottTreppenDlg::FillKinds() {
  const int ids[3] = {kBars, kPosts, kBolts};
  for (int t = 0; t < 3; ++t) {
    auto* c = ControlAs<QComboBox>(ids[t]);
    c->clear();
    const CKenngottTabelle& table = k_.tables[t];
    for (int32_t i = 0; i < table.Count(row_); ++i) c->addItem(Ansi(table.Name(row_, i)));
    // A name that is not in the row's list gives -1 and becomes entry 0. An empty list shows no
    // selection, yet the stored index is still 0, so it never goes negative.
    const int at = std::max(0, table.FindName(row_, names_[size_t(row_)][size_t(t)]));
    c->setCurrentIndex(table.Count(row_) ? at : -1);
    indices_[size_t(row_)][size_t(t)] = at;
  }
}

bool CKenngottTreppenDlg::ChooseShape(const std::string& name) {
  // A shape names one model file beside the catalogue: no separators, no way up.
  if (k_.shapes.Find(name) < 0 || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos)
    return false;
  char model[256] = {};
  const StairCalls& s = Stairs();
  // The existence test relies on model, which the call before it fills; the && chain keeps that
  // order.
  const bool there = s.KenngottModellDateiPath && s.KenngottModellDateiPath(name.c_str(), model) && fio_exist(nullptr, model);
  if (!there) {
    DesignWarning(this, DesignText(62104), Ansi(model));
    return false;
  }
  // Clearing all 16 bytes and copying at most 15 keeps the field terminated and free of the old
  // name's remains. A name of 20 characters is cut to 15.
  std::memset(Field(kShapeAt), 0, kNameField);
  std::memcpy(Field(kShapeAt), name.data(), std::min<size_t>(name.size(), kNameField - 1));
  shape_ = name;
  ControlAs<QComboBox>(kShape)->setCurrentIndex(k_.shapes.Find(name));
  const int before = row_;
  ApplyShapeRule();
  if (row_ != before) {
    FillTextureList();
    FillKinds();
  }
  edited_ = true;
  Recalculate();
  // Comes after Recalculate, which hands the changed stair to the host, so the textures are
  // matched against the new row and kinds.
  AlignTextures();
  edited_ = false;
  ShowValues();
  return true;
}

void CKenngottTreppenDlg::ChooseShapeFromList() {
  const CGrundrissListeUtf8 view{k_.shapes};
  PlanCatalogueOf<CGrundrissListeUtf8> plans(view);
  CGrundrissformDlg d(this, plans);
  // The chooser works in UTF-8 and the catalogue in ANSI, hence the conversion here and the
  // reverse one on the way back.
  d.planName = plat::AnsiToUtf8(shape_);
  if (d.exec() != QDialog::Accepted) return;
  ChooseShape(plat::Utf8ToAnsi(d.planName));
}

void CKenngottTreppenDlg::SetHandrailRow(int row) {
  // Stands before the early return, so the record gets the code even when the row does not change.
  IntField(kHandrailAt) = kHandrailCodes[row];
  if (row == row_) return;
  row_ = row;
  ControlAs<QRadioButton>(kRadios[row])->setChecked(true);
  // The kinds go first: the texture list is found through the indices FillKinds sets for the new
  // row.
  FillKinds();
  FillTextureList();
  edited_ = true;
  if (!closing_) {
    Recalculate();
    AlignTextures();
    edited_ = false;
  }
}

void CKenngottTreppenDlg::KindChanged(int table) {
  const int ids[3] = {kBars, kPosts, kBolts};
  auto* c = ControlAs<QComboBox>(ids[table]);
  const int i = c->currentIndex();
  indices_[size_t(row_)][size_t(table)] = std::max(0, i);
  names_[size_t(row_)][size_t(table)] = k_.tables[table].Name(row_, std::max(0, i));
  const int slot = SlotOf(partButton_);
  // Refreshes the texture list only if it depends on the changed kind. Sleeves and bars (slots 2
  // and 3) both follow the bar kind, slot 4 the post and slot 5 the bolt; steps and handrail
  // depend on none.
  if ((table == 0 && (slot == 2 || slot == 3)) || (table == 1 && slot == 4) || (table == 2 && slot == 5))
    FillTextureList();
  if (!closing_) {
    edited_ = true;
    Recalculate();
    AlignTextures();
    edited_ = false;
  }
}

int CKenngottTreppenDlg::SlotOf(int button) const {
  for (int s = 0; s < 6; ++s)
    if (kPartButtons[s] == button) return s;
  return 0;
}

// The key for both the catalogue lookup and the icon cache. With row 2 and post index 3, slot 4
// gives the post textures at row 2, column 3. Steps are the same for all rows, so their cell is
// always 0, 0.
std::tuple<int, int, int> CKenngottTreppenDlg::Cell(int slot) const {
  const auto& in = indices_[size_t(row_)];
  switch (slot) {
    case 0: return {KenngottKatalog::kSteps, 0, 0};
    case 1: return {KenngottKatalog::kHandrail, row_, 0};
    case 2: return {KenngottKatalog::kSleeves, row_, in[0]};
    case 3: return {KenngottKatalog::kBarTextures, row_, in[0]};
    case 4: return {KenngottKatalog::kPostTextures, row_, in[1]};
    default: return {KenngottKatalog::kBoltTextures, row_, in[2]};
  }
}

void CKenngottTreppenDlg::SelectPart(int button) {
  partButton_ = button;
  // The buttons are checkable without a group, so a click toggles them. This loop leaves exactly
  // the chosen one pressed, even when it was pressed already.
  for (int b : kPartButtons) ControlAs<QPushButton>(b)->setChecked(b == button);
  FillTextureList();
}

QListWidget* CKenngottTreppenDlg::visibleList() const {
  return ControlAs<QListWidget>(partButton_ == 1063 ? kStepList : kPartList);
}

// Shows the images of the current part and kind. They are taken from icons_ if that cell was seen
// before, otherwise decoded and kept in both sizes.
void CKenngottTreppenDlg::FillTextureList() {
  const int slot = SlotOf(partButton_);
  const auto cell = Cell(slot);
  const auto [table, r, c] = cell;
  auto found = icons_.find(cell);
  if (found == icons_.end()) {
    // Decoded and scaled once per part and kind.
    Icons icons;
    const char* folder = Stairs().KenngottTexturPath ? Stairs().KenngottTexturPath() : nullptr;
    for (int32_t i = 0; i < k_.tables[table].CellCount(r, c); ++i) {
      const std::string path = KenngottTexturPfad(k_.tables[table].CellName(r, c, i), folder ? folder : "");
      QImage image;
      if (!path.empty()) {
        ++loads_;
        image.load(QString::fromStdString(plat::OsPath(path)));
      }
      if (image.isNull()) {
        // An image that cannot be loaded still gets a white placeholder and a label. Leaving it
        // out would shift the later items, and a drag would then carry the wrong catalogue index.
        icons.large.emplace_back(64, 64), icons.small.emplace_back(24, 24);
        icons.large.back().fill(Qt::white), icons.small.back().fill(Qt::white);
        icons.labels.push_back("noname");
        if (k_.control) {
          const std::string text = "Obr\xE1zek: " + path + " neexistuje nebo jej nelze vytvo\xF8it!";
          kq_message(text.c_str(), 0, 0, "TrKennGottDlg", 1290);
        }
        continue;
      }
      icons.large.push_back(QPixmap::fromImage(image.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
      icons.small.push_back(QPixmap::fromImage(image.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
      icons.labels.push_back(Ansi(KenngottTexturName(path)));
    }
    found = icons_.emplace(cell, std::move(icons)).first;
  }
  QListWidget* list = visibleList();
  list->clear();
  const Icons& icons = found->second;
  for (size_t i = 0; i < icons.labels.size(); ++i)
    list->addItem(new QListWidgetItem(QIcon(listStyle_ ? icons.small[i] : icons.large[i]), icons.labels[i]));
  for (int id : {kStepList, kPartList}) {
    auto* l = ControlAs<QListWidget>(id);
    l->setVisible(l == list);
    l->setViewMode(listStyle_ ? QListView::ListMode : QListView::IconMode);
    l->setIconSize(listStyle_ ? QSize(24, 24) : QSize(64, 64));
    // Qt's setViewMode switches dragging off in list mode, so it has to be turned on again after
    // that call.
    l->setDragEnabled(true);
  }
  ControlAs<QPushButton>(kListMode)->setChecked(listStyle_);
}

void CKenngottTreppenDlg::ToggleListMode() {
  listStyle_ = !listStyle_;
  // Both icon sizes are cached, so the switch reads no image file again.
  FillTextureList();
}

std::string CKenngottTreppenDlg::Choice(int slot) const {
  return slot == 0 ? slot0_ : slot <= 5 ? slots_[size_t(row_)][size_t(slot - 1)] : std::string();
}

// The choice is remembered only when the host accepts it. Slots above 5 are passed on but not
// stored. The copy is there because the host takes a writable char pointer.
bool CKenngottTreppenDlg::SetTexture(int slot, const std::string& entry) {
  if (!cb_) return false;
  std::string copy = entry;
  if (cb_->SetTexture(slot, copy.data()) < 0) return false;
  if (slot == 0) slot0_ = Tail(entry.c_str());
  else if (slot <= 5) slots_[size_t(row_)][size_t(slot - 1)] = Tail(entry.c_str());
  return true;
}

bool CKenngottTreppenDlg::DropTexture(int index, const QPoint& at) {
  if (!Control(kPreview)->geometry().contains(at)) return false;
  const int slot = SlotOf(partButton_);
  const auto [table, r, c] = Cell(slot);
  const std::string entry = k_.tables[table].CellName(r, c, index);
  if (entry.empty() || !SetTexture(slot, entry)) return false;
  // Slot 6 has no button of its own: it follows the bolt texture, taking the alternative cap if
  // the dropped entry matches that one and the general cap otherwise.
  if (slot == 5) SetTexture(6, plat::AnsiSameText(entry, k_.capAlternative) ? k_.capAlternative : k_.capGeneral);
  return true;
}

// Brings the host's textures in line with the chosen row and kinds. A remembered choice found in
// the slot's cell is applied if the host has another one; a choice missing from the cell is
// replaced by the cell's first entry. After a change to a row with no choices yet, the host's
// present texture is tried first.
void CKenngottTreppenDlg::AlignTextures() {
  char** names = nullptr;
  int32_t count = 0;
  if (!cb_ || cb_->GetTextures(&names, &count) <= 0 || !names) count = 0;
  for (int32_t s = 0; s < count && s < 6; ++s) {
    std::string current = names[s] ? names[s] : "";
    std::string choice = Choice(int(s));
    if (choice.empty()) choice = Tail(names[s]);
    const auto [table, r, c] = Cell(int(s));
    const CKenngottTabelle& t = k_.tables[table];
    bool ok = true;
    if (t.FindCellName(r, c, choice) < 0) {
      const std::string first = t.CellName(r, c, 0);
      if (!first.empty()) ok = SetTexture(int(s), first);
    } else if (!plat::AnsiSameText(choice, current)) {
      ok = SetTexture(int(s), choice);
    }
    // The first texture the host refuses ends the loop, but the texture table is still released
    // below.
    if (!ok) break;
  }
  if (Stairs().FreeTexture) Stairs().FreeTexture();
}

void CKenngottTreppenDlg::DoDataExchange(CDataExchange* dx) {
  DDX_ExprFloat(dx, kLevel, level_);
  DDV_MinMaxFloat(dx, kLevel, level_, 0, 100000);
  DDX_ExprFloat(dx, kHeight, height_);
  DDV_MinMaxFloat(dx, kHeight, height_, 0, 100000);
  // Going, rise and step are results, so they are written to their fields but not read from them.
  if (dx->save) return;
  DDX_ExprFloat(dx, kGoing, going_);
  DDX_ExprFloat(dx, kRise, rise_);
  DDX_ExprFloat(dx, kStep, step_);
}

void CKenngottTreppenDlg::CopyKindNames() {
  const int offsets[3] = {kBarAt, kPostAt, kBoltAt};
  for (int t = 0; t < 3; ++t) {
    // The selected name of the row's list; without a list the row's choice
    // (the stair's own name, or none: then the stair keeps its name).
    const CKenngottTabelle& table = k_.tables[t];
    // The index is the one FillKinds or KindChanged last stored for this row.
    const std::string n = table.Count(row_) ? table.Name(row_, indices_[size_t(row_)][size_t(t)])
                                            : names_[size_t(row_)][size_t(t)];
    if (n.empty()) continue;
    std::memset(Field(offsets[t]), 0, kNameField);
    std::memcpy(Field(offsets[t]), n.data(), std::min<size_t>(n.size(), kNameField - 1));
  }
}

void CKenngottTreppenDlg::ShowValues() {
  UpdateData(false);
  ControlAs<QCheckBox>(kEndPost)->setChecked(endPost_ != 0);
}

// Sends the fields to the stair and takes the results back. If a field does not pass UpdateData,
// the stair stays as it was. Reading the info first keeps those of its values that the dialog does
// not set. With a factor of 0.01, a height of 2.8 goes out as 280 and comes back as 2.8.
void CKenngottTreppenDlg::Recalculate() {
  if (!UpdateData(true)) return;
  float f = 1;
  mass_.FactorFromCm(unit_, &f);
  TreppenInfo i{};
  if (Stairs().EvalInfo) Stairs().EvalInfo(stair_, &i, 1);
  i.Niveau = level_ / f, i.Hoehe = height_ / f, i.Auftritt = going_ / f, i.Schrittmass = step_ / f,
  i.Steigung = rise_ / f;
  if (Stairs().EvalInfo) Stairs().EvalInfo(stair_, &i, 0);
  CopyKindNames();
  IntField(kDirectionAt) = direction_ == kLeft ? 1 : 0;
  if (cb_) cb_->SetHandle(stair_);
  // What comes back may differ from what was sent, so the fields show the stair's own figures and
  // not the typed ones.
  if (Stairs().EvalInfo && Stairs().EvalInfo(stair_, &i, 1)) FromRecord(i);
  endPost_ = IntField(kEndPostAt) == 1 ? 1 : 0;
  ControlAs<QRadioButton>(direction_)->setChecked(true);
  ShowValues();
}

void CKenngottTreppenDlg::HeightLeft() {
  // Kept before UpdateData overwrites height_, since a refused height goes back to it.
  const float old = height_;
  edited_ = false;
  if (!UpdateData(true)) return;
  auto limit = [this](int id, float value) {
    QString unitText;
    mass_.LoadUnitText(unit_, &unitText);
    // "%9.3f" as written, trimmed, in the fields' form: the station's
    // decimal separator.
    const QString number = ShownDecimals(QString::fromStdString(plat::PrintfC("%9.3f", double(value))).trimmed());
    return DesignText(id).trimmed() + " " + number + " " + unitText;
  };
  QString text;
  // The small margin absorbs rounding from the unit conversion. With a minimum of 260, 259.99995
  // passes without a question and 259.99 does not.
  if (height_ < minH_ - 0.0001f) text = limit(62119, minH_);
  else if (height_ > maxH_ + 0.0001f) text = limit(62120, maxH_);
  // Only "ignore" takes a height outside the limits. Abort and retry both put the old one back,
  // and the stair has not been touched by then.
  if (text.isEmpty() || askProc(this, windowTitle(), text) == 2) {
    Recalculate();
    return;
  }
  height_ = old;
  ShowValues();
}

void CKenngottTreppenDlg::RestoreOriginals() {
  // row_ is restored first because the names and slots below are written under it. Choices made in
  // other rows are left as they are.
  direction_ = opening_.direction, height_ = opening_.height, row_ = opening_.row, endPost_ = opening_.endPost,
  level_ = opening_.level;
  IntField(kHandrailAt) = kHandrailCodes[row_];
  IntField(kEndPostAt) = endPost_;
  for (int t = 0; t < 3; ++t) names_[size_t(row_)][size_t(t)] = opening_.names[t];
  slot0_ = opening_.slot0;
  for (int s = 0; s < 5; ++s) slots_[size_t(row_)][size_t(s)] = opening_.rowSlots[s];
  char model[256] = {};
  const StairCalls& st = Stairs();
  // A missing model file brings only a warning; the opening shape is restored all the same.
  if (!(st.KenngottModellDateiPath && st.KenngottModellDateiPath(opening_.shape.c_str(), model) && fio_exist(nullptr, model)))
    DesignWarning(this, DesignText(62104), Ansi(model));
  shape_ = opening_.shape;
  std::memset(Field(kShapeAt), 0, kNameField);
  std::memcpy(Field(kShapeAt), shape_.data(), std::min<size_t>(shape_.size(), kNameField - 1));
  ApplyShapeRule();
  ControlAs<QRadioButton>(direction_)->setChecked(true);
  ControlAs<QComboBox>(kShape)->setCurrentIndex(std::max(0, k_.shapes.Find(shape_)));
  FillKinds();
  FillTextureList();
  edited_ = true;
  if (!closing_) {
    // Must precede Recalculate, which begins by reading the fields: otherwise the height and level
    // still standing there would replace the restored ones.
    ShowValues();
    Recalculate();
    AlignTextures();
    edited_ = false;
  }
}

// Stores the record's shape, direction, end post, handrail and kinds, and the host's textures, as
// defaults in the family ini. Level and height are checked by UpdateData but not written.
void CKenngottTreppenDlg::SaveAsDefault() {
  if (!UpdateData(true)) return;
  DcIni* ini = OpenFamilyIniForWriting(this);
  if (!ini) return;
  const std::string section = LoadStringID(62087);
  auto name = [this](int offset) { return std::string(Field(offset), strnlen(Field(offset), kNameField)); };
  mini_write_string(ini, section.c_str(), LoadStringID(62078), name(kShapeAt).c_str());
  mini_write_long(ini, section.c_str(), LoadStringID(62107), IntField(kDirectionAt));
  mini_write_long(ini, section.c_str(), LoadStringID(62108), IntField(kEndPostAt));
  mini_write_long(ini, section.c_str(), LoadStringID(62089), IntField(kHandrailAt));
  mini_write_string(ini, section.c_str(), LoadStringID(62090), name(kBarAt).c_str());
  mini_write_string(ini, section.c_str(), LoadStringID(62091), name(kPostAt).c_str());
  mini_write_string(ini, section.c_str(), LoadStringID(62092), name(kBoltAt).c_str());
  char** names = nullptr;
  int32_t count = 0;
  if (cb_ && cb_->GetTextures(&names, &count) > 0 && names)
    for (int32_t s = 0; s < count && s < 6; ++s)
      if (names[s] && *names[s]) {
        // Each text is taken before the next: the table hands out one buffer.
        std::string key = LoadStringID(62109);
        // The key is two texts joined by a blank; for slot 2 these are the strings 62109 and
        // 62093.
        key += std::string(" ") + LoadStringID(kSlotWords[s]);
        mini_write_string(ini, section.c_str(), key.c_str(), names[s]);
      }
  mini_close(&ini);
  if (Stairs().FreeTexture) Stairs().FreeTexture();
}

void CKenngottTreppenDlg::accept() {
  CopyKindNames();
  if (!UpdateData(true)) return;
  float f = 1;
  mass_.FactorFromCm(unit_, &f);
  // Only the two typed values return through info_, in centimetres. The rest is already in the
  // stair record.
  info_->Niveau = level_ / f, info_->Hoehe = height_ / f;
  const int entry = ControlAs<QComboBox>(kDisplay2D)->currentIndex();
  // The four display bits exclude each other, so all are cleared before one is set: entry 2 gives
  // 16, and no selection gives 4.
  stair_->ulFlags &= ~(4u | 8u | 16u | 32u);
  stair_->ulFlags |= entry >= 0 && entry < 4 ? kDisplayBits[entry] : 4u;
  if (cb_) cb_->ExitDialog(1);
  CDesignDialog::accept();
}

// The host can refuse the closing, and then nothing has changed. QDialog also comes here for
// Escape and the window's close button.
void CKenngottTreppenDlg::reject() {
  if (cb_ && cb_->CanClose() == 0) return;
  // Set before the dialog is hidden, because hiding can take the focus from an edited field and
  // its handler would then recalculate a cancelled stair.
  closing_ = true;
  CDesignDialog::reject();
  if (cb_) cb_->ExitDialog(0);
}

// The maker's service note. Its template has no caption and a "Storno"
// button: the box is captioned (an empty caption reads as a fault) and its
// one button closes it ("Zavřít": there is nothing to cancel).
void ShowKenngottService(QWidget* parent) {
  CDesignDialog d(228, parent);
  d.setWindowTitle(DesignText(kCaptionService));
  int y = 12;
  // Each note on as many lines as it needs (the first is longer than the
  // box is wide).
  for (int id = 9105; id <= 9108; ++id) {
    auto* l = new QLabel(DesignText(id), &d);
    l->setWordWrap(true);
    // The height can only be asked for once word wrap is on. 22 pixels is the least a line gets.
    const int h = std::max(22, l->heightForWidth(420));
    l->setGeometry(12, y, 420, h);
    y += h + 4;
  }
  auto* cancel = new QPushButton(QString::fromUtf8("Zavřít"), &d);
  cancel->setGeometry(170, y + 8, 100, 28);
  d.AddControl(2, cancel);
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  // The height follows the notes: four of one line each bring y to 116, so the button lies at 124
  // to 152 and the box is 164 high.
  d.setFixedSize(444, y + 48);
  DialogOpened(&d);
  d.exec();
}
