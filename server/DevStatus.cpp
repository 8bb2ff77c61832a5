// The status endpoint: "status/" answers 200 {"status": "ok"} to every method.

#include "DevServer.h"

void RegisterStatusRoutes(TDevServer& server)
{
    // Registered for every method, so it replaces the endpoint table's placeholder.
    server.Route("", "status/", [](const TDevRequest&) {
        return TDevResponse::Json("{\"status\": \"ok\"}");
    });
}
