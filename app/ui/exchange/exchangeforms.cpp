// Installs the exchange's Qt forms (progress, import forms, viewer and
// model menus) as the ones the exchange runs use.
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
