#pragma once
// Process-level plumbing: the single-instance guard, the registry class of
// the program and its companion programs, resource texts by number, and the
// creators of the program's own automation objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

// ---- Single-instance guard -----------------------------------------------------
// A lock file with an advisory lock in the user's runtime folder, named after
// the guard, held by the first instance for its whole run.
constexpr const char* kInstanceGuardName = "VELMAR_IS_ALREADY_RUNNING";

enum class TInstanceStart {
  First,           // this process holds the guard
  AlreadyRunning,  // another instance holds it
  NoGuard,         // the lock file cannot be made; the start goes on unguarded
};

// Takes the guard (folder overrides the runtime folder, for tests).
TInstanceStart SingleInstanceAcquire(const std::string& folder = {});
// The start of the program, before the main form exists: when another
// instance runs, resource text 65292 is shown (unless it is empty) in a
// plain box with the program's caption (resource 1000), and the process
// ends with exit code 1, so the second instance never opens a window.
void SingleInstanceGuard(const std::string& folder = {});
// Program end: the first instance gives the guard up.
void SingleInstanceRelease();

// ---- Registry class ---------------------------------------------------------------
// The program's registry class: OpenKey falls back to read-only access when
// full access is refused, so settings can be read without write access.
class TQXRegistry : public plat::Registry {
 public:
  using plat::Registry::Registry;
  // A path beginning with "\" is taken from the root key, any other path
  // from the current key while one is open. With create set and a path, the
  // key is created or opened; otherwise it is opened for full access, else
  // for reading. True when the key is open; it becomes the current key. A
  // failure leaves the current key as it was.
  bool OpenKey(const std::string& path, bool create) override;
};

// ---- Resource texts ------------------------------------------------------------------
// GetResourceString (strings.h) of id n + 10000.
void GetResStr10000(int n, std::string& out);

// ---- Object creators ----------------------------------------------------------------
// Class and interface identifiers.
struct TGuid {
  uint32_t d1 = 0;
  uint16_t d2 = 0, d3 = 0;
  uint8_t d4[8] = {};
  bool operator==(const TGuid& o) const;
};
// "{AB662313-4DA8-11D4-BE81-00105ADBDB43}" (braces optional, either case).
bool GuidFromText(std::string_view text, TGuid& g);
std::string GuidToText(const TGuid& g);  // upper case, with braces

extern const TGuid CLSID_QxPoint;     // {AB662313-4DA8-11D4-BE81-00105ADBDB43}
extern const TGuid IID_IQxPoint;      // {AB662311-4DA8-11D4-BE81-00105ADBDB43}
extern const TGuid CLSID_QxEntities;  // {321876AB-29AB-4C7B-9FB1-FC705DE2AA08}
extern const TGuid IID_IQxEntities;   // {24A5CFCD-B2C7-47B8-B014-F0303F644F28}

// The base of every automation object handed out by the creators.
class IQxUnknown {
 public:
  virtual ~IQxUnknown() = default;
};
using TQxObject = std::shared_ptr<IQxUnknown>;

// A class's creator: a new object as the interface asked for, or nullptr
// when the class does not offer that interface. The automation layer
// registers one for each class it serves.
using TClassCreator = std::function<TQxObject(const TGuid& iid)>;
void RegisterClassCreator(const TGuid& clsid, TClassCreator creator);
void UnregisterClassCreator(const TGuid& clsid);

// The platform's error of a failed object creation.
constexpr int32_t kClassNotRegistered = int32_t(0x80040154);  // REGDB_E_CLASSNOTREG
constexpr int32_t kNoInterface = int32_t(0x80004002);         // E_NOINTERFACE
class EOleSysError : public std::runtime_error {
 public:
  EOleSysError(const std::string& what, int32_t code) : std::runtime_error(what), code_(code) {}
  int32_t Code() const { return code_; }

 private:
  int32_t code_;
};

// A new object of a class as one of its interfaces; raises EOleSysError when
// the class is not registered or lacks the interface.
TQxObject CreateComObject(const TGuid& clsid, const TGuid& iid);
void CoQxPointCreate(TQxObject& out);     // a new QxPoint as IQxPoint
void CoQxEntitiesCreate(TQxObject& out);  // a new QxEntities as IQxEntities
