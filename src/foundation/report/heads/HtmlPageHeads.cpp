#include "HtmlPageHeads.h"

QString HtmlSimpleHead()
{
    return QStringLiteral("<html><head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                          "<style type=\"text/css\">td { font-family: Arial; font-size: 11px; font-weight: bold; }"
                          "</style></head><body bgcolor=\"#FFFFFF\">");
}

QString PlainHtmlPageHead()
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<style>td { font-family: Arial; font-size: 11px; font-weight: bold; }"
                          " body { background-color: #FFFFFF; }</style></head><body>");
}
