#pragma once
// Captions of a page's labels and buttons, found by object name.

#include <QString>

#include <span>
#include <utility>

class QWidget;

// Sets the text of each label or button below Root named in Texts; a button shows "&" as
// itself. Names without such a child are passed over.
void SetChildTexts(QWidget* Root, std::span<const std::pair<const char*, QString>> Texts);
