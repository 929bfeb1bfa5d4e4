// The pen table editor.
#include "app/ui/print/pentable.h"

#include "design/dialogs/fields/fieldnumber.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "app/ui/print/fileexist.h"
#include "output/penfiles.h"
#include "output/plotvalues.h"
#include "output/printsettings.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// Edits the shared PenTable through a form that shows kRows pens at a time and a list assigning a
// pen to each colour. Scrolling only changes scrollOffset_, and ShowRows then refills the widgets
// from the table; edits go straight back into it. RowFill marks the times when the program itself
// fills the widgets, so that their signals are not taken for input. FormShow must run before each
// showing, because it loads the pen file and remembers the state that Cancel and Reset return to.
// OK saves the file and passes the assignments on to printing and the kernel.
QString U(const char* s) { return QString::fromUtf8(s); }

// Both kinds of separator count, and a name without a folder comes back unchanged.
std::string FilePart(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The number is padded to three places, so pen 7 reads "  7:" and lines up with pen 255.
QString RowText(int n) { return QString("%1:").arg(n, 3); }

}  // namespace

TFPenTable::TFPenTable(QWidget* parent) : TPrintForm(parent) {
  setObjectName("FPenTable");
  setWindowTitle(U("Tabulka per - [STANDARD.PEN]"));
  auto* top = new QHBoxLayout(this);
  auto* pens = new QGridLayout;
  pens->addWidget(new QLabel(U("Pero číslo")), 0, 0);
  pens->addWidget(new QLabel(U("Tl. (mm)")), 0, 1);
  pens->addWidget(new QLabel(U("Barva")), 0, 2);
  // The row widgets are made once and reused for all pens. The handlers capture the row r, and the
  // pen number is worked out from scrollOffset_ when they run.
  for (int r = 0; r < kRows; ++r) {
    RowLabel[r] = new QLabel(RowText(r + 1), this);
    EditWidth[r] = new QLineEdit(this);
    EditWidth[r]->setObjectName(QString("Edit%1").arg(r + 1));
    EditWidth[r]->installEventFilter(this);
    CheckColour[r] = new QCheckBox(this);
    CheckColour[r]->setObjectName(QString("CheckBox%1").arg(r + 1));
    pens->addWidget(RowLabel[r], r + 1, 0);
    pens->addWidget(EditWidth[r], r + 1, 1);
    pens->addWidget(CheckColour[r], r + 1, 2);
    // textChanged also fires when ShowRows sets the text, which is why PenWidthOnChange tests
    // RowFill.
    connect(EditWidth[r], &QLineEdit::textChanged, this, [this, r](const QString& t) { PenWidthOnChange(r, t); });
    connect(EditWidth[r], &QLineEdit::editingFinished, this, [this, r] { WidthCheck(r); });
    connect(CheckColour[r], &QCheckBox::clicked, this, [this, r] { CheckBoxClick(r); });
  }
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName("ScrollBar1");
  // The position is the number of the pen in the last visible row, except near the top, where
  // UserOnScroll keeps the first page.
  ScrollBar1->setRange(1, 255);
  ScrollBar1->setPageStep(15);
  pens->addWidget(ScrollBar1, 1, 3, kRows, 1);
  CheckAllBlack = new QCheckBox(U("Vše černě"), this);
  CheckAllBlack->setObjectName("CheckAllBlack");
  pens->addWidget(CheckAllBlack, kRows + 1, 0, 1, 3);
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int p) { UserOnScroll(p); });
  connect(CheckAllBlack, &QCheckBox::clicked, this, [this] { ChkAllBlackClick(); });
  top->addLayout(pens);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(U("Přiřazení barev")));
  ListBoxPens = new QListWidget(this);
  ListBoxPens->setObjectName("ListBoxPens");
  // The list lines are text in fixed columns, which line up only in a font of equal widths.
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  ListBoxPens->setFont(mono);
  right->addWidget(ListBoxPens);
  auto* pen = new QHBoxLayout;
  LabelColor = new QLabel(U("Multi"), this);
  EditPen = new QLineEdit("15", this);
  EditPen->setObjectName("EditPen");
  EditPen->installEventFilter(this);
  pen->addWidget(LabelColor);
  pen->addWidget(new QLabel(U("= pero")));
  pen->addWidget(EditPen);
  right->addLayout(pen);
  connect(ListBoxPens, &QListWidget::currentRowChanged, this, [this](int r) { ListBoxPensClick(r); });
  // textEdited fires for the user's typing only. EditPenChange and ShowSelectedColour set the text
  // themselves and would otherwise call the handler again.
  connect(EditPen, &QLineEdit::textEdited, this, [this] { EditPenChange(); });
  auto* buttons = new QGridLayout;
  BtnOk = new QPushButton(U("OK"), this);
  BtnCancel = new QPushButton(U("Storno"), this);
  BtnReset = new QPushButton(U("Původní hodnoty"), this);
  BtnLoad = new QPushButton(U("Načíst"), this);
  BtnSave = new QPushButton(U("Uložit"), this);
  BtnOk->setObjectName("BtnOk");
  BtnCancel->setObjectName("BtnCancel");
  buttons->addWidget(BtnLoad, 0, 0);
  buttons->addWidget(BtnSave, 0, 1);
  buttons->addWidget(BtnReset, 1, 0, 1, 2);
  buttons->addWidget(BtnOk, 2, 0);
  buttons->addWidget(BtnCancel, 2, 1);
  right->addLayout(buttons);
  top->addLayout(right);
  connect(BtnOk, &QPushButton::clicked, this, [this] { OkAndClose(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(BtnReset, &QPushButton::clicked, this, [this] { BtnResetClick(); });
  connect(BtnLoad, &QPushButton::clicked, this, [this] { BtnLoadClick(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] {
    const QString dir = QString::fromStdString(plat::AnsiToUtf8(PathFolder(22)));
    QString f = QFileDialog::getSaveFileName(this, U("Uložit tabulku per"), dir, "*.pen");
    if (f.isEmpty()) return;
    // A name typed without the extension gets it here.
    if (!f.endsWith(".pen", Qt::CaseInsensitive)) f += ".pen";
    if (SavePenFile(plat::Utf8ToAnsi(f.toStdString()))) {
      // The caption and the name change only after a successful save. The folder is dropped,
      // because BtnOkClick joins the name with the folder of path entry 22.
      penFileName_ = FilePart(plat::Utf8ToAnsi(f.toStdString()));
      ShowPenFileCaption();
    }
  });
}

// A comma and a point both type the locale's decimal separator, the form
// the width fields show (design/dialogs/fields/fieldnumber.h); one to a width.
QChar TFPenTable::WidthKey(const QString& text, QChar typed) {
  if (typed.isDigit()) return typed;
  // A null character tells eventFilter to swallow the key without inserting anything.
  if (typed != ',' && typed != '.') return QChar();
  if (text.contains(',') || text.contains('.')) return QChar();
  return ShownDecimals(QStringLiteral(".")).at(0);
}

// Filters keys for two kinds of field: the pen number field moves through the colour list, and the
// width fields take only what WidthKey allows. Returning true ends the key's handling here; false
// leaves it to the edit.
bool TFPenTable::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return TQxForm::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (o == EditPen) return EditPenKeyDown(k->key());
  for (int r = 0; r < kRows; ++r) {
    if (o != EditWidth[r]) continue;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      WidthCheck(r);
      // Swallowed, so that Return checks the width and does not go on to the dialog, where it
      // could press the default button.
      return true;
    }
    if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut) ||
        k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Tab ||
        k->key() == Qt::Key_Backtab || k->text().isEmpty())
      return false;
    const QChar c = WidthKey(EditWidth[r]->text(), k->text().at(0));
    // insert replaces a selection, as ordinary typing does.
    if (!c.isNull()) EditWidth[r]->insert(QString(c));
    return true;  // taken or refused
  }
  return TQxForm::eventFilter(o, e);
}

