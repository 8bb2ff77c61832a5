/*
 * Sends a plain request to a non-empty address and reports whether it answered with status 200.
 */
#include "uWebURL.h"

#include "foundation/server/uServerCall.h"

bool WebURLExists(const QString& URL)
{
    if (URL.isEmpty())
        return false;
    return ServerCall(PlainServerCall(URL)).Status == 200;
}
