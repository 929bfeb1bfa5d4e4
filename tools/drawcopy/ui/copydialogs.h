#pragma once
// The copy tool's dialogs: the main dialog (source, target, settings, run,
// progress, error logs) and the settings dialog, with the fields kept in the
// registry store under HKCU\SOFTWARE\Tessaron\wdrwcopy.

#include <QDialog>
#include <QString>
#include <string>

#include "tools/drawcopy/engine/copyengine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace drawcopy {

// What the dialogs keep between runs.
struct CopySettings {
  std::string source, target;
  std::string lastSourceFolder, lastTargetFolder, prototypeFolder;
  int level = 3;
  std::string prototype;
  uint8_t flags = 0;
  std::string onlyLayer;  // not stored
  int left = -1, top = -1;

  static constexpr const char* kKey = "SOFTWARE\\Tessaron\\wdrwcopy";
  // Reads the values in their order; the first missing one ends the reading.
  void Load();
  // Writes them in the same order; the first failed write ends the writing.
  void Save() const;
};

// Message boxes and file pickers of the dialogs, replaceable in tests.
class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual void Notify(QWidget* parent, const QString& text, bool error);
  virtual bool Ask(QWidget* parent, const QString& text);
  // A file to open (existing) or to save; empty when cancelled.
  virtual QString PickFile(QWidget* parent, bool save, const QString& folder, const QString& filter);
};

class COptionDlg : public QDialog {
  Q_OBJECT
 public:
  COptionDlg(CopySettings& settings, DialogHost& host, QWidget* parent = nullptr);
  QComboBox* layers() const { return layers_; }
  QLineEdit* prototype() const { return prototype_; }
  QRadioButton* allFaults() const { return level9_; }
  QCheckBox* flagBox(int bit) const { return flags_[bit]; }
  void Reset();
  void accept() override;

 private:
  void Browse();
  CopySettings& s_;
  DialogHost& host_;
  QComboBox* layers_;
  QLineEdit* prototype_;
  QRadioButton* level3_;
  QRadioButton* level9_;
  QCheckBox* flags_[7];
};

// The about box: the program icon, the version line and OK.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  QLabel* versionLine() const { return line_; }

 private:
  QLabel* line_;
};

// Text of the about item of the main dialog's window menu; an empty text
// leaves the item out.
extern const char* const kAboutItemText;

class CWdrwcopyDlg : public QDialog {
  Q_OBJECT
 public:
  // viewer: the program that shows an error log (its path as the only argument).
  CWdrwcopyDlg(const MessageTable& table, DialogHost& host, std::string viewer = "xdg-open",
               QWidget* parent = nullptr);

  QLineEdit* source() const { return source_; }
  QLineEdit* target() const { return target_; }
  QPlainTextEdit* progress() const { return progress_; }
  QPushButton* startButton() const { return start_; }
  CopySettings& settings() { return s_; }
  // The fatal code of the last run (0 when none); the program then ends with 1.
  int fatal() const { return fatal_; }

  void BrowseSource();
  void BrowseTarget();
  void Settings();
  void Start();
  void ErrorList();
  void FatalStop(int code, const char* cause);
  // The about box, modal.
  void About();
  // The window menu (the button with the program icon at the top left, Alt+Space
  // or the dialog's context menu) and its about item (nullptr when left out).
  QMenu* windowMenu() const { return windowMenu_; }
  QToolButton* windowMenuButton() const { return windowMenuButton_; }
  QAction* aboutAction() const { return about_; }
  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  bool AskToEnd();
  const MessageTable& table_;
  DialogHost& host_;
  std::string viewer_;
  CopySettings s_;
  QLineEdit* source_;
  QLineEdit* target_;
  QPlainTextEdit* progress_;
  QPushButton* start_;
  QMenu* windowMenu_;
  QToolButton* windowMenuButton_;
  QAction* about_ = nullptr;
  int fatal_ = 0;
  bool ending_ = false;
};

}  // namespace drawcopy
