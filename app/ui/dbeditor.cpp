// The element database page (see dbeditor.h).
#include "app/ui/dbeditor.h"

#include "design/dialogs/fields/fieldnumber.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/elembind.h"
#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/catalogue/btlitem.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

using namespace catalogue;

namespace {

// The catalogue items hold ANSI strings and the widgets hold Unicode, so item text goes through Q
// on its way to the page and through A on its way back. Exception texts shown in the error box
// take the Q route too.
QString Q(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }
std::string A(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

// The element kinds' captions in Czech (window, door, fixing, wall); the
// dialog was first described with the German ones, which our users do not read.
const char* const kCaptions[4] = {"Okno", "Dveře", "Upevnění", "Stěna"};
// Only suggestions: the combo box they fill is editable, so another factor can be typed.
const char* const kHatchFactors[] = {"1.0",   "5.0",   "10.0",  "25.0",  "50.0",  "75.0",  "100.0",  "200.0", "300.0",
                                     "400.0", "500.0", "600.0", "700.0", "800.0", "900.0", "1000.0", "5000.0"};

// The key filter of thickness and depth: "," becomes ".", only digits,
// "." and Backspace pass.
class TCommaFilter : public QObject {
 public:
  using QObject::QObject;
  // Returning true swallows the key, false lets the edit handle it. Keys without text, such as
  // Home or a lone Shift, pass as well. The cast needs the watched object to be a line edit, which
  // holds because LengthField alone installs the filter. Typing 2,5 gives 2.5; a second point is
  // let through, so whether the text is a valid length is left to the store function.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Left ||
        k->key() == Qt::Key_Right || t.isEmpty())
      return false;
    if (t == ",") {
      static_cast<QLineEdit*>(o)->insert(".");
      return true;
    }
    return !(t == "." || (t.size() == 1 && t[0].isDigit()));
  }
};

// The constructor reads the page's position from this file and the destructor writes it there. The
// name is appended directly, so the folder has to end in a separator.
std::string IniPath() { return ProgramFolder() + "ZiZode.ini"; }

}  // namespace

// Returns a reference to one function object that lives as long as the program, so assigning to it
// replaces the modal run for later calls of ElementDbEditorRun.
std::function<int(TFDBEditor&)>& TFDBEditor::Exec() {
  static std::function<int(TFDBEditor&)> f = [](TFDBEditor& d) { return d.exec(); };
  return f;
}

std::function<void(const QString&)>& TFDBEditor::ErrorBox() {
  static std::function<void(const QString&)> f = [](const QString& t) {
    QMessageBox::critical(QApplication::activeWindow(), QString(), t);
  };
  return f;
}

// The kind must be 0 to 3, because it indexes kCaptions unchecked; ElementDbEditorRun turns other
// values away beforehand. The kind also decides which controls exist: those of other kinds stay
// null. The item is not needed yet and arrives later through SetItem.
TFDBEditor::TFDBEditor(int kind, QWidget* owner) : QDialog(owner), kind_(kind) {
  setObjectName("FDBEditor");
  setWindowTitle(kCaptions[kind_]);
  resize(632, 453);
  auto* top = new QVBoxLayout(this);
  form_ = new QFormLayout;
  top->addLayout(form_, 1);
  EdElement = Row("ELEMENT:", false);
  EdElement->setObjectName("EdElement");
  EdName = Row("Jméno: ", true);
  EdName->setObjectName("EdName");
  connect(EdName, &QLineEdit::editingFinished, this, [this] {
    if (Item) Item->SetName(A(EdName->text()));
  });
  switch (kind_) {
    case 0: BuildWindow(false); break;
    case 1: BuildWindow(true); break;
    case 2: BuildJamb(); break;
    default: BuildWall(); break;
  }
  MDescription = new QPlainTextEdit(this);
  MDescription->setObjectName("MDescription");
  form_->addRow("Popis: ", MDescription);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto button = [&](const char* name, const QString& text, int result) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // TakeAll comes before done, so the item is complete when ElementDbEditorRun decides on
    // saving. Only the name and the length edits store themselves when left; the other controls
    // reach the item through this call alone. The result is captured by value because the click
    // comes long after the constructor has returned.
    connect(b, &QPushButton::clicked, this, [this, result] {
      TakeAll();
      done(result);
    });
    buttons->addWidget(b);
    return b;
  };
  button("BtnBack", "Zpět", 4);
  button("BtnForward", "Dokončit", 1)->setDefault(true);
  button("BtnCancel", "Storno", 2);
  top->addLayout(buttons);
  plat::IniFile ini(IniPath());
  move(ini.ReadInteger("Position", "Left", 10), ini.ReadInteger("Position", "Top", 10));
}

// Runs however the page was closed, so the position is kept after Storno too.
TFDBEditor::~TFDBEditor() {
  plat::IniFile ini(IniPath());
  ini.WriteInteger("Position", "Left", x());
  ini.WriteInteger("Position", "Top", y());
}

