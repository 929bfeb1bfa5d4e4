// The button assignment dialog.

#include "libs/padbtn/padbtndlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "libs/padbtn/padbtn.h"
#include "platform/text/codepage.h"

namespace padbtn {

namespace {
// Model texts and ini names are ANSI bytes while Qt holds Unicode, so texts are converted here
// each time they pass between model_ and edit_.
QString Ansi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }
// A button's list entry: the written "Taste %d" is German, shown in Czech.
QString EntryText(int i) { return QString::fromUtf8("Tlačítko %1").arg(i + 1); }
}  // namespace

// Builds the widgets, connects them, then loads the model and shows it. The ids of kind_ (0 none,
// 1 mouse, 2 text) are the values of TButton::kind, so handlers store a clicked id directly. Qt
// parents own the widgets.
TButtonDialog::TButtonDialog(std::string iniFile, std::string section, QWidget* parent)
    : QDialog(parent), ini_(std::move(iniFile)), section_(std::move(section)) {
  setWindowTitle(QString::fromUtf8("Tlačítka digitizéru"));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  list_ = new QListWidget(this);
  list_->setObjectName("1007");
  left->addWidget(list_);
  auto* addRemove = new QHBoxLayout;
  add_ = new QPushButton(QString::fromUtf8("Přidat"), this);
  add_->setObjectName("1008");
  remove_ = new QPushButton(QString::fromUtf8("Odebrat"), this);
  remove_->setObjectName("1009");
  addRemove->addWidget(add_);
  addRemove->addWidget(remove_);
  left->addLayout(addRemove);
  top->addLayout(left);

  auto* right = new QVBoxLayout;
  kind_ = new QButtonGroup(this);
  auto* none = new QRadioButton(QString::fromUtf8("  Bez přiřazení"), this);
  none->setObjectName("1017");
  kind_->addButton(none, 0);
  right->addWidget(none);
  auto* mouseBox = new QGroupBox(QString::fromUtf8("Tlačítka myši"), this);
  auto* mouseLay = new QVBoxLayout(mouseBox);
  auto* kindMouse = new QRadioButton(mouseBox);
  kindMouse->setObjectName("1015");
  kind_->addButton(kindMouse, 1);
  mouseLay->addWidget(kindMouse);
  mouse_ = new QButtonGroup(this);
  const struct {
    const char* id;
    const char* text;
  } mice[5] = {{"1001", "levé tlačítko"}, {"1012", "Shift + levé tlačítko"}, {"1013", "Ctrl + levé tlačítko"},
               {"1003", "Střední tlačítko"}, {"1002", "Pravé tlačítko"}};
  // The index becomes the group id and is stored as TButton::mouse, so the order of mice carries
  // meaning: row 3, the middle button, is stored as 3.
  for (int m = 0; m < 5; ++m) {
    auto* r = new QRadioButton(QString::fromUtf8(mice[m].text), mouseBox);
    r->setObjectName(mice[m].id);
    mouse_->addButton(r, m);
    mouseLay->addWidget(r);
  }
  right->addWidget(mouseBox);
  auto* macroBox = new QGroupBox(QString::fromUtf8("Makro"), this);
  auto* macroLay = new QHBoxLayout(macroBox);
  auto* kindText = new QRadioButton(macroBox);
  kindText->setObjectName("1016");
  kind_->addButton(kindText, 2);
  edit_ = new QLineEdit(macroBox);
  edit_->setObjectName("1014");
  edit_->setMaxLength(int(kTextMax));
  // Lets eventFilter see the focus enter and leave the edit.
  edit_->installEventFilter(this);
  macroLay->addWidget(kindText);
  macroLay->addWidget(edit_);
  right->addWidget(macroBox);
  auto* box = new QDialogButtonBox(this);
  auto* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("1");
  auto* cancel = box->addButton("Storno", QDialogButtonBox::RejectRole);
  cancel->setObjectName("2");
  right->addWidget(box);
  top->addLayout(right);

  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(add_, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(remove_, &QPushButton::clicked, this, [this] { OnRemove(); });
  // Changes of the current row made while the list is being rebuilt are ignored; the rebuilding
  // method calls ShowSelected itself.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int) {
    if (!filling_) ShowSelected();
  });
  // idClicked comes from clicks only, not from setChecked, so ShowSelected can set the radio
  // buttons without calling back into OnKind or OnMouse.
  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) { OnKind(id); });
  connect(mouse_, &QButtonGroup::idClicked, this, [this](int id) { OnMouse(id); });

  model_.Load(ini_, section_);
  Fill();
}

int TButtonDialog::Selected() const { return list_->currentRow(); }

