#pragma once
// Widgets named for tests, screen readers and the window's own look-ups: the one way a
// window gives a control its object name.

#include <QString>
#include <QWidget>

// Widget with the object name Name; answers Widget.
template <class W>
W* Named(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// A new W under Parent with the object name Name.
template <class W>
W* NewNamed(QWidget* Parent, const char* Name)
{
    return Named(new W(Parent), Name);
}
