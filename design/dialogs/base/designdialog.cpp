// The base dialog, its data exchange and the cancel window.
#include "design/dialogs/base/designdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "design/dialogs/fields/fieldnumber.h"
#include "libs/designconn/include/designconn.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"

QString DesignText(int32_t id) { return ShownUnits(QString::fromStdString(plat::AnsiToUtf8(LoadStringID(id)))); }

QString DesignNumber(double value, int decimals, int width) {
  return ShownDecimals(QString::asprintf("%*.*f", width, decimals, value));
}

// A field's number is written "%.*g": 6 significant digits for a float
// member, 15 for a double. Two things differ from that on purpose:
// - A double member that holds exactly a float's value (a length taken over
//   from a float) is written at a float's precision: "0,1", not the
//   "0,100000001490116" that 15 digits give. Those extra digits are noise no
//   one typed, shown as if they were the value; the shorter text reads back
//   to the same double, so nothing stored changes. A double's own digits
//   (2/3) keep all 15.
// - The decimal separator is the station's (a comma on a Czech station),
//   where "%g" writes the point whatever the station: the calculator reads
//   "," and "." alike, so a text written here is read back unchanged.
// DialogTest.FieldsWriteTheStationsSeparatorAndNoFloatNoise shows both.
QString FieldNumber(double value, int significant) {
  if (!std::isfinite(value)) return QString::asprintf("%g", value);
  if (significant > 7 && double(float(value)) == value) {
    // The shortest text, at most a float's digits, that gives the float
    // back; never fewer digits than the whole part has (250 is no 2.5e+02).
    const int whole = std::fabs(value) >= 1 ? int(std::floor(std::log10(std::fabs(value)))) + 1 : 1;
    for (int digits = 1; digits <= 9; ++digits) {
      if (QString::asprintf("%.*g", digits, value).toFloat() == float(value)) {
        significant = std::min(significant, std::max(digits, whole));
        break;
      }
    }
  }
  QString t = QString::asprintf("%.*g", significant, value);
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  return ShownDecimals(t);
}

bool FieldValue(const QString& text, double* value) { return value && ReadShownNumber(text, *value); }

QString ShownUnits(const QString& text) {
  if (!text.contains(QLatin1Char('m'))) return text;
  static const QRegularExpression unit(QStringLiteral("(?<![\\p{L}\\d])m([23])(?![\\p{L}\\d])"));
  QString out = text;
  qsizetype from = 0;
  for (QRegularExpressionMatch m = unit.match(out, from); m.hasMatch(); m = unit.match(out, from)) {
    out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) == QLatin1String("2") ? QStringLiteral("m²")
                                                                                           : QStringLiteral("m³"));
    from = m.capturedStart() + 2;
  }
  return out;
}

namespace {
DesignMessageProc g_message = nullptr;
QString G6(double v) { return FieldNumber(v, 6); }
}  // namespace

void SetDesignMessageProc(DesignMessageProc proc) { g_message = proc; }
void DesignMessage(QWidget* owner, const QString& text) {
  if (g_message) return g_message(owner, text);
  QMessageBox::warning(owner, QString(), text, QMessageBox::Ok);
}

void CDataExchange::Fail(QWidget* control) {
  failed = true;
  if (!failedControl) failedControl = control;
}

int32_t EvalInputExpression(CDesignDialog*, const char* text, double* value) {
  calc_init(7);
  const size_t n = std::strlen(text ? text : "");
  char* copy = static_cast<char*>(heap_calloc(n + 1, 1));
  if (!copy) return DC_CALC_EMPTY;  // no memory: the field counts as not evaluated
  if (n) std::memcpy(copy, text, n);
  int32_t ok = 0;
  double result = 0;
  calc_expression(copy, &result, &ok);
  heap_free(copy);
  if (ok) {
    *value = result;
    return 0;
  }
  int32_t code = 0, position = 0;
  calc_error(&code, &position);
  return code ? code : DC_CALC_SYNTAX;
}

