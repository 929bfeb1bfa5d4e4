// The built-in dispatch table: one entry per number of the four spaces,
// filled once by VmBuiltinsInit (see builtins.h).
#include "macro/builtins.h"

#include <array>
#include <string>

#include "kernel/base/cmdnumbers.h"
#include "kernel/base/shortstr.h"
#include "macro/machine.h"
#include "platform/text/codepage.h"

namespace {

// Maps each built-in number of the macro machine to what happens when a macro uses it.
// VmBuiltinsInit fills the slots in a fixed order: requests, then routines, and last the family
// claims, which take only slots still Free. Dispatch then checks the number with InRange, reads
// its slot and acts on kind. Kind decides which other field counts: routine for Routine, command
// for Request, name for messages. The name pointer is stored without copying the text, so the
// string must live as long as the table; literals do.
struct Entry {
  VmBuiltinKind kind = VmBuiltinKind::Free;
  TVmRoutine routine = nullptr;
  int16_t command = 0;
  const char* name = nullptr;
};

// Indexed by VmTable, then by number. Each row has 256 slots, so a uint8_t number cannot run past
// it. Slots that InRange refuses are never written and keep the default Free.
std::array<std::array<Entry, 256>, 4> g_table{};
bool g_ready = false;

// Indexed by VmTable. Direct opcodes have no letter, and the zero makes NotAvailable write a word
// in its place.
constexpr char kTableLetter[4] = {'\0', 'A', 'B', 'C'};

// Opcodes the instruction set defines itself (never built-ins).
bool IsInstruction(uint8_t op) {
  if (op < 78) return true;
  switch (op) {
    case 83: case 84: case 85: case 86: case 87: case 88: case 117: case 118: case 120: case 121:
    // 222, 223 and 224 are the prefixes of tables A, B and C: the built-in's number is the byte
    // after them, so they have no entry of their own in the Op space.
    case 179: case 180: case 222: case 223: case 224:
      return true;
    default:
      return false;
  }
}

// Guards each use of At: registration, claims, queries and dispatch all ask here first, so a
// number refused here can neither be filled nor run.
bool InRange(VmTable t, uint8_t n) {
  switch (t) {
    // For example 118 lies within 78..230 but is an instruction, so it is refused, while 119
    // passes and holds a request.
    case VmTable::Op: return n >= 78 && n <= 230 && !IsInstruction(n);
    case VmTable::A: return true;
    case VmTable::B: return n <= 253;
    case VmTable::C: return n <= 254;
  }
  // Reached only by a value outside the four enumerators; refusing it keeps At from indexing past
  // the last row.
  return false;
}

// Does no checking of its own; the caller must have passed InRange with the same pair.
Entry& At(VmTable t, uint8_t n) { return g_table[size_t(t)][n]; }

// The families of the built-in map, each claiming its numbers until it
// registers them.
struct Claim {
  VmTable table;
  // Both ends are included, so {B, 53, 53} claims the single number 53.
  uint8_t first, last;
};
// The initializer_list only refers to its ranges and does not own them. They live as long as the
// kFamilies array they are written in; a Family filled from a temporary list would be left
// pointing at dead storage.
struct Family {
  const char* name;
  std::initializer_list<Claim> claims;
};

using enum VmTable;

// A claim matters only for numbers nothing else has taken. B43 falls in {B, 15, 52}, but once a
// routine is registered for it the claim passes it by and the routine's own name is kept. If two
// families list the same number, the earlier row wins. B8, B12 and B13 are left out of the ranges
// around them because they are requests.
const Family kFamilies[] = {
    {"vrstvy", {{Op, 203, 206}, {Op, 209, 212}, {A, 23, 24}, {A, 59, 59}, {B, 53, 53}, {B, 139, 141},
                {B, 150, 151}, {B, 195, 195}}},
    {"tabulky dBase", {{B, 245, 248}}},
    {"soubory a složky", {{Op, 150, 163}, {Op, 176, 177}, {A, 25, 27}, {A, 46, 47}, {A, 103, 108}, {B, 66, 66}}},
    {"panely", {{C, 150, 158}, {C, 160, 176}}},
    {"dialogy a styly textu", {{A, 82, 83}, {A, 118, 118}, {B, 161, 162}, {B, 169, 173}}},
    {"prohlížeč záznamů", {{B, 90, 91}, {B, 110, 111}}},
    {"záznamy prvků", {{Op, 129, 131}, {Op, 168, 168}, {Op, 178, 178}, {Op, 182, 183}, {Op, 187, 187},
                       {Op, 199, 199}, {Op, 202, 202}, {Op, 213, 213}, {Op, 228, 228}, {A, 2, 2}, {A, 44, 44},
                       {A, 56, 57}, {A, 73, 75}, {A, 81, 81}, {A, 145, 145}, {A, 219, 223}, {A, 237, 238},
                       {A, 247, 248}, {B, 54, 54}, {B, 74, 79}}},
    {"procházení a výběrové množiny", {{Op, 166, 166}, {Op, 185, 186}, {Op, 188, 198}, {Op, 216, 220},
                                       {Op, 225, 225}, {Op, 227, 227}, {A, 160, 160}, {A, 171, 171},
                                       {A, 224, 224}, {A, 229, 229}, {B, 153, 153}}},
    {"otvory, lomené čáry a vrcholy", {{A, 96, 102}, {A, 199, 209}, {A, 213, 214}, {A, 225, 227},
                                       {B, 180, 184}}},
    {"atributy a symboly", {{B, 0, 7}, {B, 9, 11}, {B, 15, 52}, {B, 120, 121}}},
    {"záznamy vrstev a pohledy", {{A, 12, 12}, {A, 41, 43}, {A, 87, 89}, {A, 124, 137}, {A, 144, 144},
                                  {A, 151, 152}, {A, 211, 212}, {A, 228, 228}, {A, 230, 230}, {B, 196, 197}}},
    {"řetězce a převody", {{Op, 100, 114}, {Op, 122, 125}, {Op, 200, 201}, {Op, 221, 221}, {A, 48, 48},
                           {A, 120, 123}, {A, 140, 143}, {A, 148, 149}, {A, 243, 243}, {B, 67, 67}, {B, 69, 69}}},
    {"matematika a geometrie", {{Op, 78, 82}, {Op, 89, 91}, {Op, 170, 171}, {Op, 175, 175}, {Op, 181, 181},
                                {A, 0, 0}, {A, 13, 14}, {A, 33, 39}, {A, 60, 71}, {A, 86, 86}, {A, 90, 95},
                                {A, 109, 112}, {A, 114, 116}, {A, 155, 158}, {A, 169, 170}, {A, 196, 197},
                                {A, 215, 215}, {A, 218, 218}, {A, 232, 236}}},
    {"obrazovka, funkční klávesy a vstup", {{Op, 97, 98}, {Op, 127, 127}, {Op, 132, 133}, {Op, 135, 148},
                                            {Op, 173, 173}, {Op, 184, 184}, {A, 4, 9}, {A, 15, 19}, {A, 55, 55},
                                            {A, 76, 76}, {A, 80, 80}, {A, 153, 153}, {A, 159, 159},
                                            {A, 162, 168}, {A, 172, 173}, {A, 180, 180}, {A, 185, 186},
                                            {A, 190, 195}, {A, 217, 217}, {A, 239, 239}, {A, 241, 241},
                                            {A, 245, 245}, {B, 70, 73}, {B, 174, 175}}},
    {"cesty, konfigurace a stav systému", {{A, 21, 22}, {A, 84, 85}, {A, 146, 147}, {A, 154, 154},
                                           {A, 184, 184}, {A, 244, 244}, {A, 246, 246}, {A, 250, 250},
                                           {A, 252, 252}, {A, 254, 255}, {B, 55, 63}, {B, 65, 65}, {B, 68, 68},
                                           {B, 80, 87}, {B, 95, 95}, {B, 97, 99}, {B, 137, 137},
                                           {B, 159, 160}, {B, 179, 179}, {B, 185, 185}, {B, 190, 190},
                                           {C, 122, 123}, {C, 135, 135}}},
    {"textová konzola", {{B, 106, 109}, {B, 112, 112}, {B, 138, 138}, {C, 190, 250}}},
    {"stěny a tělesa", {{B, 142, 147}, {B, 164, 165}, {B, 186, 189}, {B, 200, 230}, {B, 234, 234},
                        {B, 238, 238}, {B, 242, 242}}},
    {"texty čísel a identita prvků", {{B, 92, 94}, {B, 96, 96}, {B, 122, 124}, {B, 158, 158}, {B, 167, 168}}},
    {"obrazovka, palety a panely ikon", {{B, 100, 105}, {B, 115, 116}, {B, 125, 136}, {B, 154, 157},
                                         {B, 163, 163}, {B, 192, 192}, {C, 120, 121}, {C, 124, 130}}},
    {"jazykové soubory", {{C, 252, 254}}},
    {"databázová propojení a obrysy", {{B, 191, 191}, {C, 140, 144}, {C, 146, 148}}},
    {"střechy a vikýře", {{B, 231, 233}, {B, 235, 237}, {B, 239, 241}, {B, 243, 244}, {B, 249, 253}}},
};

// Requests: the number sets the result to the command.
struct Request {
  VmTable table;
  uint8_t number;
  int16_t command;
};
// Entered before any routine of the dispatch unit or the families, so a routine registered later
// under the same number replaces the request.
constexpr Request kRequests[] = {
    {Op, 96, 2001},  {Op, 92, 2002},  {Op, 93, 2003},  {Op, 95, 2004},  {Op, 172, 2005}, {Op, 214, 2006},
    {A, 10, 2007},   {A, 11, 2008},   {Op, 119, 2009}, {Op, 94, 2010},  {Op, 215, 2011}, {Op, 174, 2012},
    {Op, 169, 2013}, {A, 20, 2015},   {A, 28, 2016},   {A, 29, 2017},   {A, 30, 2018},   {A, 31, 2019},
    {A, 32, 2020},   {B, 8, 2021},    {Op, 165, 2022}, {B, 12, 2023},   {B, 13, 2024},   {A, 45, 2025},
    {Op, 167, 2026}, {A, 58, 2027},   {Op, 164, 2029}, {A, 150, 2030},  {A, 161, 2031},  {A, 177, 2032},
    {A, 178, 2033},  {A, 179, 2034},  {A, 181, 2035},  {A, 182, 2036},  {A, 183, 2037},  {A, 188, 2038},
    {A, 187, 2039},  {A, 198, 2040},  {A, 210, 2041},  {A, 216, 2042},  {C, 69, 2043},   {A, 231, 2044},
    {Op, 226, 2045}, {A, 242, 2046},  {A, 249, 2047},  {A, 251, 2048},  {Op, 230, 2049}, {A, 253, 2050},
    {C, 145, 2051},  {B, 64, 2052},   {Op, 134, 405},  {B, 193, 1084},  {B, 194, 3004},  {C, 159, 1089},
};

// C107: the stair command. No number of table C names it; 107, the first
// free number, is taken so that a macro can start the stair command.
constexpr uint8_t kStairCommandC = 107;
// C108: the roof design command. The number is one of the free numbers of
// table C (which otherwise raise the free numbers' run error); it is taken
// here so that a macro can start the roof designer as C107 starts the
// stair command.
constexpr uint8_t kRoofCommandC = 108;

// Table C 0..106: the interactive kernel commands (C69 is the request above;
// C86..C93 set a variant word first and are routines of the dispatch unit).
constexpr int16_t kCommandsC[107] = {
    500,  501,  516,  518,  563,  517,  533,  562,  566,  540,  390,  539,  360,  250,  510,  351,
    1063, 512,  535,  536,  507,  519,  400,  100,  200,  330,  300,  549,  515,  550,  565,  568,
    564,  361,  364,  365,  366,  367,  363,  368,  369,  370,  371,  567,  513,  514,  541,  542,
    546,  543,  544,  547,  548,  394,  393,  392,  553,  554,  569,  561,  1001, 1018, 1060, 1061,
    1059, 1073, 1065, 1005, 1006, 0,    1042, 1033, 1009, 1024, 1014, 1016, 1017, 1036, 1019, 1021,
    1020, 1022, 1072, 1064, 1066, 1067, 0,    0,    0,    0,    0,    0,    0,    0,    1023, 1051,
    1027, 1028, 1029, 1030, 1026, 1045, 1031, 1032, 1000, 1008, 560,
};

// Builds the detail text of the run error from the slot's family name and number. An unregistered
// B245 gives ": tabulky dBase (B245)"; an unregistered opcode 150 ends in "(instrukce 150)". The
// step's result is left as it was.
void NotAvailable(VmTable t, uint8_t n) {
  const Entry& e = At(t, n);
  std::string detail = ": ";
  // Family names are written here in UTF-8; the info line takes the
  // drawing's code page.
  if (e.name) detail += plat::Utf8ToOem(e.name);
  detail += " (";
  if (kTableLetter[size_t(t)]) detail += kTableLetter[size_t(t)];
  else detail += "instrukce ";
  detail += std::to_string(n) + ")";
  VmRunErrorText(kVmErrNotAvailable, Str255(detail));
}

// Common path of the four entry points. Only a routine or a request can change result; the error
// cases leave it untouched.
void Dispatch(VmTable t, uint8_t n, int16_t& result) {
  VmBuiltinsInit();
  // Must come before At. A refused number and a Free slot raise the same run error, so a macro
  // cannot tell them apart.
  if (!InRange(t, n)) {
    VmRunError(kVmErrBadCode);
    return;
  }
  const Entry& e = At(t, n);
  switch (e.kind) {
    // No null check is needed here, because VmRegisterBuiltin refuses a null routine and is the
    // only place that sets this kind.
    case VmBuiltinKind::Routine: e.routine(result); return;
    case VmBuiltinKind::Request: result = e.command; return;
    case VmBuiltinKind::NotAvailable: NotAvailable(t, n); return;
    case VmBuiltinKind::Free: VmRunError(kVmErrBadCode); return;
  }
}

}  // namespace