// Text that cannot be read as a number counts as 0 and so is refused like a width that is too
// small. The tolerance of 1e-9 keeps an entered 0.01 valid even if its binary value falls just
// below the limit; 0.005 and 99.5 are refused, 99.0 is taken. A refused field gets the focus back.
bool TFPenTable::WidthCheck(int row) {
  double v = 0;
  if (!ReadShownNumber(EditWidth[row]->text(), v)) v = 0;
  // The message and the check agree: 0.01 is the smallest width taken.
  if (v < 0.01 - 1e-9 || v > 99.0) {
    plat::MessageBox(plat::Utf8ToAnsi("Přípustné zadání je mezi 0.01 a 99.0"),
                     plat::Utf8ToAnsi("Neplatná tloušťka pera"), plat::MB_OK | plat::MB_ICONWARNING);
    EditWidth[row]->setFocus();
    return false;
  }
  return true;
}

// A width edit's change: pen n's width, unless the rows are being filled.
void TFPenTable::PenWidthOnChange(int row, const QString& text) {
  // Kept with a point, as the pen file holds it, whatever the field shows.
  if (!RowFill) PenTable().Width[scrollOffset_ + row + 1] = PointDecimals(text).toStdString();
}

// Načíst: a pen file, or a palette file turned into one beside it first.
void TFPenTable::BtnLoadClick() {
  const QString dir = QString::fromStdString(plat::AnsiToUtf8(PathFolder(22)));
  const QString f = QFileDialog::getOpenFileName(this, U("Načíst tabulku per"), dir,
                                                 U("Soubory per (*.pen);;RGB soubory (*.rgb)"));
  if (f.isEmpty()) return;
  std::string path = plat::Utf8ToAnsi(f.toStdString());
  // A palette file is turned into a pen file first, which is then loaded.
  if (f.endsWith(".rgb", Qt::CaseInsensitive)) path = DoTheRGBConvertion(path);
  // The path is empty when the conversion was cancelled or failed, and then the table on show
  // stays.
  if (!path.empty() && LoadPenFile(path)) {
    penFileName_ = FilePart(path);
    ShowRows();
    ShowPenFileCaption();
  }
}

