#pragma once
// The program's side of the DXF reader library (DwgDxfR.dll, here
// libdwgdxfr.so beside the program): loaded at the start of every import
// run, its 27 entries bound by name, freed at the end. A missing library or
// any missing entry shows the library's path and message 119 on the info
// line and the import does not start.
//
// Texts handed in (file, space, block, line-type and style names) are
// length-prefixed with a closing zero counted in the length; texts handed
// back are length-prefixed. Error texts come in a zero-filled block of 255
// bytes whose last byte is forced to 0 before the program reads it.

#include <string>

#include "kernel/base/dllcase.h"
#include "kernel/base/shortstr.h"
#include "libs/dwgdxfr/dwgdxfr.h"

class TDwgDxfReaderDll : public TDllCase {
 public:
  TDwgDxfReaderDll() : TDllCase("DwgDxfR.dll") {}
  void BindEntries() override;
  // Every one of the 27 entries was found.
  bool Complete() const;

  decltype(&::InitAcad) InitAcad = nullptr;
  decltype(&::CloseAll) CloseAll = nullptr;
  decltype(&::ReadHeaderInfo) ReadHeaderInfo = nullptr;
  decltype(&::ReadBlocks) ReadBlocks = nullptr;
  decltype(&::ReadSpace) ReadSpace = nullptr;
  decltype(&::GetEntity) GetEntity = nullptr;
  decltype(&::GetAcadLayers) GetAcadLayers = nullptr;
  decltype(&::GetAcadLineTypes) GetAcadLineTypes = nullptr;
  decltype(&::FreeLayerMem) FreeLayerMem = nullptr;
  decltype(&::FreeLineTypeMem) FreeLineTypeMem = nullptr;
  decltype(&::FreeEntity) FreeEntity = nullptr;
  decltype(&::SetDxfFactor) SetDxfFactor = nullptr;
  decltype(&::getcenterradius) getcenterradius = nullptr;
  decltype(&::GetHatchList) GetHatchList = nullptr;
  decltype(&::FreeHatchList) FreeHatchList = nullptr;
  decltype(&::GetFontList) GetFontList = nullptr;
  int32_t (*FreeFontList)(TDwgFontNode*) = nullptr;
  decltype(&::FreeLwHatch) FreeLwHatch = nullptr;
  decltype(&::hasAssociativeHatch) hasAssociativeHatch = nullptr;
  decltype(&::SetLtScale) SetLtScale = nullptr;
  decltype(&::GetLtScale) GetLtScale = nullptr;
  decltype(&::GetMoveVec) GetMoveVec = nullptr;
  decltype(&::SetMoveVec) SetMoveVec = nullptr;
  decltype(&::GetLtypeSeg) GetLtypeSeg = nullptr;
  decltype(&::GetStyleFont) GetStyleFont = nullptr;
  decltype(&::GetMinMax) GetMinMax = nullptr;
  decltype(&::ReadBlockBase) ReadBlockBase = nullptr;
  // Not one of the 27: the damage of a file read only up to a fault.
  decltype(&::DwgDxfDamage) DwgDxfDamage = nullptr;
  // Not one of the 27: the characters the drawing's code page lacked.
  decltype(&::GetTextSubstitutes) GetTextSubstitutes = nullptr;
  // Not one of the 27: the file's units, passed-over header values and entity count.
  decltype(&::DwgDxfFileFacts) DwgDxfFileFacts = nullptr;
};

// The bound library while an import runs; nullptr otherwise.
TDwgDxfReaderDll* DwgReader();

// Loads the library and binds its entries; false (info line: path and
// message 119) when it or an entry is missing.
bool LoadDwgDxfReader();
void UnloadDwgDxfReader();

// A name as the library takes it: length byte, characters, closing zero
// (counted in the length when `countZero`).
std::string ReaderText(std::string_view name, bool countZero = true);
// The error block's text (byte 254 forced to 0 first).
std::string ReaderErrorText(char* error);
// The library's error text in the user's words (its texts are English):
// every text it gives has its message; names and numbers in it are kept.
std::string ReaderErrorCzech(const std::string& text);

// Wrappers of the assignment form and the block import.
float ReaderGetLtScale();
void ReaderSetLtScale(float scale);
void ReaderGetMin(float point[3]);
void ReaderGetMax(float point[3]);
std::string ReaderGetLtypeSeg(const std::string& name);
std::string ReaderGetStyleFont(const std::string& name);
void ReaderReadBlockBase(float point[3], const std::string& block);
