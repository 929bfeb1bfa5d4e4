#pragma once
// The editing commands in the dispatcher: selection (502, 503, 1136),
// erase (566, 581), the transforms (501, 513, 514, 516, 517, 518, 563, 576,
// 577) and the choices (508, 509, 530, 531). Registering replaces the
// "not available" answers that earlier registrations gave these numbers;
// sub-commands of later work (1137 the filter menu, 521 the layer choice,
// 1058 the point list, 601) answer "not available" until they exist.

void RegisterEditCommands();
