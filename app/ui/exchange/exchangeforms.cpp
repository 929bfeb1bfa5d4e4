#include "app/ui/exchange/exchangeforms.h"

#include "app/ui/exchange/assignform.h"
#include "app/ui/exchange/progressform.h"

void ExchangeFormsInstall() {
  ExchangeProgressFormInstall();
  ImportFormsInstall();
}
