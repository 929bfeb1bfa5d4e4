#include "exchange/exchangeforms.h"

#include "exchange/progressform.h"

void ExchangeFormsInstall() { ExchangeProgressFormInstall(); }
