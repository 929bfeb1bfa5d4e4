#include "exchange/dwgreader.h"

#include <cstring>
#include <memory>

#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "platform/sys/files.h"

namespace {
std::unique_ptr<TDwgDxfReaderDll> gReader;

void ReportMissing(const std::string& path) {
  ShortStr<255> t(path);
  MsgAdd(t, 255, 119);
  ShowInfoText(t);
}
}  // namespace

void TDwgDxfReaderDll::BindEntries() {
  // Looked up without the box of a missing entry: the import reports an
  // incomplete library on the info line.
#define AD_BIND(name) name = reinterpret_cast<decltype(name)>(GetDllProc(#name, false))
  AD_BIND(InitAcad);
  AD_BIND(CloseAll);
  AD_BIND(ReadHeaderInfo);
  AD_BIND(ReadBlocks);
  AD_BIND(ReadSpace);
  AD_BIND(GetEntity);
  AD_BIND(GetAcadLayers);
  AD_BIND(GetAcadLineTypes);
  AD_BIND(FreeLayerMem);
  AD_BIND(FreeLineTypeMem);
  AD_BIND(FreeEntity);
  AD_BIND(SetDxfFactor);
  AD_BIND(getcenterradius);
  AD_BIND(GetHatchList);
  AD_BIND(FreeHatchList);
  AD_BIND(GetFontList);
  AD_BIND(FreeFontList);
  AD_BIND(FreeLwHatch);
  AD_BIND(hasAssociativeHatch);
  AD_BIND(SetLtScale);
  AD_BIND(GetLtScale);
  AD_BIND(GetMoveVec);
  AD_BIND(SetMoveVec);
  AD_BIND(GetLtypeSeg);
  AD_BIND(GetStyleFont);
  AD_BIND(GetMinMax);
  AD_BIND(ReadBlockBase);
  // Outside the table: the fault of a file read only in part (may be absent).
  AD_BIND(DwgDxfDamage);
  AD_BIND(GetTextSubstitutes);  // optional: a reader without it reports none
#undef AD_BIND
}

bool TDwgDxfReaderDll::Complete() const {
  const void* entries[] = {
      (void*)InitAcad,      (void*)CloseAll,         (void*)ReadHeaderInfo, (void*)ReadBlocks,
      (void*)ReadSpace,     (void*)GetEntity,        (void*)GetAcadLayers,  (void*)GetAcadLineTypes,
      (void*)FreeLayerMem,  (void*)FreeLineTypeMem,  (void*)FreeEntity,     (void*)SetDxfFactor,
      (void*)getcenterradius, (void*)GetHatchList,   (void*)FreeHatchList,  (void*)GetFontList,
      (void*)FreeFontList,  (void*)FreeLwHatch,      (void*)hasAssociativeHatch, (void*)SetLtScale,
      (void*)GetLtScale,    (void*)GetMoveVec,       (void*)SetMoveVec,     (void*)GetLtypeSeg,
      (void*)GetStyleFont,  (void*)GetMinMax,        (void*)ReadBlockBase};
  for (const void* e : entries)
    if (!e) return false;
  return true;
}

TDwgDxfReaderDll* DwgReader() { return gReader.get(); }

bool LoadDwgDxfReader() {
  auto reader = std::make_unique<TDwgDxfReaderDll>();
  const std::string path = DllPathFor(reader->FileName());
  if (!plat::FileExists(path) || !reader->LoadDll()) {
    ReportMissing(path);
    return false;
  }
  if (!reader->Complete()) {
    reader->UnloadDll();
    ReportMissing(path);
    return false;
  }
  gReader = std::move(reader);
  return true;
}

void UnloadDwgDxfReader() { gReader.reset(); }

std::string ReaderText(std::string_view name, bool countZero) {
  size_t n = std::min<size_t>(name.size(), countZero ? 254 : 255);
  std::string t;
  t += char(n + (countZero ? 1 : 0));
  t.append(name.substr(0, n));
  t += '\0';
  return t;
}

std::string ReaderErrorText(char* error) {
  error[DWGDXF_ERROR_ROOM - 1] = 0;
  return std::string(error, strnlen(error, DWGDXF_ERROR_ROOM));
}

float ReaderGetLtScale() { return gReader ? gReader->GetLtScale() : 1.0f; }
void ReaderSetLtScale(float scale) {
  if (gReader) gReader->SetLtScale(scale);
}
void ReaderGetMin(float point[3]) {
  point[0] = point[1] = point[2] = 0;
  if (gReader) gReader->GetMinMax(point, 1);
}
void ReaderGetMax(float point[3]) {
  point[0] = point[1] = point[2] = 0;
  if (gReader) gReader->GetMinMax(point, 2);
}

namespace {
std::string LengthPrefixed(const char* out) {
  size_t n = uint8_t(out[0]);
  return std::string(out + 1, n);
}
}  // namespace

namespace {
// A name handed to an entry that answers with a length-prefixed text.
std::string AskText(int32_t (*entry)(const char*, char*), const std::string& name) {
  if (!entry) return {};
  char out[257] = {};
  const std::string t = ReaderText(name);
  entry(t.c_str(), out);
  return LengthPrefixed(out);
}
}  // namespace

std::string ReaderGetLtypeSeg(const std::string& name) { return gReader ? AskText(gReader->GetLtypeSeg, name) : std::string(); }

std::string ReaderGetStyleFont(const std::string& name) { return gReader ? AskText(gReader->GetStyleFont, name) : std::string(); }

void ReaderReadBlockBase(float point[3], const std::string& block) {
  point[0] = point[1] = point[2] = 0;
  if (!gReader) return;
  std::string t = ReaderText(block);
  gReader->ReadBlockBase(point, t.c_str());
}
