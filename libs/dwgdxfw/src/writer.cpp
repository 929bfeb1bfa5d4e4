// The DXF writer library: collects what the export run hands its entries
// (header, tables, blocks and entities) and writes one ASCII DXF file of
// version R12, R13, R14 or 2000 when the run saves.
//
// Entities arrive one record at a time, in the order they are to stand in
// the file; blocks may be opened while another block is open (a symbol
// inside a symbol), so each block keeps its own text and the file is put
// together at SaveFile: header, tables, blocks, entities, objects.
// A DWG name is refused before any file is made; the file is written under
// a temporary name and renamed over the output, so a failed save never
// leaves half a file.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "libs/dwgdxfw/include/dwgdxfw.h"
#include "libs/dwgdxfw/src/document.h"
#include "platform/sys/errors.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace dxfw {

Library& Lib() {
  static Library lib;
  return lib;
}

// ---- Texts ----

std::string Counted(const uint8_t* text) {
  if (!text) return {};
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  return s;
}

std::string Fixed(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  std::string s(field, n);
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return s;
}

// Table keys of the written file: the names are in the file's code page or
// UTF-8, so only ASCII letters are folded (a code page would split UTF-8).
std::string Upper(std::string s) { return plat::UpperText(plat::kAsciiCase, s); }

void SetError(char* errorText, const std::string& text) {
  if (!errorText) return;
  size_t n = std::min<size_t>(text.size(), 253);
  std::memcpy(errorText, text.data(), n);
  errorText[n] = 0;
  errorText[254] = 0;
}

bool EndsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && Upper(s.substr(s.size() - n)) == Upper(tail);
}

Block* FindBlock(Document& d, const std::string& name) {
  auto it = d.blockByName.find(Upper(name));
  return it == d.blockByName.end() ? nullptr : it->second;
}

void NoteUsed(std::set<std::string>& used, const std::string& name) { used.insert(Upper(name)); }

}  // namespace dxfw

using namespace dxfw;

namespace {

// The library's texts, in Czech (ANSI code page 1250), written into the
// caller's error text buffer.
const char kNoDwg[] = "Soubory DWG nelze zapsat; ulo\x9e" "te v\xfd" "kres jako DXF.";
const char kVersionBefore[] = "Verzi DXF ";
const char kVersionAfter[] = " nelze zapsat (jen 12, 13, 14 nebo 2000).";
const char kNoDrawing[] = "Nen\xed otev\xf8" "en \x9e\xe1" "dn\xfd v\xfd" "kres DXF.";
const char kNoName[] = "Chyb\xed jm\xe9no v\xfdstupn\xedho souboru.";
const char kDimStyleBefore[] = "Styl k\xf3t \xe8\xed" "slo ";
const char kDimStyleAfter[] = " nen\xed platn\xfd.";
const char kCannotCreate[] = "Nelze vytvo\xf8it soubor ";
const char kCannotWrite[] = "Nelze zapsat soubor ";

Document* Doc() { return Lib().doc.get(); }


void AddLineTypeDef(Document& d, LineType lt) {
  if (lt.name.empty()) return;
  if (LineType* old = FindName(d.lineTypes, lt.name)) {
    *old = std::move(lt);
    return;
  }
  d.lineTypes.push_back(std::move(lt));
}


void ReadLayers(Document& d, const TExportLayerEntry* list) {
  std::vector<Layer> layers{{"0", 7, true}};
  size_t guard = 0;
  for (const TExportLayerEntry* e = list; e && guard < 1000000; e = e->next, ++guard) {
    std::string name = Fixed(e->name, sizeof e->name);
    if (name.empty() || FindName(layers, name)) continue;
    layers.push_back({name, e->colour, e->visible != 0});
  }
  if (d.hasDimensions && !FindName(layers, "DEFPOINTS")) layers.push_back({"DEFPOINTS", 7, true});
  d.layers = std::move(layers);
}



bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  // The name is a platform text (ANSI). The file is written beside the old
  // one and renamed over it when complete, so a failed write keeps the old.
  if (!plat::WriteFileAtomic(path, text)) {
    error = std::string(plat::GetLastError() == plat::ERROR_DISK_FULL ? kCannotWrite : kCannotCreate) + path;
    return false;
  }
  return true;
}

