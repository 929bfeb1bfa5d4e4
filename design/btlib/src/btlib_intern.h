// Internal resets of the library's state, called by BtlibZuruecksetzen.
#pragma once
void btGeoZuruecksetzen();
void btPoolsZuruecksetzen();
void btGeopolyZuruecksetzen();
void btLayoutZuruecksetzen();
