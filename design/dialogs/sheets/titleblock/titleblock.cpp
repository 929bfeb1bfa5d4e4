// The title block's data: defaults, the family ini's "Rozpiska" section, the
// host's records and the stored block.
//
// Stored block, integers 32-bit little-endian, no padding:
//   0  10  tag "SF-V01.01" and its zero ("SF-V01.00": no signature flags)
//   10  4  type            14 4 shadows   18 4 texts    22 4 bitmaps
//   26  4  lines           30 4 frame     34 4 flags    38 4 hidden
//   42  4  date length (text + zero; 0 while today's date is used)
//   46  4  text length     50 4 0
//   54     the date text, then the text part: type 5 internal number, plan
//          number and project designation, each with its zero; other types
//          the extra text with its zero
// Flags: bit 0 outlines, 1 client field, 2 client dotted, 3 architect field,
// 4 architect dotted, 5 clause, 6 use internal number, 7 show scale.
#include "design/dialogs/sheets/titleblock/titleblock.h"

#include <QFile>

#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "platform/sys/paths.h"

namespace {

const char kTag[] = "SF-V01.01";
const char kOldTag[] = "SF-V01.00";

const int32_t kCaptionIds[CSchriftfeld::kCaptions] = {61896, 61895, 61905, 61894, 61888, 61887, 61886, 62042, 62156};
// The keys of the captions whose default text was German.
const struct {
  int32_t id;
  const char* key;
} kOldCaptionKeys[] = {{61895, "Bauherr"}, {61905, "Bauteil"}, {62042, "Int.-Nr."}, {62156, "Auftr.-Nr."}};
const char kOldPlanCaptionKey[] = "Plan-Nr.";
const char* const kLogoNames[CSchriftfeld::kLogos] = {"Logo", "Logo1", "Logo2", "Logo3a", "Logo3b", "Logo4a", "Logo4b", "Vardo"};

void Put32(uint8_t* p, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}
int32_t Get32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(p[i]) << (8 * i);
  return int32_t(u);
}

std::string Text(int32_t id) { return LoadStringID(id); }

// The next zero-terminated text of [*p, end); false when none ends there.
bool NextText(const uint8_t** p, const uint8_t* end, std::string* out) {
  const void* zero = std::memchr(*p, 0, size_t(end - *p));
  if (!zero) return false;
  const auto* z = static_cast<const uint8_t*>(zero);
  out->assign(reinterpret_cast<const char*>(*p), size_t(z - *p));
  *p = z + 1;
  return true;
}

}  // namespace

CSchriftfeld::CSchriftfeld() {
  for (int i = 0; i < kCaptions; ++i) captions[size_t(i)] = Text(kCaptionIds[i]);
  clauseText = Text(62157);
  planCaption = Text(62043);
  ReadDefaults();
  if (type > 4) type = 0;
  char buffer[16];
  clock_date(buffer);  // "DD.MM.YYYY"
  today = buffer;
  if (useToday) date = today;
  if (useCurrentFloor) page[kFloorDesignation] = floorName;
  UpdateSize();
  // The logos beside the program; a file that cannot be read leaves its logo empty.
  const std::string folder = plat::DefaultStationFolder() + Text(61850);
  for (int i = 0; i < kLogos; ++i) {
    logoPaths[size_t(i)] = folder + "\\" + kLogoNames[i] + ".bmp";
    const QString path = QString::fromStdString(plat::OsPath(logoPaths[size_t(i)]));
    if (QFile::exists(path)) logos[size_t(i)].load(path, "BMP");
  }
}

void CSchriftfeld::SizeOf(int32_t t, int32_t* h, int32_t* w) {
  static const int32_t sizes[kTypes][2] = {{89, 150}, {138, 207}, {176, 207}, {295, 246}, {337, 246}, {181, 182}};
  const bool known = t >= 0 && t < kTypes;
  *h = known ? sizes[t][0] : 0;
  *w = known ? sizes[t][1] : 0;
}

void CSchriftfeld::UpdateSize() { SizeOf(type, &height, &width); }

int32_t CSchriftfeld::BlockSize() const {
  int64_t size = kHeaderSize + (useToday ? 0 : int64_t(date.size()) + 1);
  if (type == kVardo)
    size += int64_t(page[kInternalNumber].size() + page[kPlanNumber].size() + page[kProjectDesignation].size()) + 3;
  else
    size += int64_t(extraText.size()) + 1;
  return size > INT32_MAX ? INT32_MAX : int32_t(size);
}

