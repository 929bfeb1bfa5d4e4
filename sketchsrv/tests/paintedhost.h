#pragma once
// A host widget as a form embeds one: it paints its own grey and hands
// paint and size changes to the editor, as the interface asks (size changes
// unless told not to).
#include <QResizeEvent>
#include <QWidget>

#include "sketchsrv/include/edit2d.h"

namespace editortest {

class THostWidget final : public QWidget {
 public:
  edit2d::IEdit2DMain* editor = nullptr;
  int paints = 0;
  // Off: a host that never calls e2D_Resize (as the element dialogs).
  bool tellsResize = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    if (editor) editor->e2D_Paint();
  }
  void resizeEvent(QResizeEvent*) override {
    if (editor && tellsResize) editor->e2D_Resize();
  }
};

}  // namespace editortest
