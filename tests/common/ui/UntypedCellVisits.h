#pragma once
// A grid cell's editor opened each way a user opens one (F2, a double-click) and left each
// way without typing (Return, Tab, a click away), for the tests that such a visit changes
// nothing.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Visits Cell of Grid in every way, untyped; Check runs after each visit (traced by its
// name), with an editor the leaving opened in the next cell (Tab) closed again by Escape.
// Elsewhere is a control outside the grid that a click away gives the focus to.
inline void VisitCellUntyped(QAbstractItemView* Grid, const QModelIndex& Cell, QWidget* Elsewhere,
                             const std::function<void()>& Check)
{
    struct TOpening {
        const char* Name;
        std::function<void()> Open;
    };
    const TOpening openings[] = {
        {"F2", [Grid] { QTest::keyClick(Grid, Qt::Key_F2); }},
        {"a double-click",
         [Grid, Cell] {
             const QPoint at = Grid->visualRect(Cell).center();
             QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, at);
         }},
    };
    struct TLeaving {
        const char* Name;
        std::function<void(QWidget*)> Leave;
    };
    const TLeaving leavings[] = {
        {"Return", [](QWidget* E) { QTest::keyClick(E, Qt::Key_Return); }},
        {"Tab", [](QWidget* E) { QTest::keyClick(E, Qt::Key_Tab); }},
        {"a click away", [Elsewhere](QWidget*) { Elsewhere->setFocus(Qt::MouseFocusReason); }},
    };
    for (const TOpening& opening : openings)
        for (const TLeaving& leaving : leavings) {
            SCOPED_TRACE(std::string(opening.Name) + ", " + leaving.Name);
            Grid->setFocus();
            Grid->setCurrentIndex(Cell);
            QCoreApplication::processEvents();
            opening.Open();
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!editor || !Grid->isAncestorOf(editor)) {
                ADD_FAILURE() << "no editor opened";
                continue;
            }
            EXPECT_EQ(editor->selectedText(), editor->text());
            leaving.Leave(editor);
            QCoreApplication::processEvents();
            if (auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget()); next && Grid->isAncestorOf(next))
                QTest::keyClick(next, Qt::Key_Escape);
            QCoreApplication::processEvents();
            Check();
        }
}