// A read-only row still shows its text normally; its greyed label is what marks it as fixed.
QLineEdit* TFDBEditor::Row(const QString& label, bool editable) {
  auto* e = new QLineEdit(this);
  e->setReadOnly(!editable);
  form_->addRow(label, e);
  if (!editable) form_->labelForField(e)->setEnabled(false);
  return e;
}

// The double door box is made for doors only, hence the null checks on CbDoubleDoor in ShowItem
// and TakeAll.
void TFDBEditor::BuildWindow(bool door) {
  CbFix = new QCheckBox("Pevný rozměr", this);
  CbFix->setObjectName("CbFix");
  form_->addRow(door ? "TYP : " : "Definice: ", CbFix);
  if (door) {
    CbDoubleDoor = new QCheckBox("Dvojité dveře", this);
    CbDoubleDoor->setObjectName("CbDoubleDoor");
    form_->addRow("", CbDoubleDoor);
  }
  // The door frame's symbol labels end in a blank, the window frame's not.
  EdWidth = Row("Šířka : ", false);
  EdHeight = Row("Výška : ", false);
  Ed3DSym = Row(door ? "3D symbol : " : "3D symbol :", false);
  EdHoleSym = Row(door ? "Symbol otvoru: " : "Symbol otvoru:", false);
  Ed2DSym = Row(door ? "2D symbol: " : "2D symbol:", false);
  EdCutSym = Row("Symbol řezu: ", false);
}

// A length edit: "," typed as ".", only digits; leaving it stores the
// length, or shows the conversion error and keeps the focus there.
void TFDBEditor::LengthField(QLineEdit* edit, const std::function<void(const std::string&)>& store) {
  edit->installEventFilter(new TCommaFilter(edit));
  // The store function is copied into the handler, since callers pass a temporary that is gone by
  // the time the user leaves the field. The null test here lets the store functions use Item
  // without one of their own.
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, store] {
    if (!Item) return;
    try {
      store(A(edit->text()));
    } catch (const std::exception& e) {
      ErrorBox()(Q(e.what()));
      edit->setFocus();
    }
  });
}

void TFDBEditor::BuildWall() {
  CbFix = new QCheckBox("Pevný rozměr", this);
  CbFix->setObjectName("CbFix");
  form_->addRow("Definice: ", CbFix);
  CbTyp = new QComboBox(this);
  CbTyp->setObjectName("CbTyp");
  // The position in the list is the wall type number itself: ShowItem selects by it and TakeAll
  // stores the index, so the order must not change.
  for (int i = 0; i < 5; ++i) CbTyp->addItem(Q(BtlWallTypeName(i)));
  form_->addRow("Typ: ", CbTyp);
  EdDIN = Row("DIN276:", true);
  EdDIN->setObjectName("EdDIN");
  EdDIN->setMaxLength(4);
  EdWall = Row("Tloušťka stěny: ", true);
  EdWall->setObjectName("EdWall");
  // The unchecked cast relies on a page of kind 3 being given a wall item.
  LengthField(EdWall, [this](const std::string& t) { static_cast<TWallItem*>(Item)->ThicknessFromText(t); });
  Ed2DSym = Row("2D symbol:", false);
  Ed2DSym->setEnabled(false);
  CbHatch = new QComboBox(this);
  CbHatch->setObjectName("CbHatch");
  CbHatch->setEditable(true);
  form_->addRow("Šrafura:", CbHatch);
  CbHatchF = new QComboBox(this);
  CbHatchF->setObjectName("CbHatchF");
  CbHatchF->setEditable(true);
  for (const char* f : kHatchFactors) CbHatchF->addItem(ShownDecimals(f));
  form_->addRow("Faktor šrafury: ", CbHatchF);
}

void TFDBEditor::BuildJamb() {
  EdDepth = Row("Hloubka ostění: ", true);
  EdDepth->setObjectName("EdDepth");
  LengthField(EdDepth, [this](const std::string& t) { static_cast<TJambItem*>(Item)->DepthFromText(t); });
  Ed2DSym = Row("Název symbolu: ", false);
}

// The page borrows the item and never deletes it, so the caller must keep it alive while the page
// is in use.
void TFDBEditor::SetItem(TCommonBtlItem* item) {
  Item = item;
  ShowItem();
}

