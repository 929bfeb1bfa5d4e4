// Structures at fixed places of a file: page headers, and appending an
// empty page.
//
// The fixed structures (page header, symbol- and layer-file headers, the
// settings blocks, the window record) are moved between a record and its
// on-file form through the format core's definitions (libs/vxformat), then
// read or written at their place in one transfer; a short transfer makes the
// whole structure fail, as a failed field would.

#include <cstring>

#include "libs/drawdir/src/internal.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"

namespace drawdir {

bool ReadPageHeader(int fd, int page, uint8_t out[32]) {
  return ReadAt(fd, int64_t(page) * kPageSize, out, kPageHeaderSize);
}

bool WritePageHeader(int fd, int page, const uint8_t hdr[32]) {
  return WriteAt(fd, int64_t(page) * kPageSize, hdr, kPageHeaderSize);
}

int32_t VXNewPage(int32_t fd, int64_t wholePages, uint8_t* image) {
  int64_t len = wholePages >= 0 ? wholePages * kPageSize : FileLength(fd);
  if (len < 0) {
    Fatal(30, "VXNewPage", fd);
    return -1;
  }
  int64_t n = len / kPageSize;
  if (n >= kMaxPages) {
    Fatal(34, "VXNewPage", fd);
    return -1;
  }
  // The page goes at its own place: a torn last page (shorter than 4096
  // bytes) is replaced rather than followed by a misaligned one.
  uint8_t* page = image ? image : static_cast<uint8_t*>(VXAlloc(kPageSize));
  if (!page) {
    Fatal(29, "VXNewPage", fd);
    return -1;
  }
  PageImageNew(page, int(n));
  bool ok = WriteAt(fd, n * kPageSize, page, kPageSize);
  if (!image) VXFree(page);
  if (!ok) {
    // Leave the file as it was rather than with a torn page at its end
    // (when even that fails, the next scan stops before the torn page).
    const uint32_t cause = plat::GetLastError();
    plat::SetFileSize(fd, len);
    plat::SetLastError(cause);  // the report names why the write failed
    Fatal(37, "VXNewPage", fd);
    return -1;
  }
  return int32_t(n);
}

}  // namespace drawdir
