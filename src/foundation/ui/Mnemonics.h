#pragma once
// Keyboard letters of menus: each entry of one menu gets a letter (Alt+letter on the
// menu bar, the letter alone in an open menu) that no other entry of that menu has.

#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;

// Captions without their mnemonic marks ("&&" stays a literal "&").
QString CaptionWithoutMnemonic(const QString& Caption);
// The letter a caption opens with (lower case); a null character without one.
QChar CaptionMnemonic(const QString& Caption);

// Captions with a letter each, unique within the list as far as the captions have letters:
// first the captions' first letters in their order, then the starts of later words, then
// any letter; plain a-z before other letters. Marks already present are replaced.
QStringList WithUniqueMnemonics(const QStringList& Captions);

// Gives every entry of Bar (or Menu) and of the menus under it a unique letter per menu.
void AssignMnemonics(QMenuBar* Bar);
void AssignMnemonics(QMenu* Menu);