void TButtonDialog::Fill() {
  filling_ = true;
  list_->clear();
  for (int i = 0; i < model_.Entries(); ++i) list_->addItem(EntryText(i));
  list_->setCurrentRow(0);
  filling_ = false;
  ShowSelected();
  Buttons();
}

// Keeps the number of entries within 1..kButtons.
void TButtonDialog::Buttons() {
  add_->setEnabled(model_.Entries() < kButtons);
  remove_->setEnabled(model_.Entries() > 1);
}

void TButtonDialog::ShowSelected() {
  const int i = Selected();
  if (i < 0) return;
  const TButton& b = model_.At(i);
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while all are cleared.
  mouse_->setExclusive(false);
  for (QAbstractButton* r : mouse_->buttons()) r->setChecked(false);
  mouse_->setExclusive(true);
  edit_->clear();
  if (b.kind == 1) {
    kind_->button(1)->setChecked(true);
    if (b.mouse >= 0) mouse_->button(b.mouse)->setChecked(true);
  } else if (b.kind == 2) {
    kind_->button(2)->setChecked(true);
    edit_->setText(Ansi(b.text));
  } else {
    kind_->button(0)->setChecked(true);
  }
}

// Each change of kind carries b.text along, so a command text reappears when the user returns to
// kind 2. Kind 1 starts with mouse action 0, the left button.
void TButtonDialog::OnKind(int kind) {
  const int i = Selected();
  if (i < 0) return;
  TButton& b = model_.At(i);
  if (kind == 0) b = TButton{0, -1, b.text};
  if (kind == 1) b = TButton{1, 0, b.text};
  if (kind == 2) b = TButton{2, -1, b.text};
  ShowSelected();
}

// Picking an action also makes the entry a mouse entry; ShowSelected then checks the matching kind
// button.
void TButtonDialog::OnMouse(int action) {
  const int i = Selected();
  if (i < 0) return;
  TButton& b = model_.At(i);
  b.kind = 1;
  b.mouse = action;
  ShowSelected();
}

// Stores the edit's content in the selected entry. For other kinds the edit has been cleared by
// ShowSelected, and taking it would wipe the text kept by OnKind. The length limit is applied
// again to the converted bytes.
void TButtonDialog::TakeText() {
  const int i = Selected();
  if (i < 0) return;
  TButton& b = model_.At(i);
  if (b.kind == 2) b.text = ToAnsi(edit_->text()).substr(0, kTextMax);
}

// Entering the edit turns the entry into a text entry and shows its kept text; leaving it stores
// the text. The event is still passed on, so the edit behaves normally.
bool TButtonDialog::eventFilter(QObject* o, QEvent* e) {
  if (o == edit_) {
    const int i = Selected();
    if (e->type() == QEvent::FocusIn && i >= 0 && model_.At(i).kind != 2) {
      model_.At(i).kind = 2;
      model_.At(i).mouse = -1;
      ShowSelected();
    } else if (e->type() == QEvent::FocusOut) {
      TakeText();
    }
  }
  return QDialog::eventFilter(o, e);
}

void TButtonDialog::OnAdd() {
  // Must precede the row change, which refills the edit from the new entry.
  TakeText();
  if (!model_.Add()) return;
  list_->addItem(EntryText(model_.Entries() - 1));
  list_->setCurrentRow(model_.Entries() - 1);
  Buttons();
}

void TButtonDialog::OnRemove() {
  TakeText();
  // Taken before Remove changes the count.
  const bool wasSelected = Selected() == model_.Entries() - 1;
  if (!model_.Remove()) return;
  filling_ = true;
  // The count has already dropped: from 3 entries to 2, row 2 is the last one. takeItem hands over
  // ownership, hence the delete.
  delete list_->takeItem(model_.Entries());
  filling_ = false;
  if (wasSelected) list_->setCurrentRow(model_.Entries() - 1);
  ShowSelected();
  Buttons();
}

void TButtonDialog::OnOk() {
  // OK can be triggered from the keyboard with the focus still in the edit, before FocusOut has
  // stored the text.
  TakeText();
  // Without a plain left button nothing is saved and the dialog stays open.
  if (!model_.HasPlainLeft()) {
    QMessageBox::information(this, windowTitle(), QString::fromUtf8("Levé tlačítko myši není přiřazené."));
    return;
  }
  model_.Save(ini_, section_);
  done(1);
}

}  // namespace padbtn

extern "C" __attribute__((visibility("default"))) int32_t buttonDlg(const char* iniFile, const char* section) {
  // Widgets need an existing QApplication, and std::string cannot be built from null.
  if (!iniFile || !section || !qApp) return 2;
  padbtn::TButtonDialog dlg(iniFile, section);
  const int r = dlg.exec();
  // Escape or closing the window ends exec with 0, which is reported as 2 like Storno.
  return r == 1 ? 1 : 2;
}
