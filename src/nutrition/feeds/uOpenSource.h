#pragma once
// Open feed lists: the start date from which each country's open feed list is offered,
// read from the control file "opensource.txt" of the server's resource area. Its lines
// are a country key, "=" and a date dd/mm/yyyy; the key is the country code ("47") or
// the code in brackets with the country's name ("[47] Norge"). The local copy is kept
// in the resources folder of the shared data folder.

#include <QDate>
#include <QString>
#include <QStringList>

class TOpenSourceController {
public:
    // Empty list; the default start date 21/02/2046 (not available).
    TOpenSourceController();

    // One line per country: key "=" start date.
    QStringList OpenSourceList;

    // "opensource.txt"
    static QString FileName();
    // The folder of the local copy (the resources folder), with a final "/".
    static QString LocalFilePath();
    // LocalFilePath() + FileName()
    static QString LocalFileName();

    // One line per valid country: "[code] native name=21/02/2046".
    void InitData();
    // Replaces the list by the file's lines (UTF-8 with byte-order mark, else UTF-8,
    // else Windows-1252). A file of one line holding several entries, each beginning
    // with "[", is split into one line per entry. A missing file is reported
    // (FileName + "Not Found"), as is a file that cannot be read; the list then stays
    // as it was.
    void LoadFromLocalFile(const QString& FileName);
    // Writes the list, lines ended by CR LF, UTF-8 with byte-order mark.
    void SaveToFile(const QString& FileName) const;
    // Downloads the control file from the resource server into LocalFileName() and
    // loads it. False (with the server's failure reported) when it could not be
    // fetched; the copy already stored then stays.
    bool DownloadAndLoad();

    // Today is on or after the country's start date.
    bool IsOpenSourceAvailable(int CountryID) const;
    // The country's start date.
    QDate LastFeedListUpdate(int CountryID) const;
    // "OpenSource" + CountryID + ".lnvf"
    static QString OpenSourceFeedListFileName(int CountryID);
    // The date that stands for "not available".
    QDate DefaultStartDate() const { return FDefaultStartDate; }

private:
    // The date of the last line whose key names CountryID; the default date when no
    // line does or its date cannot be read.
    QDate CountryStartDate(int CountryID) const;

    QDate FDefaultStartDate;
};
