#pragma once
// The registry: a hierarchical store of keys and values kept in one file of
// the user's configuration folder, $XDG_CONFIG_HOME/archdesk/registry
// (~/.config when XDG_CONFIG_HOME is unset). Keys are named by paths with "\"
// ("SOFTWARE\\Tessaron\\VELMAR\\9"), below one of the root keys, and matched
// without regard to case (ANSI); the spelling of their creation is kept.
//
// The file is read again whenever another process changed it. Every change
// is written at once, under an advisory lock, by reading the file again,
// applying the change, writing a temporary file and renaming it over the
// store, so a crash while writing never leaves a damaged store and two
// processes do not lose each other's changes. Opening or reading never
// creates anything, the store file included.
//
// Values have a type (kRegSz, kRegDword, kRegBinary, ...) and bytes: a text
// is stored with its terminating zero, an integer as 4 bytes, least
// significant first. Names and texts are ANSI bytes; an empty value name is
// the key's default value.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Root keys, with the 32-bit values of the system the program was written for.
using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;

// Value types.
enum : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
};

// The store file's path ($XDG_CONFIG_HOME/archdesk/registry), read from the
// environment at each call, so tests can point it at a folder of their own.
std::string RegistryFilePath();

// A registry object on one root key with at most one open (current) key, as
// the program's registry class. Failures give false (or the default) and set
// the last error (ERROR_FILE_NOT_FOUND for a missing key or value,
// ERROR_ACCESS_DENIED for a write through a read-only key or when no key is
// open, ERROR_INVALID_PARAMETER for a value of the wrong type or size).
class Registry {
 public:
  explicit Registry(HKEY root = HKEY_CURRENT_USER);
  virtual ~Registry();

  HKEY RootKey() const { return root_; }
  // Sets the root key and closes the current key.
  void SetRootKey(HKEY root);

  // Opens the key path, relative to the current key while one is open unless
  // the path begins with "\" (an empty path then stays at the current key),
  // else below the root key. With create set the missing keys are made.
  // The key opens for writing unless the store cannot be written, in which
  // case it opens read-only. True when the key is open; it becomes the
  // current key. A failure leaves the current key as it was.
  virtual bool OpenKey(const std::string& path, bool create);
  // Opens an existing key for reading only; never creates anything.
  bool OpenKeyReadOnly(const std::string& path);
  // Closes the current key.
  void CloseKey();

  bool HasCurrentKey() const { return open_; }
  bool CurrentKeyReadOnly() const { return readOnly_; }
  // The current key's path below the root, as opened ("SOFTWARE\\Tessaron").
  const std::string& CurrentPath() const { return path_; }

  // Key tests and changes, path relative as for OpenKey.
  bool KeyExists(const std::string& path);
  bool CreateKey(const std::string& path);
  // Deletes a key with everything below it.
  bool DeleteKey(const std::string& path);

  // On the current key.
  bool ValueExists(const std::string& name);
  std::vector<std::string> GetKeyNames();    // sub-keys, in name order
  std::vector<std::string> GetValueNames();  // values, in name order
  bool HasSubKeys();
  bool DeleteValue(const std::string& name);

  // Type of a value (kRegNone and false when missing) and its size in bytes
  // (-1 when missing).
  bool GetDataType(const std::string& name, uint32_t* type);
  int32_t GetDataSize(const std::string& name);

  // Raw access, no type check.
  bool ReadData(const std::string& name, std::vector<uint8_t>* data, uint32_t* type = nullptr);
  bool WriteData(const std::string& name, uint32_t type, const void* data, size_t size);

  // Typed access. ReadString gives def (empty) when the value is missing or
  // not a text (kRegSz / kRegExpandSz); the terminating zero is dropped.
  std::string ReadString(const std::string& name, const std::string& def = {});
  bool TryReadString(const std::string& name, std::string* out);
  bool WriteString(const std::string& name, const std::string& value);
  bool WriteExpandString(const std::string& name, const std::string& value);
  // A kRegDword value (or any value of exactly 4 bytes); def otherwise.
  int32_t ReadInteger(const std::string& name, int32_t def = 0);
  bool TryReadInteger(const std::string& name, int32_t* out);
  bool WriteInteger(const std::string& name, int32_t value);
  bool ReadBool(const std::string& name, bool def = false);  // integer non-zero
  bool WriteBool(const std::string& name, bool value);
  // Copies up to size bytes of any value; the full size of the value, or -1
  // when it is missing.
  int32_t ReadBinaryData(const std::string& name, void* buffer, int32_t size);
  bool WriteBinaryData(const std::string& name, const void* buffer, int32_t size);

 private:
  bool Resolve(const std::string& path, std::string* full) const;
  HKEY root_;
  bool open_ = false;
  bool readOnly_ = false;
  std::string path_;
};

}  // namespace plat
