#pragma once
// The icon bars of the main window, built from menu files (shell/menufile.h):
//
// - TIconsState: one menu file's section shown on a tool bar: its caption,
//   its buttons and separators, and the actions a click runs. A menu file
//   outside the program's and the station's folders is untrusted: its
//   command texts do not run (the buttons that need them are disabled).
// - TQxIconBar: a tool bar with a state of its own; "callmenu" switches it
//   to another section of its file (through a posted event, as the click
//   that asks for it is still running).
// - TQxIconBars: one TQxIconBar per menu file of the icon folder, listed in
//   a menu where each can be shown and hidden.
// - The context icon bar "QXDBContextIcons": the menu file beside the
//   current drawing (same name, ".MNU"), loaded only when the user agrees.
//
// A button whose command this build does not have is disabled, and its tool
// tip says so; buttons never call commands, their actions go into the input
// gate.

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QToolBar>

#include <map>
#include <string>
#include <vector>

#include "shell/menufile.h"

class QToolButton;

class TIconsState {
 public:
  TIconsState();
  ~TIconsState();
  TIconsState(const TIconsState&) = delete;
  TIconsState& operator=(const TIconsState&) = delete;

  void SetToolbar(QToolBar* bar);
  QToolBar* Toolbar() const { return bar_; }
  // The folder the menu files are looked up in ("/" appended when missing).
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  // Loads section "MAINMENU" of folder + base name + ".MNU", unless the bar
  // shows that base name already (without regard to case). A folder part of
  // the name becomes the folder. An empty name leaves the bar empty.
  void LoadForDrawing(const std::string& fileName);
  void ShowSection(const std::string& section);
  void LoadSection(const std::string& file, const std::string& section);
  bool ButtonDown(int tag) const;
  bool ToggleButton(int tag);
  void Clear();
  // Runs the actions of the item at the tag.
  void ButtonClick(int tag);

  const std::string& MenuFile() const { return menuFile_; }
  const std::string& BaseName() const { return baseName_; }
  const std::string& Section() const { return section_; }
  const std::string& Caption() const { return caption_; }
  const std::string& LastError() const { return error_; }
  bool Trusted() const { return trusted_; }
  const std::vector<TMenuItemState>& Items() const { return items_; }
  // The button of an item (nullptr for separators and missing ones).
  QToolButton* Button(int tag) const;
  // Whether "callmenu" posts the section to the bar (a TQxIconBar).
  void SetSectionsFollow(bool on) { sectionsFollow_ = on; }
  // The base name the bar counts as shown (LoadForDrawing of it does nothing).
  void SetBaseName(const std::string& base) { baseName_ = base; }

 private:
  void BuildButtons();

  QToolBar* bar_ = nullptr;
  QString ownTitle_;  // the bar's title before any menu file captioned it
  std::string folder_, menuFile_, baseName_, section_, caption_, error_;
  int32_t itemCount_ = 0;
  bool trusted_ = false;
  bool sectionsFollow_ = false;
  std::vector<std::string> itemSections_;
  std::vector<TMenuItemState> items_;
  std::vector<QToolButton*> buttons_;  // by tag; nullptr for separators
};

class TQxIconBar : public QToolBar {
 public:
  explicit TQxIconBar(QWidget* parent);
  TIconsState& State() { return state_; }
  void SetFolder(const std::string& folder) { state_.SetFolder(folder); }
  void LoadForDrawing(const std::string& name) { state_.LoadForDrawing(name); }

 protected:
  bool event(QEvent* e) override;

 private:
  TIconsState state_;
};

class TQxIconBars : public QObject {
 public:
  explicit TQxIconBars(class QMainWindow* window);
  ~TQxIconBars() override;
  // Loads the bars of the folder when it differs from the current one and
  // exists (the bars of the old folder are freed).
  void SetFolder(const std::string& folder);
  void LoadFolder(const std::string& folder);
  // The menu that lists the bars (disabled while there are none).
  void SetMenuItem(QMenu* menu);
  void MenuItemClick(QAction* item);
  // Each bar's mark from whether it is shown.
  void RefreshMenuChecks();
  void BarClosed(TQxIconBar* bar);
  void FreeBars();

  int Count() const { return int(bars_.size()); }
  TQxIconBar* Bar(int i) const { return i >= 0 && i < Count() ? bars_[size_t(i)].second : nullptr; }
  TQxIconBar* Bar(const std::string& baseName) const;
  const std::string& BaseName(int i) const { return bars_[size_t(i)].first; }

 private:
  class QMainWindow* window_;
  std::string folder_;
  QPointer<QMenu> menu_;
  std::vector<std::pair<std::string, TQxIconBar*>> bars_;  // in search order
};

// The context icon bar's state (nullptr until the main window creates it).
TIconsState* ContextIcons();
void ContextIconsCreate(QToolBar* bar);
void ContextIconsFree();
// A drawing was opened: its menu file, when one lies beside it and the user
// agrees to load it, fills the context bar; other names empty it. The bar
// is shown only while it has items.
void ContextIconsLoadForDrawing(const std::string& drawingFile);

// The component name of a menu file's bar: "IB" and the base name with
// every character other than a letter or digit as "_".
std::string IconBarComponentName(const std::string& baseName);
