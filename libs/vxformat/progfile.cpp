// Compiled macro program files: the machine's memory image in whole
// pages with the drawing database's page headers.
#include "libs/vxformat/progfile.h"

#include <algorithm>
#include <cstring>

#include "libs/vxformat/page.h"

static_assert(kProgPageData == kPageDataSize);

std::string ProgramFileFromImage(const std::vector<uint8_t>& image, int minPages) {
  int pages = int((image.size() + kProgPageData - 1) / kProgPageData);
  if (pages < minPages) pages = minPages;
  std::string out(size_t(pages) * kPageSize, '\0');
  for (int p = 0; p < pages; ++p) {
    TPageHeader h;
    std::memset(&h, 0, sizeof h);
    PageHeaderInitNew(h, p);
    char* page = &out[size_t(p) * kPageSize];
    std::memcpy(page, &h, sizeof h);
    const size_t from = size_t(p) * kProgPageData;
    if (from < image.size())
      std::memcpy(page + kPageHeaderSize, image.data() + from, std::min<size_t>(kProgPageData, image.size() - from));
  }
  return out;
}
