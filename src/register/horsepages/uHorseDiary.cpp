/*
 * Stores the diary and the three notes into the horse. A Diary change reaches the register's
 * notifier only when the stored bytes differ, so saving unchanged text sends no notification.
 */
#include "uHorseDiary.h"

#include "register/horse/uHorse.h"
#include "register/notify/uRegisterNotifier.h"

namespace {

void TellDiary(THorse& Horse) { RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Diary); }

} // namespace

void StoreHorseDiary(THorse& Horse, const QByteArray& Rich, const QString& Plain)
{
    // Plain is converted to UTF-8 before the comparison because the horse stores the diary as
    // bytes; a diary changes when either its rich form or its plain form differs.
    const QByteArray plain = Plain.toUtf8();
    if (Horse.DiaryRTF() == Rich && Horse.DiaryStream() == plain)
        return;
    Horse.DiaryRTF() = Rich;
    Horse.DiaryStream() = plain;
    TellDiary(Horse);
}

QByteArray& HorseNoteStream(THorse& Horse, THorseNote Note)
{
    switch (Note) {
    case hnOwnerInformation:
        return Horse.HorseOwnerInfoStream();
    case hnCondition:
        return Horse.HorseConditionStream();
    case hnDescription:
        break;
    }
    // hnDescription ends up here, and so does any value outside the three enumerators.
    return Horse.HorseDescriptionStream();
}

void StoreHorseNote(THorse& Horse, THorseNote Note, const QByteArray& Text)
{
    QByteArray& stream = HorseNoteStream(Horse, Note);
    // An equal text returns before the notifier, so a repeated save of the same note stays silent.
    if (stream == Text)
        return;
    stream = Text;
    TellDiary(Horse);
}
