// A stand-in office-link library: logs every call with its texts
// (OfficeStandinLog), answers the initialisation with OFFICE_STANDIN_INIT
// (default 1) and fills the project identifier and, from
// OFFICE_STANDIN_FOLDER, the project folder. OFFICE_STANDIN_PARTIAL
// leaves out Send_Info_DWFFile. OFFICE_STANDIN_LOG names a file that gets
// the calls too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// C linkage keeps the names unmangled, so they can be looked up by name; the visibility attribute
// exports them even when the build hides symbols by default.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string gLog;
// Texts are length-prefixed: the bytes 3, 'A', 'B', 'C' give "ABC". A null pointer is logged as
// <nil>, which keeps it apart from an empty text.
std::string T(const uint8_t* p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : "<nil>"; }
// Also appended to the file OFFICE_STANDIN_LOG names, for the journeys.
void Log(const std::string& s) {
  gLog += s + "\n";
  if (const char* file = std::getenv("OFFICE_STANDIN_LOG")) {
    // Opened for appending and closed again on each call, so a line is in the file as soon as the
    // call returns. If the file cannot be opened, the line is still in gLog.
    if (std::FILE* f = std::fopen(file, "a")) {
      std::fputs((s + "\n").c_str(), f);
      std::fclose(f);
    }
  }
}
}  // namespace

// The pointer is good only until the next logged call or reset, so a caller that needs the text
// longer must copy it.
EXPORT const char* OfficeStandinLog() { return gLog.c_str(); }
// Clears the log in memory only; the file keeps its lines.
EXPORT void OfficeStandinReset() { gLog.clear(); }

// The int32_t arguments are ignored, so each output buffer must have room for the length byte and
// the whole text.
EXPORT int16_t InitZazoziVozeraAnbindung(uint8_t* ident, int32_t, uint8_t* dwg, int32_t, uint8_t* folder, int32_t,
                                         const uint8_t* home, const uint8_t* path26) {
  Log("Init " + T(home) + " " + T(path26));
  const char* id = "PRJ-Kůň";
  // The length counts bytes, not letters: in UTF-8 these 7 letters take 9 bytes.
  ident[0] = uint8_t(std::strlen(id));
  std::memcpy(ident + 1, id, ident[0]);
  const char* d = "C:\\projekty\\stary.VX6";
  dwg[0] = uint8_t(std::strlen(d));
  std::memcpy(dwg + 1, d, dwg[0]);
  const char* project = std::getenv("OFFICE_STANDIN_FOLDER");
  // Without the variable the folder becomes an empty text; the buffer is not left as the caller
  // had it.
  folder[0] = uint8_t(project ? std::strlen(project) : 0);
  if (project) std::memcpy(folder + 1, project, folder[0]);
  const char* answer = std::getenv("OFFICE_STANDIN_INIT");
  // Text that is not a number gives 0 through atoi; only an unset variable gives 1.
  return int16_t(answer ? std::atoi(answer) : 1);
}
EXPORT void UpdateHistoryInDrawingFile(const uint8_t* d, const uint8_t* note) { Log("UpdateHistory " + T(d) + " " + T(note)); }
EXPORT void Send_Info_NewDrawingFile(const uint8_t* d) { Log("NewDrawingFile " + T(d)); }
EXPORT void Send_Info_DrawingFile(const uint8_t* f, int32_t m) { Log("DrawingFile " + T(f) + " " + std::to_string(m)); }
EXPORT void Send_Info_XRef(const uint8_t* d, const uint8_t* id, const uint8_t* f, int32_t c) {
  Log("XRef " + T(d) + " " + T(id) + " " + T(f) + " " + std::to_string(c));
}
EXPORT void Send_Info_LayerFile(const uint8_t* d, const uint8_t* id, const uint8_t* a, const uint8_t* b, int32_t f) {
  // The brackets make an empty fourth text visible as [].
  Log("LayerFile " + T(d) + " " + T(id) + " " + T(a) + " [" + T(b) + "] " + std::to_string(f));
}
EXPORT void Send_Info_PlotFile(uint8_t toFile, const uint8_t* d, const uint8_t* id, const uint8_t* job) {
  Log("PlotFile " + std::to_string(toFile) + " " + T(d) + " " + T(id) + " " + T(job));
}
EXPORT void Send_Info_DXFFile(const uint8_t* d, const uint8_t* id, const uint8_t* f, int32_t fl) {
  Log("DXFFile " + T(d) + " " + T(id) + " " + T(f) + " " + std::to_string(fl));
}
EXPORT void Send_Info_QBFFile(const uint8_t* d, const uint8_t* id, const uint8_t* f, int32_t fl) {
  Log("QBFFile " + T(d) + " " + T(id) + " " + T(f) + " " + std::to_string(fl));
}
#ifndef OFFICE_STANDIN_PARTIAL
// In the partial build a lookup of this name fails while the other exports still resolve.
EXPORT void Send_Info_DWFFile(const uint8_t* d, const uint8_t* id, const uint8_t* f) {
  Log("DWFFile " + T(d) + " " + T(id) + " " + T(f));
}
#endif
EXPORT void Send_Info_ImageFile(const uint8_t* d, const uint8_t* id, const uint8_t* f, int32_t fl) {
  Log("ImageFile " + T(d) + " " + T(id) + " " + T(f) + " " + std::to_string(fl));
}
