#pragma once
// Makes the exchange's Qt forms (progress form, assignment forms, file
// choice) the ones the exchange runs use; the program calls it once before
// its start-up steps. Without it the runs work with forms without windows.
void ExchangeFormsInstall();
