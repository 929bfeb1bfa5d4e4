#pragma once
// The station configuration: the table of the 136 configuration keys, the
// readers this unit adds to those of paths.h, the start-up load into the
// kernel and the path table, the write-back at the end of the run, the
// backup "voxt.bak", the registry values that locate the program's folder
// and name the station, the clock parts and free disk space.

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/base/paths.h"
#include "kernel/base/programkey.h"
#include "kernel/base/shortstr.h"

// ---- Key table ------------------------------------------------------------------
constexpr int kConfigKeys = 136;
struct TConfigKeyTable {
  ShortStr<20> name[kConfigKeys];  // key n at name[n - 1]
};
// Start-up step 6089: allocates and fills the table; false when out of memory.
bool ConfigKeyTableAlloc();
void ConfigKeyTableFree();
const TConfigKeyTable* ConfigKeyTable();
// Name of key n (1..136); "" outside. Before the table is allocated the
// names come from the built-in list.
std::string ConfigKeyName(int n);
// Number of a key name (1..136), 0 when none.
int ConfigKeyNumber(std::string_view name);
// The path-table entry a path key (47, 48, ...) is loaded into; -1 for keys
// that are no path keys.
int PathKeyEntry(int key);

// ---- Readers --------------------------------------------------------------------
// The stripped text cut or blank-padded to the width (at most cap); on an
// error the whole width is blanks.
int CfgReadRootStrPad(plat::IniFile& ini, std::string_view key, int width, PStr dst, int cap);
// The raw value of section ROOT of the configuration file in the home
// directory (comments included); 0, 1 when missing or empty, 3 when the file
// cannot be read.
int CfgReadRootDirect(std::string_view key, std::string& out);
// Copies the configuration file to the backup: the copy goes to a temporary
// name and is renamed over the old backup, so a failed copy keeps the old
// one. False when the file does not exist or the copy failed.
bool CfgBackup(const std::string& fileName);
// Opens the configuration file; false when it does not exist or cannot be
// read.
bool CfgFileOpen(TIniHandle& ini);

// The main window's repair of the station file before it reads its devices:
// a first line "[ROOT]" when the file has none, no line "[VELMAR]", and
// DEVICE1 = "GFXDRV", DEVICE2 = "DISPLIST" in section ROOT when the keys are
// missing (a key present with an empty value stays). False when the file
// cannot be read or written.
bool CfgFixStationFile(const std::string& fileName);

// Start-up step 6093: path table emptied, backup made, keys read into the
// kernel's records, the path table and the plot settings. False when the
// file cannot be opened (the values keep their defaults).
bool CfgLoadStation();
// The end of the run: writes the kernel's values back. A key is written only
// when its value differs from the file's; a path key only when its path-table
// entry changed since the load. 0 ok, 1 when the file cannot be written, 3
// when it cannot be opened.
int CfgWriteBack();

// ---- Registry ---------------------------------------------------------------------
// The program's key and the user's values under it (RegistryProgramKey,
// RegistryUserStrGet, RegistryUserStrSet) are in kernel/base/programkey.h.
// A value of the program's key under HKEY_LOCAL_MACHINE, read without
// creating anything; "VELMAR" stands for "Path". "" when missing.
std::string RegistryProductValue(std::string_view name);
// The home directory: the registry value "Path" with "\" appended; the
// program folder when the value is missing or names no folder (logged as
// "Registry entry not available: %s").
std::string HomeDirectory(const std::string& programFolder);
// The program's own entry, written at its first start so that the companion
// programs find it: "Path" := home when the value is missing or names no
// folder. False when the registry cannot be written.
bool RegistryProgramEntriesWrite(const std::string& home);
// The kernel's station name := value "STATION" (at most 8 characters).
void StationNameLoad();

// ---- Clock and disks ------------------------------------------------------------------
struct TDateTimeParts {
  int16_t hour, minute, second, hundredths, day, month, year;
};
void GetDateTimeParts(TDateTimeParts& t);
// Free kilobytes on drive n (0 the home directory's file system, 3 (C) the
// root file system, any other drive 0); 2,097,151 when above 31 bits.
int32_t DiskFreeKB(int drive);
// Free kilobytes >= bytes / 1024 + 1.
bool DiskHasRoom(int drive, int32_t bytes);
