#include "ReportCenterSlot.h"

#include "foundation/core/ProgramState.h"

namespace {

TReportCenterFactory& Slot()
{
    static TReportCenterFactory factory;
    static const bool resetRegistered = RegisterProgramStateReset([] { Slot() = nullptr; });
    (void)resetRegistered;
    return factory;
}

}

const TReportCenterFactory& ReportCenterFactory() { return Slot(); }

void SetReportCenterFactory(TReportCenterFactory Factory) { Slot() = std::move(Factory); }
