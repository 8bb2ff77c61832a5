#include "EditCommit.h"

#include "foundation/ui/uGridView.h"

#include <QCoreApplication>

void TellPostedMessages()
{
    // The waiting messages are posted to the application object, and nothing else is.
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(application, QEvent::MetaCall);
}

void CommitOpenEdits(QWidget* Root)
{
    if (!Root)
        return;
    for (QTableView* view : Root->findChildren<QTableView*>())
        if (auto* grid = dynamic_cast<TGridView*>(view))
            grid->CommitEdit();
}
