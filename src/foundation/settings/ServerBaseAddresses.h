#pragma once
// Server base addresses and the two server selectors: which server the program talks to.

#include <QString>

// First selector (used by every builder of the endpoint table): 0 production,
// 1 development. 0 at start.
int ServerSelector();
void SetServerSelector(int selector);
// Second selector (used by CurrentServerBaseURL and the web-horse builders):
// 0 development, 1 production, 2 the custom address. 1 at start.
int ServerURLSelector();
void SetServerURLSelector(int selector);
QString CustomServerURL();
void SetCustomServerURL(const QString& url);
// Both selectors back to their start values and the custom address cleared (tests).
void ResetServerSelectors();

// Start-up: the preferences' server address becomes the custom address, the second
// selector its kind, and a production or development address sets the first selector too.
void ApplyServerRootURL(const QString& url);
// The alternative-server choice: an address makes it the custom server (a "/" appended
// when missing); an empty address goes back to production with the custom one cleared.
void SetAlternativeServer(const QString& url);

QString ProductionServerURL();
QString DevelopmentServerURL();
// Production for 0, development for 1, empty otherwise.
QString ServerBaseURL(int selector);
// ServerBaseURL of the first selector.
QString ServerBaseURL();
// Development for 0, production for 1, the custom address for 2, empty otherwise.
QString CurrentServerBaseURL();
// 1 for an empty address; 0 when it equals the development base, 1 when it equals the
// production base (whole text, letter case ignored); 2 otherwise.
int ServerKindOfURL(const QString& url);
