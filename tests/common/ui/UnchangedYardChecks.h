#pragma once
// What the program's window tests check of a walk through the demo yard that must change
// nothing: no save question at a horse window's close, and the register's file as it was.

#include "common/AnsweringCloseAsker.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

// Records every save question at a horse window's close; Cancel keeps the window open.
class TRecordingCloseAsker final : public TAnsweringCloseAsker {
public:
    TRecordingCloseAsker() { Answer = hcCancel; }
};

// The file After line for line as Before; the first line that differs is named.
inline void ExpectSameLines(const QByteArray& Before, const QByteArray& After)
{
    const QList<QByteArray> before = Before.split('\n');
    const QList<QByteArray> after = After.split('\n');
    for (qsizetype i = 0; i < std::min(after.size(), before.size()); ++i)
        if (after[i] != before[i]) {
            ADD_FAILURE() << "line " << i + 1 << " was " << before[i].toStdString() << ", now " << after[i].toStdString();
            break;
        }
    EXPECT_EQ(after.size(), before.size());
}
