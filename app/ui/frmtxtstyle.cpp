// The text style form and its entry points.
#include "app/ui/frmtxtstyle.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>

#include "app/ui/fontcombo.h"
#include "app/ui/fontlist.h"
#include "app/ui/restable.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimedit.h"
#include "kernel/database/textchange.h"
#include "commands/edit2d/walldims/walldims.h"
#include "kernel/base/angletext.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "kernel/expansion/expand.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// These ids are looked up in kTexts through Res. The "Bad" ids are the message texts of the value
// checks, and EditExit picks the matching caption id as the title of the message box.
enum : int {
  kResCaptionLineDist = 65088, kResCaptionWeight = 65089, kResCaptionSlant = 65090, kResCaptionAspect = 65091,
  kResBadHeight = 65097, kResBadLineDist = 65098, kResBadWeight = 65099, kResBadSlant = 65100,
  kResBadAspect = 65101, kResSaveAs = 65110, kResNewName = 65111, kResExistsOverwrite = 65112,
  kResWillBeDeleted = 65113, kResDeleteCaption = 65114, kResCannotDelete = 65115, kResRename = 65116,
  kResRenamePrompt = 65117, kResCannotRename = 65118, kResCaptionHeight = 65119,
};
// LoadStyleFile selects this style for each newly set file, and RenameClick and DeleteClick refuse
// to touch it. The comparison is exact, so the spelling here must match the style's name in the
// list.
constexpr const char* kStandard = "STANDARD";
constexpr int16_t kMsgNotAvailable = 6997;

const TResourceString kTexts[] = {
    {kResCaptionLineDist, "Řádkování"},
    {kResCaptionWeight, "Tloušťka písma"},
    {kResCaptionSlant, "Úhel písma"},
    {kResCaptionAspect, "Aspekt písma"},
    {kResBadHeight, "Velikost písma je nepřípustná!"},
    {kResBadLineDist, "Řádkování je nepřípustné!"},
    {kResBadWeight, "Tloušťka písma je nepřípustná!"},
    {kResBadSlant, "Úhel písma je nepřípustný!"},
    {kResBadAspect, "Aspekt písma je nepřípustný!"},
    {kResSaveAs, "Uložit jako"},
    {kResNewName, "Nové jméno stylu: "},
    {kResExistsOverwrite, " již existuje. Přepsat?"},
    {kResWillBeDeleted, " bude vymazán!"},
    {kResDeleteCaption, "Vymazat styl textu"},
    {kResCannotDelete, "Standardní styl textu nelze vymazat!"},
    {kResRename, "Převzít"},
    {kResRenamePrompt, "Nové jméno stylu: "},
    {kResCannotRename, " není možné přepsat!"},
    {kResCaptionHeight, "Velikost písma"},
};

std::string Res(int id) { return TableText<kTexts>(id); }

// The constant false lets a check report and return in one statement. A null error pointer means
// the caller wants the verdict without the text.
bool Fail(int res, std::string* error) {
  if (error) *error = Res(res);
  return false;
}

// StrToReal reports success as 0, the reverse of EditStrToLen, which returns true. Surrounding
// blanks are removed first, so " 1.5 " reads as "1.5".
bool RealOf(const std::string& text, float& v) { return StrToReal(Str255(TrimBlanks(text)), v) == 0; }

const QColor kWindowColour(Qt::white);
const QColor kGreyColour(0xD4, 0xD0, 0xC8);  // the menu colour of the system the form was drawn for

// The masks of each caller kind.
struct TKindMasks {
  // A set bit in enable switches its control off, despite the name; a set bit in hide makes it
  // invisible. MaskControl tells which control a bit stands for.
  uint32_t enable, hide;
};
constexpr uint32_t Bit(int b) { return uint32_t(1) << b; }
// Both ends belong to the range: Bits(2, 4) gives 4 + 8 + 16 = 28. The ranges below therefore
// depend on the order of the kBit constants, and a constant moved into or out of a range changes
// which controls are masked.
constexpr uint32_t Bits(int from, int to) {
  uint32_t m = 0;
  for (int b = from; b <= to; ++b) m |= Bit(b);
  return m;
}
constexpr uint32_t kChangeMarksAll = Bits(kBitChangeFontname, kBitBevel2);
// Two ranges instead of one leave a gap. In the order of MaskControl's controls it holds
// LblLineDist, so kind 1 keeps the line spacing label visible.
constexpr uint32_t kChangeMarksTextDialog = Bits(kBitChangeFontname, kBitChangeAspect) | Bits(kBitLblChangeTextHint, kBitBevel2);
// Used where existing texts are changed: the plot scale, line spacing, style saving and help
// controls go, while the change marks and the hint beside them stay.
constexpr uint32_t kChangeHide = Bit(kBitByPlotScale) | Bits(kBitLineDistFixed, kBitLineDistance) |
                                 Bits(kBitSave, kBitDelete) | Bit(kBitHelp) | Bit(kBitLblLineDist);
// The kinds come from the entry points below: 0 for the macro's dialog, 1 for the text style, 2
// for changing texts, 3 for the dimension text and 5 for text style 3. An unknown kind gets empty
// masks, so it disables and hides nothing.
TKindMasks MasksOf(int16_t kind) {
  switch (kind) {
    case 0: return {Bit(kBitByPlotScale) | Bits(kBitSave, kBitDelete), kChangeMarksAll};
    case 1: return {0, kChangeMarksTextDialog};
    case 2:
    case 4: return {0, kChangeHide};
    case 3: return {Bit(kBitByPlotScale), kChangeMarksAll};
    case 5: return {Bit(kBitByPlotScale) | Bits(kBitLineDistFixed, kBitLineDistance), kChangeMarksAll};
    case 6: return {Bit(kBitByPlotScale) | Bit(kBitBold) | Bit(kBitWidth), kChangeMarksAll};
    default: return {0, 0};
  }
}

// The incoming value is offered as the proposal and is overwritten only on OK, so a cancelled
// query leaves the caller's string as it was.
bool DefaultNameQuery(QWidget* parent, const std::string& caption, const std::string& prompt, std::string& value) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(parent, AnsiQ(caption), AnsiQ(prompt), QLineEdit::Normal, AnsiQ(value), &ok);
  if (ok) value = QAnsi(answer);
  return ok;
}
// An empty answer from the file dialog means it was cancelled; file then keeps its old content and
// the form stays on its current style file.
bool DefaultFileQuery(QWidget* parent, std::string& file) {
  const QString f = QFileDialog::getOpenFileName(parent, QString(), AnsiQ(file), "Stildateien (*.sty)");
  if (f.isEmpty()) return false;
  file = QAnsi(f);
  return true;
}
// The form asks for names and files through these two pointers only. They are shared by all forms,
// and SetQueries must never leave them null because the click handlers call them without a test.
TFrmTextStyle::TNameQuery g_nameQuery = &DefaultNameQuery;
TFrmTextStyle::TFileQuery g_fileQuery = &DefaultFileQuery;

// The form constructed last. The destructor clears it only if it still points to the form being
// destroyed, so an older form going away does not hide a newer one.
TFrmTextStyle* g_form = nullptr;

// The preview box: its painting is the form's.
class TPreviewBox : public QWidget {
 public:
  // The form is also the widget's parent at the place where the box is created, so the raw pointer
  // does not outlive its target.
  TPreviewBox(TFrmTextStyle* form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    form_->PaintPreview(p);
  }

