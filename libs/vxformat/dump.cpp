// Readable dumps of on-file records.
#include "libs/vxformat/dump.h"
#include "libs/vxformat/numtext.h"

#include <cstdio>

namespace {

// One call appends at most 159 characters: snprintf cuts a longer piece and still ends it with a
// zero byte. Long lines are therefore put together from several calls.
void Add(std::string& out, const char* fmt, auto... args) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, args...);
  out += buf;
}

// Labels come padded to 22 characters by the caller, so the equals signs of the address lines
// stand under each other.
void AddAddrLine(std::string& out, const char* label, const LeAddr& a) {
  TLglAddr v = a.get();
  Add(out, "%s= %04x:%04x\n", label, unsigned(v.page), unsigned(v.offset));
}

}  // namespace

std::string DumpPageHeader(const TPageHeader& h) {
  std::string out;
  Add(out, "page %d: in use %d [", h.pageNo.get(), h.inUse.get());
  // The separator goes before each word but the first, which leaves no blank next to the brackets.
  for (int w = 0; w < kBitmapWords; ++w) Add(out, w ? " %04x" : "%04x", unsigned(h.bitmap[w].get()));
  char addr[kLglAddrTextSize];
  // LglAddrText writes into addr, which has to live until Add has copied the text.
  Add(out, "] carried %d %u %u %s %d\n", h.carried16.get(), unsigned(h.carried20),
      unsigned(h.carried21), LglAddrText(h.carried26.get(), addr), h.carried30.get());
  return out;
}

std::string DumpSymFileHeader(const TSymFileHeader& h, const char* fileName) {
  std::string out;
  Add(out, "SM3Header of '%s':\n", fileName);
  AddAddrLine(out, "First Entity          ", h.firstEntity);
  AddAddrLine(out, "Last  Entity          ", h.lastEntity);
  AddAddrLine(out, "First Attribute       ", h.firstAttr);
  AddAddrLine(out, "Last  Attribute       ", h.lastAttr);
  AddAddrLine(out, "First Symbol          ", h.firstSymbol);
  AddAddrLine(out, "Last  Symbol          ", h.lastSymbol);
  Add(out, "Number of Entities    = %ld\n", long(h.entityCount.get()));
  // The strings NumF returns are temporaries that last until the end of the full statement, so
  // their c_str() pointers are still valid inside Add.
  Add(out, "Minimum (x,y,z)       = (%s,%s,%s)\n", vxf::NumF(double(h.min.x.get()), 4, 12).c_str(),
      vxf::NumF(double(h.min.y.get()), 4, 12).c_str(), vxf::NumF(double(h.min.z.get()), 4, 12).c_str());
  Add(out, "Maximum (x,y,z)       = (%s,%s,%s)\n", vxf::NumF(double(h.max.x.get()), 4, 12).c_str(),
      vxf::NumF(double(h.max.y.get()), 4, 12).c_str(), vxf::NumF(double(h.max.z.get()), 4, 12).c_str());
  return out;
}

std::string DumpChunk(const TChunk& c) {
  std::string out;
  char addr[kLglAddrTextSize];
  out += LglAddrText(c.link.get(), addr);
  // A blank before bytes 0, 4, 8 and so on gives seven groups of eight digits, one for each
  // payload word 1..7; the first blank also parts them from the link.
  for (int i = 0; i < 28; ++i) Add(out, (i % 4) ? "%02x" : " %02x", unsigned(c.data[i]));
  out += '\n';
  return out;
}
