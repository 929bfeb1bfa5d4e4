#pragma once
// A warning box over a dialog with its own caption (the dormer dialogs'
// refusals, the stair plan chooser's missing files). Tests replace it.
#include <QString>

class QWidget;

using DesignWarningProc = void (*)(QWidget* owner, const QString& caption, const QString& text);
void SetDesignWarningProc(DesignWarningProc proc);  // null: the real box
void DesignWarning(QWidget* owner, const QString& caption, const QString& text);
