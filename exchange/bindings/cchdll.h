#pragma once
// TCchDll: the binding of the DXF-to-DWG converter "dxfdwg.dll"
// (libdxfdwg.so beside the program, libs/dxfdwg/include/dxfdwg.h). All 27
// entries are required; the model export calls two of them.

#include <cstdint>
#include <string>

#include "kernel/base/dllcase.h"

class TCchDll : public TDllCase {
 public:
  TCchDll();
  void BindEntries() override;
  bool Complete() const { return complete_; }
  void* Entry(int i) const { return i >= 0 && i < 27 ? entries_[i] : nullptr; }
  int32_t (*dxf_dwg_konv)(const char* fileName, const char* installFolder) = nullptr;
  int32_t (*dxf_close)() = nullptr;

 private:
  void* entries_[27] = {};
  bool complete_ = false;
};

// The program's installation folder: value "Path" of the machine key
// "SOFTWARE\Tessaron\VELMAR\9" when that key exists (empty when the value is
// missing), else the environment variable VELMAR (at most 255 characters).
void InstallFolder(std::string& out);

// Turns the DXF file written under a ".DWG" name into DWG through the
// converter: its answer, or 1 when the library could not be loaded (its
// message was shown). On -2 the prompt line names the support file.
int32_t ConvertDxfToDwg(const std::string& fileName);