 private:
  TFrmTextStyle* form_;
};

// CollectLine has no parameter for a target list, so the list travels through this pointer. It is
// set only while StylePreviewStrokes runs EntExpand; otherwise it is null and lines are dropped.
std::vector<TPreviewStroke>* g_strokes = nullptr;
// The preview is flat and thin: z, the line attributes and the matrix are ignored, and only the
// two end points in x and y are kept.
void CollectLine(TDrawOpts&, const TVec3& a, const TVec3& b, int16_t, const TLineAttr&, const TMat4&) {
  if (g_strokes) g_strokes->push_back({a.x, a.y, b.x, b.y});
}
void IgnorePoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

}  // namespace

// ---- Value checks and edit helpers -----------------------------------------------------------

bool CheckFontHeightText(const std::string& text, std::string* error) {
  double v = 0;
  // The height is read as a length, not as a plain number. Writing !(v > 0) instead of v <= 0 also
  // refuses a value that is not a number.
  if (!EditStrToLen(Str255(TrimBlanks(text)), v) || !(v > 0)) return Fail(kResBadHeight, error);
  return true;
}

bool CheckLineDistanceText(const std::string& text, std::string* error) {
  float v = 0;
  // The limit itself is refused: "0.001" fails and "0.002" passes. The lower bound keeps a spacing
  // of practically zero out of the style.
  if (!RealOf(text, v) || !(v > 0.001f)) return Fail(kResBadLineDist, error);
  return true;
}

bool CheckWeightText(const std::string& text, std::string* error) {
  int32_t v = 0;
  // The weight has to be a whole number of at least 1, so "0", "-3" and unreadable text are all
  // refused.
  if (StrToLongInt(Str255(TrimBlanks(text)), v) != 0 || v <= 0) return Fail(kResBadWeight, error);
  return true;
}

bool CheckSlantText(const std::string& text, std::string* error) {
  float v = 0;
  // Zero and negative slants are accepted; the text merely has to read as a number.
  if (!RealOf(text, v)) return Fail(kResBadSlant, error);
  return true;
}

bool CheckAspectText(const std::string& text, std::string* error) {
  float v = 0;
  if (!RealOf(text, v) || !(v > 0.001f)) return Fail(kResBadAspect, error);
  return true;
}

void EditRejectBadChar(QLineEdit* edit) {
  // Qt sets the modified flag when the user edits and clears it in setText, so text put in by the
  // program is left alone. A selection or a caret at the very start leaves no just-typed character
  // to judge.
  if (!edit->isModified() || edit->hasSelectedText()) return;
  const int caret = edit->cursorPosition();
  if (caret < 1) return;
  const QString text = edit->text();
  // Just the character left of the caret is tested, as it is the one last typed. With "12x" and
  // the caret at 3, the "x" is cut out, leaving "12" with the caret at 2.
  const QChar c = text.at(caret - 1);
  static const QString allowed = QStringLiteral("\"',-./0123456789");
  if (allowed.contains(c)) return;
  const QSignalBlocker block(edit);
  edit->setText(text.left(caret - 1) + text.mid(caret));
  edit->setCursorPosition(caret - 1);
  // setText has cleared the modified flag; without setting it again the next wrong key would pass
  // the test at the top.
  edit->setModified(true);
  QApplication::beep();
}

// Overwrites one character, so the text keeps its length. A position outside the text does
// nothing. The modified flag is carried over because setText clears it, and the caret ends up in
// front of the point.
void EditPutPointAt(QLineEdit* edit, int position) {
  QString text = edit->text();
  if (position < 0 || position >= text.size()) return;
  text[position] = QChar('.');
  const QSignalBlocker block(edit);
  const bool modified = edit->isModified();
  edit->setText(text);
  edit->setModified(modified);
  edit->setCursorPosition(position);
}

// Handles the first comma only. "1,5" has it at 1 and becomes "1.5", with the caret moved to 2,
// behind the point, so that typing goes on after it. Returns false when there was no comma.
bool ReplaceComma(QLineEdit* edit) {
  const int at = edit->text().indexOf(QChar(','));
  if (at < 0) return false;
  EditPutPointAt(edit, at);
  edit->setCursorPosition(at + 1);
  return true;
}

bool StylePreviewStrokes(const std::string& text, const TStyleData& style, int height,
                         std::vector<TPreviewStroke>& list) {
  // The first character of Face tells the font's kind: 'S' marks a vector font, and the others
  // cannot be expanded into strokes here. The list is then left untouched; on success strokes are
  // appended to it, not substituted.
  if (style.Face.empty() || style.Face[0] != 'S') return false;
  TEntRec e;
  EntInit(e, VXEntTxt);
  StrFromView(e.text.txt, 255, text);
  // Drops the kind mark and takes at most eight characters, the room of the entity's font field:
  // "SABC" gives "ABC".
  Str255 font(style.Face.substr(1, 8));
  e.text.fontNum = FontIndex(font);
  StrFromView(e.text.font, 8, font.view());
  e.text.WinFontNum = 0;
  e.text.txtsiz = float(height);
  e.text.ang = 0;
  // Without kernel globals the entity keeps the base and height that EntInit gave it.
  if (KernelGlobals) {
    e.text.base = KernelGlobals->CurBase;
    e.text.hite = KernelGlobals->CurHite;
  }
  int16_t weight = 1;
  float slant = 0, aspect = 1;
  const bool weightOk = StrToShort(Str255(TrimBlanks(style.Width)), weight) == 0;
  // The angle is first turned into a text in radians, which is then read as a number. An empty
  // result means the angle text could not be converted.
  const std::string radians = AngleTextToRadians(style.ItalicAngle);
  const bool slantOk = !radians.empty() && RealOf(radians, slant);
  const bool aspectOk = RealOf(style.Aspect, aspect);
  // One unreadable value resets all three to plain, upright and undistorted, so a half-typed style
  // is not drawn with a mix of old and new values. Width "5", angle "x" and aspect "2" give 1, 0
  // and 1.
  if (!weightOk || !slantOk || !aspectOk) weight = 1, slant = 0, aspect = 1;
  // Bounds what the expansion has to draw: 0 becomes 1 and 500 becomes 200.
  e.width = std::clamp<int16_t>(weight, 1, 200);
  e.text.slant = slant;
  e.text.aspect = aspect;
  TDrawOpts o;
  // The defaults must come first, since the lines after it replace single options.
  DrawOptsDefaults(o);
  o.viewKind = 0;
  o.entMatrixSwitch = 1;
  o.noRecording = 1;
  o.textBoxes = 0;
  o.textBoxPixels = 0;
  o.segmentLines = 0;
  o.weightSwitch = 1;  // a bold style shows its weight
  // The braces zero the matrix; the four elements set next are its diagonal, which makes it the
  // unit matrix.
  TMat4 unit{};
  unit.m[0] = unit.m[5] = unit.m[10] = unit.m[15] = 1;
  // The previous target is put back after the expansion, so an enclosing collection would go on
  // with its own list.
  std::vector<TPreviewStroke>* before = g_strokes;
  g_strokes = &list;
  EntExpand(o, e, 0, 0, unit, CollectLine, IgnorePoint);
  g_strokes = before;
  return true;
}

// ---- The form ---------------------------------------------------------------------------------

