#pragma once
// A stable: a named place with an owner where the user keeps horses. This holds the
// plain fields that a horse reads; the horse collection, feed lists, XML and server
// parts are added beside them.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

enum TStableType { stNormalStable, stModelStable, stWebStable, stArchivedStable };

class TStable {
public:
    TStable() = default;
    explicit TStable(const QString& AName) : FStableName(AName) {}
    virtual ~TStable();
    TStable(const TStable&) = delete;
    TStable& operator=(const TStable&) = delete;

    QString Name() const { return FStableName; }
    QString StableName() const { return FStableName; }
    void SetName(const QString& Value) { FStableName = Value; }
    QString StableOwner() const { return FStableOwner; }
    void SetStableOwner(const QString& Value) { FStableOwner = Value; }
    QString PreSelectedBreedGlobalName() const { return FPreSelectedBreedGlobalName; }
    void SetPreSelectedBreedGlobalName(const QString& Value) { FPreSelectedBreedGlobalName = Value; }
    // The stored type, except that a stored normal stable reads as a model stable while
    // IsModelHorseStable is set.
    TStableType StableType() const;
    void SetStableType(TStableType Value) { FStableType = Value; }
    TStableType StoredStableType() const { return FStableType; }

    int NumberOfMeals = 0;
    QStringList MealHours; // seconds after midnight as decimal text, one per meal
    bool IsModelHorseStable = false;
    QString OwnerEmail;
    // The open stable window; cleared when the window goes.
    QPointer<QObject> frmStableInfo;

    // Called by the stable window when it closes.
    void StableInfoClosed() { frmStableInfo = nullptr; }

private:
    QString FStableName;
    QString FStableOwner;
    QString FPreSelectedBreedGlobalName;
    TStableType FStableType = stNormalStable;
};
