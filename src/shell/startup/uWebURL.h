#pragma once
// Whether a web address answers.

#include <QString>

// True only when a plain GET (PlainServerCall) of URL answers with status
// 200; false for an empty address (nothing is sent), another status or a failed exchange.
bool WebURLExists(const QString& URL);
