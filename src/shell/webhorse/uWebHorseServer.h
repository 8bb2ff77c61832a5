#pragma once
// The calls that take a web horse over: fetching its full data as a horse and telling
// the server who handles it.

#include <QString>

#include <memory>

class THorse;

// GET of the web horse WebHorseID read into a new horse. None without a message for a
// status other than 200 or a document element other than Horse; none with the fetch-error
// message (naming OverviewName) for a request error, an unreadable document or horse data
// the intake cannot read.
std::unique_ptr<THorse> GetWebHorseFromServer(const QString& WebHorseID, bool AddTemplateRoughageFeed,
                                              const QString& OverviewName);

// Multipart POST of "HorseID" (the horse's web-horse ID) and "UserID" ("0" with Reset,
// else the user's ID). False with the "did not receive" message unless the answer is 200.
bool PostWebHorseConsultant(const THorse& Horse, bool Reset);
