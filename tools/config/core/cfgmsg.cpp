// The message file reader of the configuration program (see cfgmsg.h).
#include "tools/config/core/cfgmsg.h"

#include "platform/sys/files.h"

namespace cfgmsg {

namespace {
std::string gFile;
constexpr int kRecord = 62;

// Reads one record; false when it is not all there.
bool ReadRecord(plat::FileHandle h, int index, char* buf) {
  uint32_t done = 0;
  return plat::ReadFileAt(h, int64_t(index) * kRecord, buf, kRecord, &done) && done == kRecord;
}
}  // namespace

void SetMessageFile(const std::string& file) { gFile = file.size() > 255 ? file.substr(0, 255) : file; }
const std::string& MessageFile() { return gFile; }

std::string GetMessageText(int n) {
  // Opened for reading only, whatever another user of the file does.
  plat::FileHandle h = plat::CreateFile(gFile, plat::kAccessRead, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return kNoFile;
  std::string text;
  char first[kRecord], rec[kRecord];
  const int64_t size = plat::GetFileSize(h);
  if (size == 0) {
    text.clear();
  } else if (n < 1) {
    text = kIndexError;
  } else if (!ReadRecord(h, 0, first) || !ReadRecord(h, n - 1, rec)) {
    text = "[" + std::to_string(n) + "]";
  } else {
    const char sep = first[0];
    const std::string body(rec + 1, 60);
    const size_t end = body.find(sep);
    if (end != std::string::npos) text = body.substr(0, end);
  }
  plat::CloseHandle(h);
  return text;
}

}  // namespace cfgmsg
