#pragma once
// The configuration program's own message file "CONFIG7.MSG": records of 62
// bytes (60 text columns, CR, LF); record k holds message k + 1. Byte 0 of
// record 0 is the separator of the whole file; a text is bytes 1 to 60 of
// its record (so at most the 59 columns before the CR) up to the first
// separator. Texts are OEM bytes.

#include <string>

namespace cfgmsg {

void SetMessageFile(const std::string& file);
const std::string& MessageFile();
// Message n (1 and up); a failure gives one of the texts below instead.
std::string GetMessageText(int n);

constexpr const char* kNoFile = "*** PM - DATEI NICHT GEFUNDEN ***";
constexpr const char* kIndexError = "*** INDEX FEHLER in PM ***";

}  // namespace cfgmsg
