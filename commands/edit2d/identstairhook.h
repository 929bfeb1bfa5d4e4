#pragma once
// The identify pick hands a picked entity of a placed stair to the stair
// command, which opens the stair's dialog again on its stored form. The
// stair command installs the opener; without one identify goes on as for
// any entity.

#include "kernel/database/records.h"

// True when the entity belongs to a placed stair and the opener took it
// (its dialog shown, or the reason it could not be shown told).
using TIdentifyStairOpener = bool (*)(const TEntRec& picked);
void SetIdentifyStairOpener(TIdentifyStairOpener opener);
bool IdentifyOpensStair(const TEntRec& picked);
