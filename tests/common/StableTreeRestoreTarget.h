#pragma once
// The main window's tree as a restore fills it: the restored stables (also put into the
// user's stable collection) and the top-level feed lists. The window's other steps are
// left to the deriving class.

#include "nutrition/feedlists/uFeedList.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "shell/backup/uBackup.h"

#include <QList>

#include <memory>
#include <vector>

class TStableTreeRestoreTarget : public IBackupRestoreTarget {
public:
    QList<TStable*> Tree;
    std::vector<std::unique_ptr<TFeedList>> Lists;

    QList<TStable*> TreeStables() override { return Tree; }
    void ClearTreeForRestore() override
    {
        Tree.clear();
        Lists.clear();
    }
    QString GetMyFeedsFeedlistName() override { return QStringLiteral("My feeds"); }
    void AddGlobalFeedlist(std::unique_ptr<TFeedList> FeedList) override { Lists.push_back(std::move(FeedList)); }
    bool StableNameExists(const QString& Name) override
    {
        for (const TStable* s : Tree)
            if (s->Name() == Name)
                return true;
        return false;
    }
    void AddStableToRunningLynvale(TStable* Stable) override
    {
        GStableCollection().AddStable(std::unique_ptr<TStable>(Stable));
        Tree << Stable;
    }
};
