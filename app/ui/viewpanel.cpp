// The view control panel (viewpanel.h).
#include "app/ui/viewpanel.h"

#include <algorithm>

#include "shell/eventgate.h"
#include "commands/view3d/viewcontrol.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace {

// The buttons' symbols and names, left to right (the keys of kViewPanelKeys).
// The zoom steps run from the closest view to the farthest: the step back
// (key 219) comes nearer, the step on (218) goes farther.
struct TButtonText {
  const char* symbol;
  const char* name;
};
constexpr TButtonText kButtons[8] = {
    {"↶ X", "Otočit kolem X záporně"}, {"↷ X", "Otočit kolem X kladně"}, {"↶ Y", "Otočit kolem Y záporně"},
    {"↷ Y", "Otočit kolem Y kladně"},  {"↶ Z", "Otočit kolem Z záporně"}, {"↷ Z", "Otočit kolem Z kladně"},
    {"+", "Přiblížit"},                {"−", "Oddálit"},
};

class TViewPanelWindow : public QWidget {
 public:
  TViewPanelWindow(QWidget* form, QWidget* work)
      : QWidget(form, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
        form_(form),
        work_(work) {
    setObjectName("ViewPanel");
    setWindowTitle(QString::fromUtf8("Ovládání pohledu"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 8; ++i) {
      auto* b = new QToolButton(this);
      b->setObjectName(QString("ViewPanelButton%1").arg(i + 1));
      b->setText(QString::fromUtf8(kButtons[i].symbol));
      b->setAccessibleName(QString::fromUtf8(kButtons[i].name));
      b->setToolTip(QString::fromUtf8(kButtons[i].name));
      b->setFocusPolicy(Qt::NoFocus);
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      const int16_t key = kViewPanelKeys[i];
      connect(b, &QToolButton::clicked, this, [key] {
        if (TEventGate* g = EventGate()) g->PutKeyCode(key);
      });
      row->addWidget(b);
    }
    work_->installEventFilter(this);
    form_->installEventFilter(this);
  }

  // Over the top tenth of the work window.
  void Place() {
    if (!work_) return;
    const QPoint at = work_->mapToGlobal(QPoint(0, 0));
    setGeometry(at.x(), at.y(), work_->width(), std::max(12, work_->height() / 10));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (isVisible() && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) Place();
    return QWidget::eventFilter(o, e);
  }

 private:
  QPointer<QWidget> form_, work_;
};

QPointer<QWidget> g_form;
QPointer<TViewPanelWindow> g_panel;

void Show(bool on) {
  if (!g_panel && on && g_form) {
    if (QWidget* work = g_form->findChild<QWidget*>("WorkWindow")) g_panel = new TViewPanelWindow(g_form, work);
  }
  if (!g_panel) return;
  if (on) {
    g_panel->Place();
    g_panel->show();
  } else {
    g_panel->hide();
  }
}

}  // namespace

void ViewPanelInstall(QWidget* form) {
  g_form = form;
  ViewPanelHost().show = &Show;
}
