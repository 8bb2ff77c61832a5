#pragma once
// The sample user's files of tests/fixtures/userdata/: UserAccount.xml of user 1001 and a
// UserData.xml of three stables and seven horses (one stable without server ID). The young
// horse's birth date is set relative to the day of the run.

#include "common/TestFiles.h"

#include <QDate>

inline constexpr int UserDataFixtureYoungAgeDays = 1200;

// UserData.xml with the young horse born UserDataFixtureYoungAgeDays before Today.
inline QByteArray UserDataFixtureBytes(const QDate& Today)
{
    QByteArray bytes = ReadFileBytes(FixturePath(QStringLiteral("userdata/UserData.xml")));
    return bytes.replace("@YOUNG_BIRTH_DATE@",
                         Today.addDays(-UserDataFixtureYoungAgeDays).toString(QStringLiteral("dd/MM/yyyy")).toLatin1());
}

inline QByteArray UserAccountFixtureBytes()
{
    return ReadFileBytes(FixturePath(QStringLiteral("userdata/UserAccount.xml")));
}
