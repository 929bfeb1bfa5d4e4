// The gate's waits over a real Qt event loop (no display needed).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include "shell/eventgate.h"
#include "kernel/base/eventqueue.h"
#include "shell/keyconv.h"
#include "app/ui/qtpump.h"
#include "app/ui/tests/qt_app.h"
#include "shell/tests/shell_support.h"

namespace {

QCoreApplication& App() { return TestQtApp(); }

// The main form's part: WM_USER + n messages put key codes into the gate.
class Receiver : public QObject {
 public:
  explicit Receiver(TEventGate& g) : gate(g) {}
  bool event(QEvent* e) override {
    if (UserMessageNumber(e) == 10) {
      gate.PutKeyCode(int16_t(static_cast<TUserMessageEvent*>(e)->WParam()));
      return true;
    }
    return QObject::event(e);
  }
  TEventGate& gate;
};

TEST(ShellQtPump, WaitsInANestedEventLoop) {
  App();
  shelltest::KernelEnv env;
  KeyConversionDefaults();
  EventQueueClear(InputEventQueue());
  GateClearQuit();
  TQtGatePump pump;
  TEventGate gate;
  gate.SetPump(&pump);
  Receiver r(gate);

  QTimer::singleShot(0, [&] { gate.KeyDown(kVkF1, 0); });
  gate.WaitEvents(kIcKeys, 0);
  TInputEvent e;
  ASSERT_TRUE(EventQueueGet(InputEventQueue(), e));
  EXPECT_EQ(e.Word(1), 315);

  PostUserMessage(&r, 10, 349);
  EXPECT_EQ(gate.ReadKey(), 349);

  // A wait inside a handler of a wait.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] { gate.KeyDown(kVkF1 + 1, 0); });
    EXPECT_EQ(gate.ReadKey(), 316);
  });
  gate.WaitEvents(kIcAll, 0);
  EXPECT_FALSE(gate.Waiting());

  // Nothing waiting: the pump returns at once.
  gate.PumpEvents(kIcAll, 0);
  EXPECT_EQ(gate.Delivered(), 0);

  QTimer::singleShot(0, [] { GatePostQuit(); });
  gate.WaitEvents(kIcKeys, 0);
  EXPECT_EQ(gate.Delivered(), 0);
  GateClearQuit();
}

}  // namespace