void TFrmTextStyle::SetQueries(TNameQuery name, TFileQuery file) {
  // A null argument brings back the built-in query. The setting applies to all forms, also to
  // those already open, because they read the pointers at each click.
  g_nameQuery = name ? name : &DefaultNameQuery;
  g_fileQuery = file ? file : &DefaultFileQuery;
}

TFrmTextStyle* FrmTextStyle() { return g_form; }

TFrmTextStyle::TFrmTextStyle(QWidget* parent) : TQxForm(parent) {
  setObjectName("FrmTextStyle");
  setWindowTitle(QString::fromUtf8("Nastavení textu"));
  setFixedSize(685, 467);
  // The controls must exist before the font list is filled and before anything refreshes the form.
  // The face combo's first entry is then selected, or none if the list is empty.
  BuildControls();
  FaceName->FillList(FontListAll());
  FaceName->CB_Face->setCurrentIndex(FaceName->CB_Face->count() > 0 ? 0 : -1);
  // With no font selected the kind is negative, and the state starts as vector.
  wasVector_ = FaceName->SelectedKind() == kFontItemVector || FaceName->SelectedKind() < 0;
  g_form = this;
}

TFrmTextStyle::~TFrmTextStyle() {
  if (g_form == this) g_form = nullptr;
}

// Creates the controls as children of the form, which deletes them. Each one listed in MaskControl
// has to be created here, because the masks are applied to all of them without a null test.
void TFrmTextStyle::BuildControls() {
  auto label = [this](const char* text, int x, int y, int w = 160) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(x, y, w, 20);
    return l;
  };
  auto edit = [this](const char* name, int x, int y, int w, const char* text = "") {
    auto* e = new QLineEdit(QString::fromUtf8(text), this);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 22);
    // The event filter supplies the check on leaving, the value to return to on Escape and the
    // entry value; an edit made without this lambda has none of them.
    e->installEventFilter(this);
    return e;
  };
  auto check = [this](const char* name, const char* text, int x, int y, int w = 200) {
    auto* c = new QCheckBox(QString::fromUtf8(text), this);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 20);
    return c;
  };
  auto button = [this](const char* name, const char* text, int x, int y, int w = 96) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 26);
    return b;
  };
  auto* styleGroup = new QGroupBox(QString::fromUtf8("Styl textu"), this);
  styleGroup->setGeometry(8, 8, 330, 56);
  CBTextStyle = new QComboBox(this);
  CBTextStyle->setObjectName("CBTextStyle");
  CBTextStyle->setGeometry(18, 30, 310, 24);
  CBTextStyle->setAutoFillBackground(true);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setGeometry(8, 72, 26, 200);
  Bevel2 = new QFrame(this);
  Bevel2->setObjectName("Bevel2");
  Bevel2->setFrameShape(QFrame::HLine);
  Bevel2->setGeometry(8, 278, 330, 4);
  ChBxChangeFontname = check("ChBxChangeFontname", "", 12, 78, 18);
  ChBxChangeHeight = check("ChBxChangeHeight", "", 12, 108, 18);
  ChBxChangeWeight = check("ChBxChangeWeight", "", 12, 138, 18);
  ChBxChangeSlant = check("ChBxChangeSlant", "", 12, 168, 18);
  ChBxChangeAspect = check("ChBxChangeAspect", "", 12, 228, 18);

  label("Typ písma:", 40, 78, 90);
  FaceName = new TFontCombo(this);
  FaceName->setGeometry(130, 76, 208, 26);
  FaceName->CB_Face->setGeometry(0, 0, 208, 22);
  label("Velikost:", 40, 108, 90);
  Height = edit("Height", 130, 106, 100);
  ByPlotScale = check("ByPlotScale", "Vypočítat vel. písma dle akt. měřítka tisku", 40, 288, 300);
  label("Řez písma:", 40, 138, 90);
  bold = check("bold", "Tučně", 130, 138, 80);
  italic = check("italic", "Kurzíva", 130, 168, 80);
  label("Pro VELMAR písmo: Tloušťka", 200, 138, 200)->setObjectName("LblWidth");
  Width = edit("Width", 405, 136, 64);
  label("Pro VELMAR písmo: Úhel", 200, 168, 200)->setObjectName("LblItalicAngle");
  ItalicAngle = edit("ItalicAngle", 405, 166, 64, "0");
  label("Aspekt:", 40, 228, 90);
  Aspect = edit("Aspect", 130, 226, 100, "1.0");

  LblLineDist = label("Řádkování:", 40, 318, 90);
  LblLineDist->setObjectName("LblLineDist");
  RBLineDistFixed = new QRadioButton(QString::fromUtf8("Pevné"), this);
  RBLineDistFixed->setObjectName("RBLineDistFixed");
  RBLineDistFixed->setGeometry(130, 318, 80, 20);
  RBLineDistFree = new QRadioButton(QString::fromUtf8("Volné"), this);
  RBLineDistFree->setObjectName("RBLineDistFree");
  RBLineDistFree->setGeometry(130, 348, 80, 20);
  LineDistCombo = new QComboBox(this);
  LineDistCombo->setObjectName("LineDistCombo");
  LineDistCombo->setGeometry(210, 316, 130, 24);
  // The position of an entry is what FormToStyle stores as LineDistFix, so reordering the entries
  // would change the meaning of stored styles.
  for (const char* t : {"jednoduché", "1.5 řádku", "dvojité", "2.5 řádku", "trojité"})
    LineDistCombo->addItem(QString::fromUtf8(t));
  LineDistance = edit("LineDistance", 210, 346, 130, "1.0");

  LblChangeTextHint = label("Označené parametry budou změněny", 40, 254, 290);
  LblChangeTextHint->setObjectName("LblChangeTextHint");
  LblChangeTextHint->setStyleSheet("color: red");

  auto* previewGroup = new QGroupBox(QString::fromUtf8("Náhled"), this);
  previewGroup->setGeometry(350, 200, 327, 200);
  PreviewBox = new TPreviewBox(this, this);
  PreviewBox->setObjectName("PreviewBox");
  PreviewBox->setGeometry(360, 220, 307, 170);

  auto* fileGroup = new QGroupBox(QString::fromUtf8("Aktuální soubor stylu"), this);
  fileGroup->setGeometry(350, 8, 327, 56);
  StyleFile = edit("StyleFile", 360, 30, 270, "default.sty");
  StyleFile->setReadOnly(true);
  // This edit only displays the file name, so it takes no part in the value checks or in the
  // Escape handling.
  StyleFile->removeEventFilter(this);
  OpenStyleFile = button("OpenStyleFile", "...", 636, 29, 32);

  Save = button("Save", "Uložit", 350, 72);
  SaveAs = button("SaveAs", "Uložit jako", 456, 72);
  Rename = button("Rename", "Převzít", 350, 104);
  Delete = button("Delete", "Vymazat", 456, 104);
  Ok = button("Ok", "&OK", 350, 428);
  Ok->setDefault(true);
  Cancel = button("Cancel", "&Storno", 456, 428);
  Help = button("Help", "&Nápověda", 562, 428);

  // Events.
  connect(CBTextStyle, &QComboBox::activated, this, [this](int i) { SelectStyle(QAnsi(CBTextStyle->itemText(i))); });
  FaceName->OnFaceChange = [this] { FaceChanged(); };
  // The clicked signal comes from the user and not from setChecked. StyleToForm and
  // RefreshControls can therefore set the boxes and radio buttons without running these handlers.
  connect(bold, &QCheckBox::clicked, this, [this] { BoldClick(); });
  connect(italic, &QCheckBox::clicked, this, [this] { ItalicClick(); });
  connect(ByPlotScale, &QCheckBox::clicked, this, [this] {
    shown_.byPlotScale = ByPlotScale->isChecked();
    RefreshControls(false);
  });
  connect(RBLineDistFixed, &QRadioButton::clicked, this, [this] { LineSpacingClick(); });
  connect(RBLineDistFree, &QRadioButton::clicked, this, [this] { LineSpacingClick(); });
  connect(LineDistCombo, &QComboBox::activated, this, [this] { LineDistComboChange(); });
  // The textEdited signal is not sent for setText, so the corrections made inside do not call this
  // handler again. An empty edit is left alone while the user retypes the value.
  connect(Height, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t.trimmed().isEmpty()) return;
    EditRejectBadChar(Height);
    ReplaceComma(Height);
  });
  for (QLineEdit* e : {ItalicAngle, Aspect, LineDistance})
    connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
      if (t.trimmed().isEmpty()) return;
      ReplaceComma(e);
      EditRejectBadChar(e);
    });
  // The weight is a whole number, so there is no comma to turn into a decimal point.
  connect(Width, &QLineEdit::textEdited, this, [this] { EditRejectBadChar(Width); });
  for (QCheckBox* c : {ChBxChangeFontname, ChBxChangeHeight, ChBxChangeWeight, ChBxChangeSlant, ChBxChangeAspect})
    connect(c, &QCheckBox::clicked, this, [this, c] { ChangeMarkClick(c); });
  connect(Save, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(SaveAs, &QPushButton::clicked, this, [this] { SaveAsClick(); });
  connect(Rename, &QPushButton::clicked, this, [this] { RenameClick(); });
  connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(Ok, &QPushButton::clicked, this, [this] {
    // A value refused as its edit was left keeps the form open; so does the
    // edit still being typed in (it is checked as leaving it would be).
    if (rejected_) {
      // Clearing the flag limits a refusal to one press of the button.
      rejected_ = false;
      return;
    }
    // Pressing Enter triggers the default button while the focus stays in the edit, so no
    // focus-out check has run yet. The parent test leaves out line edits that belong to inner
    // widgets.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && e->parent() == this && !EditExit(e))
      return;
    accept();
  });
  connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
  connect(OpenStyleFile, &QPushButton::clicked, this, [this] {
    // The stored name is proposed, not the displayed text, because SetStyleFile changes the
    // slashes for display.
    std::string file = styleFile_;
    if (g_fileQuery(this, file) && !file.empty()) SetStyleFile(file);
  });
}

