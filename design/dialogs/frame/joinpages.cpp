// Joined pages: designconn's extensions add their windows to a running
// dialog as tabs, or as a companion window that takes the dialog's place.
#include "design/dialogs/frame/joinpages.h"

#include <QIcon>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>

#include "libs/designconn/include/designconn.h"

// Runs a dialog's tab row and moves pages of other owners in and out of it. InitJoins sets up tab
// 0 for the dialog's own controls and announces the dialog to the connection; after that
// JoinDialog adds a page as a further tab or lets it replace the dialog. A tab change hides the
// page at currentTab and shows the new one through ShowPage. Accepting or rejecting first returns
// the pages to their former parents.
CTabControl::CTabControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
  bar_->setExpanding(false);
  bar_->setDrawBase(true);
}

// Two pixels of border remain on each side below the tab row. A control at (10, 10) sized 300 by
// 200 with a 24 pixel row gives (12, 36) sized 296 by 172.
QRect CTabControl::DisplayArea() const {
  const QRect g = geometry();
  const int top = bar_->sizeHint().height();
  return QRect(g.left() + 2, g.top() + top + 2, std::max(0, g.width() - 4), std::max(0, g.height() - top - 4));
}

void CTabControl::resizeEvent(QResizeEvent* e) {
  bar_->setGeometry(0, 0, e->size().width(), bar_->sizeHint().height());
  QWidget::resizeEvent(e);
}

CJoiningDialog::CJoiningDialog(int templateId, QWidget* parent, void* ctx)
    : CDesignDialog(templateId, parent), context(ctx), tabs_(new CTabControl(this)) {
  AddControl(kTabId, tabs_);
  tabs_->hide();
  connect(tabs_->bar(), &QTabBar::currentChanged, this, [this](int) { OnTabSelChange(); });
}

void CJoiningDialog::InitJoins(std::vector<int> ownPage, std::vector<int> side) {
  {
    // The first tab inserted becomes current and would signal a change before ownTabCount and the
    // control lists are set.
    const QSignalBlocker block(tabs_->bar());
    tabs_->bar()->insertTab(0, DesignText(61836));
  }
  ownTabCount = 1;
  currentTab = tabs_->bar()->currentIndex();
  own_ = std::move(ownPage);
  side_ = std::move(side);
  lmConLoadDialog(templateId(), this, context);
}

int32_t CJoiningDialog::JoinDialog(QWidget* page, void* icon, int32_t select, int32_t exclusive) {
  if (!page || standalone || joinedCount >= kMaxJoined) return 0;
  if (exclusive) {
    standalone = 1;
    companion = page;
    // Hiding waits for the event loop, so the caller gets its result while the dialog is still
    // visible.
    QTimer::singleShot(0, this, [this] { hide(); });
    page->show();
    page->setFocus();
    lmConDlgActivateWnd(this, page, 0, 1);
    return 1;
  }
  if (joinedCount == 0) EnlargeForTabs();
  const int slot = joinedCount;
  // Kept under the same slot as the page, because setParent below loses the old parent and
  // RemoveJoinedPages needs it.
  formerParents[slot] = page->parentWidget();
  joined[slot] = page;
  page->setParent(this, Qt::Widget);
  page->setGeometry(tabs_->DisplayArea());
  page->hide();
  {
    const QSignalBlocker block(tabs_->bar());
    const int index = tabs_->bar()->insertTab(ownTabCount + slot, page->windowTitle().left(255));
    if (icon) tabs_->bar()->setTabIcon(index, *static_cast<const QIcon*>(icon));
  }
  ++joinedCount;
  if (select) {
    const QSignalBlocker block(tabs_->bar());
    tabs_->bar()->setCurrentIndex(ownTabCount + slot);
  }
  // Called by hand after the blocked selection, so the pages switch exactly once even if the tab
  // was already current.
  if (select) OnTabSelChange();
  setFocus();
  if (joinedCount == 1) tabs_->show(), tabs_->lower();
  return 1;
}

void CJoiningDialog::EnlargeForTabs() {
  if (enlarged_) return;
  enlarged_ = true;
  // Room for the tab: the tab border plus 15 pixels each way.
  const QRect window = tabs_->geometry(), display = tabs_->DisplayArea();
  // With a 24 pixel tab row dx is 17 and dy is 41; own controls then move by 8 and 32, side
  // controls by 17 to the right only.
  const int dx = (display.left() - window.left()) + 15, dy = (display.top() - window.top()) + 15;
  tabs_->resize(tabs_->width() + dx, tabs_->height() + dy);
  resize(width() + dx, height() + dy);
  setMinimumSize(size());
  for (int id : side_)
    if (QWidget* w = Control(id)) w->move(w->x() + dx, w->y());
  for (int id : own_)
    if (QWidget* w = Control(id)) w->move(w->x() + dx - 9, w->y() + dy - 9);
  update();
}

void CJoiningDialog::ShowPage(int index, bool show) {
  if (index < ownTabCount) {
    if (index == 0)
      for (int id : own_)
        if (QWidget* w = Control(id)) w->setVisible(show);
    return;
  }
  // Tab indices count the own tabs first: with one own tab, index 2 is joined[1].
  QWidget* page = index - ownTabCount < joinedCount ? joined[index - ownTabCount] : nullptr;
  if (!page) return;
  lmConDlgActivateWnd(this, page, 0, show ? 1 : 0);
  page->setVisible(show);
  if (show) page->raise();
}

void CJoiningDialog::OnTabSelChange() {
  // The old page must be hidden before currentTab is overwritten, as nothing else remembers it.
  ShowPage(currentTab, false);
  currentTab = tabs_->bar()->currentIndex();
  ShowPage(currentTab, true);
}

void CJoiningDialog::RemoveJoinedPages(int32_t result) {
  // The flag is not reset here, so a second closing call neither touches the pages nor ends the
  // registration again.
  if (removed_) return;
  removed_ = true;
  for (int i = 0; i < joinedCount; ++i) {
    if (QWidget* page = joined[i]) {
      page->hide();
      // A page that had no parent becomes a top-level window again.
      page->setParent(formerParents[i], formerParents[i] ? Qt::Widget : Qt::Window);
      page->hide();
    }
    joined[i] = nullptr;
    formerParents[i] = nullptr;
  }
  joinedCount = currentTab = ownTabCount = 0;
  {
    const QSignalBlocker block(tabs_->bar());
    while (tabs_->bar()->count()) tabs_->bar()->removeTab(0);
  }
  companion = nullptr;
  standalone = 0;
  lmConDlgEnd(this, result);
}

void CJoiningDialog::accept() {
  RemoveJoinedPages(1);
  CDesignDialog::accept();
}

void CJoiningDialog::reject() {
  RemoveJoinedPages(0);
  CDesignDialog::reject();
}
