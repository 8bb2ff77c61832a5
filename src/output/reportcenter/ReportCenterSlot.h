#pragma once
// The slot through which the shell opens the report center without knowing its window:
// the report windows fill it with a factory that shows the center modally for a horse.
// Empty until filled.

#include <functional>

class THorse;

// Shows the report center for Horse (never null) and returns when it is closed.
using TReportCenterFactory = std::function<void(THorse* Horse)>;

// The installed factory; empty when none is installed.
const TReportCenterFactory& ReportCenterFactory();
// Installs Factory; an empty function removes it.
void SetReportCenterFactory(TReportCenterFactory Factory);
