#pragma once
// The consultant page's organisation logos: the logo choice (position, cycling), the
// texts of the logo panel, the logo list of the organisation and the fetch of one logo.

#include <QImage>
#include <QString>
#include <QStringList>

// The logo path that means "no logo".
QString NoLogoSelectedText();

// True when Current is not empty, not "NoLogoSelected" and one of Logos.
bool LogoSelected(const QString& Current, const QStringList& Logos);
// "LogoTxt 2/3" for the second of three logos, "LogoTxt NotSelectedTxt" without a choice.
QString LogoPositionText(const QString& Current, const QStringList& Logos);
// The logo after Current; the first when none or the last is current; empty without logos.
QString NextLogoURL(const QString& Current, const QStringList& Logos);

// The organisation's logo list as the page uses it.
struct TOrganisationLogos {
    bool Answered = false; // the server answered with a readable list
    QStringList Logos;
};
// Refreshes the organisation's logo list from the server (nothing is asked offline).
TOrganisationLogos FetchOrganisationLogos(int OrganisationID);

// T1: "<organisation>: <count> LogosTxt".
QString LogoCountText(const QString& OrganisationName, int Count);
// T2: how to send a new logo.
QString SendNewLogoText();
// T3: the submission address (a deployment setting) and the picture's format.
QString LogoFormatText();

// GET of the server base address + Path. True with the picture when the answer is 200
// and its body a PNG; otherwise false with the message for the user (the "PNG-" text,
// with the error's message when no answer came).
bool FetchLogoPicture(const QString& Path, QImage& Picture, QString& Message);

// The consultant fields as saved.
struct TConsultantFields {
    QString Name;
    QString Company;
    QString Mobile;
    QString Mail;
    QString Message;
    QString LogoURL;
};
// The message after a save: what was stored, the logo by its position text.
QString ConsultantSavedMessage(const TConsultantFields& Fields, const QString& LogoPosition);
// Stores the fields in the user preferences (nothing without preferences).
void StoreConsultantFields(const TConsultantFields& Fields);
