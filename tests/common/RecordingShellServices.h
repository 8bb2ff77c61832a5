#pragma once
// A stand-in for the application shell: a main window of a chosen width, an HTTP client that records what is sent and answers from a
// script (or passes the request on to the HTTP layer when the script is empty), and a
// record of what was asked. It registers itself for its lifetime and puts the shell's
// globals back afterwards.

#include "foundation/core/ShellServices.h"

#include <QList>
#include <QPair>
#include <QStringList>

class QWidget;

#include <memory>

class TRecordingHttpClient : public IHttpClient {
public:
    THttpResult Send(const THttpRequest& request) override
    {
        Requests << request;
        Urls << request.Url;
        if (!Answers.isEmpty())
            return Answers.takeFirst();
        if (ResponseTimeoutMs <= 0)
            return HttpSend(request);
        THttpRequest shortened = request;
        shortened.Timeouts.ResponseMs = ResponseTimeoutMs;
        return HttpSend(shortened);
    }
    // Queues an answer with Status (and Body); a status below 100 is a failed exchange.
    void Answer(int status, const QByteArray& body = QByteArray())
    {
        THttpResult result;
        result.Status = status;
        result.Body = body;
        if (status < 100)
            result.ErrorMessage = QStringLiteral("Connection refused");
        Answers << result;
    }

    QList<THttpResult> Answers;
    QList<THttpRequest> Requests;
    // When above 0, the answer time-out of every request passed on (time-out tests).
    int ResponseTimeoutMs = 0;
    QStringList Urls;
};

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

    // Makes a main window (not shown) of the given width (window tests only: the caller
    // includes <QWidget>).
    template <class TWidget = QWidget>
    TWidget* MakeMainForm(int width, int height = 800)
    {
        auto form = std::make_shared<TWidget>();
        form->resize(width, height);
        FMainFormOwner = form;
        FMainForm = form.get();
        return form.get();
    }

    QWidget* MainForm() const override { return FMainForm; }

    IHttpClient& VarnholdhttpNet() override { return Http; }

    TRecordingHttpClient Http;

private:
    std::shared_ptr<void> FMainFormOwner;
    QWidget* FMainForm = nullptr;
};
