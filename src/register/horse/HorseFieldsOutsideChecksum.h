#pragma once
// The fields of a horse that its checksum leaves out and its window can change. The
// checksum's hash of the animal data leaves out those of them that the animal data holds,
// and the window's close compares each of them with the last saved version, so a field added
// here is asked about at the close.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class THorse;

struct THorseFieldOutsideChecksum {
    // The field's element in the file: a child of AnimalData, else of Horse.
    QString Tag;
    bool InAnimalData = false;
    // The field as the file keeps it.
    std::function<QString(const THorse&)> Text;
};

const QList<THorseFieldOutsideChecksum>& HorseFieldsOutsideChecksum();
// The tags of those fields that AnimalData holds.
const QStringList& AnimalDataTagsOutsideChecksum();
// The tags of the fields whose text differs between the two horses, in the list's order.
QStringList FieldsOutsideChecksumChanged(const THorse& Now, const THorse& Before);
