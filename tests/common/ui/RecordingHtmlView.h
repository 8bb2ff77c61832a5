#pragma once
// An HTML view that starts no browser: it keeps what it was given and counts prints.
// TRecordingHtmlViews installs it as the factory of every view for its lifetime and
// lists the views made.

#include "foundation/ui/uHtmlView.h"

#include <QList>
#include <QPointer>

class TRecordingHtmlView final : public IHtmlView {
public:
    using IHtmlView::IHtmlView;
    void SetHtml(const QString& Html, const QUrl&) override
    {
        FHtml = Html;
        FUrl = QUrl(QStringLiteral("about:blank"));
        ++Loads;
    }
    void LoadFile(const QString& FileName) override
    {
        LoadUrl(FileName.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(FileName));
    }
    void LoadUrl(const QUrl& Url) override
    {
        FHtml.clear();
        FUrl = Url;
        ++Loads;
        emit UrlChanged(Url);
    }
    bool PrintTo(QPrinter* Printer) override
    {
        ++Prints;
        return Printer != nullptr;
    }
    QUrl CurrentUrl() const override { return FUrl; }
    QString CurrentHtml() const override { return FHtml; }
    bool WaitForLoaded() override { return Loads > 0; }

    int Loads = 0;
    int Prints = 0;

private:
    QString FHtml;
    QUrl FUrl;
};

class TRecordingHtmlViews {
public:
    TRecordingHtmlViews()
    {
        SetHtmlViewFactory([this](QWidget* Parent) {
            auto* view = new TRecordingHtmlView(Parent);
            Views << view;
            return view;
        });
    }
    ~TRecordingHtmlViews() { SetHtmlViewFactory({}); }
    TRecordingHtmlViews(const TRecordingHtmlViews&) = delete;
    TRecordingHtmlViews& operator=(const TRecordingHtmlViews&) = delete;

    // The view named ObjectName among those still alive; null when none.
    TRecordingHtmlView* Named(const QString& ObjectName) const
    {
        for (const QPointer<TRecordingHtmlView>& v : Views)
            if (v && v->objectName() == ObjectName)
                return v.data();
        return nullptr;
    }
    QList<QPointer<TRecordingHtmlView>> Views;
};
