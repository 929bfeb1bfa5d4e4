#pragma once
// The binding of the optional object-update plug-in ("libQXX3kUpdate.so",
// loaded from the program's folder only): the identify command hands it the
// identified entity; for a symbol made from an object file with a URL the
// plug-in adds its own keys to the identify menu and takes the keys pressed
// there. Without the library every operation does nothing.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

class TX3kUpdate {
 public:
  // Loads the library (the program folder's, or the given path) and calls
  // its "Init" with the callbacks and the symbol's URL.
  explicit TX3kUpdate(const TEntRec* ent, const std::string& library = "");
  ~TX3kUpdate();
  TX3kUpdate(const TX3kUpdate&) = delete;
  TX3kUpdate& operator=(const TX3kUpdate&) = delete;

  bool Loaded() const { return lib_ != nullptr; }
  // Loaded and the symbol has a URL.
  bool HasUrl() const;
  void InitMenu();
  // True when the plug-in handled the key.
  bool Command(int16_t key);

  // The symbol access behind the callbacks; empty for an entity that is no
  // symbol or whose definition cannot be read.
  std::string GetSymbolUrl() const;
  std::string GetSymbolAttribute(const std::string& name) const;
  bool SetSymbolAttribute(const std::string& name, const std::string& value);

 private:
  void* lib_ = nullptr;
  const TEntRec* ent_ = nullptr;
  std::string url_;
};

// The instance of the running identify command; nil otherwise.
TX3kUpdate*& UpdatePlugin();
// The plug-in's file name in the program's folder.
std::string X3kUpdateLibraryPath();