// The last registration wins: whatever the slot held is overwritten, and clearing command leaves
// nothing behind from an earlier request.
void VmRegisterBuiltin(VmTable table, uint8_t number, TVmRoutine routine, const char* name) {
  if (!InRange(table, number) || !routine) return;
  Entry& e = At(table, number);
  e.kind = VmBuiltinKind::Routine;
  e.routine = routine;
  e.command = 0;
  e.name = name;
}

// Each row passes the checks of VmRegisterBuiltin on its own, so a refused row is skipped silently
// and the rest still go in.
void VmRegisterBuiltins(const TVmBuiltin* entries, int count) {
  for (int i = 0; i < count; ++i)
    VmRegisterBuiltin(entries[i].table, entries[i].number, entries[i].routine, entries[i].name);
}

// Clears the name too, which is why VmBuiltinName returns nil for a request even if the slot was
// claimed before.
void VmRegisterRequest(VmTable table, uint8_t number, int16_t command) {
  if (!InRange(table, number)) return;
  Entry& e = At(table, number);
  e.kind = VmBuiltinKind::Request;
  e.routine = nullptr;
  e.command = command;
  e.name = nullptr;
}

void VmClaimFamily(VmTable table, uint8_t first, uint8_t last, const char* family) {
  // The counter is an int on purpose: with a uint8_t the claim {A, 254, 255} would wrap from 255
  // to 0 and never end.
  for (int n = first; n <= last; ++n) {
    if (!InRange(table, uint8_t(n))) continue;
    Entry& e = At(table, uint8_t(n));
    // Leaves routines, requests and earlier claims alone. This is what lets the claims run after
    // all registrations.
    if (e.kind != VmBuiltinKind::Free) continue;
    e.kind = VmBuiltinKind::NotAvailable;
    e.name = family;
  }
}

