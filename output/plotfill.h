#pragma once
// Filled areas in plots: an entity that carries the attribute "FILLCOLR" is
// sent between the job's fill requests in the colour the attribute holds,
// when the driver fills areas (capability bit 0x10). The entity record is
// changed only in the copy that is plotted.

#include <cstdint>

#include "kernel/geometry/drawoutput.h"
#include "libs/vxformat/entity.h"

void PlotEntityFilled(TDrawOpts& o, const TEntRec& e, int16_t mode, const TMat4& m);
// The fill colour of an entity's "FILLCOLR" attribute; false without one.
bool EntFillColour(const TEntRec& e, int16_t& colour);
