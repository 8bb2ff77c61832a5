#include "uttryksobj.h"

// The values the horse words read. Until the horse record is at hand, every word of
// an evaluation without a horse reads 0.
double TUttrykk::HorseWordValue(THorseWord) const
{
    return 0.0;
}

bool TUttrykk::HorseYoungTrained() const
{
    return false;
}