// Builds the table first, so the answer is right even before the first dispatch. A number outside
// its table reads as Free, in line with the error Dispatch gives for it.
VmBuiltinKind VmBuiltinKindOf(VmTable table, uint8_t number) {
  VmBuiltinsInit();
  return InRange(table, number) ? At(table, number).kind : VmBuiltinKind::Free;
}

const char* VmBuiltinName(VmTable table, uint8_t number) {
  VmBuiltinsInit();
  return InRange(table, number) ? At(table, number).name : nullptr;
}

int16_t VmBuiltinRequest(VmTable table, uint8_t number) {
  VmBuiltinsInit();
  if (!InRange(table, number)) return 0;
  const Entry& e = At(table, number);
  // 0 means "no request", so a request registered with command 0 could not be told from a routine
  // or a free number here.
  return e.kind == VmBuiltinKind::Request ? e.command : 0;
}

void VmBuiltinOp(int16_t& result, uint8_t opcode) { Dispatch(VmTable::Op, opcode, result); }
void VmBuiltinA(int16_t& result, uint8_t n) { Dispatch(VmTable::A, n, result); }
void VmBuiltinB(int16_t& result, uint8_t n) { Dispatch(VmTable::B, n, result); }
void VmBuiltinC(int16_t& result, uint8_t n) { Dispatch(VmTable::C, n, result); }

