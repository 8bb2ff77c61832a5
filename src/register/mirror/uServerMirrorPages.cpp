// The horse's mobile page and its publication.
#include "register/mirror/uServerMirror.h"

#include "register/seams/IMobilePageBuilder.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/UserNotifier.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

// Builds the page through the builder seam, with empty text as the second argument; when no
// builder is registered the page is empty.
QString THorse::PrepareMobileFile()
{
    IMobilePageBuilder* builder = MobilePageBuilder();
    return builder ? builder->BuildHorseMobileHtml(*this, QString()) : QString();
}

bool THorse::PostMobileSingleHorseHtml()
{
    const QString page = PrepareMobileFile();
    // Counts as posted only with an external server ID, a non-empty page and status 201; if either
    // of the first two is missing, nothing is sent because && stops early.
    const bool posted = !FExternalServerID.isEmpty() && !page.isEmpty() &&
                        GServerStableCollection().ServerPostHorseHTMLReport(*this, page) == 201;
    if (!posted)
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("RememberToSaveHorseTxt")) + KCRLF +
                                   TranslateText(QStringLiteral("TaskAbortedTxt")));
    return posted;
}
