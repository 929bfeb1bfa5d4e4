// Hostile values of an outside client: the bridge refuses what the drawing
// cannot hold (coordinates of 1e30, not a number, colour 32767) with
// DISP_E_OVERFLOW and a Czech text, before anything is stored; values in
// range pass. A table over the real member tables, then the same refusal
// through the private session bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <limits>

#include "automation/dbus/bridge.h"
#include "automation/dbus/busargs.h"
#include "automation/tests/bus/private_bus.h"
#include "automation/tests/qx_fixture.h"

namespace {

// Checks the range test on client arguments twice, first directly and then through a real bus
// call. The direct part looks a member up in its object's interface table, hands the arguments to
// CheckBusArguments and turns a thrown error into a code, without calling the member. The second
// part starts the bus server and a separate client connection in this same process, so each call
// has to run an event loop while it waits. There the drawing itself is looked at as well, to show
// that a refused value changed nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class QxBusArgsTest : public QxDrawingTest {
 protected:
  // The code CheckBusArguments gives for a call of `name` on `o`.
  int32_t Check(const TObj& o, const char* name, aut::TInvokeKind kind, std::vector<TVariant> args,
                std::string* text = nullptr) {
    // The id alone does not settle the member, so the kind of call is part of the second lookup.
    int32_t id = 0;
    EXPECT_TRUE(o->Interface().IdOfName(name, id)) << name;
    const aut::TMember* m = o->Interface().Find(id, kind);
    EXPECT_NE(m, nullptr) << name;
    // No row of the table expects -1, so a missing member fails its row instead of being
    // dereferenced.
    if (!m) return -1;
    try {
      // The check may change the values in place. It works on this function's own copy, which is
      // why the result is kept in last.
      qx::CheckBusArguments(*m, args);
    } catch (const aut::EAutoError& e) {
      if (text) *text = e.what();
      return e.Code();
    }
    last = args;
    return 0;
  }
  // The arguments as the last passed check left them; a refused call does not touch them.
  std::vector<TVariant> last;
};

