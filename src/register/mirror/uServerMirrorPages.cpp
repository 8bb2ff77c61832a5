// The horse's mobile page and its publication.
#include "uServerMirror.h"

#include "IMobilePageBuilder.h"
#include "LineEnds.h"
#include "UserNotifier.h"
#include "uHorse.h"
#include "uStableCollection.h"
#include "uTranslationOrganizor.h"

QString THorse::PrepareMobileFile()
{
    IMobilePageBuilder* builder = MobilePageBuilder();
    return builder ? builder->BuildHorseMobileHtml(*this, QString()) : QString();
}

bool THorse::PostMobileSingleHorseHtml()
{
    const QString page = PrepareMobileFile();
    const bool posted = !FExternalServerID.isEmpty() && !page.isEmpty() &&
                        GServerStableCollection().ServerPostHorseHTMLReport(*this, page) == 201;
    if (!posted)
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("RememberToSaveHorseTxt")) + KCRLF +
                                   TranslateText(QStringLiteral("TaskAbortedTxt")));
    return posted;
}