std::vector<double> ParseSegments(const std::string& text) {
  std::vector<double> dashes;
  size_t pos = 0;
  bool first = true;
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    part.erase(0, part.size() - plat::TrimTextLeftOf(part, " ").size());
    part.resize(plat::TrimTextRightOf(part, " ").size());
    if (!(first && (part == "A" || part == "a")) && !part.empty()) {
      char* end = nullptr;
      double v = plat::NumStrtod(part.c_str(), &end);
      if (end && *end == 0 && std::isfinite(v)) dashes.push_back(v);
    }
    first = false;
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  if (dashes.size() > 12) dashes.resize(12);
  return dashes;
}

}  // namespace

extern "C" {

int32_t InitAcad(const uint8_t* folder, char* errorText) {
  Library& lib = Lib();
  lib.folder = Counted(folder);
  lib.initialised = true;
  if (errorText) errorText[254] = 0;
  return 0;
}

int32_t CreateNewFile(int16_t version, char* errorText) {
  Library& lib = Lib();
  if (!VersionText(version)) {
    SetError(errorText, kVersionBefore + std::to_string(version) + kVersionAfter);
    return -1;
  }
  lib.doc = std::make_unique<Document>();
  Document& d = *lib.doc;
  d.version = version;
  d.coding = TextCodingFor(version, plat::OemCodePage());
  d.modelRecord = d.nextHandle++;
  d.paperRecord = d.nextHandle++;
  d.layers.push_back({"0", 7, true});
  d.lineTypes.push_back({"BYBLOCK", "", {}, 0, {}, 1});
  d.lineTypes.push_back({"BYLAYER", "", {}, 0, {}, 1});
  d.lineTypes.push_back({"CONTINUOUS", "Solid line", {}, 0, {}, 1});
  AddStyle(d, "STANDARD", "txt", false);
  d.dimStyles.push_back({"STANDARD", TExportDimStyle{}, d.nextHandle++});
  d.dimStyles.back().s.textHeight = 2.5f;
  d.dimStyles.back().s.arrowSize = 2.5f;
  lib.koord = -1;
  lib.koordHalf = false;
  lib.grad = -1;
  lib.move = {0, 0, 0};
  return 0;
}

void AddVoxtHeader(TExportHeader header, char* errorText) {
  if (Document* d = Doc()) {
    d->header = header;
    d->hasHeader = true;
  } else {
    SetError(errorText, kNoDrawing);
  }
}

void AddVoxtLayers(const TExportLayerEntry* list, uint8_t hasDimensions, char* errorText) {
  Document* d = Doc();
  if (!d) {
    SetError(errorText, kNoDrawing);
    return;
  }
  d->hasDimensions = hasDimensions != 0;
  ReadLayers(*d, list);
}

void UpdateLayers(const TExportLayerEntry* list) {
  if (Document* d = Doc()) ReadLayers(*d, list);
}

void AddVoxtEntity(const TExportEntityRecord* record) {
  Document* d = Doc();
  if (!d || !record) return;
  Entity(*d, Lib(), *record);
}

void SettoModelSpace(void) {
  Document* d = Doc();
  if (!d) return;
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  d->open.clear();
}

int32_t AddVoxtDimStyle(TExportDimStyle style, int16_t number, char* errorText) {
  Document* d = Doc();
  if (!d) {
    SetError(errorText, kNoDrawing);
    return -1;
  }
  if (number <= 0) {
    SetError(errorText, kDimStyleBefore + std::to_string(number) + kDimStyleAfter);
    return -1;
  }
  std::string name = "VXDIM" + std::to_string(number);
  auto it = d->dimStyleByNumber.find(number);
  if (it != d->dimStyleByNumber.end()) {
    d->dimStyles[it->second].s = style;
    return number;
  }
  d->dimStyleByNumber[number] = d->dimStyles.size();
  d->dimStyles.push_back({name, style, d->nextHandle++});
  return number;
}

void AddComplexLinetype(TExportLineType lineType) {
  Document* d = Doc();
  if (!d) return;
  std::string name = Fixed(lineType.name, sizeof lineType.name);
  if (name.empty()) return;
  LineType lt{name, name, {}, 0, {}, 1};
  if (lineType.number < 0) {
    // By number only: the drawing's fixed line types.
    switch (-lineType.number) {
      case 2: lt.dashes = {0.5, -0.25}; break;
      case 3: lt.dashes = {0.5, -0.25, 0, -0.25}; break;
      case 4: lt.dashes = {0, -0.25}; break;
      default: break;
    }
  } else {
    std::string file = Fixed(lineType.shapeFile, sizeof lineType.shapeFile);
    if (!file.empty() && d->version >= 13) {
      lt.shapeNumber = lineType.number > 0 ? lineType.number : 1;
      lt.shapeFile = file;
      lt.shapeScale = lineType.scale > 0 ? lineType.scale : 1;
      AddStyle(*d, ShapeStyleName(file), file, true);
    }
  }
  AddLineTypeDef(*d, std::move(lt));
}

void AddLinetype(const uint8_t* name, const uint8_t* segments) {
  Document* d = Doc();
  if (!d) return;
  std::string n = Counted(name), seg = Counted(segments);
  AddLineTypeDef(*d, {n, n, ParseSegments(seg), 0, {}, 1});
}

void AddStyleFont(const uint8_t* style, const uint8_t* font) {
  Document* d = Doc();
  if (!d) return;
  std::string s = Counted(style);
  if (!s.empty()) AddStyle(*d, Upper(s), Counted(font), false);
}

int32_t SaveFile(const uint8_t* fileName, int16_t version, char* errorText) {
  std::string name = Counted(fileName);
  // DWG cannot be written here; refuse before anything is made.
  if (EndsWithNoCase(name, ".dwg")) {
    SetError(errorText, kNoDwg);
    return -2;
  }
  Document* d = Doc();
  if (!d) {
    SetError(errorText, kNoDrawing);
    return -1;
  }
  if (name.empty()) {
    SetError(errorText, kNoName);
    return -1;
  }
  // The entities were written in the version CreateNewFile named; a
  // different version here would give a file whose parts disagree.
  (void)version;
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  std::string error;
  if (!WriteWhole(name, BuildFile(*d), error)) {
    SetError(errorText, error);
    return -1;
  }
  return 0;
}

void CloseAll(char* errorText) {
  Lib().doc.reset();
  if (errorText) errorText[254] = 0;
}

int32_t CreateNewBlock(const char* name) {
  Document* d = Doc();
  if (!d || !name) return -1;
  std::string n(name, strnlen(name, 33));
  n.resize(plat::TrimTextRightOf(n, " ").size());
  if (n.empty() || FindBlock(*d, n)) return -1;  // a block is written once
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  auto b = std::make_unique<Block>();
  b->name = n;
  b->recordHandle = d->nextHandle++;
  b->handle = d->nextHandle++;
  b->endHandle = d->nextHandle++;
  d->open.push_back(b.get());
  d->blockByName[Upper(n)] = b.get();
  d->blocks.push_back(std::move(b));
  return 0;
}

void EndBlock(void) {
  Document* d = Doc();
  if (!d || d->open.empty()) return;
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  d->open.pop_back();
}

void SetKoordExact(int16_t code) {
  Library& lib = Lib();
  lib.koordHalf = code >= 10 && code <= 16;
  int decimals = lib.koordHalf ? code - 10 : code;
  lib.koord = decimals >= 0 && decimals <= 6 ? decimals : -1;
  if (lib.koord < 0) lib.koordHalf = false;
}

void SetGradExact(int16_t code) { Lib().grad = code >= 0 && code <= 3 ? code : -1; }

void SetMoveVec(TExportMoveVec vector) {
  Library& lib = Lib();
  if (std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z)) lib.move = vector;
}

}  // extern "C"
