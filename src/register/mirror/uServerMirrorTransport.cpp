#include "uServerMirrorTransport.h"

#include "register/seams/IMainWindowServices.h"
#include "foundation/server/uServerBase.h"

TMirrorReply MirrorSendOnce(const QString& Method, const QString& Url, const QString& Payload)
{
    TMirrorReply reply;
    QString body;
    TServerHttp::Execute(Method, Url, Payload, KMirrorJson, reply.Status, body);
    reply.Body = body.toUtf8();
    return reply;
}

TMirrorReply MirrorSendWithRetry(const QString& Method, const QString& Url, const QString& Payload,
                                 const QString& ContentType)
{
    TMirrorReply reply;
    QString body;
    TServerHttp::ExecuteWithRetry(Method, Url, Payload, ContentType, reply.Status, body,
                                  [](int attempt, int maxAttempts) {
                                      MainWindowServices().ShowRetryOverlay(attempt, maxAttempts);
                                  });
    MainWindowServices().HideRetryOverlay();
    reply.Body = body.toUtf8();
    return reply;
}
