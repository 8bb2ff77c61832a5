#pragma once
// Page heads of simple HTML pages. The pages are written in UTF-8, so the heads declare
// UTF-8.

#include <QString>

// The simple page head: UTF-8, table cells in Arial 11 pixels bold, up to the body tag
// on a white background.
QString HtmlSimpleHead();
// The head of simple table pages: UTF-8, table cells in Arial 11 pixels bold, white body.
QString PlainHtmlPageHead();