TEST_F(QxBusArgsTest, ValuesOutsideTheDrawingAreRefusedAndOthersPass) {
  // The objects below only supply their member tables and arguments for the check, so one point
  // and one stored line serve many rows.
  const TObj point = Pt(0, 0, 0);
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt2 = {10, 0, 0};
  const TObj entity = Wrap(Store(line));
  const TObj app = aut::CreateObject("Velmar32.QxApplication");
  const TObj p1 = Pt(0, 0, 0), p2 = Pt(10, 0, 0);
  constexpr int32_t kRefused = aut::DISP_E_OVERFLOW;
  constexpr auto Put = aut::TInvokeKind::Put;
  constexpr auto Method = aut::TInvokeKind::Method;
  // The code is 0 for a row that must pass; the first field only names the row in a failure
  // message.
  struct Case {
    const char* what;
    TObj obj;
    const char* member;
    aut::TInvokeKind kind;
    std::vector<TVariant> args;
    int32_t code;
  };
  // No member is run, so the rows naming NOVA make no layer. The rows set a passing value beside a
  // refused one: 5.04e11 against 5.1e11, colour 255 against 0, width 256 against 300. What an
  // argument means decides too: "1e30" as text is refused for a coordinate, because it would
  // become a number, but passes as the value of a text attribute, where the second argument is 2.
  // With 1 there, the number 1e30 is refused. Draw_Line takes 32767, which stands for the pen's
  // colour.
  const Case cases[] = {
      {"x 1e30", point, "x", Put, {D(1e30)}, kRefused},
      {"x -1e30", point, "x", Put, {D(-1e30)}, kRefused},
      {"x NaN", point, "x", Put, {D(kNaN)}, kRefused},
      {"y infinity", point, "y", Put, {D(kInf)}, kRefused},
      {"z just past the limit", point, "z", Put, {D(5.1e11)}, kRefused},
      {"x 1e30 as a text", point, "x", Put, {S("1e30")}, kRefused},
      {"x at the limit", point, "x", Put, {D(5.04e11)}, 0},
      {"x a wall's length", point, "x", Put, {D(-12345.5)}, 0},
      {"x an integer", point, "x", Put, {L(2000000000)}, 0},
      {"entity colour 32767", entity, "Set_Colour", Method, {I(32767)}, kRefused},
      {"entity colour 0", entity, "Set_Colour", Method, {I(0)}, kRefused},
      {"entity colour -1", entity, "Set_Colour", Method, {I(-1)}, kRefused},
      {"entity colour 255", entity, "Set_Colour", Method, {I(255)}, 0},
      {"line type 999", entity, "Set_LineProps", Method, {I(999), I(1), D(1), D(0)}, kRefused},
      {"line width 300", entity, "Set_LineProps", Method, {I(1), I(300), D(1), D(0)}, kRefused},
      {"line factor NaN", entity, "Set_LineProps", Method, {I(1), I(1), D(kNaN), D(0)}, kRefused},
      {"line props in range", entity, "Set_LineProps", Method, {I(205), I(256), D(314.96), D(0)}, 0},
      {"layer colour 32767", dwg, "Create_Layer", Method, {S("NOVA"), I(32767)}, kRefused},
      {"layer colour 7", dwg, "Create_Layer", Method, {S("NOVA"), I(7)}, 0},
      {"line colour 32767 (the pen's)", dwg, "Draw_Line", Method, {O(p1), O(p2), I(32767)}, 0},
      {"highlight colour -5", app, "Set_HighlightProps", Method, {I(1), I(-5)}, kRefused},
      {"view arrow colour 4000", app, "ActivateViewDirecMenu", Method, {I(4000), I(1)}, kRefused},
      {"a real attribute of 1e30", entity, "Set_Attribute", Method,
       {S("DELKA"), I(1), Bl(true), TVariant::U1(0), O(p1), I(1), D(10), D(0), D(0), D(1), D(1e30)}, kRefused},
      {"a text attribute", entity, "Set_Attribute", Method,
       {S("NAZEV"), I(2), Bl(true), TVariant::U1(0), O(p1), I(1), D(10), D(0), D(0), D(1), S("1e30")}, 0},
      {"attribute text colour 999", entity, "Set_Attribute", Method,
       {S("NAZEV"), I(2), Bl(true), TVariant::U1(0), O(p1), I(999), D(10), D(0), D(0), D(1), S("x")}, kRefused},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(Check(c.obj, c.member, c.kind, c.args, &text), c.code) << c.what;
    // Only refused rows carry a text. The part looked for is plain ASCII, so the encoding of the
    // message plays no role.
    if (c.code) EXPECT_NE(text.find("mimo rozsah"), std::string::npos) << c.what << ": " << text;
  }
  // Float noise is passed on as 0, which a stored float holds as it is.
  ASSERT_EQ(Check(point, "x", Put, {D(6.1e-17)}), 0);
  // Compared exactly on purpose: 6.1e-17 went in, and a merely small number must not come out.
  EXPECT_EQ(last[0].r, 0.0);
}

// ---- Through the bus ---------------------------------------------------------------------------

