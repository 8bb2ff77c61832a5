#include "uStable.h"

#include "IHorseStableWindows.h"

TStable::~TStable()
{
    if (frmStableInfo && HorseStableWindows())
        HorseStableWindows()->ObjectFreed(frmStableInfo.data());
}

TStableType TStable::StableType() const
{
    if (FStableType == stNormalStable && IsModelHorseStable)
        return stModelStable;
    return FStableType;
}
