#include "app/ui/exchange/exchangeforms.h"

#include "app/ui/exchange/assignform.h"
#include "app/ui/exchange/ifcmenu.h"
#include "app/ui/exchange/progressform.h"
#include "app/ui/exchange/viewermenu.h"

void ExchangeFormsInstall() {
  ExchangeProgressFormInstall();
  ImportFormsInstall();
  ViewerMenuInstall();
  IfcMenuInstall();
}
