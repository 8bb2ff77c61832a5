#pragma once
// What a requirement equation reads of a horse: the value of each word that names a value
// of the horse. THorse answers it, so the evaluator needs no horse.

#include "nutrition/requirements/uEquationProgram.h"

// The words that read the horse.
using THorseWord = TEquationWord;
using IHorseWords = IEquationWords;