void TFDBEditor::ShowItem() {
  // The description is appended below, so without this a second item's text would follow the first
  // one's.
  MDescription->clear();
  if (!Item) return;
  EdElement->setText(Q(Item->ID));
  EdName->setText(Q(Item->Name));
  MDescription->appendPlainText(Q(Item->Text));
  // Doors come through this branch as well, being window items with one more property. Filling the
  // edits from code does not emit editingFinished, so showing an item writes nothing back to it.
  if (auto* w = dynamic_cast<TWindowItem*>(Item)) {
    EdWidth->setText(Q(w->WidthText()));
    EdHeight->setText(Q(w->HeightText()));
    CbFix->setChecked(w->FixMeasure);
    Ed3DSym->setText(Q(w->Symbol3D));
    EdHoleSym->setText(Q(w->HoleSymbol));
    Ed2DSym->setText(Q(w->Symbol2D));
    EdCutSym->setText(Q(w->SymbolCut));
    if (auto* d = dynamic_cast<TDoorItem*>(Item); d && CbDoubleDoor) CbDoubleDoor->setChecked(d->DoubleDoor);
  } else if (auto* wall = dynamic_cast<TWallItem*>(Item)) {
    CbFix->setChecked(wall->FixMeasure);
    // The list has entries 0 to 4; a stored type of 7, say, shows as the first one.
    CbTyp->setCurrentIndex(wall->WallType <= 4 ? wall->WallType : 0);
    EdDIN->setText(Q(wall->DIN));
    EdWall->setText(Q(wall->ThicknessText()));
    CbHatch->setCurrentText(Q(wall->Hatch));
    // One decimal matches the form of the listed factors: 25 appears as 25.0.
    CbHatchF->setCurrentText(ShownNumber(double(wall->HatchFactor), 'f', 1));
    Ed2DSym->setText(Q(wall->Symbol2D));
  } else if (auto* j = dynamic_cast<TJambItem*>(Item)) {
    EdDepth->setText(Q(j->DepthText()));
    Ed2DSym->setText(Q(j->Symbol2D));
  }
}

// Measures and symbol names are left out because their edits are read-only.
void TFDBEditor::TakeAll() {
  if (!Item) return;
  Item->SetName(A(EdName->text()));
  // The edit separates lines with a bare line feed, while the item gets carriage return and line
  // feed.
  Item->SetText(A(MDescription->toPlainText().replace("\n", "\r\n")));
  if (auto* w = dynamic_cast<TWindowItem*>(Item)) {
    w->SetFixMeasure(CbFix->isChecked());
    if (auto* d = dynamic_cast<TDoorItem*>(Item); d && CbDoubleDoor) d->SetDoubleDoor(CbDoubleDoor->isChecked());
  } else if (auto* wall = dynamic_cast<TWallItem*>(Item)) {
    wall->SetFixMeasure(CbFix->isChecked());
    // An index of -1 (nothing selected) would become 255 in the cast, so it is stored as type 0.
    wall->SetWallType(uint8_t(CbTyp->currentIndex() < 0 ? 0 : CbTyp->currentIndex()));
    wall->SetDIN(A(EdDIN->text()));
    wall->SetHatch(A(CbHatch->currentText()));
    double f = 0;
    // With a text such as "abc" the setter is not called and the item keeps its former factor.
    if (ReadShownNumber(CbHatchF->currentText(), f)) wall->SetHatchFactor(float(f));
    else ErrorBox()(QString("\"%1\" není číslo.").arg(CbHatchF->currentText()));
    try {
      wall->ThicknessFromText(A(EdWall->text()));
    } catch (const std::exception& e) {
      ErrorBox()(Q(e.what()));
    }
  } else if (auto* j = dynamic_cast<TJambItem*>(Item)) {
    try {
      j->DepthFromText(A(EdDepth->text()));
    } catch (const std::exception& e) {
      ErrorBox()(Q(e.what()));
    }
  }
}

int ElementDbEditorRun(int kind) {
  if (kind < 0 || kind > 3) return 0;
  std::unique_ptr<TCommonBtlItem> item;
  switch (kind) {
    case 0: item = TWindowItem::CreateNew(); break;
    case 1: item = TDoorItem::CreateNew(); break;
    case 2: item = TJambWinItem::CreateNew(); break;
    default: item = TWallItem::CreateNew(); break;
  }
  // Declared after the item, so the form is destroyed first and its pointer never outlives the
  // item.
  TFDBEditor form(kind, QApplication::activeWindow());
  const std::string par = BtlWorkFolder() + "SYM_3D.PAR";
  item->WorkingFolder = BtlWorkFolder();
  item->LoadParams(par);
  form.SetItem(item.get());
  const int result = TFDBEditor::Exec()(form);
  if (result == 1) item->SaveParams(par);
  // Translates the button results for the wizard: Dokončit 1 stays 1, Zpět 4 becomes 2, and Storno
  // 2 becomes 0, as does closing with Esc, which gives 0 already.
  return result == 1 ? 1 : result == 4 ? 2 : 0;
}

namespace {
// Failures in loading or saving the parameters end here as a message and count as cancelled, so no
// exception reaches the wizard that called.
int16_t TakeOverWithPage(int16_t kind) {
  try {
    return int16_t(ElementDbEditorRun(kind));
  } catch (const std::exception& e) {
    TFDBEditor::ErrorBox()(Q(e.what()));
    return 0;
  }
}
}  // namespace

void DbEditorInstall(bool on) {
  if (on) SetElemEditTakeOver(&TakeOverWithPage);
}
