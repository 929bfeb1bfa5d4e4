#pragma once
// A host widget as a form embeds one: it paints its own grey and hands
// paint and size changes to the editor, as the interface asks.
#include <QResizeEvent>
#include <QWidget>

#include "sketchsrv/include/edit2d.h"

namespace editortest {

class THostWidget final : public QWidget {
 public:
  edit2d::IEdit2DMain* editor = nullptr;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    if (editor) editor->e2D_Paint();
  }
  void resizeEvent(QResizeEvent*) override {
    if (editor) editor->e2D_Resize();
  }
};

}  // namespace editortest
