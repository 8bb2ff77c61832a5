#pragma once
// Readers of the server's answers about stables, horses and rations. Each refuses an
// answer whose members have the wrong kind (an ID that is no integer, a list that is no
// array ...) instead of reading part of it; missing members leave their target untouched.

#include "foundation/text/ComRut.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TFeedList;
class THorse;
class TStable;

// The answer to a create: {"id": int, "ext_id": text}.
struct TMirrorCreateReply {
    bool IsObject = false; // the body is a JSON object
    bool HasID = false;
    int ID = 0;
    bool HasExtID = false;
    QString ExtID;         // one pair of enclosing double quotes stripped
};

// False when the body is a JSON object whose id or ext_id has the wrong kind; a body
// that is no object gives true with IsObject false.
bool ReadMirrorCreateReply(const QByteArray& Body, TMirrorCreateReply& Reply);

// The stable of a stable GET; nullptr for a garbled answer.
std::unique_ptr<TStable> ReadMirrorStable(const QByteArray& Body);
// The pairs of a stable list (elements without id or name skipped); false for a garbled answer.
bool ReadMirrorStableList(const QByteArray& Body, TNameIdPairList& List);
// The horse of a horse GET with its ration dictionary and weights; nullptr for a garbled answer.
std::unique_ptr<THorse> ReadMirrorHorse(const QByteArray& Body);
// The ration of a ration GET, its server ID RationID; nullptr for a garbled answer.
std::unique_ptr<TFeedList> ReadMirrorRation(const QByteArray& Body, int RationID);

// Text without one pair of double quotes that starts and ends it.
QString StripMirrorQuotes(const QString& Text);