int32_t CSchriftfeld::Save(uint8_t* buffer, int32_t size) const {
  const int32_t need = BlockSize();
  if (!buffer || size != need) return 0;
  std::memset(buffer, 0, size_t(kHeaderSize));
  std::memcpy(buffer, kTag, sizeof kTag);
  const int32_t flags = (outlines ? 1 : 0) | (clientField ? 2 : 0) | (clientDotted ? 4 : 0) |
                        (architectField ? 8 : 0) | (architectDotted ? 16 : 0) | (clause ? 32 : 0) |
                        (useInternalNumber ? 64 : 0) | (showScale ? 128 : 0);
  const int32_t dateLength = useToday ? 0 : int32_t(date.size()) + 1;
  const int32_t textLength = need - kHeaderSize - dateLength;
  const int32_t header[11] = {type, shadows, texts, bitmaps, lines, frame, flags, hidden, dateLength, textLength, 0};
  for (int i = 0; i < 11; ++i) Put32(buffer + 10 + 4 * i, header[i]);
  uint8_t* p = buffer + kHeaderSize;
  auto put = [&p](const std::string& s) {
    std::memcpy(p, s.c_str(), s.size() + 1);
    p += s.size() + 1;
  };
  if (dateLength) put(date);
  if (type == kVardo) {
    put(page[kInternalNumber]);
    put(page[kPlanNumber]);
    put(page[kProjectDesignation]);
  } else {
    put(extraText);
  }
  return p - buffer == need ? 1 : 0;
}

int32_t CSchriftfeld::Load(const uint8_t* block, int32_t size) {
  if (!block || size < kHeaderSize) return 0;
  const bool current = std::memcmp(block, kTag, sizeof kTag) == 0;
  if (!current && std::memcmp(block, kOldTag, sizeof kOldTag) != 0) return 0;
  int32_t h[11];
  for (int i = 0; i < 11; ++i) h[i] = Get32(block + 10 + 4 * i);
  const int32_t dateLength = h[8], textLength = h[9];
  // Lengths must be sane and add up to the block, and every text must end
  // inside its part: a block that does not is refused whole.
  if (dateLength < 0 || textLength <= 0 || int64_t(kHeaderSize) + dateLength + textLength != size) return 0;
  const uint8_t* p = block + kHeaderSize;
  std::string newDate;
  if (dateLength > 0) {
    const uint8_t* end = p + dateLength;
    if (!NextText(&p, end, &newDate) || p != end) return 0;
  }
  const uint8_t* end = p + textLength;
  std::string parts[3];
  const int32_t newType = h[0];
  const int count = newType == kVardo ? 3 : 1;
  for (int i = 0; i < count; ++i)
    if (!NextText(&p, end, &parts[i])) return 0;
  if (p != end) return 0;

  if (dateLength > 0) {
    date = newDate;
    useToday = 0;
  }
  if (newType == kVardo) {
    page[kInternalNumber] = parts[0];
    page[kPlanNumber] = parts[1];
    page[kProjectDesignation] = parts[2];
  } else {
    extraText = parts[0];
  }
  type = newType;
  shadows = h[1];
  texts = h[2];
  bitmaps = h[3];
  lines = h[4];
  frame = h[5];
  hidden = h[7];
  const int32_t flags = h[6];
  outlines = flags & 1;
  if (current) {
    clientField = (flags >> 1) & 1;
    clientDotted = (flags >> 2) & 1;
    clause = (flags >> 5) & 1;
    architectDotted = (flags >> 4) & 1;
    architectField = (flags >> 3) & 1;
    showScale = (flags >> 7) & 1;
    useInternalNumber = (flags >> 6) & 1;
  }
  UpdateSize();
  return 1;
}

namespace {

void CopyTexts(CSchriftfeld::Texts* to, const char* const* texts, int n) {
  *to = CSchriftfeld::Texts();
  for (int i = 0; i < n; ++i)
    if (texts[i]) {
      to->text[size_t(i)] = texts[i];
      to->set[size_t(i)] = true;
    }
}

}  // namespace

