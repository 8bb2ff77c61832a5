#pragma once
// The quick feed lists page and the treatments page without their widgets: the name of
// a new quick list, what a list shows, and the checks of a treatment name.

#include "register/treatments/uTreatments.h"

#include <QString>
#include <QStringList>

class TFeedList;
class TFeedListCollection;

// The translation of "MyQuickFeedListTxt" directly followed by the first number from 1
// that gives a name the collection does not hold.
QString ProposeQuickFeedListName(const TFeedListCollection& Collection);
// An answer to the name question is usable when it is not blank and not taken.
bool QuickFeedListNameUsable(const TFeedListCollection& Collection, const QString& Name);
// The feeds of a list sorted by feed type, by name.
QStringList QuickFeedListFeedNames(const TFeedList& List);
// The list name, a line break, then "<count> RoughageTxt" or "RoughageMissingTxt".
QString QuickFeedListRoughageLine(const TFeedList& List);

enum class TTreatmentNameCheck { Ok, Blank, Illegal };
// A new name (RenamedName empty) or a rename of RenamedName to Name within Type: it must
// not be blank, not the translation of "MyTreatmentTxt" and not another name of the type
// (letter case ignored).
TTreatmentNameCheck CheckTreatmentName(const TTreatmentDescriptorsOrganizer& Names, TTreatmentType Type,
                                       const QString& Name, const QString& RenamedName = QString());
// IllegalNameTxt "MyTreatmentTxt".
QString IllegalTreatmentNameText();
// Adds Name (RenamedName empty) or renames RenamedName to Name when the check allows it;
// a rename of a name the type does not hold changes nothing. The check's result.
TTreatmentNameCheck SaveTreatmentName(TTreatmentDescriptorsOrganizer& Names, TTreatmentType Type,
                                      const QString& Name, const QString& RenamedName = QString());