QWidget* TFrmTextStyle::MaskControl(int bit) const {
  // The index is the bit number of the masks, so the order must follow the kBit constants. A new
  // bit without an entry here would leave a null pointer at the end, which ApplyHideMask would
  // call into.
  QWidget* const controls[kStyleFormBits] = {
      CBTextStyle, FaceName, Height, ByPlotScale, bold, italic, Width, ItalicAngle, Aspect, RBLineDistFixed,
      RBLineDistFree, LineDistCombo, LineDistance, PreviewBox, Save, SaveAs, Rename, Delete, Ok, Cancel, Help,
      ChBxChangeFontname, ChBxChangeHeight, ChBxChangeWeight, ChBxChangeSlant, ChBxChangeAspect, LblLineDist,
      LblChangeTextHint, Bevel1, Bevel2};
  return bit >= 0 && bit < kStyleFormBits ? controls[bit] : nullptr;
}

void TFrmTextStyle::SetCaller(int16_t kind) {
  // Call this before a style is shown: the kind selects the masks, takes part in comparing the
  // style with its stored state and decides whether the change marks count.
  caller_ = kind;
  InitialControlStateSettings(kind);
  if (kind == 2 || kind == 4) {
    // The values change only where the user marks them.
    for (QWidget* w : {static_cast<QWidget*>(FaceName), static_cast<QWidget*>(Height),
                       static_cast<QWidget*>(bold), static_cast<QWidget*>(italic), static_cast<QWidget*>(Width),
                       static_cast<QWidget*>(ItalicAngle), static_cast<QWidget*>(Aspect)}) {
      // For kind 2, ChangeMarkClick enables the marked values again. RefreshControls works out
      // Width, ItalicAngle and Aspect anew, but leaves the font, the height, bold and italic as
      // they are set here.
      w->setEnabled(false);
      SetColour(w, false);
    }
  }
  RefreshControls(false);
}

// Replaces the mask that SetCaller chose, so it has to be called after SetCaller. Clearing a bit
// does not switch its control on again, because ApplyEnableMask only disables.
void TFrmTextStyle::SetEnableMask(uint32_t mask) {
  enableMask_ = mask;
  RefreshControls(false);
}

void TFrmTextStyle::InitialControlStateSettings(int16_t kind) {
  const TKindMasks m = MasksOf(kind);
  enableMask_ = m.enable;
  hideMask_ = m.hide;
}

const char* TFrmTextStyle::GetTopicID() const { return caller_ == 0 ? "" : "DialogTexteinstellungen"; }

std::string TFrmTextStyle::GetHelpFileName() const {
  Str255 folder;
  GetPath(6, folder);
  // No separator is added between the two parts, so the folder has to end with its own.
  return folder.str() + "Velmar10.hlp";
}

// The help file opens in the program the desktop has for it; without one
// the user is told that help is not available.
void TFrmTextStyle::HelpClick() {
  const std::string file = GetHelpFileName();
  if (plat::FileExists(file) && plat::OpenWithProgram(file)) return;
  Str255 t;
  MsgSet(t, 255, kMsgNotAvailable);
  // The message text is in the OEM code page and is converted before the file name is appended.
  plat::MessageBox(plat::OemToChar(t.str()) + file, QAnsi(windowTitle()), plat::MB_OK);
}

// Judges by shown_, not by the combo box, so FormToStyle has to run after a font change before
// this gives the new answer. An empty face counts as a Windows font.
bool TFrmTextStyle::IsWinFont() const { return shown_.Face.empty() || shown_.Face[0] != 'S'; }

void TFrmTextStyle::RememberWeight(const std::string& text) {
  int32_t v = 0;
  // A weight of 1 is not remembered, since it is the plain weight that the form itself writes for
  // Windows fonts; remembering it would lose the user's bold weight. " 7 " is kept as "7", while
  // "1" or unreadable text keeps the former value.
  if (StrToLongInt(Str255(TrimBlanks(text)), v) == 0 && v > 1) rememberedWeight_ = TrimBlanks(text);
}

void TFrmTextStyle::RememberSlant(const std::string& text) {
  float v = 0;
  // Likewise 0 stands for upright and is not remembered; neither are negative slants.
  if (RealOf(text, v) && v > 1e-6f) rememberedSlant_ = TrimBlanks(text);
}

// Both values pass the same filters as typed ones, so weight 1 or slant 0 leaves the present
// proposal. Call it after SetStyleFile, because loading a file resets both proposals.
void TFrmTextStyle::SetBoldItalicDefault(int16_t weight, float slant) {
  RememberWeight(std::to_string(weight));
  Str255 t;
  FormatAngle(t, 255, true, false, slant);
  RememberSlant(t.str());
}