// A colour line chosen in the list (not while the list is being filled).
void TFPenTable::ListBoxPensClick(int line) {
  if (!RowFill && line >= 0) ShowSelectedColour(line);
}

void TFPenTable::ShowRows() {
  // Setting the texts and clearing the list both send signals. With RowFill set, they neither
  // write into the table nor select a colour.
  RowFill = true;
  const PenTableData& t = PenTable();
  for (int r = 0; r < kRows; ++r) {
    // The table counts pens from 1: with an offset of 45, row 0 shows pen 46.
    const int n = scrollOffset_ + r + 1;
    RowLabel[r]->setText(RowText(n));
    EditWidth[r]->setText(ShownDecimals(QString::fromStdString(t.Width[n])));
    CheckColour[r]->setChecked(t.HasColour[n]);
    // A pen marked as coloured whose colour text cannot be read keeps its tick but gets no
    // background colour.
    uint8_t red = 0, green = 0, blue = 0;
    if (t.HasColour[n] && ColourTextToRgb(t.ColourName[n], red, green, blue))
      CheckColour[r]->setStyleSheet(QString("background-color: rgb(%1,%2,%3)").arg(red).arg(green).arg(blue));
    else
      CheckColour[r]->setStyleSheet({});
  }
  ListBoxPens->clear();
  for (int c = 1; c <= kPens; ++c)
    ListBoxPens->addItem(QString::fromStdString(plat::AnsiToUtf8(t.ColourList[c])));
  RowFill = false;
}

void TFPenTable::UserOnScroll(int p) {
  // At position 255 the offset is 255 - kRows, so the last row holds pen 255 and no row runs past
  // it. Positions up to kRows all show the first page.
  scrollOffset_ = p > kRows ? p - kRows : 0;
  ShowRows();
}

void TFPenTable::ShowSelectedColour(int line) {
  // The list counts lines from 0 and ColourList from 1, hence the line + 1 below.
  line = std::clamp(line, 0, kPens - 1);
  // Selecting the line would otherwise call ListBoxPensClick and through it this method again.
  RowFill = true;
  ListBoxPens->setCurrentRow(line);
  RowFill = false;
  const std::string& text = PenTable().ColourList[line + 1];
  int pen = 0;
  ColourLinePen(text, pen);
  EditPen->setText(QString::number(pen));
  LabelColor->setText(QString::fromStdString(plat::AnsiToUtf8(text.substr(0, 9))));
  // With the number selected, the next digit typed replaces it.
  EditPen->selectAll();
}

