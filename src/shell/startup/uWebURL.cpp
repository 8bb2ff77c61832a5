#include "uWebURL.h"

#include "ShellServices.h"

bool WebURLExists(const QString& URL)
{
    if (URL.isEmpty())
        return false;
    return ShellServices().VarnholdhttpNet().Get(URL).Status == 200;
}
