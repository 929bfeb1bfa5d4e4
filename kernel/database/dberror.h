#pragma once
// Reports of internal drawing-database errors.
//
// ReportDbError(site) builds the text "message 1175, the site number" and,
// when the kernel state's DbTraceCode is not 0, "message 1579, the code";
// it hands the text to the error port (info line, debug log, error box with
// an OK button). Nothing else happens: the caller goes on.
//
// Sites raised by the page store:
//    9  a nil address            10  a page outside the file
//   15  a chunk freed that is not in use
//   19  an offset that is not a chunk (below 32, above 4064 or not a multiple of 32)
//   20  seeking to a page failed 21  writing a page failed
//   36  a page cannot be read

#include <cstdint>
#include <string_view>

#include "kernel/base/shortstr.h"

enum : int16_t {
  kDbErrNil = 9,
  kDbErrPage = 10,
  kDbErrChunkFree = 15,
  kDbErrOffset = 19,
  kDbErrSeek = 20,
  kDbErrWrite = 21,
  kDbErrRead = 36,
};

constexpr int16_t kMsgDbError = 1175;
constexpr int16_t kMsgDbTrace = 1579;

// Where the reports go; the shell implements it (info line, debug log, a
// modal error box). Without a port the text goes to standard error.
struct IDbErrorPort {
  virtual ~IDbErrorPort() = default;
  virtual void ShowInfo(PCStr text) = 0;
  virtual void WriteLog(PCStr text) = 0;
  virtual void ErrorBox(PCStr text) = 0;
};

// The report text (capacity 255), as ReportDbError shows it.
void DbErrorText(int16_t site, PStr text, int cap);

void ReportDbError(int16_t site);

// A page write that failed because the disk (or the size the system allows a
// file) is full: message 7960, the file's name, 7961, its folder, 7962. The
// text goes where ReportDbError's go and is noted for the next "cannot add"
// report (NoteStoreFault), so the user reads what to free, not an internal
// error number.
constexpr int16_t kMsgDiskFullFile = 7960;
constexpr int16_t kMsgDiskFullFolder = 7961;
constexpr int16_t kMsgDiskFullAdvice = 7962;
void DbDiskFullText(std::string_view fileName, PStr text, int cap);
void ReportDbDiskFull(std::string_view fileName);
// True when the last failed file call failed for want of room.
bool DbLastErrorIsDiskFull();
