#pragma once
// The drawing program's cost estimate window: the dialog library's cost
// estimate dialog on the drawing's quantities, then the report (quantities
// and the estimate by cost groups) shown, saved as CSV or text and printed.
#include <QString>

#include <string>

class QWidget;

// Installs it as the cost estimate command's window.
void InstallCostEstimateHost(QWidget* mainForm);

// The report's Uložit buttons: the save dialog from `proposed` (UTF-8
// path) for files of `filter`, a typed name given the extension `suffix`,
// then `content` written (a box says when it cannot be).
void SaveCostReport(QWidget* parent, const std::string& content, const QString& proposed, const QString& filter,
                    const QString& suffix);
