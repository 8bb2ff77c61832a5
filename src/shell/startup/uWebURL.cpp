#include "uWebURL.h"

#include "foundation/core/ShellServices.h"

bool WebURLExists(const QString& URL)
{
    if (URL.isEmpty())
        return false;
    return ShellServices().VarnholdhttpNet().Get(URL).Status == 200;
}
