// Fuzz target of the server mirror's answer readers: the answer to a create, the stable
// and the stable list, the horse with its rations and weights, and the ration. Each input
// goes to every reader; what a reader accepts must be whole.
#include "FuzzSupport.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/mirror/uServerMirrorReaders.h"
#include "register/stable/uStable.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

LYNVALE_FUZZ_TARGET(server_mirror)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    SetServerOnline(false);

    TMirrorCreateReply created;
    if (ReadMirrorCreateReply(bytes, created) && !created.IsObject && (created.HasID || created.HasExtID))
        std::abort();

    if (const std::unique_ptr<TStable> stable = ReadMirrorStable(bytes)) {
        if (stable->NumberOfMeals != stable->MealHours.size() && stable->NumberOfMeals != 0)
            std::abort();
        (void)stable->ServerPayload();
    }

    TNameIdPairList list;
    if (!ReadMirrorStableList(bytes, list) && !list.isEmpty())
        std::abort();

    if (const std::unique_ptr<THorse> horse = ReadMirrorHorse(bytes)) {
        (void)horse->ServerPayload();
        horse->GetRationNameIDList(list);
        (void)horse->GetLastServerRationCreationID();
    }

    if (const std::unique_ptr<TFeedList> ration = ReadMirrorRation(bytes, 42))
        if (ration->ServerID() != 42)
            std::abort();
    return 0;
}
