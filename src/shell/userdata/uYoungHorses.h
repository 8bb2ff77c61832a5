#pragma once
// Young horses that have outgrown the young-horse category move to maintenance when the
// stables are loaded at start-up.

#include <QList>
#include <QString>
#include <QStringList>

class TStable;

// Every active young horse born before today minus 1 095 days (the clock's today) becomes a
// maintenance horse. Stables are visited in the given order (the tree's), model-horse
// stables skipped; each changed horse adds the line "Stable, Horse" to sl, and a stable with
// a change adds an empty line after its horses. Progress goes to ProgressReporter().
// Returns the number of horses changed.
int TransferTooOldYoungHorsesToMaintenance(const QList<TStable*>& Stables, QStringList& sl);

// The message shown after horses were moved; Lines as TransferTooOldYoungHorsesToMaintenance
// filled them.
QString TooOldYoungHorsesMessage(const QStringList& Lines);
