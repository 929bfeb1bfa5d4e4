// Tanzeige, the progress form of the exchange runs: layer field, bar and
// the cancel button.
#include "app/ui/exchange/progressform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "platform/text/codepage.h"

namespace {
// Puts a window on the exchange runs' progress state. Each override calls the TExchangeProgress
// method first and then mirrors the value in its widget, so the base state and the display change
// together. The cancel button goes through AbbruchClick to the base alone and leaves the window
// open. Texts come in the platform's ANSI code page and pass through FromAnsi, because
// QString::fromStdString reads UTF-8.
QString FromAnsi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
}  // namespace

Tanzeige::Tanzeige(QWidget* parent) : QDialog(parent) {
  setObjectName("anzeige");
  setModal(false);
  setFixedSize(375, 144);
  Label1 = new QLabel(QString::fromUtf8("Vrstva:"), this);
  Label1->setGeometry(16, 16, 60, 20);
  Layer = new QLineEdit(this);
  Layer->setReadOnly(true);
  Layer->setGeometry(80, 14, 279, 22);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(16, 52, 343, 20);
  ProgressBar1->setRange(0, 100);
  Abbruch = new QPushButton(QString::fromUtf8("Storno"), this);
  Abbruch->setGeometry(143, 92, 89, 28);
  connect(Abbruch, &QPushButton::clicked, this, [this] { AbbruchClick(); });
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = s->availableGeometry();
    // Integer halves, 187 and 72: on a free area of 1920 x 1080 at the origin the centre is (959,
    // 539) and the form goes to (772, 467).
    move(r.center() - QPoint(375 / 2, 144 / 2));
  }
}

void Tanzeige::SetCaption(const std::string& text) {
  TExchangeProgress::SetCaption(text);
  setWindowTitle(FromAnsi(text));
}

void Tanzeige::SetRange(int32_t minimum, int32_t maximum) {
  TExchangeProgress::SetRange(minimum, maximum);
  ProgressBar1->setRange(minimum, maximum);
}

void Tanzeige::SetPosition(int32_t pos) {
  TExchangeProgress::SetPosition(pos);
  ProgressBar1->setValue(pos);
}

void Tanzeige::SetLayerText(const std::string& text) {
  TExchangeProgress::SetLayerText(text);
  Layer->setText(FromAnsi(text));
}

void Tanzeige::HideLayerAndCancel() {
  TExchangeProgress::HideLayerAndCancel();
  Layer->hide();
  Label1->hide();
  Abbruch->hide();
}

void Tanzeige::Show() {
  TExchangeProgress::Show();
  show();
}

void Tanzeige::Close() {
  TExchangeProgress::Close();
  // Hiding keeps the object alive; it ends with the std::unique_ptr the factory returned.
  hide();
}

void Tanzeige::AbbruchClick() { TExchangeProgress::AbbruchClick(); }

void ExchangeProgressFormInstall() {
  SetExchangeProgressFactory([]() -> std::unique_ptr<TExchangeProgress> { return std::make_unique<Tanzeige>(); });
}
