#pragma once
// The feed editor's server exchanges as a recording fake: what was published (a copy of
// the feed as sent, with the update log), deleted and asked for, answered from queues.
// An empty queue answers a failure (status 0). Installs itself while it lives and puts
// back the exchanges installed before.

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feedpages/FeedEditor.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TRecordingFeedEditorServer : public IFeedEditorServer {
public:
    TRecordingFeedEditorServer() : FPrevious(SetFeedEditorServer(this)) {}
    ~TRecordingFeedEditorServer() override { SetFeedEditorServer(FPrevious); }
    TRecordingFeedEditorServer(const TRecordingFeedEditorServer&) = delete;
    TRecordingFeedEditorServer& operator=(const TRecordingFeedEditorServer&) = delete;

    TFeedPublishOutcome PostEditFeedXML(const TFeed& Feed, const QString& UpdateLog) override
    {
        Published.push_back(Feed.GetFeedCopy());
        UpdateLogs << UpdateLog;
        return PublishAnswers.isEmpty() ? TFeedPublishOutcome{} : PublishAnswers.takeFirst();
    }
    TFeedDeleteOutcome DeleteFeedOnServer(const TFeed& Feed) override
    {
        Deleted << Feed.VarnholdID();
        return DeleteAnswers.isEmpty() ? TFeedDeleteOutcome{} : DeleteAnswers.takeFirst();
    }
    bool DownloadFeedEventLog(int FeedID, TFeedLogg& Log, QString& ErrorText) override
    {
        EventLogRequests << FeedID;
        if (EventLogAnswers.isEmpty()) {
            ErrorText = QStringLiteral("no answer");
            return false;
        }
        for (const auto& event : EventLogAnswers.takeFirst())
            Log.AddEvent(std::make_unique<TFeedEvent>(event.EventType(), event.EventDate(), event.UserName(),
                                                      event.EventDescription()));
        return true;
    }

    // Answers of a publish: 202 with the new ID, 204 for an update.
    static TFeedPublishOutcome Created(int NewID) { return {true, NewID, 202, {}}; }
    static TFeedPublishOutcome Updated(int ID) { return {true, ID, 204, {}}; }

    std::vector<std::unique_ptr<TFeed>> Published;
    QStringList UpdateLogs;
    QList<TFeedPublishOutcome> PublishAnswers;
    QList<int> Deleted;
    QList<TFeedDeleteOutcome> DeleteAnswers;
    QList<int> EventLogRequests;
    QList<QList<TFeedEvent>> EventLogAnswers;

private:
    IFeedEditorServer* FPrevious;
};
