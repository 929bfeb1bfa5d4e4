#pragma once
// TDxfOutDll: the binding of the DXF writer library "DwgDxfW" (the file
// libdwgdxfw.so beside the program), loaded for the length of one export
// run. All 18 entries are required: a library that lacks one is refused as
// a whole and none of its entries is ever called. Every call that hands the
// 255-byte error text buffer forces its byte 254 to 0 afterwards, so the
// text shown is always terminated.

#include "kernel/base/dllcase.h"
#include "libs/dwgdxfw/include/dwgdxfw.h"

// The library's name as the binding is given it; the file it loads and
// names in its messages is DllDisplayName of it (libdwgdxfw.so).
inline constexpr const char* kDxfOutLibrary = "DwgDxfW.dll";

class TDxfOutDll : public TDllCase {
 public:
  TDxfOutDll();
  void BindEntries() override;
  // True when every entry is bound.
  bool Complete() const { return complete_; }
  const DwgDxfWEntries& Entries() const { return table_; }

 private:
  DwgDxfWEntries table_{};
  bool complete_ = false;
};

// The one binding of an export run; nullptr outside a run.
extern TDxfOutDll* DxfOutDll;

// Creates the binding and loads the library; false (the binding's message
// shown) when the library is missing or incomplete. The library's file name
// may be replaced for tests (empty: kDxfOutLibrary).
bool DxfOutBind(const char* fileName = nullptr);
void DxfOutUnbind();

// The entries the export writes through: the bound library's, or a table a
// test installs in its place. Nullptr when neither is there.
const DwgDxfWEntries* DxfOut();
void DxfOutSetEntries(const DwgDxfWEntries* table);

// The run's error text buffer (255 bytes) and its terminator rule.
char* DxfOutErrorText();
void DxfOutErrorClear();
void DxfOutErrorSeal();
