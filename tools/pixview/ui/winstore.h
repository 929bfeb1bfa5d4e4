#pragma once
// TQXWinStore: keeps a form's position, size and window state between runs,
// in the registry (below RootKey) or in an ini file. It restores the
// placement when it is configured and saves it whenever the form closes.
// The values "Left", "Top", "Výška" (height), "Šířka" (width) and "State"
// (0 normal, 1 minimised, 2 maximised); position and size are written only
// in the normal state, so a maximised form keeps its last normal placement.

#include <QObject>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "platform/registry/registry.h"

class EWinStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TStoreType { stREG, stINI };
enum TDefRootKey { rkClassesRoot, rkCurrentUser, rkLocalMachine, rkUsers, rkCurrentConfig };

class TQXWinStore : public QObject {
 public:
  // The owner must be a form (a top-level window), else EWinStore.
  explicit TQXWinStore(QWidget* owner);
  ~TQXWinStore() override;

  TStoreType StoreType() const { return storeType_; }
  void SetStoreType(TStoreType t);
  const std::string& Key() const { return key_; }
  void SetKey(const std::string& key);
  const std::string& IniFile() const { return iniFile_; }
  void SetIniFile(const std::string& file);
  TDefRootKey RootKey() const;
  void SetRootKey(TDefRootKey root);

  // While set, the setters do not restore (as while the form is read).
  void SetLoading(bool loading) { loading_ = loading; }
  // After the form was built: restores by store type.
  void Loaded();

  virtual void Restore();
  virtual void SaveToIni();
  virtual void SaveToRegistry();
  virtual void LoadFromIni();
  virtual void LoadFromRegistry();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* form_;
  TStoreType storeType_ = stINI;
  std::string key_, iniFile_;
  plat::HKEY root_ = plat::HKEY_CURRENT_USER;
  bool loading_ = false;
};
