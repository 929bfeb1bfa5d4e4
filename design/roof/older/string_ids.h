// String-table numbers of the family ini file's sections and keys and of the
// choice lists: the numbers are the file format, the texts the table's.
#ifndef ROOF_OLDER_STRING_IDS_H
#define ROOF_OLDER_STRING_IDS_H

#include <stdint.h>

namespace ids {

// Sections of the roof settings.
constexpr int32_t kSektionDach = 61723;
constexpr int32_t kSektionKonstruktion = 61797;
constexpr int32_t kSektionGesimskasten = 61735;
constexpr int32_t kSektionSparrenkoepfe = 61814;

// Section "Střecha".
constexpr int32_t kNeigung = 61724;
constexpr int32_t kUeberstand = 61725;
constexpr int32_t kDrempelhoehe = 61726;
constexpr int32_t kKonstruktionsdicke = 61727;
constexpr int32_t kEindeckungsdicke = 61728;
constexpr int32_t kRechteckbalkenBreite = 61729;
constexpr int32_t kRechteckbalkenHoehe = 61737;
constexpr int32_t kMitDachrinnen = 61730;
constexpr int32_t kMitGesimskasten = 61731;
constexpr int32_t kMitRechteckbalken = 61732;
constexpr int32_t kDachrinneDurchmesser = 61889;
constexpr int32_t kSchnitthoehe = 61893;
constexpr int32_t kPfettenkoepfeSichtbar = 61858;
constexpr int32_t kPfettenkopftyp = 62155;
constexpr int32_t kMitFirststeinen = 61890;
constexpr int32_t kTransparenteEindeckung = 61891;
constexpr int32_t kHorizontalBegrenzen = 61892;
constexpr int32_t kTexturen[4] = {61733, 61734, 61735, 61736};

// Sections "Gesimskasten" and "Sparrenkoepfe".
constexpr int32_t kGesimskastentyp = 61812;
constexpr int32_t kStirnHoehe = 61813;
constexpr int32_t kStirnNeigung = 61832;
constexpr int32_t kSparrenkopftyp = 61817;
constexpr int32_t kVerjuengungLaenge = 61815;
constexpr int32_t kVerjuengungTiefe = 61816;

// Roof forms in the order of the form list, the free form first.
constexpr int32_t kFormNamen[8] = {62146, 62140, 62141, 62142, 62143, 62144, 62145, 62163};

// Dormer kinds: the section of kind code c is kGaubenArten[c - 1].
constexpr int32_t kGaubenArten[8] = {61859, 61861, 61873, 61860, 61872, 61874, 61876, 61883};
constexpr int32_t kTexturGaube = 61969;
constexpr int32_t kTexturBlende = 61970;

}  // namespace ids

#endif
