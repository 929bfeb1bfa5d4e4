#pragma once
// A design dialog that takes joined pages: tab control 1387 (hidden until
// the first page joins) beside the dialog's own page; tab 0 "Obecně" is the
// own page (its controls the own-page list), the side list stays visible
// beside the tabs. The dialog's own controls are placed by position (no
// layout), so that the first join can move them into the tab.
#include <QTabBar>
#include <QWidget>

#include <vector>

#include "design/dialogs/base/designdialog.h"

// The tab control: its tab row over the display area.
class CTabControl : public QWidget {
 public:
  explicit CTabControl(QWidget* parent);
  QTabBar* bar() const { return bar_; }
  // The display area of the tab control's own rectangle, in its parent.
  QRect DisplayArea() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QTabBar* bar_;
};

class CJoiningDialog : public CDesignDialog {
 public:
  enum { kTabId = 1387 };
  CJoiningDialog(int templateId, QWidget* parent, void* context);

  // After the own values are shown: tab 0, the two lists, then the
  // connection hears of the dialog (lmConLoadDialog).
  void InitJoins(std::vector<int> ownPage, std::vector<int> side);
  int32_t JoinDialog(QWidget* page, void* icon, int32_t select, int32_t exclusive) override;
  virtual void ShowPage(int index, bool show);
  // Makes room for the tabs around the own page (once per dialog run).
  void EnlargeForTabs();
  void OnTabSelChange();
  // Gives every joined page back to its former parent and ends the
  // dialog's registration with the connection.
  void RemoveJoinedPages(int32_t result);
  CTabControl* tabs() const { return tabs_; }
  void* context = nullptr;

  // OK and cancel give the pages back first.
  void accept() override;
  void reject() override;

 private:
  CTabControl* tabs_;
  std::vector<int> own_, side_;
  bool removed_ = false;
  bool enlarged_ = false;
};
