#pragma once
// The state bar "QXDBState" (usage gauge, the attribute button and the
// fields of the current layer, scale, line type and active set) and the undo
// bar "QXDBURdo" (undo and redo, mirrored by the edit menu's items).
//
// The state bar follows the shell's status record on a short timer, since
// the kernel sets it from its own loop; its setters repaint only what
// changed. A field click queues the key code of its command into the input
// gate. The undo bar follows the undo journal through its state port; its
// buttons type Ctrl+Z and Ctrl+Y into the gate.

#include <cstdint>
#include <functional>
#include <string>

#include <QColor>
#include <QTimer>
#include <QToolBar>

#include "kernel/database/undo.h"

class QAction;
class QLabel;
class QProgressBar;
class QToolButton;

class TStateBar : public QToolBar {
 public:
  using TKeySink = std::function<void(int16_t)>;
  explicit TStateBar(QWidget* parent, TKeySink sink = {});

  void SetGauge(uint8_t value);
  void SetLayerText(const std::string& text);  // texts in the kernel's OEM code page
  void SetScaleText(const std::string& text);
  void SetLineTypeText(const std::string& text);
  // An empty text shows "Žádný set".
  void SetSetText(const std::string& text);
  void SetLayerColor(QColor c);
  void SetAttribState(bool on);
  // An empty name shows the default name (message 2273).
  void SetAttribName(const std::string& name);
  // Flips the working view's attribute switch (messages 2215 / 2216).
  void ToggleAttrib();
  QString AttribHint(bool on) const;
  // The default attribute name and the hint from the messages.
  void Refresh();
  // Takes the shell's status record now.
  void Follow();

  QProgressBar* Gauge() const { return gauge_; }
  QColor GaugeColour() const;
  QToolButton* Field(int i) const { return fields_[i]; }  // 0 layer, 1 scale, 2 line type, 3 set
  QToolButton* Attrib() const { return attrib_; }
  QColor LayerColor() const { return layerColour_; }

 private:
  void SetField(int i, std::string& kept, const std::string& text);
  void Key(int16_t code);

  QProgressBar* gauge_ = nullptr;
  QToolButton* attrib_ = nullptr;
  QLabel* swatch_ = nullptr;
  QToolButton* fields_[4] = {};
  uint8_t gaugeValue_ = 0;
  // The texts shown; the designed captions stay until the first text comes.
  std::string texts_[4];
  QColor layerColour_ = Qt::white;
  bool attribOn_ = false;
  std::string defaultAttrib_, attribName_;
  QTimer timer_;
  TKeySink sink_;
};

class TUndoBar : public QObject, public IUndoStatePort {
 public:
  using TKeyInject = std::function<void(uint16_t vk, uint8_t shift)>;
  // Over the bar's two actions and the menu items (either may be null).
  TUndoBar(QToolBar* bar, QAction* undoItem, QAction* redoItem, TKeyInject inject = {});
  ~TUndoBar() override;
  void Install();

  void SetUndoEnabled(bool on);
  void SetRedoEnabled(bool on);
  void SetUndoHint(const std::string& oem);
  void SetRedoHint(const std::string& oem);
  void UndoStateChanged(bool canUndo, bool canRedo, PCStr undoLabel, PCStr redoLabel) override;

  QAction* UndoButton() const { return undo_; }
  QAction* RedoButton() const { return redo_; }

 private:
  void SetHint(QAction* a, std::string& kept, const std::string& oem);
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* undoItem_ = nullptr;
  QAction* redoItem_ = nullptr;
  bool undoOn_ = false, redoOn_ = false;
  std::string undoHint_, redoHint_;
  TKeyInject inject_;
};
