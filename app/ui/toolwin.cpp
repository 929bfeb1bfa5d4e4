// The bars' state objects and their tool window.
#include "app/ui/toolwin.h"

// A dock change travels from OrderControls through the OnArrangeControls callback to
// ToolWindowArrangeControls, which asks the bar's state for the size of the target layout and sets
// the layout flag. A changed flag runs Arrange, which calls the derived class's layout between
// BeginUpdate and EndUpdate. Such a layout can place its children through ArrangeFromTable.
void TCustomToolBarState::SetLayoutFlag(bool flag) {
  if (flag == layoutFlag_) return;
  layoutFlag_ = flag;
  Arrange();
}

void TCustomToolBarState::Arrange() {
  if (!window_) return;
  window_->BeginUpdate();
  if (layoutFlag_) ArrangeDefault();
  else ArrangeAlternate();
  window_->EndUpdate();
}

void TCustomToolBarState::ArrangeFromTable(const QRect& total, const QRect* rects, int count) {
  if (!window_) return;
  window_->SetClientSize(total.width(), total.height());
  const QList<QWidget*> controls = window_->Controls();
  for (int i = 0; i < count && i < controls.size(); ++i) controls[i]->setGeometry(rects[i]);
}

void TQXToolWindow::SetClientSize(int width, int height) {
  const QRect client = contentsRect();
  // Only the difference is added, so the margins stay: a window 110 wide with a client 100 wide,
  // asked for 80, becomes 90 wide.
  resize(size().width() + (width - client.width()), size().height() + (height - client.height()));
}

QSize TQXToolWindow::OrderControls(int previousKind, int targetKind, bool canMoveControls) {
  QSize s = contentsRect().size();
  if (OnArrangeControls) OnArrangeControls(this, previousKind, targetKind, canMoveControls, s);
  return s;
}

QList<QWidget*> TQXToolWindow::Controls() const {
  return findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void ToolWindowArrangeControls(TQXToolWindow* window, int previousKind, int targetKind, bool canMoveControls,
                               QSize& size) {
  if (!window || !window->barState) return;
  TCustomToolBarState& st = *window->barState;
  if (targetKind == previousKind) return;
  // A bar that goes floating keeps its layout and size.
  if (targetKind == 0) return;
  const bool column = targetKind == 2;
  QSize chosen;
  if (column) st.QueryDefaultSize(chosen);
  else st.QueryAlternateSize(chosen);
  // The size is handed back even when the controls may not move; the flag and the arrangement then
  // stay as they were.
  size = chosen;
  if (canMoveControls) st.SetLayoutFlag(column);
}
