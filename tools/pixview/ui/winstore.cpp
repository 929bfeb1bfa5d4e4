// The window placement store (see winstore.h).
#include "tools/pixview/ui/winstore.h"

#include <QEvent>

#include "kernel/base/instance.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {

// Turns a form's placement and window state into five named integers and back, through an ini file
// or the registry. The setters for type, key and file, and Loaded(), lead to Restore(), which
// picks the loader by store type; while loading is set, those setters only keep their value. An
// event filter on the form saves through the matching writer when a Close event arrives. The
// arrays share one order with the value names: left, top, height, width, state.
constexpr plat::HKEY kCurrentConfig = 0x80000005u;

// The value names, ANSI as the store keeps them.
const std::string& Name(int i) {
  static const std::string names[5] = {"Left", "Top", plat::Utf8ToAnsi("Výška"), plat::Utf8ToAnsi("Šířka"),
                                       "State"};
  return names[i];
}

// Minimised is tested first, so a form that is both minimised and maximised is stored as 1.
int StateOf(const QWidget* w) {
  if (w->windowState() & Qt::WindowMinimized) return 1;
  if (w->windowState() & Qt::WindowMaximized) return 2;
  return 0;
}

void ApplyState(QWidget* w, int state) {
  switch (state) {
    case 1: w->setWindowState(Qt::WindowMinimized); break;
    case 2: w->setWindowState(Qt::WindowMaximized); break;
    case 0: w->setWindowState(Qt::WindowNoState); break;
    default: break;  // other values leave the state as it is
  }
}

// Left, top, height, width, state of the form as they are now.
void Current(const QWidget* w, int v[5]) {
  v[0] = w->x();
  v[1] = w->y();
  v[2] = w->height();
  v[3] = w->width();
  v[4] = StateOf(w);
}

// Starts from the present placement and replaces only the values marked in has. With just Left
// stored as 40, the form moves to x 40 and keeps its top and size. Height stands before width in
// the array, hence resize(c[3], c[2]).
void Apply(QWidget* w, const int v[5], const bool has[5]) {
  int c[5];
  Current(w, c);
  for (int i = 0; i < 4; ++i)
    if (has[i]) c[i] = v[i];
  w->move(c[0], c[1]);
  w->resize(c[3], c[2]);
  if (has[4]) ApplyState(w, v[4]);
}

}  // namespace

TQXWinStore::TQXWinStore(QWidget* owner) : QObject(owner), form_(owner) {
  if (!owner || !owner->isWindow())
    throw EWinStore("Vlastníkem této součásti musí být formulář.");
  // The default store type is the ini, whose section is the form's object name, so the form needs
  // its name before the store is built; a later rename is not followed here.
  key_ = owner->objectName().toStdString();
  form_->installEventFilter(this);
}

TQXWinStore::~TQXWinStore() {
  if (form_) form_->removeEventFilter(this);
}

// A change of type discards the key for that type's default, so a key of one's own is set
// afterwards. Setting the present type again keeps the key.
void TQXWinStore::SetStoreType(TStoreType t) {
  if (t == storeType_) return;
  storeType_ = t;
  key_ = t == stINI ? form_->objectName().toStdString() : std::string("SOFTWARE\\Tessaron");
  if (!loading_) Restore();
}

void TQXWinStore::SetKey(const std::string& key) {
  if (key.empty()) throw EWinStore("Vlastnost \"Key\" musí mít hodnotu.");
  key_ = key;
  if (!loading_) Restore();
}

void TQXWinStore::SetIniFile(const std::string& file) {
  if (storeType_ == stINI && file.empty()) throw EWinStore("Vlastnost \"IniFile\" musí mít hodnotu.");
  iniFile_ = file;
  if (storeType_ == stINI && !loading_) Restore();
}

TDefRootKey TQXWinStore::RootKey() const {
  switch (root_) {
    case plat::HKEY_CLASSES_ROOT: return rkClassesRoot;
    case plat::HKEY_CURRENT_USER: return rkCurrentUser;
    case plat::HKEY_LOCAL_MACHINE: return rkLocalMachine;
    case plat::HKEY_USERS: return rkUsers;
    default: return rkCurrentConfig;
  }
}

void TQXWinStore::SetRootKey(TDefRootKey root) {
  // Indexed by TDefRootKey, so both orders must stay equal. A new root does not restore the form;
  // it counts from the next load or save.
  static const plat::HKEY roots[] = {plat::HKEY_CLASSES_ROOT, plat::HKEY_CURRENT_USER, plat::HKEY_LOCAL_MACHINE,
                                     plat::HKEY_USERS, kCurrentConfig};
  root_ = roots[root];
}

void TQXWinStore::Loaded() {
  loading_ = false;
  Restore();
}

void TQXWinStore::Restore() {
  if (storeType_ == stREG) LoadFromRegistry();
  else LoadFromIni();
}

void TQXWinStore::SaveToIni() {
  if (iniFile_.empty()) throw EWinStore("Vlastnost \"IniFile\" musí mít hodnotu.");
  if (key_.empty()) throw EWinStore("Vlastnost \"Key\" musí mít hodnotu.");
  plat::IniFile ini(iniFile_, false);
  int v[5];
  Current(form_, v);
  if (v[4] == 0)
    for (int i = 0; i < 4; ++i) ini.WriteInteger(key_, Name(i), v[i]);
  ini.WriteInteger(key_, Name(4), v[4]);
  ini.UpdateFile();
}

void TQXWinStore::SaveToRegistry() {
  if (key_.empty()) throw EWinStore("Vlastnost \"Key\" musí mít hodnotu.");
  TQXRegistry reg(root_);
  if (!reg.OpenKey(key_, true)) return;  // not reported
  int v[5];
  Current(form_, v);
  if (v[4] == 0)
    for (int i = 0; i < 4; ++i) reg.WriteInteger(Name(i), v[i]);
  reg.WriteInteger(Name(4), v[4]);
  reg.CloseKey();
}

void TQXWinStore::LoadFromIni() {
  // Loading without a key, a file name or the file itself does nothing, whereas SaveToIni throws
  // for an empty key or file name.
  if (storeType_ != stINI || key_.empty() || iniFile_.empty() || !plat::FileExists(iniFile_)) return;
  plat::IniFile ini(iniFile_);
  int v[5];
  bool has[5];
  Current(form_, v);
  for (int i = 0; i < 5; ++i) {
    // The present value is passed as the default, so a missing entry comes back unchanged and all
    // five can be marked as read.
    has[i] = true;
    v[i] = ini.ReadInteger(key_, Name(i), v[i]);
  }
  Apply(form_, v, has);
}

void TQXWinStore::LoadFromRegistry() {
  if (storeType_ != stREG) return;
  TQXRegistry reg(root_);
  if (!reg.OpenKeyReadOnly(key_)) return;
  int v[5] = {};
  bool has[5];
  // A value that cannot be read stays unmarked, and Apply then leaves that part of the form alone.
  for (int i = 0; i < 5; ++i) has[i] = reg.TryReadInteger(Name(i), &v[i]);
  reg.CloseKey();
  Apply(form_, v, has);
}

bool TQXWinStore::eventFilter(QObject* watched, QEvent* e) {
  // The filter sees the event before the form does, so the placement is read while the form is
  // still open. The event is then passed on, not consumed.
  if (watched == form_ && e->type() == QEvent::Close) {
    try {
      if (storeType_ == stREG) SaveToRegistry();
      else SaveToIni();
    } catch (const EWinStore&) {
      // A store without its key or file saves nothing; the form still closes.
    }
  }
  return QObject::eventFilter(watched, e);
}
