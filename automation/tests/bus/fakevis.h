/*
 * Answers bus calls without a visualisation program, using one handler for all object paths. A
 * client gets the program's path from CreateObject, turns member names into ids with GetIDsOfNames
 * and passes those ids to Invoke, so the name lookup must come before the call. Invoke logs the
 * call as one line of text, may delay or fail it as the public fields ask, and otherwise takes its
 * result from a fixed table. The log is shared between the serving thread and the tests and is
 * guarded by a mutex.
 */
#pragma once
// A fake visualisation program for the bus tests and the journeys: served as
// the bridge serves objects (objects "/vis/<n>", the program "/vis/main"),
// every call logged in order (and appended to a file when one is named);
// the read-back scene is one group holding one object whose texture name
// is Czech.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <string>
#include <vector>

inline constexpr const char* kFakeVisCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

inline QVariant FakePlain(const QVariant& v) {
  return v.userType() == qMetaTypeId<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
}

// Turns one argument into stable text that tests can compare whole: the numbers 0 and 1.26 in a
// list become "[0.000 1.260]", and an object path is written as it is.
inline std::string FakeText(const QVariant& in) {
  const QVariant v = FakePlain(in);
  if (v.userType() == qMetaTypeId<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path().toStdString();
  if (v.userType() == qMetaTypeId<QDBusArgument>()) {
    const QDBusArgument a = v.value<QDBusArgument>();
    // The signature is looked at before reading, because a list must be taken out as the type it
    // holds. Other types are logged as their signature, unread.
    const QString sig = a.currentSignature();
    std::string out = "[";
    if (sig == QStringLiteral("ad")) {
      QList<double> l;
      a >> l;
      // The text is just "[" before the first element, so a size above 1 means that a blank is
      // due.
      for (double d : l) out += (out.size() > 1 ? " " : "") + QString::number(d, 'f', 3).toStdString();
    } else if (sig == QStringLiteral("ao")) {
      QList<QDBusObjectPath> l;
      a >> l;
      for (const auto& p : l) out += (out.size() > 1 ? " " : "") + p.path().toStdString();
    } else {
      out += sig.toStdString();
    }
    return out + "]";
  }
  if (v.userType() == QMetaType::Bool) return v.toBool() ? "true" : "false";
  if (v.userType() == QMetaType::Double) return QString::number(v.toDouble(), 'f', 3).toStdString();
  return v.toString().toStdString();
}

// The fake program: objects are "/vis/<n>", the program "/vis/main"; the
// read-back scene is one group holding one object.
class TFakeVis : public QDBusVirtualObject {
 public:
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    const QString member = m.member();
    const std::string path = m.path().toStdString();
    QDBusMessage reply;
    if (member == QStringLiteral("CreateObject")) {
      Log(path + " CreateObject " + FakeText(m.arguments().value(0)));
      reply = m.createReply(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/vis/main"))));
    } else if (member == QStringLiteral("GetIDsOfNames")) {
      QList<int> ids;
      for (const QString& n : m.arguments().value(0).toStringList()) {
        // An id is the place of the name in this list. Names are added at the end and not removed,
        // so an id once given stays valid.
        if (!names_.contains(n)) names_ << n;
        ids << int(names_.indexOf(n));
      }
      reply = m.createReply(QVariant::fromValue(ids));
    } else if (member == QStringLiteral("Release")) {
      Log(path + " Release");
      reply = m.createReply();
    } else if (member == QStringLiteral("Invoke")) {
      // An id that was never given out yields an empty name, which equals an unset failOn and so
      // gets the error reply.
      const QString name = names_.value(m.arguments().value(0).toInt());
      QVariantList args;
      const QVariant raw = m.arguments().value(2);
      if (raw.userType() == qMetaTypeId<QDBusArgument>()) raw.value<QDBusArgument>() >> args;
      std::string line = path + " " + name.toStdString();
      for (const QVariant& a : args) line += " " + FakeText(a);
      // Logged before the delay and the answer, so a slow call is visible while it runs and a
      // failed one is counted.
      Log(line);
      if (name == slowOn) QThread::msleep(slowMs);
      if (name == failOn) {
        reply = m.createErrorReply(QStringLiteral("org.archdesk.Velmar32.Error"),
                                   QStringLiteral("[0x80004005] Parvo.velmar.1: scéna je zamčená"));
      } else {
        reply = m.createReply(QVariant::fromValue(QDBusVariant(Answer(name, m.path()))));
        QDBusArgument outs;
        // The element type is given although the list stays empty, since the reply needs a second
        // value of the right signature.
        outs.beginArray(qMetaTypeId<QDBusVariant>());
        outs.endArray();
        reply << QVariant::fromValue(outs);
      }
    } else {
      // Leaves an unknown member to Qt, which then reports an error to the caller.
      return false;
    }
    c.send(reply);
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

  void Log(const std::string& s) {
    QMutexLocker lock(&mutex_);
    log_.push_back(s);
    if (logFile.empty()) return;
    // Opened and closed for each line, so that a reader of the file sees a call at once.
    if (std::FILE* f = std::fopen(logFile.c_str(), "a")) {
      std::fputs((s + "\n").c_str(), f);
      std::fclose(f);
    }
  }
  std::vector<std::string> Lines() {
    QMutexLocker lock(&mutex_);
    // Returns a copy, so the caller can go through it while further calls are logged.
    return log_;
  }
  // Only the log in memory is emptied; ids, object numbers and the file go on.
  void Clear() {
    QMutexLocker lock(&mutex_);
    log_.clear();
  }

  // The member that is to fail. This and the fields below are read without a lock while calls are
  // served, so set them before the calls they concern.
  QString failOn;
  // Calls of this name are answered only after slowMs, so that a journey
  // can watch the transfer while it runs.
  QString slowOn;
  unsigned long slowMs = 0;
  bool hasScene = false;
  std::string logFile;

 private:
  QVariant Answer(const QString& name, const QString& path) {
    // Numbers start at 1 and are not reused, so each object made has its own path in the log.
    auto made = [&] { return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/vis/%1").arg(++made_))); };
    if (name == "NewScene" || name == "NewMaterial" || name == "NewConstructor" || name == "Object" ||
        name == "Group")
      return made();
    if (name == "HasScene") return hasScene;
    if (name == "IsAttached") return false;
    if (name == "WantsNewScene" || name == "Finish") return true;
    if (name == "Colour") return 255;
    if (name == "Objects") return QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/vis/group")});
    // Only the group says yes, so a walk down the scene ends at its one child.
    if (name == "IsGroup") return path == QStringLiteral("/vis/group");
    if (name == "Children") return QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/vis/table")});
    // The layer keeps its two trailing blanks and 7 is the colour: the read-back stores the
    // texture in section "LAYER1  " under "Farbe7".
    if (name == "Name") return QStringLiteral("Objekt|HOUSE|LAYER1  |7");
    if (name == "MaterialTextures") return QStringList{QStringLiteral("lib>") + QString::fromUtf8(kFakeVisCzech)};
    // Members without an entry above succeed with 0.
    return 0;
  }
  // Used only while a message is handled, so unlike the log it has no lock.
  QStringList names_;
  int made_ = 0;
  QMutex mutex_;
  std::vector<std::string> log_;
};