void TFrmTextStyle::SetColour(QWidget* w, bool window) {
  QPalette p = w->palette();
  const QColor c = window ? kWindowColour : kGreyColour;
  // Base is the field colour of edits and Button that of button-like controls, so one function
  // serves the different kinds of widget.
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  w->setPalette(p);
}

// The modified state is kept nowhere but in the combo's colour, which RefreshControls sets: white
// while the values equal the stored style, grey once they differ. Painting the combo for another
// purpose would falsify this answer.
bool TFrmTextStyle::ShowsModified() const { return CBTextStyle->palette().color(QPalette::Base) == kGreyColour; }

void TFrmTextStyle::FillStyleCombo(const std::string& select) {
  const QSignalBlocker block(CBTextStyle);
  CBTextStyle->clear();
  for (const std::string& s : styles_) CBTextStyle->addItem(AnsiQ(s));
  // Qt's fixed string match ignores case. A name that is not in the list gives -1, and the combo
  // then shows no selection.
  CBTextStyle->setCurrentIndex(CBTextStyle->findText(AnsiQ(select), Qt::MatchFixedString));
}

void TFrmTextStyle::SetStyleFile(const std::string& file) {
  // The name as stored (a setting may hold "\"), shown with "/".
  StyleFile->setText(AnsiQ(plat::SlashPath(file)));
  // The member must be set before loading, since LoadStyleFile reads the file name from it.
  styleFile_ = file;
  LoadStyleFile();
}

void TFrmTextStyle::LoadStyleFile() {
  currentName_ = kStandard;
  styles_ = StyleNameList(styleFile_);
  FillStyleCombo(currentName_);
  // Both records need the file name before Load, which is passed nothing but the style name.
  shown_.FileName = saved_.FileName = styleFile_;
  saved_.Load(kStandard);
  // The proposals belong to the loaded file: weight "4" and slant "0" hold until the user or
  // SetBoldItalicDefault gives others.
  rememberedWeight_ = "4";
  rememberedSlant_ = "0";
  SelectStyle(currentName_);
}

// Fills shown_, the values being edited, and saved_, the state they are compared with, from the
// same stored style, so the form starts out unmodified. The combo's own selection is not changed
// here; an empty name is ignored.
void TFrmTextStyle::SelectStyle(const std::string& name) {
  if (name.empty()) return;
  currentName_ = name;
  shown_.Load(name);
  StyleToForm(shown_);
  saved_.Load(name);
  RefreshControls(true);
}

// Shows values that may differ from the stored style of that name. The name has to be set before
// FormToStyle, which copies currentName_. Reading the controls back gives shown_ what they really
// display, for example the first font when the wanted one is missing.
void TFrmTextStyle::ShowStyle(const TStyleData& style) {
  StyleToForm(style);
  currentName_ = style.StyleName;
  FormToStyle(shown_);
  FillStyleCombo(currentName_);
  RefreshControls(true);
}

// Copies the texts unchecked and also takes values of disabled controls. FileName is not set, so a
// fresh record needs it from the caller.
void TFrmTextStyle::FormToStyle(TStyleData& style) const {
  style.Face = FaceName->SelectedFace();
  style.StyleName = currentName_;
  style.Height = QAnsi(Height->text());
  style.Width = QAnsi(Width->text());
  style.ItalicAngle = QAnsi(ItalicAngle->text());
  style.Aspect = QAnsi(Aspect->text());
  style.LineDistance = QAnsi(LineDistance->text());
  style.byPlotScale = ByPlotScale->isChecked();
  style.Bold = bold->isChecked();
  style.Italic = italic->isChecked();
  style.LineDistFixed = RBLineDistFixed->isChecked();
  style.LineDistFix = LineDistCombo->currentIndex();
}

void TFrmTextStyle::StyleToForm(const TStyleData& style) {
  bool notFound = true;
  int i = FaceComboIndex(style.Face, *FaceName->CB_Face, notFound);
  // A font the list does not offer shows the first one.
  if (i < 0 && FaceName->CB_Face->count() > 0) i = 0;
  {
    // Selecting a font here must not count as the user's font change, which would rewrite weight
    // and slant.
    const QSignalBlocker block(FaceName->CB_Face);
    FaceName->CB_Face->setCurrentIndex(i);
  }
  // FaceChanged compares with this state, so it must follow the font just shown.
  wasVector_ = FaceName->SelectedKind() == kFontItemVector;
  Height->setText(AnsiQ(style.Height));
  Width->setText(AnsiQ(style.Width));
  ItalicAngle->setText(AnsiQ(style.ItalicAngle));
  Aspect->setText(AnsiQ(style.Aspect));
  LineDistance->setText(AnsiQ(style.LineDistance));
  ByPlotScale->setChecked(style.byPlotScale);
  bold->setChecked(style.Bold);
  italic->setChecked(style.Italic);
  RBLineDistFixed->setChecked(style.LineDistFixed);
  RBLineDistFree->setChecked(!style.LineDistFixed);
  // A stored index outside the list is brought to the nearest entry: with five entries, 7 becomes
  // 4 and -1 becomes 0.
  LineDistCombo->setCurrentIndex(std::clamp<int>(style.LineDistFix, 0, LineDistCombo->count() - 1));
}

void TFrmTextStyle::RefreshControls(bool preview) {
  // saved_ follows the shown style's name and is loaded again only when the name changes, not at
  // every refresh.
  if (saved_.StyleName != shown_.StyleName) saved_.Load(shown_.StyleName);
  SetColour(CBTextStyle, shown_.SameAs(saved_, caller_));
  const bool vector = !IsWinFont();
  auto enable = [this](QLineEdit* e, bool on) {
    e->setEnabled(on);
    SetColour(e, on);
  };
  // When texts are changed, a value needs its change mark as well. A weight of a vector font with
  // bold ticked stays locked until ChBxChangeWeight is ticked too.
  if (caller_ == 2) {
    enable(Width, vector && bold->isChecked() && ChBxChangeWeight->isChecked());
    enable(ItalicAngle, vector && italic->isChecked() && ChBxChangeSlant->isChecked());
    enable(Aspect, ChBxChangeAspect->isChecked());
  } else {
    enable(Width, vector && bold->isChecked());
    enable(ItalicAngle, vector && italic->isChecked());
    enable(Aspect, true);
  }
  RBLineDistFixed->setChecked(shown_.LineDistFixed);
  RBLineDistFree->setChecked(!shown_.LineDistFixed);
  LineDistCombo->setEnabled(shown_.LineDistFixed);
  LineDistance->setEnabled(!shown_.LineDistFixed);
  // The masks come after the lines that enable controls. Run earlier, a masked control would be
  // switched on again.
  ApplyEnableMask();
  ApplyHideMask();
  if (caller_ == 2) GreyDisabled();
  if (preview) PreviewBox->update();
}

void TFrmTextStyle::ApplyEnableMask() {
  for (int b = 0; b < kStyleFormBits; ++b)
    if (enableMask_ & Bit(b)) MaskControl(b)->setEnabled(false);
}

void TFrmTextStyle::ApplyHideMask() {
  // Sets each control both ways, so a control whose bit is cleared becomes visible again.
  for (int b = 0; b < kStyleFormBits; ++b) MaskControl(b)->setVisible(!(hideMask_ & Bit(b)));
}

