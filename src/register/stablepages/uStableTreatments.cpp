/*
 * Builds the treatments overview tree for the stable window from plain data. StableTreatmentTree
 * gathers the stable's active horses and then nests the tree by mode: type, then horse, then
 * treatment; or the quarantined horses with their OK-to-start date; or, in every other mode, horse
 * then treatment. StableTreatmentListed decides which treatments appear. The two row functions map
 * between the mode list's rows and TVisningstype, and PerDate has no row of its own.
 */
#include "uStableTreatments.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/treatments/uTreatments.h"

#include <QLocale>

namespace {

// Image index of quarantine nodes.
constexpr int KQuarantineIcon = 58;

// 28 for a model stable, 26 otherwise.
int OverviewHorseIcon(const TStable& Stable) { return Stable.StableType() == stModelStable ? 28 : 26; }

TStableTreatmentNode TreatmentLeaf(const TTreatment& Treatment)
{
    TStableTreatmentNode node;
    node.Text = Treatment.NodeTextExtended();
    // The treatment's colour code is used directly as the image index.
    node.Icon = Treatment.GetColorCode();
    node.TreatmentType = Treatment.TreatmentType();
    node.Treatment = &Treatment;
    return node;
}

TStableTreatmentNode HorseNode(const TStable& Stable, const THorse& Horse)
{
    TStableTreatmentNode node;
    node.Text = Horse.Name();
    node.Icon = OverviewHorseIcon(Stable);
    node.HorseName = Horse.Name();
    return node;
}

} // namespace

// Row 0 and any unknown row give PerHorse, so no row yields PerDate.
TVisningstype TreatmentDisplayModeOfRow(int Row)
{
    switch (Row) {
    case 1: return TVisningstype::PerTreatment;
    case 2: return TVisningstype::PerStartForbud;
    default: return TVisningstype::PerHorse;
    }
}

// PerDate, like PerHorse, maps to row 0.
int TreatmentDisplayModeRow(TVisningstype Mode)
{
    switch (Mode) {
    case TVisningstype::PerTreatment: return 1;
    case TVisningstype::PerStartForbud: return 2;
    default: return 0;
    }
}

bool StableTreatmentListed(const TTreatment& Treatment, bool OnlyPlanned, const QDate& Limit)
{
    // Example with Limit 10 May, a treatment planned 12 May and done 8 May: without OnlyPlanned it
    // is listed because it was done by the limit; with OnlyPlanned it is not. A treatment planned
    // 1 May and already done is dropped only with OnlyPlanned.
    const bool plannedByLimit = Treatment.PlannedDate() <= Limit;
    if (OnlyPlanned)
        return plannedByLimit && !Treatment.TreatmentDone();
    return plannedByLimit || (Treatment.TreatmentDone() && Treatment.DoneDate() <= Limit);
}

std::optional<TStableTreatmentNode> StableTreatmentTree(TStable& Stable, TVisningstype Mode, bool OnlyPlanned,
                                                        const QDate& Limit)
{
    // Names that GetHorse cannot resolve are skipped without notice.
    std::vector<THorse*> horses;
    for (const QString& name : Stable.ActiveHorseList())
        if (THorse* horse = Stable.GetHorse(name))
            horses.push_back(horse);
    // No active horses gives nullopt, so the caller keeps its current tree.
    if (horses.empty())
        return std::nullopt;

    TStableTreatmentNode root;
    root.Text = Stable.Name();
    root.Icon = Stable.StableType() == stModelStable ? 25 : 24;
    switch (Mode) {
    case TVisningstype::PerTreatment:
        // Walks the integer range ttVet to ttOwn in order, one candidate type node per type. A
        // type node is kept only if some horse has a listed treatment of that type.
        for (int t = ttVet; t <= ttOwn; ++t) {
            TStableTreatmentNode typeNode;
            typeNode.Text = TreatmentTypeName(t);
            typeNode.Icon = TreatmentTypeImageIndex(static_cast<TTreatmentType>(t));
            typeNode.TreatmentType = t;
            for (THorse* horse : horses) {
                TStableTreatmentNode horseNode = HorseNode(Stable, *horse);
                // Null entries of the list are skipped.
                for (const TTreatment* treatment : horse->TreatmentList.InPlannedBeforeDoneOrder()) {
                    if (treatment && treatment->TreatmentType() == t &&
                        StableTreatmentListed(*treatment, OnlyPlanned, Limit))
                        horseNode.Children.push_back(TreatmentLeaf(*treatment));
                }
                if (!horseNode.Children.empty())
                    typeNode.Children.push_back(std::move(horseNode));
            }
            if (!typeNode.Children.empty())
                root.Children.push_back(std::move(typeNode));
        }
        break;
    case TVisningstype::PerStartForbud:
        for (THorse* horse : horses) {
            // Only horses under quarantine get a node, and these nodes have no children.
            if (!horse->HasQuarantine())
                continue;
            TStableTreatmentNode node;
            // The text is the horse's name, a blank, the translated quarantine word, "-->" and the
            // date the horse may start again.
            node.Text = horse->Name() + u' ' + TranslateText(QStringLiteral("QuarantineTxt")) + QStringLiteral("-->") +
                        ShownDateText(horse->TreatmentList.HorseOKToStartDate());
            node.Icon = KQuarantineIcon;
            node.HorseName = horse->Name();
            root.Children.push_back(std::move(node));
        }
        break;
    // PerHorse and PerDate both land here. A horse node is added even when none of its treatments
    // is listed.
    default:
        for (THorse* horse : horses) {
            TStableTreatmentNode horseNode = HorseNode(Stable, *horse);
            // Listed in that order; the horse's list keeps its own.
            for (const TTreatment* treatment : horse->TreatmentList.InPlannedBeforeDoneOrder()) {
                if (treatment && StableTreatmentListed(*treatment, OnlyPlanned, Limit))
                    horseNode.Children.push_back(TreatmentLeaf(*treatment));
            }
            root.Children.push_back(std::move(horseNode));
        }
        break;
    }
    return root;
}
