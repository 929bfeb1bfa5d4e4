#pragma once
// The drawing program's cost estimate window: the dialog library's cost
// estimate dialog on the drawing's quantities, then the report (quantities
// and the estimate by cost groups) shown, saved as CSV or text and printed.
class QWidget;

// Installs it as the cost estimate command's window.
void InstallCostEstimateHost(QWidget* mainForm);