void TFrmTextStyle::GreyDisabled() {
  // Goes by the mask, not by the widgets' state: a control disabled for another reason is not
  // coloured here.
  for (int b = 0; b < kStyleFormBits; ++b)
    if (enableMask_ & Bit(b)) SetColour(MaskControl(b), false);
}

void TFrmTextStyle::LineSpacingClick() {
  // The two radio buttons exclude each other, so one of them tells the whole state. shown_ must be
  // updated first, because RefreshControls sets both buttons from it.
  shown_.LineDistFixed = RBLineDistFixed->isChecked();
  RefreshControls(true);
}

void TFrmTextStyle::BoldClick() {
  shown_.Bold = bold->isChecked();
  if (shown_.Bold) {
    // Brings back the last real weight, since a vector font needs a thickness to look bold. When
    // texts are changed, this happens only if the weight is marked.
    if (!IsWinFont() && (caller_ != 2 || ChBxChangeWeight->isChecked())) Width->setText(AnsiQ(rememberedWeight_));
  } else {
    // The weight is remembered before it may be overwritten. With "7" in a vector style, switching
    // bold off keeps "7" in the disabled edit and switching it on shows "7" again; a Windows font
    // gets "1".
    RememberWeight(QAnsi(Width->text()));
    Width->setText(IsWinFont() ? QStringLiteral("1") : Width->text());
  }
  // The edits have to be final before they are copied into shown_, or the comparison and the
  // preview would use the old weight.
  FormToStyle(shown_);
  RefreshControls(true);
}

// Works as BoldClick does, with the slant in place of the weight and "0" as the plain value for
// Windows fonts.
void TFrmTextStyle::ItalicClick() {
  shown_.Italic = italic->isChecked();
  if (shown_.Italic) {
    if (!IsWinFont() && (caller_ != 2 || ChBxChangeSlant->isChecked()))
      ItalicAngle->setText(AnsiQ(rememberedSlant_));
  } else {
    RememberSlant(QAnsi(ItalicAngle->text()));
    ItalicAngle->setText(IsWinFont() ? QStringLiteral("0") : ItalicAngle->text());
  }
  FormToStyle(shown_);
  RefreshControls(true);
}

void TFrmTextStyle::FaceChanged() {
  const bool vector = FaceName->SelectedKind() == kFontItemVector;
  // Only a change between the two font kinds touches the values. With bold on and weight "6",
  // going to a Windows font remembers "6" and writes "1"; going back to a vector font writes "6"
  // again. Between two fonts of one kind nothing is rewritten.
  if (wasVector_ && !vector) {
    if (bold->isChecked()) {
      RememberWeight(QAnsi(Width->text()));
      Width->setText("1");
    }
    if (italic->isChecked()) {
      RememberSlant(QAnsi(ItalicAngle->text()));
      ItalicAngle->setText("0");
    }
  } else if (!wasVector_ && vector) {
    if (bold->isChecked()) Width->setText(AnsiQ(rememberedWeight_));
    if (italic->isChecked()) ItalicAngle->setText(AnsiQ(rememberedSlant_));
  }
  wasVector_ = vector;
  FormToStyle(shown_);
  RefreshControls(true);
}

void TFrmTextStyle::LineDistComboChange() {
  // The first call brings the chosen entry into shown_, from which LineSpacingText derives the
  // number; the second takes the edit's new text over. Without it shown_ would keep the old
  // spacing text.
  FormToStyle(shown_);
  LineDistance->setText(AnsiQ(shown_.LineSpacingText()));
  FormToStyle(shown_);
  RefreshControls(true);
}

// The value check of an edit being left; false (focus kept) when invalid.
bool TFrmTextStyle::EditExit(QLineEdit* edit) {
  const std::string text = QAnsi(edit->text());
  std::string error;
  bool valid = true;
  int caption = 0;
  if (edit == Height) valid = CheckFontHeightText(text, &error), caption = kResCaptionHeight;
  else if (edit == LineDistance) valid = CheckLineDistanceText(text, &error), caption = kResCaptionLineDist;
  else if (edit == Width) valid = CheckWeightText(text, &error), caption = kResCaptionWeight;
  else if (edit == ItalicAngle) valid = CheckSlantText(text, &error), caption = kResCaptionSlant;
  else if (edit == Aspect) valid = CheckAspectText(text, &error), caption = kResCaptionAspect;
  else return true;
  // Disabled values are not the user's to correct.
  if (!edit->isEnabled()) return true;
  if (!valid) {
    // The message box takes the focus and causes another focus-out; the flag keeps the event
    // filter from checking the same value and opening a second box.
    checking_ = true;
    plat::MessageBox(error, Res(caption), plat::MB_OK);
    checking_ = false;
    // The focus is still on its way to another widget here, so it is taken back from the event
    // loop once that has finished. With the edit as context the call is dropped if the edit is
    // gone.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    rejected_ = true;
    return false;
  }
  rejected_ = false;
  FormToStyle(shown_);
  // The preview is drawn at a fixed size, so a new height needs no repaint.
  RefreshControls(edit != Height);
  return true;
}

bool TFrmTextStyle::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return TQxForm::eventFilter(watched, e);
  if (e->type() == QEvent::FocusIn) {
    // Kept at each entry into an edit, as the text that Escape restores.
    entryValue_ = QAnsi(edit->text());
  } else if (e->type() == QEvent::FocusOut && !checking_) {
    // Leaving towards Cancel takes no check: Cancel is always reachable.
    if (QApplication::focusWidget() != Cancel && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
      EditExit(edit);
  } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // Returning true swallows the key, which would otherwise close the whole dialog.
    edit->setText(AnsiQ(entryValue_));
    return true;
  }
  return TQxForm::eventFilter(watched, e);
}

void TFrmTextStyle::ChangeMarkClick(QCheckBox* box) {
  const bool on = box->isChecked();
  auto set = [this](QWidget* w, bool enabled) {
    w->setEnabled(enabled);
    SetColour(w, enabled);
  };
  if (box == ChBxChangeFontname) set(FaceName, on);
  else if (box == ChBxChangeHeight) set(Height, on);
  else if (box == ChBxChangeAspect) set(Aspect, on);
  else if (box == ChBxChangeWeight) {
    // The mark unlocks the bold box, but the weight itself only for a vector font with bold
    // ticked, the same condition as in RefreshControls. The slant mark below works alike.
    bold->setEnabled(on);
    set(Width, on && !IsWinFont() && bold->isChecked());
  } else if (box == ChBxChangeSlant) {
    italic->setEnabled(on);
    set(ItalicAngle, on && !IsWinFont() && italic->isChecked());
  }
}

void TFrmTextStyle::SaveClick() {
  FormToStyle(shown_);
  shown_.Save();
  // Loading the style just written makes the comparison state equal to the shown one, so the combo
  // loses its modified colour.
  saved_.Load(shown_.StyleName);
  RefreshControls(false);
}

void TFrmTextStyle::SaveAsClick() {
  std::string name;
  if (!g_nameQuery(this, Res(kResSaveAs), Res(kResNewName), name) || TrimBlanks(name).empty()) return;
  // The comparison is exact, so upper and lower case make different names. The name is used as
  // typed; trimming serves only to refuse a blank one.
  const bool exists = std::find(styles_.begin(), styles_.end(), name) != styles_.end();
  if (exists && plat::MessageBox(name + Res(kResExistsOverwrite), Res(kResSaveAs), plat::MB_OKCANCEL) != plat::IDOK)
    return;
  FormToStyle(shown_);
  // Has to follow FormToStyle, which writes the old currentName_ into the record. Set earlier, the
  // values would be saved under the old name.
  shown_.StyleName = name;
  currentName_ = name;
  shown_.Save();
  if (!exists) styles_.push_back(name);
  std::sort(styles_.begin(), styles_.end());
  FillStyleCombo(name);
  saved_.Load(name);
  RefreshControls(false);
}

