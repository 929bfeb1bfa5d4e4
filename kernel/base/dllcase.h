#pragma once
// TDllCase: the base of every binding to a library that the program loads by
// name at run time. A subclass names its library and binds the entries it
// needs in BindEntries with GetDllProc (or Bind).
//
// Libraries are loaded from the program's own folder only, never from the
// current folder or a search path: the name "gfxdrv.dll" (or a path ending
// in it) stands for lib<name>.so beside the program, found without regard to
// case. A missing library is shown with resource text 2014, a missing
// required entry with 2015, both under caption 1000.

#include <string>

#include "platform/sys/dynlib.h"

class TDllCase {
 public:
  TDllCase() = default;
  explicit TDllCase(std::string fileName) : fileName_(std::move(fileName)) {}
  virtual ~TDllCase();
  TDllCase(const TDllCase&) = delete;
  TDllCase& operator=(const TDllCase&) = delete;

  virtual void BindEntries() = 0;
  // Loads the library and binds the entries; false (with box 2014) when the
  // library cannot be loaded. Missing entries do not change the answer.
  virtual bool LoadDll();
  virtual void UnloadDll();

  // The entry's address, or nullptr; a missing required entry shows box 2015.
  void* GetDllProc(const std::string& name, bool required);
  template <typename F>
  void Bind(F& field, const char* name, bool required = true) {
    field = reinterpret_cast<F>(GetDllProc(name, required));
  }

  bool Loaded() const { return module_ != nullptr; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

 private:
  plat::LibHandle module_ = nullptr;
  std::string fileName_;
};

// The name a binding shows for its library: the file it loads, without its
// folder ("foo.drv" -> "libfoo.so", "DwgDxfW.dll" -> "libdwgdxfw.so").
std::string DllDisplayName(const std::string& fileName);
// The file a binding loads: lib<name>.so in the program's folder.
std::string DllPathFor(const std::string& fileName);