// Puts the typed pen number into the selected colour's line, keeping it within 1 to 255: 300
// becomes 255 and 0 becomes 1, in the field as well. Text that is no number is stored as pen 1 but
// left as typed, so the field can be emptied while a new number is entered.
void TFPenTable::EditPenChange() {
  bool ok = false;
  int v = EditPen->text().trimmed().toInt(&ok);
  if (!ok) v = 1;
  if (v >= 256) {
    v = 255;
    EditPen->setText("255");
  } else if (v <= 0) {
    v = 1;
    EditPen->setText("  1");
  }
  // Without a selected line, as after ShowRows refills the list, the change goes to the first
  // colour.
  const int line = std::max(0, ListBoxPens->currentRow());
  std::string& l = PenTable().ColourList[line + 1];
  // A line too short for the number's columns is built anew, since replace at position 17 needs
  // text reaching that far.
  if (l.size() < 21) l = ColourLineText(line + 1, v);
  char num[8];
  // Three places with leading blanks, so pen 7 becomes "  7" and the line keeps its length and
  // columns.
  std::snprintf(num, sizeof num, "%3d", v);
  l.replace(17, 3, num);
  RowFill = true;
  ListBoxPens->item(line)->setText(QString::fromStdString(plat::AnsiToUtf8(l)));
  RowFill = false;
}

// Moves the colour selection from within the pen number field and wraps round at both ends. Page
// Down goes from 240 to 255 and from 250 to 11; Page Up goes from 20 to 5 and from 10 to 249.
// Other keys return false and reach the edit as typing.
bool TFPenTable::EditPenKeyDown(int key) {
  int line = std::max(0, ListBoxPens->currentRow()) + 1;  // 1-based
  switch (key) {
    case Qt::Key_PageUp: line = line <= 15 ? line + 239 : line - 15; break;
    case Qt::Key_PageDown: line = line + 15 > 255 ? line - 239 : line + 15; break;
    case Qt::Key_End: line = 255; break;
    case Qt::Key_Home: line = 1; break;
    case Qt::Key_Up: line = line == 1 ? 255 : line - 1; break;
    case Qt::Key_Down: line = line == 255 ? 1 : line + 1; break;
    default: return false;
  }
  ShowSelectedColour(line - 1);
  return true;
}

