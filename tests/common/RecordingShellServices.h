#pragma once
// A stand-in for the application shell: a main window of a chosen width, feed lists by
// name in tree order, and a record of what was asked. It registers itself for its
// lifetime and puts the shell's globals back afterwards.

#include "ShellServices.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include <memory>

class TRecordingShellServices : public IShellServices {
public:
    TRecordingShellServices()
    {
        ResetShellServices();
        RegisterShellServices(this);
    }
    ~TRecordingShellServices() override { ResetShellServices(); }
    TRecordingShellServices(const TRecordingShellServices&) = delete;
    TRecordingShellServices& operator=(const TRecordingShellServices&) = delete;

    // Makes a main window (not shown) of the given width.
    QWidget* MakeMainForm(int width, int height = 800)
    {
        FMainForm = std::make_unique<QWidget>();
        FMainForm->resize(width, height);
        return FMainForm.get();
    }

    QWidget* MainForm() const override { return FMainForm.get(); }

    void GetAllFeedListNames(QStringList& List) const override
    {
        ++NameListRequests;
        for (const auto& node : TreeFeedLists)
            List << node.first;
    }

    TFeedList* FindFeedListNode(const QString& FeedListName) const override
    {
        FindRequests << FeedListName;
        for (const auto& node : TreeFeedLists)
            if (node.first == FeedListName)
                return node.second;
        return nullptr;
    }

    // The feed-list nodes of the object tree, in tree order: the node's text and its list.
    QList<QPair<QString, TFeedList*>> TreeFeedLists;

    mutable int NameListRequests = 0;
    mutable QStringList FindRequests;

private:
    std::unique_ptr<QWidget> FMainForm;
};
