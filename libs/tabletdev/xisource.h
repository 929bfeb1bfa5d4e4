#pragma once
// The XInput2 tablet device of the X display as a tablet source: a reader
// thread on a connection of its own hands each stylus event to the library.
// nullptr when this build has no XInput2.

#include "libs/tabletdev/tabletdev.h"

const TabletSource* XiTabletSource();
