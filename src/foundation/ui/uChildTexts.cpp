/*
 * Sets the captions of labels and buttons under a root widget, each found by its object name.
 */
#include "uChildTexts.h"

#include <QAbstractButton>
#include <QLabel>

void SetChildTexts(QWidget* Root, std::span<const std::pair<const char*, QString>> Texts)
{
    if (!Root)
        return;
    for (const auto& [name, text] : Texts) {
        // findChild searches recursively and takes the first child with that name; a child that is
        // neither label nor button is left alone.
        QObject* o = Root->findChild<QObject*>(QString::fromLatin1(name));
        if (auto* l = qobject_cast<QLabel*>(o))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(o))
            b->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    }
}