void CSchriftfeld::SetInfo(const SchriftfeldPerson* c, const SchriftfeldPerson* a, const SchriftfeldProjekt* pr,
                           const char* file, const char* floor, const char* sc) {
  if (pr) {
    const char* t[10] = {pr->p0, pr->p1, pr->p2, pr->p3, pr->p4, pr->p5, pr->p6, pr->p7, pr->p8, pr->p9};
    CopyTexts(&project, t, 10);
    projectNumber1 = pr->number1;
    projectNumber2 = pr->number2;
    projectLast = pr->last;
  }
  if (c) {
    const char* t[9] = {c->t0, c->t1, c->t2, c->t3, c->t4, c->t5, c->t6, c->t7, c->t8};
    CopyTexts(&client, t, 9);
  }
  if (a) {
    const char* t[9] = {a->t0, a->t1, a->t2, a->t3, a->t4, a->t5, a->t6, a->t7, a->t8};
    CopyTexts(&architect, t, 9);
  }
  if (file) fileName = file;
  if (floor) floorName = floor;
  if (sc) scale = sc;
}

void CSchriftfeld::ReadDefaults() {
  DcIni* ini = mini_open(nullptr, GetIniPath(), DC_INI_READ);
  if (!ini) return;
  const std::string section = Text(61908);
  auto readLong = [&](int32_t id, int32_t* member) {
    int32_t v = 0;
    if (mini_read_long(ini, section.c_str(), Text(id).c_str(), &v) == 0) *member = v;
  };
  auto readString = [&](const std::string& key, std::string* member) {
    char buffer[1024];
    int32_t size = int32_t(sizeof buffer);
    if (mini_read_string(ini, section.c_str(), key.c_str(), buffer, &size) == 0) *member = buffer;
  };
  readLong(61909, &type);
  readLong(61910, &frame);
  readLong(61911, &shadows);
  readLong(61912, &bitmaps);
  readLong(61913, &texts);
  readLong(61914, &outlines);
  readLong(61915, &lines);
  readLong(61916, &hidden);
  readLong(61917, &useToday);
  readString(Text(61918), &date);
  std::string extra;
  readString(Text(61919), &extra);
  if (extra.find('\1') != std::string::npos)
    for (char& ch : extra) {
      if (ch == '\1') ch = '\n';
      else if (ch == '\2') ch = '\r';
    }
  extraText = extra.empty() ? extraText : extra;
  readString(Text(62036), &page[kHeaderTitle]);
  readString(Text(62037), &page[kHeaderName]);
  readString(Text(62038), &page[kHeaderStreet]);
  readString(Text(62039), &page[kHeaderCity]);
  readString(Text(62040), &page[kHeaderPhone]);
  // A caption's key in the ini file is its default text. The captions that
  // were German before they were Czech are also found under their old key,
  // so a title-block ini written for those keeps its captions.
  for (int i = 0; i < kCaptions; ++i) {
    std::string& caption = captions[size_t(i)];
    const std::string key = caption;
    for (const auto& old : kOldCaptionKeys)
      if (old.id == kCaptionIds[i]) readString(old.key, &caption);
    readString(key, &caption);
  }
  const std::string planKey = planCaption;
  readString(kOldPlanCaptionKey, &planCaption);
  readString(planKey, &planCaption);
  readString(Text(62158), &clauseText);
  mini_close(&ini);
}

CSchriftfeld::Kept CSchriftfeld::Keep() const {
  return Kept{type, shadows, texts, bitmaps, lines, frame, outlines, hidden, useToday, useCurrentFloor,
              clientField, clientDotted, clause, architectDotted, architectField, showScale, useInternalNumber,
              date, extraText, page, client, architect, project, projectNumber1, projectNumber2, projectLast};
}

void CSchriftfeld::Restore(const Kept& k) {
  type = k.type;
  shadows = k.shadows;
  texts = k.texts;
  bitmaps = k.bitmaps;
  lines = k.lines;
  frame = k.frame;
  outlines = k.outlines;
  hidden = k.hidden;
  useToday = k.useToday;
  useCurrentFloor = k.useCurrentFloor;
  clientField = k.clientField;
  clientDotted = k.clientDotted;
  clause = k.clause;
  architectDotted = k.architectDotted;
  architectField = k.architectField;
  showScale = k.showScale;
  useInternalNumber = k.useInternalNumber;
  date = k.date;
  extraText = k.extraText;
  page = k.page;
  client = k.client;
  architect = k.architect;
  project = k.project;
  projectNumber1 = k.projectNumber1;
  projectNumber2 = k.projectNumber2;
  projectLast = k.projectLast;
  UpdateSize();
}
