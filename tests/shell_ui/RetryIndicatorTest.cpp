#include "shell/ui/mainbar/TRetryIndicator.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "register/seams/IMainWindowMessages.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "output/reportcenter/ReportCenterSlot.h"
#include "common/ui/ShotSupport.h"
#include "common/TempDataRoot.h"
#include "register/horse/uHorse.h"
#include "foundation/settings/uLogs.h"
#include "shell/startup/uMainStartServices.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

TEST(RetryIndicator, ShowsTheAttemptOnYellowAtOnce)
{
    QWidget bar;
    bar.resize(600, 56);
    auto* layout = new QHBoxLayout(&bar);
    layout->setContentsMargins(0, 8, 8, 8);
    layout->addStretch();
    auto* indicator = new TRetryIndicator(&bar);
    layout->addWidget(indicator);
    bar.show();
    EXPECT_FALSE(indicator->isVisible());

    indicator->ShowRetry(2, 3);

    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->Text(), RetryIndicatorText(2, 3));
    EXPECT_EQ(indicator->size(), QSize(180, 40));
    EXPECT_EQ(indicator->Label()->alignment(), Qt::AlignCenter);
    const QImage shot = indicator->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(Qt::yellow));
    SaveShot(bar, QStringLiteral("retry_indicator"));

    indicator->HideRetry();
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_EQ(indicator->Text(), RetryIndicatorText(2, 3));
}

TEST(ReportCenterEntry, WithoutAHorseOnlyWarns)
{
    TRecordingNotifier notifier;
    int opened = 0;
    SetReportCenterFactory([&opened](THorse*) { ++opened; });

    ShowReportCenterFor(nullptr);
    EXPECT_EQ(notifier.Messages, QStringList{T("SelectHorseBeforeReportsTxt")});
    EXPECT_EQ(opened, 0);
    // Without a main window the stand-alone services answer the same way.
    MainWindowMessages().ShowReportCenter();
    EXPECT_EQ(notifier.Messages.size(), 2);

    THorse horse;
    THorse* shown = nullptr;
    SetReportCenterFactory([&](THorse* h) { ++opened; shown = h; });
    ShowReportCenterFor(&horse);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, &horse);
    EXPECT_EQ(notifier.Messages.size(), 2);
}

TEST(UserMessages, LogThenShow)
{
    TTempDataRoot root;
    TRecordingNotifier notifier;
    ShowInfoToUser(QString());
    ShowErrorToUser(QStringLiteral("Disk full"));
    EXPECT_EQ(notifier.Messages, (QStringList{QString(), QStringLiteral("Disk full")}));
    QFile log(ServerLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("  USER INFO: \r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  USER ERROR: Disk full\r\n"))) << text.toStdString();

    TRecordingMainWindowServices services;
    MainWindowMessages().ShowRetryOverlay(1, 3);
    MainWindowMessages().ShowRetryOverlay(2, 3);
    MainWindowMessages().HideRetryOverlay();
    EXPECT_EQ(services.Calls,
              (QStringList{"ShowRetryOverlay(1/3)", "ShowRetryOverlay(2/3)", "HideRetryOverlay"}));
}