void TFrmTextStyle::RenameClick() {
  if (currentName_ == kStandard) {
    plat::MessageBox(std::string(kStandard) + Res(kResCannotRename), Res(kResRename), plat::MB_OK);
    return;
  }
  std::string name = currentName_;
  if (!g_nameQuery(this, Res(kResRename), Res(kResRenamePrompt), name) || TrimBlanks(name).empty()) return;
  // A name already in the list ends the command without a message; that includes the unchanged
  // current name.
  if (std::find(styles_.begin(), styles_.end(), name) != styles_.end()) return;
  FormToStyle(shown_);
  // At this point the record still carries the old name, put there by FormToStyle, so the old
  // entry is erased. The new one receives the values now in the form, including unsaved ones.
  shown_.Erase();
  shown_.StyleName = name;
  shown_.Save();
  // Needs the old currentName_ to find the entry, so the member is changed only afterwards.
  std::replace(styles_.begin(), styles_.end(), currentName_, name);
  std::sort(styles_.begin(), styles_.end());
  currentName_ = name;
  FillStyleCombo(name);
  saved_.Load(name);
  RefreshControls(false);
}

void TFrmTextStyle::DeleteClick() {
  if (currentName_ == kStandard) {
    plat::MessageBox(Res(kResCannotDelete), Res(kResDeleteCaption), plat::MB_OK);
    return;
  }
  if (plat::MessageBox(currentName_ + Res(kResWillBeDeleted), Res(kResDeleteCaption), plat::MB_OKCANCEL) !=
      plat::IDOK)
    return;
  // Puts currentName_ into the record, so that Erase removes the style the user was asked about.
  FormToStyle(shown_);
  shown_.Erase();
  auto it = std::find(styles_.begin(), styles_.end(), currentName_);
  if (it == styles_.end()) return;
  const size_t at = size_t(it - styles_.begin());
  styles_.erase(it);
  // An emptied list is read again from the file, because the next line takes an entry from it.
  if (styles_.empty()) styles_ = StyleNameList(styleFile_);
  // The style before the deleted one is selected next. Deleting C from A, B, C has at = 2 and
  // selects B; deleting A has at = 0 and selects the new first one, B.
  const std::string next = styles_[at > 0 ? at - 1 : 0];
  FillStyleCombo(next);
  SelectStyle(next);
}

void TFrmTextStyle::PaintPreview(QPainter& p) {
  const int w = PreviewBox->width(), h = PreviewBox->height();
  p.fillRect(0, 0, w, h, kWindowColour);
  // Reads the controls at each painting, so texts still being typed show up in the next repaint as
  // well.
  FormToStyle(shown_);
  const double s = shown_.LineSpacing();
  // Centres three rows of 40 pixels. For h = 170 and spacing 1: 85 - 100 / 2 - 20 = 15, and the
  // step is 50, so the rows start at 15, 65 and 115 and the last ends at 155, leaving 15 on either
  // side.
  int y = h / 2 - (int(std::lround(s * 2.5 * 40)) / 2) - 20;
  const int step = int(std::lround(s * 1.25 * 40));
  static const char* const kLines[] = {"ABCDEF", "abcdef", "123456"};
  p.setPen(Qt::black);
  if (!IsWinFont()) {
    // A copy is drawn, since the weight and slant of a switched-off bold or italic stay in shown_
    // and must not be lost to the preview.
    TStyleData drawn = shown_;
    if (!drawn.Bold) drawn.Width = "1";
    if (!drawn.Italic) drawn.ItalicAngle = "0";
    for (const char* line : kLines) {
      std::vector<TPreviewStroke> strokes;
      StylePreviewStrokes(line, drawn, 40, strokes);
      float maxX = 0;
      for (const TPreviewStroke& k : strokes) maxX = std::max({maxX, k.x1, k.x2});
      // Centres the row by its right-most stroke, taking the text to start at x = 0. With w = 307
      // and maxX = 100 the offset is 153 - 50 = 103.
      const int offset = w / 2 - int(maxX / 2);
      for (const TPreviewStroke& k : strokes)
        p.drawLine(offset + int(std::lround(k.x1)), int(std::lround(y + 40 - k.y1)), offset + int(std::lround(k.x2)),
                   int(std::lround(y + 40 - k.y2)));
      y += step;
    }
    return;
  }
  TLogFontA lf{};
  // The first character is the kind mark and not part of the name. If the font is not found, the
  // box stays blank.
  const std::string face = shown_.Face.empty() ? std::string() : shown_.Face.substr(1);
  if (!WinFontLookup(face, lf)) return;
  QFont f(AnsiQ(face));
  f.setPixelSize(40);
  f.setBold(shown_.Bold);
  f.setItalic(shown_.Italic);
  float aspect = 1;
  if (!RealOf(shown_.Aspect, aspect) || std::fabs(aspect) < 1e-6f) aspect = 1;
  // Qt wants the stretch as a percentage from 1 to 4000: an aspect of 1.25 gives 125. Unreadable
  // or nearly zero aspects were set to 1 before.
  f.setStretch(std::clamp(int(std::lround(100 * aspect)), 1, 4000));
  p.setFont(f);
  for (const char* line : kLines) {
    p.drawText(QRect(0, y, w, 40), Qt::AlignHCenter | Qt::AlignBottom, QString::fromLatin1(line));
    y += step;
  }
}

// ---- Entry points -----------------------------------------------------------------------------

namespace {

// Shows the form for a caller kind with the settings of a stored style;
// true on OK, when the settings are converted back and stored.
bool RunForm(int16_t callerKind, int16_t storedStyle, TTextSettings& settings) {
  TFrmTextStyle form(QApplication::activeWindow());
  // The order matters: the caller kind sets the masks, the style file resets the proposals, and
  // only then do the settings' own weight and slant become proposals and their values get shown.
  form.SetCaller(callerKind);
  form.SetStyleFile(StyleFileName(false, true));
  GetTextSettings(storedStyle, settings);
  TStyleData style;
  style.FileName = form.CurrentStyleFile();
  StyleFromTextSettings(style, settings, callerKind);
  form.SetBoldItalicDefault(settings.settingC, settings.settingD);
  form.ShowStyle(style);
  if (form.exec() != QDialog::Accepted) return false;
  TStyleData result;
  // Asked for again, because the user may have opened another style file in the form. On Cancel
  // nothing is stored, although settings has already been filled.
  result.FileName = form.CurrentStyleFile();
  form.FormToStyle(result);
  TextSettingsFromStyle(result, settings, callerKind);
  StyleFileStore(form.CurrentStyleFile());
  PutTextSettings(storedStyle, settings);
  return true;
}

}  // namespace