void VmRegisterDispatchBuiltins();  // builtins/dispatchunit.cpp

void VmBuiltinsInit() {
  if (g_ready) return;
  // Set before the filling starts, so that a registration function that asks VmBuiltinKindOf or
  // another query does not start the build again. Such a query sees the table only as far as it is
  // filled.
  g_ready = true;
  for (const Request& r : kRequests) VmRegisterRequest(r.table, r.number, r.command);
  // A 0 in kCommandsC means "no command here" and must be skipped: C69 already holds request 2043
  // from kRequests, and writing the 0 would wipe it out.
  for (int n = 0; n < 107; ++n)
    if (kCommandsC[n]) VmRegisterRequest(VmTable::C, uint8_t(n), kCommandsC[n]);
  // The first free number behind the interactive kernel commands starts the
  // stair command, as its neighbours start theirs (the number is otherwise
  // free; a macro of an older build gets the free numbers' run error).
  VmRegisterRequest(VmTable::C, kStairCommandC, kCmdStair);
  // No family claims C108, as the claims in table C begin at 120.
  VmRegisterRequest(VmTable::C, kRoofCommandC, kCmdRoofDesign);
  // Routines go in after the requests and before the claims. Claiming first would do no harm to
  // them, since registration overwrites, but a claim made last needs to fill only what is left.
  VmRegisterDispatchBuiltins();
  VmRegisterBuiltinFamilies();
  for (const Family& f : kFamilies)
    for (const Claim& c : f.claims) VmClaimFamily(c.table, c.first, c.last, f.name);
}
