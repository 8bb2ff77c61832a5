#pragma once
// The check of a young horse's birth date.

#include <QDateTime>

// True when BirthDate is unfit for a young horse: at or before today minus 1095 days
// (midnight), or not before now.
bool IsBirthDateOfYoungInvalid(const QDateTime& BirthDate);
