// The text search criteria form.
#include "app/ui/frmtxtsearch.h"

#include <iterator>

#include "app/ui/fontcombo.h"
#include "app/ui/fontlist.h"
#include "app/ui/frmtxtstyle.h"
#include "app/ui/restable.h"
#include "commands/draw2d/text/textsearch.h"
#include "commands/edit2d/select/selfilter.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/strings.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Shows the text search criteria in a modal form and writes them back on OK. TextSearchDialog
// drives the order: LoadCriteria copies the stored TTextSearch into the widgets, exec runs the
// form, and StoreCriteria puts the values back after acceptance. Cancel therefore leaves the
// stored criteria as they were. The event filter checks the height text when its field loses the
// focus.
constexpr int kResCaptionHeight = 64852;
const TResourceString kTexts[] = {{kResCaptionHeight, "Velikost písma"}};

std::string Res(int id) { return TableText<kTexts>(id); }

// The flag bits this form owns. StoreCriteria clears and rebuilds these and passes the rest of the
// flags through unchanged.
constexpr int16_t kCriteriaBits = kSearchFont | kSearchHeight | kSearchBold | kSearchItalic;

TFrmTxtSearch* g_form = nullptr;

}  // namespace

// Null while no form exists.
TFrmTxtSearch* FrmTxtSearch() { return g_form; }