namespace {
QLineEdit* Edit(CDataExchange* dx, int id) { return dx->dialog->ControlAs<QLineEdit>(id); }

// Reads the field's expression; false (message shown, exchange failed) when
// the calculator rejects it.
bool ReadExpr(CDataExchange* dx, int id, double* value) {
  if (dx->failed) return false;
  QLineEdit* e = Edit(dx, id);
  if (!e) return false;
  const std::string text = plat::Utf8ToAnsi(e->text().toStdString());
  double v = 0;
  if (EvalInputExpression(dx->dialog, text.c_str(), &v) != 0) {
    DesignMessage(dx->dialog, DesignText(61946));
    dx->Fail(e);
    return false;
  }
  *value = v;
  return true;
}

void WriteText(CDataExchange* dx, int id, const QString& text) {
  if (QLineEdit* e = Edit(dx, id)) {
    const QSignalBlocker block(e);  // filling from code is no user's change
    e->setText(text);
  }
}

// A value that fits the member's type (an int out of its range fails).
bool FitsInt(double v) { return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0; }
}  // namespace

void DDX_ExprUInt(CDataExchange* dx, int id, int32_t& value) { DDX_ExprInt(dx, id, value); }

void DDX_ExprInt(CDataExchange* dx, int id, int32_t& value) {
  if (!dx->save) return WriteText(dx, id, QString::asprintf("%d", value));
  double v;
  if (!ReadExpr(dx, id, &v)) return;
  if (!FitsInt(v)) {
    DesignMessage(dx->dialog, DesignText(61946));
    return dx->Fail(Edit(dx, id));
  }
  value = int32_t(std::trunc(v));
}

void DDX_ExprFloat(CDataExchange* dx, int id, float& value) {
  if (!dx->save) return WriteText(dx, id, FieldNumber(double(value), 6));
  double v;
  if (ReadExpr(dx, id, &v)) value = float(v);
}

void DDX_ExprDouble(CDataExchange* dx, int id, double& value) {
  if (!dx->save) return WriteText(dx, id, FieldNumber(value, 15));
  double v;
  if (ReadExpr(dx, id, &v)) value = v;
}

void DDX_TextString(CDataExchange* dx, int id, std::string& value) {
  QLineEdit* e = Edit(dx, id);
  if (!e || dx->failed) return;
  if (dx->save)
    value = plat::Utf8ToAnsi(e->text().toStdString());
  else
    WriteText(dx, id, QString::fromStdString(plat::AnsiToUtf8(value)));
}

namespace {
void RangeFailed(CDataExchange* dx, int id, int msg, const QString& lo, const QString& hi) {
  QString text = DesignText(msg);
  text.replace("%1", lo).replace("%2", hi);
  DesignMessage(dx->dialog, text);
  dx->Fail(dx->dialog->Control(id));
}
}  // namespace

void DDV_MinMaxFloat(CDataExchange* dx, int id, double value, double minimum, double maximum) {
  if (!dx->save || dx->failed) return;
  if (value < minimum || value > maximum) RangeFailed(dx, id, 61715, G6(minimum), G6(maximum));
}
void DDV_MinMaxInt(CDataExchange* dx, int id, int32_t value, int32_t minimum, int32_t maximum) {
  if (!dx->save || dx->failed) return;
  if (value < minimum || value > maximum)
    RangeFailed(dx, id, 61714, QString::number(minimum), QString::number(maximum));
}

// ---- the base dialog -----------------------------------------------------------

CDesignDialog::CDesignDialog(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
  setObjectName(QString("designdlg%1").arg(templateId));
  DesignDialogBorn(this);
}

CDesignDialog::~CDesignDialog() { DesignDialogGone(this); }

void CDesignDialog::AddControl(int id, QWidget* control) {
  controls_[id] = control;
  control->setObjectName(QString::number(id));
  // A button takes the focus when clicked, so that the field being left
  // applies its value before the click is handled.
  if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setFocusPolicy(Qt::StrongFocus);
  if (id == kHelpId)
    if (auto* b = qobject_cast<QAbstractButton*>(control)) connect(b, &QAbstractButton::clicked, this, [this] { OnHelp(); });
}

QWidget* CDesignDialog::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

