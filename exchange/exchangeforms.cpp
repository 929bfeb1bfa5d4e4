/*
 * Installs the exchange's progress form first, then its import forms.
 */
#include "exchange/exchangeforms.h"

#include "exchange/assignform.h"
#include "exchange/progressform.h"

void ExchangeFormsInstall() {
  ExchangeProgressFormInstall();
  ImportFormsInstall();
}
