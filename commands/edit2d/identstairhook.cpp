// The identify pick's hand-over to the stair command (see identstairhook.h).
#include "commands/edit2d/identstairhook.h"

namespace {
TIdentifyStairOpener g_opener = nullptr;
}

void SetIdentifyStairOpener(TIdentifyStairOpener opener) { g_opener = opener; }

bool IdentifyOpensStair(const TEntRec& picked) { return g_opener && g_opener(picked); }
