#pragma once
// The stable window's treatments overview without its widgets: the treatments of all
// active horses as a tree of plain data, grouped by horse, by treatment type or as the
// horses in quarantine, up to a date.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class TStable;
class TTreatment;

// How the overview groups; the mode list's rows are PerHorse, PerTreatment, PerStartForbud.
enum class TVisningstype { PerHorse, PerTreatment, PerDate, PerStartForbud };
// The mode of a row of the mode list (PerHorse for an unknown row), and back.
TVisningstype TreatmentDisplayModeOfRow(int Row);
int TreatmentDisplayModeRow(TVisningstype Mode);

// A node of the overview. HorseName is set on horse and quarantine nodes, TreatmentType on
// type and treatment nodes, Treatment on treatment nodes (an identity: look it up in the
// horse's list).
struct TStableTreatmentNode {
    QString Text;
    int Icon = -1;
    QString HorseName;
    int TreatmentType = -1;
    const TTreatment* Treatment = nullptr;
    std::vector<TStableTreatmentNode> Children;
};

// Whether Treatment is listed up to Limit: not done and planned by Limit with OnlyPlanned;
// otherwise planned by Limit, or done by Limit.
bool StableTreatmentListed(const TTreatment& Treatment, bool OnlyPlanned, const QDate& Limit);

// The overview of Stable's active horses; none (the tree stays as it is) without active
// horses. Per horse every active horse has a node; per type a type or horse node only
// holds listed treatments. Per horse and per type the horses' treatment lists are
// reordered planned before done, as they are stored.
std::optional<TStableTreatmentNode> StableTreatmentTree(TStable& Stable, TVisningstype Mode, bool OnlyPlanned,
                                                        const QDate& Limit);
