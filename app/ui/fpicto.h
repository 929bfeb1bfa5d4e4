#pragma once
// The picture pop-up of the function-key bar: a tool window that stays on
// top, sized to the picture <label>.BMP or <label>.POF of the key-picture
// folder, shown beside the key the pointer rests on. It never takes the
// focus; keys and right clicks that reach it go to the input gate as if
// they had gone to the main window. User-interface code only.

#include <QLabel>
#include <QString>

class TFPicto : public QLabel {
 public:
  explicit TFPicto(QWidget* parent);
  // Shows the picture of the label (trailing blanks cut): nothing when it is
  // the one shown; hidden for an empty label or when neither file loads
  // (no message). True when a picture is shown.
  bool ShowPicture(const QString& label);
  const QString& CurrentName() const { return current_; }
  // Files loaded since the window was made.
  int Loads() const { return loads_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QString current_;
  bool shown_ = false;
  int loads_ = 0;
};
