#pragma once
// Settings stores: a small interface for named values below a path, and the
// registry store that keeps them in the platform registry.
//
// The base class gives reals (as text with six decimals) through the text
// operations and switches (1 or 0) through the integer operations, so a
// store implements texts and integers only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

class TSettingsStore {
 public:
  virtual ~TSettingsStore() = default;
  // Saves the current path, then opens a sub-path below the current key.
  virtual bool PushPath(const std::string& sub) = 0;
  // Returns to the path saved last.
  virtual void PopPath() = 0;
  virtual void Reserved3(int32_t) {}
  virtual void Reserved4(int32_t) {}
  virtual std::string GetText(const std::string& name, const std::string& def) = 0;
  virtual void SetText(const std::string& name, const std::string& text) = 0;
  virtual int32_t GetInt(const std::string& name, int32_t def) = 0;
  virtual void SetInt(const std::string& name, int32_t value) = 0;
  virtual double GetReal(const std::string& name, double def);
  virtual void SetReal(const std::string& name, double value);
  virtual void Reserved11(int32_t, int32_t, int32_t) {}
  virtual void Reserved12(int32_t, int32_t, int32_t) {}
  virtual bool GetSwitch(const std::string& name, bool def);
  virtual void SetSwitch(const std::string& name, bool value);
};

// Reals as the stores keep them: "%lf" with a point whatever the locale.
std::string RealToText(double v);
// The number a text begins with (blanks skipped); false when there is none.
bool TextToReal(const std::string& s, double* v);

// Values in the registry below a root key and a path. A store for reading
// opens existing keys for reading only and creates nothing; a store for
// writing creates the missing keys of its paths.
class TRegistryStore : public TSettingsStore {
 public:
  enum Access { kRead, kWrite };
  TRegistryStore(plat::HKEY root, const std::string& path, Access access);
  ~TRegistryStore() override;

  bool PushPath(const std::string& sub) override;
  void PopPath() override;
  std::string GetText(const std::string& name, const std::string& def) override;
  void SetText(const std::string& name, const std::string& text) override;
  int32_t GetInt(const std::string& name, int32_t def) override;
  void SetInt(const std::string& name, int32_t value) override;

  bool KeyOpen() const { return reg_.HasCurrentKey(); }
  const std::string& CurrentPath() const { return path_; }

 private:
  // Appends the path to the current path and walks its components from the
  // current key (or the root); false, with no key open, when one of them
  // cannot be opened (or, for writing, created).
  bool OpenPath(const std::string& path);
  bool OpenComponent(const std::string& comp);

  plat::Registry reg_;
  Access access_;
  std::string path_;
  std::vector<std::string> stack_;
};
