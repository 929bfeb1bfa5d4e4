#pragma once
// The office link: the drawing program working inside an outside office
// program's project administration through its library
// "ZazoziVozeraConnection.dll" in the program's folder. At start-up the
// library names the project; afterwards the program reports every saved
// drawing, export, import, plot and reference drawing to it. The office
// program and its library are not part of this system: when they are not
// installed the link stays off and no call is made.
//
// Texts cross as length-prefixed buffers (a length byte, then at most 255
// characters). A library that lacks an entry is refused as a whole (after
// one message per missing entry): no missing entry is ever called.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/dllcase.h"

using TOfficeText = uint8_t[256];

class TZazoziVozeraAnbindung : public TDllCase {
 public:
  explicit TZazoziVozeraAnbindung(std::string file = "ZazoziVozeraConnection.dll") : TDllCase(std::move(file)) {}
  void BindEntries() override;
  bool Complete() const;

  int16_t (*InitZazoziVozeraAnbindung)(uint8_t*, int32_t, uint8_t*, int32_t, uint8_t*, int32_t, const uint8_t*,
                                       const uint8_t*) = nullptr;
  void (*UpdateHistoryInDrawingFile)(const uint8_t*, const uint8_t*) = nullptr;
  void (*Send_Info_NewDrawingFile)(const uint8_t*) = nullptr;
  void (*Send_Info_DrawingFile)(const uint8_t*, int32_t) = nullptr;
  void (*Send_Info_XRef)(const uint8_t*, const uint8_t*, const uint8_t*, int32_t) = nullptr;
  void (*Send_Info_LayerFile)(const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t) = nullptr;
  void (*Send_Info_PlotFile)(uint8_t, const uint8_t*, const uint8_t*, const uint8_t*) = nullptr;
  void (*Send_Info_DXFFile)(const uint8_t*, const uint8_t*, const uint8_t*, int32_t) = nullptr;
  void (*Send_Info_QBFFile)(const uint8_t*, const uint8_t*, const uint8_t*, int32_t) = nullptr;
  void (*Send_Info_DWFFile)(const uint8_t*, const uint8_t*, const uint8_t*) = nullptr;
  void (*Send_Info_ImageFile)(const uint8_t*, const uint8_t*, const uint8_t*, int32_t) = nullptr;
};

struct TOfficeXref {
  std::string file;
  int16_t code;  // 1 attached, 2 removed, 3 bound into the drawing
};

// The link's state for the program's run.
struct TOfficeLink {
  int16_t state = 0;  // 1 active
  TOfficeText ident{}, drawingFile{}, projectFolder{};
  bool changed = false;
  std::vector<std::string> imports;
  std::vector<TOfficeXref> xrefs;
  TZazoziVozeraAnbindung* binding = nullptr;
  std::string library = "ZazoziVozeraConnection.dll";
  // The office program's installation key below HKEY_LOCAL_MACHINE\Software.
  std::string installKey = "ZAZOZIvozera";
};
TOfficeLink& OfficeLink();

bool OfficeLinkLibraryPresent();
bool OfficeProgramInstalled();
// 0 loaded and complete, -4 not.
int16_t OfficeLinkLoad();
void OfficeLinkConnect();
void OfficeLinkUnload();
// The start-up step: false when the program is to end.
bool OfficeLinkStartup(const std::string& homeDir, const std::string& path26);
bool OfficeLinkActive();

// The folder of path-table entry n as the project folder `base` makes it:
// entry 16 and unprefixed relative entries as the path table gives them, an
// entry of at most one character the program folder, "~rest" base + rest,
// "^rest" configured entry 16 + rest, an entry with a drive or a root as it
// stands. Ends in a separator; "\" read as "/".
std::string ResolvePathEntry(const std::string& base, int n);
// Creates the folders of the entry pairs (0, 13), (8, 9) and (21, 23) under
// the project folder, missing parents included; the path table is not
// changed. False when a folder could not be made (the others are still
// tried); nothing is made without a project folder.
bool OfficeLinkApplyProjectFolder(const std::string& projectFolder);

// Notices. drawing: the current drawing's path without extension.
void OfficeLinkNewDrawing(const std::string& drawing, const std::string& fileName, bool isNew);
void OfficeLinkQueueXref(const std::string& file, int16_t code);
void OfficeLinkQueueImport(const std::string& file);
void OfficeLinkReportPending(const std::string& drawing);
void OfficeLinkDrawingSaved(const std::string& drawing, const std::string& file, int32_t mode);
void OfficeLinkExported(const std::string& drawing, const std::string& file);  // by extension
void OfficeLinkPlotted(const std::string& drawing, bool toFile, const std::string& job);

// The current drawing as the notices name it: its path without extension.
std::string OfficeLinkDrawingPath();
// The changed flag: set when a save writes the drawing, cleared when a
// drawing is loaded.
void OfficeLinkMarkChanged();
void OfficeLinkDrawingLoaded();
// The history note ("Výkres byl změněn") of the current drawing, only when
// the changed flag is set.
void OfficeLinkUpdateHistory(const std::string& drawing);
// The history note of the main window's New command ("Výkres byl založen"),
// whenever the link is active.
void OfficeLinkNewCommandHistory(const std::string& drawing);
// The notices of the save commands: before a new drawing is first saved
// (its new-drawing notice), and after a drawing was written under another
// name (mode 1) or copied in the background (mode 2): the waiting imports
// and reference drawings, then the file.
void OfficeLinkBeforeFirstSave(bool isNew);
void OfficeLinkSavedAs(const std::string& file, int32_t mode);
// An export that wrote a file (the export's saved notice).
void OfficeLinkExportSaved(const std::string& drawingFile, const std::string& outputName);
// A finished plot or print: the output file's name when it wrote one, else
// "Tisk z " and the drawing's file name. Test prints are not reported.
void OfficeLinkPlotEnded(bool toFile, const std::string& outputFile, bool testPrint);
