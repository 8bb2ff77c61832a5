#pragma once
// The reports of the report center, in list order: two stable reports (the horses of the
// stable, the daily rations of its horses) and two horse reports (the body weight and
// growth curve picture, the feeding plan). Each is made by the register's own report
// writers for the context's horse, or for the context's stable (else the horse's stable).
// Without a subject a stable or horse report is a short page saying so; the growth curve
// is then a 600 x 400 picture with one line of text.

#include "output/reportcenter/LNVReportDescriptor.h"

#include <memory>
#include <vector>

using TReportDescriptors = std::vector<std::unique_ptr<TReportDescriptor>>;

std::unique_ptr<TReportDescriptor> BuildStableHorsesReport();
std::unique_ptr<TReportDescriptor> BuildStableRationsReport();
std::unique_ptr<TReportDescriptor> BuildHorseGrowthCurveReport();
std::unique_ptr<TReportDescriptor> BuildHorseRationReport();

// The four reports above, in that order.
TReportDescriptors RegisteredReports();

// The stable a report is made for: the context's stable, else the horse's stable.
TStable* ReportStable(const TReportContext* Context);
// The horse a report is made for.
THorse* ReportHorse(const TReportContext* Context);