void TFPenTable::CheckBoxClick(int r) {
  PenTableData& t = PenTable();
  const int n = scrollOffset_ + r + 1;
  // The box has already changed when clicked arrives. Clearing the tick resets the flag but keeps
  // the colour's name, from which the dialog starts if the box is ticked again.
  if (!CheckColour[r]->isChecked()) {
    t.HasColour[n] = 0;
    CheckColour[r]->setStyleSheet({});
    return;
  }
  uint8_t red = 0, green = 0, blue = 0;
  ColourTextToRgb(t.ColourName[n], red, green, blue);
  const QColor c = QColorDialog::getColor(QColor(red, green, blue), this);
  if (!c.isValid()) {
    // A cancelled colour dialog takes the tick back. The table has not been touched yet, and
    // setChecked does not send clicked, so this method is not entered again.
    CheckColour[r]->setChecked(false);
    return;
  }
  t.HasColour[n] = 1;
  t.ColourName[n] = RgbToColourText(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
  CheckColour[r]->setStyleSheet(QString("background-color: %1").arg(c.name()));
}

void TFPenTable::ChkAllBlackClick() {
  // Mode 0 prints everything black and 1 uses the colours. With 0 the colour boxes are locked, but
  // the table keeps their settings.
  PlotValues().colourMode = CheckAllBlack->isChecked() ? 0 : 1;
  for (QCheckBox* b : CheckColour) b->setEnabled(!CheckAllBlack->isChecked());
}

void TFPenTable::ShowPenFileCaption() {
  std::string upper = penFileName_;
  upper = plat::UpperText(plat::kAsciiCase, upper);
  setWindowTitle(U("Tabulka per - [") + QString::fromStdString(plat::AnsiToUtf8(upper)) + "]");
}

void TFPenTable::FormShow() {
  // The table is shared, so it is emptied first, and nothing of an earlier editing remains where
  // the file supplies no value.
  PenTable() = PenTableData{};
  std::string name;
  // Without a stored pen table name, message text 6800 supplies the default file name.
  if (!PrintAtrGetStr("VX-PenTable", name) || name.empty()) name = PrintMsgAnsi(6800);
  penFileName_ = FilePart(name);
  const std::string folder = PathFolder(22);
  // Only the name part of the setting is used, looked up in the folder of path entry 22. If that
  // file is missing or does not load, the default name takes its place, and the default file is
  // loaded if it exists.
  if (!plat::FileExists(folder + penFileName_) || !LoadPenFile(folder + penFileName_)) {
    penFileName_ = PrintMsgAnsi(6800);
    if (plat::FileExists(folder + penFileName_)) LoadPenFile(folder + penFileName_);
  }
  // Name and colour mode are remembered here for ReloadShownPenFile, which Cancel and Reset use.
  ShownPenFileName = penFileName_;
  ShownColourOutput = PlotValues().colourMode;
  scrollOffset_ = 0;
  RowFill = true;
  ScrollBar1->setValue(1);
  CheckAllBlack->setChecked(!ShownColourOutput);
  RowFill = false;
  // setChecked does not send clicked, so ChkAllBlackClick has not run and the colour boxes are
  // enabled or locked here.
  for (QCheckBox* b : CheckColour) b->setEnabled(ShownColourOutput);
  ShowRows();
  ShowPenFileCaption();
  ShowSelectedColour(0);
  EditPen->setFocus();
}

// Saves first, and only a successful save goes on to record the file as the pen table in use,
// write the temporary pen file and reload the kernel's assignments. A failed save shows the path
// and returns false with none of these done.
bool TFPenTable::BtnOkClick() {
  const std::string path = PathFolder(22) + penFileName_;
  if (!SavePenFile(path)) {
    plat::MessageBox(plat::Utf8ToAnsi("Soubor per nelze uložit: ") + path, "VELMAR", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  SetPenTableAttr(path);
  // Colour is written only if the mode asks for it and the all-black box is not ticked.
  WriteTempPen(PlotValues().colourMode != 0 && !CheckAllBlack->isChecked());
  LoadKernelPenAssignments();
  return true;
}

// Drops unsaved edits by reading the file shown at the start again and restoring the colour mode
// of that time. If the file no longer exists, it returns before touching anything, so the edits
// stay.
void TFPenTable::ReloadShownPenFile() {
  const std::string path = PathFolder(22) + ShownPenFileName;
  if (!plat::FileExists(path)) return;
  PenTable() = PenTableData{};
  LoadPenFile(path);
  penFileName_ = ShownPenFileName;
  PlotValues().colourMode = ShownColourOutput;
  RowFill = true;
  CheckAllBlack->setChecked(!ShownColourOutput);
  RowFill = false;
  ShowRows();
  ShowPenFileCaption();
}

// After the reload the view also goes back to the first page; BtnResetClick leaves the scroll
// position as it is.
void TFPenTable::BtnCancelClick() {
  ReloadShownPenFile();
  scrollOffset_ = 0;
  RowFill = true;
  ScrollBar1->setValue(1);
  RowFill = false;
}

void TFPenTable::BtnResetClick() { ReloadShownPenFile(); }

int ShowPenTableEditor(QWidget* parent) {
  // One form serves all calls and keeps the parent of the first. FormShow sets it up again each
  // time, so values from an earlier showing do not reappear. A result other than 1 is returned as
  // 2.
  static TFPenTable* form = nullptr;
  if (!form) form = new TFPenTable(parent);
  form->FormShow();
  return form->exec() == 1 ? 1 : 2;
}

std::string TFPenTable::DoTheRGBConvertion(const std::string& source) {
  std::filesystem::path t(source);
  // The pen file is proposed beside the palette: "pal/barvy.rgb" gives "pal/barvy.pen".
  t.replace_extension(".pen");
  std::string target = t.string();
  if (plat::FileExists(target)) {
    const int r = ShowFileExists(this, target);
    // Code 1 writes under the new name and 6 overwrites the existing file. Anything else,
    // including 1 with an empty name, gives up with an empty result, and BtnLoadClick then loads
    // nothing.
    if (r == 1 && !FileExName().empty()) target = FileExName();
    else if (r != 6) return std::string();
  }
  const std::string written = ConvertRgbToPenAt(source, target);
  // An empty name from the conversion is passed back before the success message is shown.
  if (written.empty()) return written;
  plat::MessageBox("RGB soubor \n" + source + "\n" + plat::Utf8ToAnsi("úspěšně ") + "\n" + written + "\n" +
                       plat::Utf8ToAnsi("konvertován.") + "\n" + plat::Utf8ToAnsi("Konvertovaný soubor bude uložen."),
                   "", plat::MB_OK);
  return written;
}