bool CDesignDialog::UpdateData(bool save) {
  CDataExchange dx{this, save};
  DoDataExchange(&dx);
  if (dx.failed && dx.failedControl) {
    dx.failedControl->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(dx.failedControl)) e->selectAll();
  }
  return !dx.failed;
}

void CDesignDialog::ApplyOnLeave(int id, std::function<void()> apply) {
  if (QWidget* w = Control(id)) {
    applyOnLeave_[w] = std::move(apply);
    w->installEventFilter(this);
  }
}

bool CDesignDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    auto it = applyOnLeave_.find(watched);
    if (it != applyOnLeave_.end() && it->second) it->second();
  }
  return QDialog::eventFilter(watched, e);
}

int32_t CDesignDialog::JoinDialog(QWidget*, void*, int32_t, int32_t) { return 0; }
int32_t CDesignDialog::SetData(uint32_t, uint32_t, const void*) { return 0; }
int32_t CDesignDialog::GetData(uint32_t, uint32_t, void*) { return 0; }

void CDesignDialog::PostClose(int32_t ok) {
  QTimer::singleShot(0, this, [this, ok] { ok ? accept() : reject(); });
}

void CDesignDialog::OnHelp() {
  if (joinedCount > 0 && currentTab >= ownTabCount && currentTab - ownTabCount < joinedCount) {
    lmConDlgHelp(this, joined[currentTab - ownTabCount]);
    return;
  }
  // The help pages: HTML beside the help file, one per dialog template.
  QFileInfo help(QString::fromStdString(plat::AnsiToUtf8(GetHelpPath())));
  const QString page = help.absolutePath() + QString("/help/%1.html").arg(templateId_);
  if (QFileInfo::exists(page) && plat::OpenWithProgram(page.toStdString())) return;
  DesignMessage(this, QString::fromUtf8("Nápověda k tomuto dialogu není nainstalována (%1).").arg(page));
}

void CDesignDialog::showEvent(QShowEvent* e) {
  // While an extension's window replaces the dialog, showing the dialog
  // shows that window instead.
  if (standalone && companion) {
    QTimer::singleShot(0, this, [this] { hide(); });
    companion->show();
    companion->setFocus();
    return;
  }
  QDialog::showEvent(e);
  TidyShownTexts(this);
}

namespace {
// A label's text as Czech writes it (see TidyShownTexts).
QString Tidied(const QString& text) {
  if (text.trimmed() == QLatin1String("stup")) return QStringLiteral("°");
  // A label keeps its colon as written, a blank before it too ("Šířka :").
  return ShownUnits(text);
}
}  // namespace

void TidyShownTexts(QWidget* root) {
  if (!root) return;
  for (QLabel* l : root->findChildren<QLabel*>())
    if (l->textFormat() != Qt::RichText && !l->text().isEmpty())
      if (const QString t = Tidied(l->text()); t != l->text()) l->setText(t);
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
    if (const QString t = Tidied(b->text()); t != b->text()) b->setText(t);
  for (QGroupBox* g : root->findChildren<QGroupBox*>())
    if (const QString t = Tidied(g->title()); t != g->title()) g->setTitle(t);
}

// ---- the cancel window ---------------------------------------------------------

CAbbruchDlg::CAbbruchDlg(QWidget* parent, const char* text) : CDesignDialog(kTemplate, parent) {
  if (text) text_ = text;
  startTime = plat::ClockNs() / 1000000000;
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  auto* box = new QVBoxLayout(this);
  label_ = new QLabel(QString::fromStdString(plat::AnsiToUtf8(text_)), this);
  label_->setAlignment(Qt::AlignCenter);
  auto* storno = new QPushButton("Storno", this);
  box->addWidget(label_);
  box->addWidget(storno, 0, Qt::AlignHCenter);
  AddControl(kTextId, label_);
  AddControl(2, storno);
  connect(storno, &QPushButton::clicked, this, [this] { reject(); });
  setWindowTitle(" ");
}

CAbbruchDlg::~CAbbruchDlg() = default;

bool CAbbruchDlg::Create() {
  adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  show();
  shown = 1;
  return true;
}

void CAbbruchDlg::reject() { cancelled = 1; }
