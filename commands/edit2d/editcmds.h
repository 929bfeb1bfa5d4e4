#pragma once
// The editing commands in the dispatcher: selection (502, 503, 1136),
// erase (566, 581), the transforms (501, 513, 514, 516, 517, 518, 563, 576,
// 577), the filter menu (1137), the choices (508, 509, 530, 531) and the
// wall dimensions (1123).
// Registering replaces the "not available" answers that earlier
// registrations gave these numbers; sub-commands of other work (521 the
// layer choice, 1058 the point list, 601, the text sub-commands) answer "not
// available" until they exist.

void RegisterEditCommands();
// The named selection sets (561), registered by RegisterEditCommands.
void RegisterNamedSetsCommand();
// Moving and copying into another zone (600, 601), registered by RegisterEditCommands.
void RegisterZoneTransferCommands();
