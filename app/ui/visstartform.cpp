// The start form of the transfer to the visualisation program: the current
// step, the progress bar and the cancel button.
#include "app/ui/visstartform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Shows the progress of a long transfer without an event loop of its own: the setters and
// Cancelled call Pump, which processes the waiting events. A click on the cancel button handled
// there only sets a flag, and the transfer learns of it by asking Cancelled. OnShowStartParvo
// begins a run by clearing the flag and the bar, and hides the button until ShowCancelButton.
TFoStartParvoOEM::TFoStartParvoOEM(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("FoStartParvoOEM");
  setWindowTitle("VELMAR");
  // The messages let through between steps reach only this form: the rest
  // of the program waits for the transfer.
  setWindowModality(Qt::ApplicationModal);
  auto* lay = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setMinimumWidth(320);
  StatusUebergabe = new QProgressBar(this);
  StatusUebergabe->setObjectName("StatusUebergabe");
  StatusUebergabe->setRange(0, 100);
  StatusUebergabe->setValue(0);
  TbAbbrechen = new QPushButton("Storno", this);
  TbAbbrechen->setObjectName("TbAbbrechen");
  lay->addWidget(Label1);
  lay->addWidget(StatusUebergabe);
  lay->addWidget(TbAbbrechen, 0, Qt::AlignHCenter);
  QObject::connect(TbAbbrechen, &QPushButton::clicked, this, [this] { OnExitClick(); });
  // Pump reads the elapsed time, which is defined only once the timer has been started.
  sincePump_.start();
}

void TFoStartParvoOEM::SetLabel(const std::string& text) {
  Label1->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
  Pump(true);
}

void TFoStartParvoOEM::OnShowStartParvo() {
  cancelled_ = false;
  StatusUebergabe->setValue(0);
  TbAbbrechen->hide();
  // The size must be settled before the centring below, which uses rect().
  adjustSize();
  if (QScreen* s = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())) {
    const QRect r = s->availableGeometry();
    move(r.center() - rect().center());
  }
  show();
  raise();
  Pump(true);
}

void TFoStartParvoOEM::ShowCancelButton() {
  TbAbbrechen->show();
  StatusUebergabe->show();
  Pump(true);
}

void TFoStartParvoOEM::SetProgress(int percent) {
  // QProgressBar ignores a value outside its range, so 130 is cut to 100 and -5 to 0 instead of
  // leaving the old value standing.
  StatusUebergabe->setValue(percent < 0 ? 0 : percent > 100 ? 100 : percent);
  Pump(false);
}

void TFoStartParvoOEM::Reshow() {
  show();
  raise();
  Pump(true);
}

int TFoStartParvoOEM::Progress() const { return StatusUebergabe->value(); }

bool TFoStartParvoOEM::Cancelled() {
  // Pumping first lets a click that is still waiting set the flag before it is read.
  Pump(false);
  return cancelled_;
}

void TFoStartParvoOEM::Pump(bool now) {
  if (!now && sincePump_.elapsed() < 20) return;
  QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Restarted after the events, so the time spent on them does not count towards the next 20 ms.
  sincePump_.restart();
}

std::unique_ptr<TVisStartForm> MakeVisStartForm() {
  QWidget* main = QApplication::activeWindow();
  auto form = std::make_unique<TFoStartParvoOEM>(main);
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  return form;
}
