#pragma once
// Shared set-up of the bars' tests: the scripted-session drawing with the
// global keys (which the bars' key codes reach), the shell's texts, the
// work window's size and the Qt application.

#include "shell/globalescape.h"
#include "shell/shelltexts.h"
#include "app/ui/tests/qt_app.h"
#include "commands/draw2d/tests/session_fixture.h"

class BarSessionFixture : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterGlobalEscape();
    RegisterShellResourceTexts();
    KernelGlobals->WorkWidth = ScriptedSession::kWidth;
    KernelGlobals->WorkHeight = ScriptedSession::kHeight;
    TestQtApp();
  }
};
