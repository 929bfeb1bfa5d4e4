// The program's side of the DXF reader library: loaded by name for every
// import run, its entries bound, freed at the end.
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
  AD_BIND(DwgDxfFileFacts);     // optional: without it the file has no units named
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

std::string ReaderErrorCzech(const std::string& text) {
  auto msg = [](int16_t n) {
    ShortStr<255> t;
    MsgSet(t, 255, n);
    return std::string(t.view());
  };
  auto starts = [&](std::string_view p) { return text.compare(0, p.size(), p) == 0; };
  // The place of a fault: " in line N" or " at byte N" at the end.
  std::string body = text, place;
  for (auto [words, n] : {std::pair<std::string_view, int16_t>{" in line ", 7858}, {" at byte ", 7859}}) {
    const size_t at = text.rfind(words);
    if (at != std::string::npos && text.find_first_not_of("0123456789", at + words.size()) == std::string::npos) {
      body = text.substr(0, at);
      place = msg(n) + text.substr(at + words.size());
    }
  }
  struct Known {
    std::string_view english;
    int16_t message;
    bool tail;  // the text after the English words follows the message
  };
  static const Known kKnown[] = {
      {"empty file", 7879, false},
      {"not a DXF file", 7869, false},
      {"DWG cannot be read here", 7870, false},
      {"cannot open ", 7871, true},
      {"cannot read ", 7872, true},
      {"blocks nested deeper than ", 7874, true},
      {"more than ", 7875, true},
      {"no file is open", 7876, false},
      {"no space ", 7877, true},
      {"binary file ends before EOF", 7854, false},
      {"file ends before EOF", 7854, false},
      {"number not readable", 7855, false},
      {"number out of range", 7856, false},
      {"bad group code", 7857, false},
      {"value longer than", 7857, false},
  };
  if (starts("block \"")) {
    // block "NAME" inserts itself
    const size_t close = text.rfind('"');
    return msg(7873) + text.substr(7, close > 7 ? close - 7 : 0);
  }
  for (const Known& k : kKnown) {
    if (body.compare(0, k.english.size(), k.english) != 0) continue;
    std::string t = msg(k.message);
    if (k.tail) {
      std::string tail = body.substr(k.english.size());
      // Only the number of a count is kept, not the English words after it.
      if (k.message == 7874 || k.message == 7875) tail = tail.substr(0, tail.find(' '));
      t += tail;
    }
    return t + place;
  }
  return msg(7878);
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