bool TextStyleDialog(int16_t kind) {
  // Kinds 1 and 2 edit the dimension or the third font as the text font.
  ShortStr<8>* other = kind == 1 ? &DwgTextParams(1).font : kind == 2 ? &DwgTextParams(2).font : nullptr;
  // Held by value, because slot 0 is lent to the other font while the form runs. After the form
  // the edited font goes to its own slot and this one comes back, on Cancel as well as on OK.
  const ShortStr<8> textFont = DwgTextParams(0).font;
  if (other) DwgTextParams(0).font = *other;
  TTextSettings settings;
  const bool ok = RunForm(1, 0, settings);
  if (other) {
    *other = DwgTextParams(0).font;
    DwgTextParams(0).font = textFont;
  }
  // Kind 2 additionally makes the accepted settings the current ones.
  if (ok && kind == 2) CurTextSettings() = settings;
  return ok;
}

bool DimTextStyleDialog() {
  TTextSettings settings;
  // Caller kind 3 selects the masks, and 1 is the stored style that is read and written.
  return RunForm(3, 1, settings);
}

bool TextStyleDialog3() {
  TTextSettings settings;
  return RunForm(5, 3, settings);
}

// ---- The change of texts ----------------------------------------------------------------------

void ChangeDataFromForm(const TFrmTextStyle& f, TChangeData& d) {
  d.changeFont = f.ChBxChangeFontname->isChecked();
  d.changeHeight = f.ChBxChangeHeight->isChecked();
  d.changeWeight = f.ChBxChangeWeight->isChecked();
  d.changeSlant = f.ChBxChangeSlant->isChecked();
  d.changeAspect = f.ChBxChangeAspect->isChecked();
  d.styleName = QAnsi(f.CBTextStyle->currentText());
  // Unmarked values are left as they are in the record, and so are marked ones whose text cannot
  // be read.
  if (d.changeFont) {
    const std::string face = f.FaceName->SelectedFace();
    if (!face.empty()) {
      d.trueType = face[0] != 'S';
      d.font = face;
      if (d.trueType) {
        // The name goes in without its kind mark. Clearing the field and copying one character
        // less than its size guarantees a terminating zero, also for a name that is too long.
        std::memset(d.logFont.faceName, 0, sizeof d.logFont.faceName);
        std::strncpy(d.logFont.faceName, face.c_str() + 1, sizeof d.logFont.faceName - 1);
      }
    }
  }
  double len = 0;
  if (d.changeHeight && EditStrToLen(Str255(TrimBlanks(QAnsi(f.Height->text()))), len)) d.height = float(len);
  if (d.changeWeight) {
    d.bold = f.bold->isChecked();
    int16_t w = 0;
    if (StrToShort(Str255(TrimBlanks(QAnsi(f.Width->text()))), w) == 0) d.weight = w;
  }
  if (d.changeSlant) {
    d.italic = f.italic->isChecked();
    float v = 0;
    // The record holds the slant in radians, while the edit holds an angle text.
    const std::string radians = AngleTextToRadians(QAnsi(f.ItalicAngle->text()));
    if (!radians.empty() && RealOf(radians, v)) d.slant = v;
  }
  float a = 0;
  if (d.changeAspect && RealOf(QAnsi(f.Aspect->text()), a)) d.aspect = a;
}

namespace {

// Shows the record's values in the form; weight and slant shown are the
// record's when bold or italic is set, else its defaults, which the form
// also proposes.
void ShowChangeData(TFrmTextStyle& form, const TChangeData& d) {
  // Must come first, since it resets the proposals and shows the standard style; the record's
  // values are then laid over it.
  form.SetStyleFile(StyleFileName(false, true));
  TStyleData style;
  style.FileName = form.CurrentStyleFile();
  style.StyleName = d.styleName;
  style.Face = d.font;
  Str255 h;
  LenToEditStr(h, d.height);
  style.Height = h.str();
  StyleSetBoldItalic(style, d.bold, d.italic, d.trueType, d.italic ? d.slant : d.italicSlant,
                     d.bold ? d.weight : d.boldWeight);
  Str255 a;
  RealToStr(a, d.aspect);
  style.Aspect = a.str();
  // The change record has no line spacing, so the form gets a free spacing of 1.0 as a neutral
  // value.
  style.LineDistFixed = false;
  style.LineDistance = "1.0";
  form.SetBoldItalicDefault(d.boldWeight, d.italicSlant);
  form.ShowStyle(style);
}

}  // namespace

void ChangeTextDialog(TChangeData& d, bool& ok) {
  ok = false;
  TFrmTextStyle form(QApplication::activeWindow());
  form.SetCaller(2);
  ShowChangeData(form, d);
  if (form.exec() != QDialog::Accepted) return;
  // The record is written only after OK, so a cancelled dialog leaves it unchanged.
  ChangeDataFromForm(form, d);
  ok = true;
}

int16_t MacroTextStyleDialog(uint32_t disabled, TChangeData& d) {
  TFrmTextStyle form(QApplication::activeWindow());
  form.SetCaller(0);
  // Has to follow SetCaller, which would overwrite the mask with that of kind 0. The result is 1
  // for OK and 2 for Cancel.
  form.SetEnableMask(disabled);
  ShowChangeData(form, d);
  if (form.exec() != QDialog::Accepted) return 2;
  // The macro's form has no change marks: every value is taken.
  for (QCheckBox* mark : {form.ChBxChangeFontname, form.ChBxChangeHeight, form.ChBxChangeWeight,
                          form.ChBxChangeSlant, form.ChBxChangeAspect})
    mark->setChecked(true);
  ChangeDataFromForm(form, d);
  return 1;
}

void ChangeTextStyleDialog(TChangeData& d, bool& ok) {
  ok = false;
  constexpr int16_t kCaller = 2, kStored = 2;
  TFrmTextStyle form(QApplication::activeWindow());
  form.SetCaller(kCaller);
  form.SetStyleFile(StyleFileName(false, true));
  TTextSettings settings;
  GetTextSettings(kStored, settings);
  TStyleData style;
  style.FileName = form.CurrentStyleFile();
  StyleFromTextSettings(style, settings, kCaller);
  // The proposals come from stored style 2 here, not from the change record, whose values are not
  // shown.
  form.SetBoldItalicDefault(settings.settingC, settings.settingD);
  form.ShowStyle(style);
  if (form.exec() != QDialog::Accepted) return;
  TStyleData result;
  result.FileName = form.CurrentStyleFile();
  form.FormToStyle(result);
  TextSettingsFromStyle(result, settings, kCaller);
  // The accepted form is used twice: the whole of it goes into stored style 2, while the change
  // record receives only the marked values.
  ChangeDataFromForm(form, d);
  StyleFileStore(form.CurrentStyleFile());
  PutTextSettings(kStored, settings);
  ok = true;
}

void TextStyleFormsInstall(bool on) {
  // Style 2 is the one the dimensioning keeps for its changes; without a
  // stored style only the change record is edited.
  DimChangeStyleForm() = on ? [](int16_t style, TChangeData& d) {
    // Stays false if the dialog is cancelled, which tells the dimensioning that the record was not
    // changed.
    bool ok = false;
    if (style == 2) ChangeTextStyleDialog(d, ok);
    else ChangeTextDialog(d, ok);
    return ok;
  } : TDimStyleForm(nullptr);
  // The dimension text settings' style key edits the dimension text style.
  SetDimTextStyleForm(on ? &DimTextStyleDialog : nullptr);
  // The wall dimensions' texts use text style 3.
  SetWallDimTextStyleForm(on ? &TextStyleDialog3 : nullptr);
}