TFrmTxtSearch::TFrmTxtSearch(QWidget* parent) : TQxForm(parent) {
  setObjectName("FrmTxtSearch");
  setWindowTitle(QString::fromUtf8("Hledání textu"));
  setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(431, 242);
  GroupBoxTextPara = new QGroupBox(QString::fromUtf8("Parametry textu"), this);
  GroupBoxTextPara->setObjectName("GroupBoxTextPara");
  GroupBoxTextPara->setGeometry(8, 8, 415, 180);
  auto check = [this](const char* name, const char* text, int y) {
    auto* c = new QCheckBox(QString::fromUtf8(text), GroupBoxTextPara);
    c->setObjectName(name);
    c->setGeometry(12, y, 130, 22);
    return c;
  };
  CBFont = check("CBFont", "Typ písma:", 28);
  CBHeight = check("CBHeight", "Velikost písma:", 64);
  CBBold = check("CBBold", "Tučné", 100);
  CBItalic = check("CBItalic", "Kurzíva", 136);
  FaceName = new TFontCombo(GroupBoxTextPara);
  FaceName->move(150, 28);
  EditHeight = new QLineEdit(GroupBoxTextPara);
  EditHeight->setObjectName("EditHeight");
  EditHeight->setGeometry(150, 64, 120, 22);
  EditHeight->installEventFilter(this);
  auto button = [this](const char* name, const char* text, int x) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(name);
    b->setGeometry(x, 204, 90, 26);
    return b;
  };
  BtnOk = button("BtnOk", "OK", 135);
  BtnOk->setDefault(true);
  BtnCancel = button("BtnCancel", "Storno", 233);
  BtnHelp = button("BtnHelp", "Nápověda", 331);
  connect(BtnOk, &QPushButton::clicked, this, [this] { accept(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  // clicked comes from the user and not from setChecked, so LoadCriteria has to set the enabled
  // state of both fields itself.
  connect(CBFont, &QCheckBox::clicked, this, [this] { FaceName->CB_Face->setEnabled(CBFont->isChecked()); });
  connect(CBHeight, &QCheckBox::clicked, this, [this] { EditHeight->setEnabled(CBHeight->isChecked()); });
  connect(EditHeight, &QLineEdit::textEdited, this, [this] {
    EditRejectBadChar(EditHeight);
    ReplaceComma(EditHeight);
  });
  g_form = this;
}

TFrmTxtSearch::~TFrmTxtSearch() {
  // Compares first, so that destroying an older form does not clear the pointer to a newer one.
  if (g_form == this) g_form = nullptr;
}

void TFrmTxtSearch::FillFaceCombo() {
  FaceName->FillList(FontListAll());
  FaceName->CB_Face->setCurrentIndex(FaceName->CB_Face->count() > 0 ? 0 : -1);
}

void TFrmTxtSearch::LoadCriteria() {
  // Must come first, because FaceComboIndex below searches the entries it fills in.
  FillFaceCombo();
  TTextSearch t;
  TextSearchGet(t);
  CBFont->setChecked(t.flags & kSearchFont);
  CBHeight->setChecked(t.flags & kSearchHeight);
  CBBold->setChecked(t.flags & kSearchBold);
  CBItalic->setChecked(t.flags & kSearchItalic);
  Str255 h;
  LenToEditStr(h, t.height);
  EditHeight->setText(AnsiQ(h.str()));
  std::string face;
  // The stored font name has no kind letter, so "S" is put before it for the search. With an empty
  // name, the face comes from SrchFontAttrGet.
  if (!t.font.empty()) face = "S" + t.font.str();
  else SrchFontAttrGet(true, face);
  bool notFound = true;
  const int i = FaceComboIndex(face, *FaceName->CB_Face, notFound);
  FaceName->CB_Face->setCurrentIndex(i >= 0 ? i : (FaceName->CB_Face->count() > 0 ? 0 : -1));
  FaceName->CB_Face->setEnabled(CBFont->isChecked());
  EditHeight->setEnabled(CBHeight->isChecked());
}

void TFrmTxtSearch::StoreCriteria() {
  TTextSearch t;
  // Starts from the stored values, so members without a widget here survive the write.
  TextSearchGet(t);
  const int i = FaceName->CB_Face->currentIndex();
  const char letter = FontKindLetter(QxComboItemValue(*FaceName->CB_Face, i));
  const std::string name = i >= 0 ? QAnsi(FaceName->CB_Face->itemText(i)) : std::string();
  // For kinds T and W the letter is joined to the name, as in "T" + "Arial" = "TArial", and t.font
  // is emptied so that LoadCriteria does not prefer it. Other kinds keep the first 8 characters:
  // "ABCDEFGHIJ" is stored as "ABCDEFGH". With no current row neither font name changes.
  if (letter == 'T' || letter == 'W') {
    t.font = "";
    t.ttFont = std::string(1, letter) + name;
  } else if (i >= 0) {
    t.font = name.substr(0, 8);
  }
  double len = 0;
  // A text that does not convert leaves the previous height in force.
  if (EditStrToLen(Str255(QAnsi(EditHeight->text())), len)) t.height = float(len);
  t.flags = int16_t((t.flags & ~kCriteriaBits) | (CBFont->isChecked() ? kSearchFont : 0) |
                    (CBHeight->isChecked() ? kSearchHeight : 0) | (CBBold->isChecked() ? kSearchBold : 0) |
                    (CBItalic->isChecked() ? kSearchItalic : 0));
  TextSearchPut(t);
}

bool TFrmTxtSearch::eventFilter(QObject* watched, QEvent* e) {
  // The message box itself moves the focus, and checking_ keeps that from starting a second check.
  // Cancel is exempt so that a wrong height cannot hold the user in the form.
  if (watched == EditHeight && e->type() == QEvent::FocusOut && !checking_ &&
      QApplication::focusWidget() != BtnCancel && EditHeight->isEnabled()) {
    std::string error;
    if (!CheckFontHeightText(QAnsi(EditHeight->text()), &error)) {
      checking_ = true;
      plat::MessageBox(error, Res(kResCaptionHeight), plat::MB_OK);
      checking_ = false;
      // Deferred to the event loop, since the focus change that led here is still under way. With
      // EditHeight as context, the call is dropped if the field is destroyed first.
      QTimer::singleShot(0, EditHeight, [this] { EditHeight->setFocus(); });
    }
  }
  return TQxForm::eventFilter(watched, e);
}

bool TextSearchDialog() {
  TFrmTxtSearch form(QApplication::activeWindow());
  form.LoadCriteria();
  const bool ok = form.exec() == QDialog::Accepted;
  if (ok) form.StoreCriteria();
  return ok;
}

void TextSearchDialogInstall(bool on) { SetTextSearchDialog(on ? &TextSearchDialog : nullptr); }