// One call on the client's own connection, answered while this process
// serves the bus.
QDBusMessage CallAndWait(QDBusConnection& bus, const QDBusMessage& m) {
  // A blocking call would stop the event loop that has to answer it. The call gives up after 10
  // seconds and the loop after 15, so a lost answer normally ends as an error reply from the call
  // itself.
  QDBusPendingCallWatcher w(bus.asyncCall(m, 10000));
  QEventLoop loop;
  QObject::connect(&w, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  if (!w.isFinished()) loop.exec();
  // If the loop ended first, this is an invalid message, which is neither a reply nor an error and
  // so fails either check.
  return w.reply();
}

class QxBusHostileTest : public QxDrawingTest {
 protected:
  void SetUp() override {
    if (TPrivateBus::Address().isEmpty()) GTEST_SKIP() << TPrivateBus::Why();
    QxDrawingTest::SetUp();
    std::string error;
    ASSERT_TRUE(server.Start(qx::TBridgeOptions{}, error)) << error;
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too, so the same condition keeps it from undoing what
    // was not set up.
    if (TPrivateBus::Address().isEmpty()) return;
    // The client leaves before the server stops. The name must be the one the test connects with.
    QDBusConnection::disconnectFromBus(QStringLiteral("hostile"));
    server.Stop();
    QxDrawingTest::TearDown();
  }
  qx::TBusServer server;
};

TEST_F(QxBusHostileTest, AClientCannotStoreACoordinateOrColourOutOfRange) {
  // A named connection of its own makes the test a client apart from the server, although both
  // live in one process.
  QDBusConnection client = QDBusConnection::connectToBus(TPrivateBus::Address(), QStringLiteral("hostile"));
  ASSERT_TRUE(client.isConnected());
  const QString service = QStringLiteral("org.archdesk.Velmar32");
  auto create = [&](const char* progId) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, "/", "org.archdesk.Velmar32.Server", "CreateObject");
    m << QString::fromLatin1(progId);
    const QDBusMessage r = CallAndWait(client, m);
    EXPECT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
    // An error reply holds no object path, so the result is then empty and the caller's check for
    // "/obj/" fails.
    return r.arguments().value(0).value<QDBusObjectPath>().path();
  };
  auto invoke = [&](const QString& path, int dispid, const char* kind, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, "org.archdesk.Velmar32.Dispatch", "Invoke");
    QVariantList wrapped;
    // Each value travels in a variant with its own type, which is why the colours below are passed
    // as short: they arrive as 16-bit integers.
    for (const QVariant& a : args) wrapped << QVariant::fromValue(QDBusVariant(a));
    m << dispid << QString::fromLatin1(kind) << QVariant::fromValue(wrapped);
    return CallAndWait(client, m);
  };
  // Made only to look up the id of x, which is then used on the client's object.
  const TObj localPoint = Pt(0, 0, 0);
  int32_t xId = 0, layerId = 0;
  ASSERT_TRUE(localPoint->Interface().IdOfName("x", xId));
  ASSERT_TRUE(dwg->Interface().IdOfName("Create_Layer", layerId));

  const QString point = create("Velmar32.QxPoint");
  ASSERT_TRUE(point.startsWith("/obj/"));
  for (double hostile : {1e30, kNaN, -kInf}) {
    const QDBusMessage r = invoke(point, xId, "put", {hostile});
    EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << hostile;
    EXPECT_EQ(r.errorName().toStdString(), "org.archdesk.Velmar32.Error");
    // The code is part of the message text in hexadecimal, whose letters may be written in either
    // case.
    EXPECT_TRUE(r.errorMessage().contains("0x8002000a", Qt::CaseInsensitive)) << r.errorMessage().toStdString();
    EXPECT_TRUE(r.errorMessage().contains(QString::fromUtf8("mimo rozsah výkresu"))) << r.errorMessage().toStdString();
  }
  // Sent to the same object, so the three refusals have not made it unusable.
  EXPECT_EQ(invoke(point, xId, "put", {250.5}).type(), QDBusMessage::ReplyMessage);

  // A layer of colour 32767 is not made; one of colour 7 is.
  const QString drawing = create("Velmar32.QxDrawing");
  // Read straight from the drawing, which the server changes in this same process.
  auto layerCount = [] { return int(Dwg()->layerCount); };
  const int layers = layerCount();
  const QDBusMessage bad = invoke(drawing, layerId, "method", {QString("NOVA"), QVariant::fromValue(short(32767))});
  EXPECT_EQ(bad.type(), QDBusMessage::ErrorMessage);
  EXPECT_TRUE(bad.errorMessage().contains("32767")) << bad.errorMessage().toStdString();
  // An error alone would not show that the layer was refused before it was made; the unchanged
  // count does.
  EXPECT_EQ(layerCount(), layers);
  const QDBusMessage good = invoke(drawing, layerId, "method", {QString("NOVA"), QVariant::fromValue(short(7))});
  EXPECT_EQ(good.type(), QDBusMessage::ReplyMessage) << good.errorMessage().toStdString();
  EXPECT_EQ(layerCount(), layers + 1);
}

}  // namespace
