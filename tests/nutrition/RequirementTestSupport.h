#pragma once
// A test of the requirement units with its own data root (temp folder, logs), the
// program's requirement globals cleared afterwards, and readers of the logs.

#include "foundation/settings/PreferencesObj.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/settings/uLogs.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& Text, std::ostream* os) { *os << '"' << Text.toStdString() << '"'; }

class TRequirementTestEnvironment : public testing::Test {
protected:
    void SetUp() override { ClearProgramLog(); }
    void TearDown() override
    {
        GUserRequirementSetup().reset();
        GRequirementSystem().reset();
        GRequirementComplianceSystem().reset();
        SetGUserPreferences(nullptr);
        ClearProgramLog();
    }

    // Today's error log without its byte-order mark and leading empty line; empty when
    // nothing was logged.
    QString ErrorLogText() const
    {
        QFile f(ErrorLogFileName());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text.trimmed();
    }
    QString ProgramLogText() const { return ProgramLogLines().join(u'\n'); }
    QString TempFolderPath() const { return TPreferences::TempFolder(); }
    // A file name in the test's own folder.
    QString TempFile(const QString& Name) const { return FRoot.Path() + u'/' + Name; }
    static void WriteText(const QString& FileName, const QString& Text)
    {
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Text.toUtf8());
    }
    // Program-wide user preferences holding that compliance level.
    void SetUserCompliancePreference(TRequirementCompliance Level)
    {
        auto preferences = std::make_unique<TUserPreferences>();
        preferences->SetRequirementCompliance(Level);
        SetGUserPreferences(std::move(preferences));
    }

private:
    TTempDataRoot FRoot;
};
