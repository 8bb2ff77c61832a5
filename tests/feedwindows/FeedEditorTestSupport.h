#pragma once
// The feed editor as a user meets it: the window over the feed window tests' world, its
// controls found by their names, and the user's clicks and keys on them (tabs, buttons,
// list items, the brand box, typing into fields).

#include "common/FeedWindowTestSupport.h"
#include "feedwindows/editor/frmFeedEditor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class TFeedEditorTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        Editor = std::make_unique<TfrmFeedEditor>();
    }
    void TearDown() override
    {
        Editor.reset();
        FeedWindowTest::TearDown();
    }

    void Show(const QStringList& Brands)
    {
        Editor->FormShow(Brands);
        Editor->show();
        QCoreApplication::processEvents();
    }

    // The control named Name (a failure when there is none).
    template <class W>
    W* Child(const char* Name) const
    {
        W* widget = Editor->findChild<W*>(QString::fromLatin1(Name));
        EXPECT_NE(widget, nullptr) << Name;
        return widget;
    }
    QTabWidget* Tabs() const { return Child<QTabWidget>("pcForm"); }
    QWidget* Tab(const char* Name) const { return Child<QWidget>(Name); }
    bool TabVisible(const char* Name) const { return Tabs()->isTabVisible(Tabs()->indexOf(Tab(Name))); }
    bool OnTab(const char* Name) const { return Tabs()->currentWidget() == Tab(Name); }

    // A click on the tab's header; what the page change posts runs too.
    void ClickTab(const char* Name)
    {
        QTabBar* bar = Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Tabs()->indexOf(Tab(Name))).center());
        QCoreApplication::processEvents();
    }
    void Click(const char* Button)
    {
        auto* button = Child<QAbstractButton>(Button);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible()) << Button;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The brand of the box's Index chosen from its list.
    void PickBrand(int Index)
    {
        auto* box = Child<QComboBox>("cbBrand");
        ASSERT_TRUE(box);
        box->setFocus();
        // The keys the user presses: the first entry, then down to Index.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < Index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    static QStringList Texts(const QListWidget* List)
    {
        QStringList texts;
        for (int i = 0; i < List->count(); ++i)
            texts << List->item(i)->text();
        return texts;
    }
    QStringList Texts(const char* List) const { return Texts(Child<QListWidget>(List)); }
    // A click on the item of List reading Text.
    void Select(const char* List, const QString& Text)
    {
        auto* list = Child<QListWidget>(List);
        ASSERT_TRUE(list);
        const auto items = list->findItems(Text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << Text.toStdString();
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        QCoreApplication::processEvents();
    }
    // A double-click on it.
    void Open(const char* List, const QString& Text)
    {
        Select(List, Text);
        auto* list = Child<QListWidget>(List);
        const QPoint at = list->visualItemRect(list->findItems(Text, Qt::MatchExactly).first()).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Text typed over what the field held.
    void Type(const char* Field, const QString& Text)
    {
        auto* field = Child<QLineEdit>(Field);
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, Text);
        QCoreApplication::processEvents();
    }
    // The open feed of Brands (the only brand) opened for editing from its list.
    void EditFeedOf(const QStringList& Brands, const QString& Feed)
    {
        Show(Brands);
        Select("lbFeedNames", Feed);
        Click("btnEditFeed");
    }

    std::unique_ptr<TfrmFeedEditor> Editor;
};
