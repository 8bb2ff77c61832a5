#pragma once
// The report center's registry entries: what a report is called, which category it is
// listed under, its small preview picture and the function that makes its HTML page or
// its picture for the horse or stable chosen.

#include <QImage>
#include <QString>

#include <functional>

class THorse;
class TStable;

enum TReportCategory { rcStable, rcHorse };

// What a report is made for; either may be null.
struct TReportContext {
    THorse* SelectedHorse = nullptr;
    TStable* SelectedStable = nullptr;
};

// Context may be null. A picture generator returns a new picture (null when it has none).
using TGenerateHtmlFunc = std::function<QString(const TReportContext* Context)>;
using TGeneratePngFunc = std::function<QImage(const TReportContext* Context)>;

class TReportDescriptor {
public:
    static constexpr int KIconSize = 50;

    // An empty descriptor with a white 50 x 50 icon.
    TReportDescriptor();

    QString ID() const { return FID; }
    void SetID(const QString& Value) { FID = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    TReportCategory Category() const { return FCategory; }
    void SetCategory(TReportCategory Value) { FCategory = Value; }
    const QImage& Icon() const { return FIcon; }
    const TGenerateHtmlFunc& GenerateHtml() const { return FGenerateHtml; }
    void SetGenerateHtml(TGenerateHtmlFunc Value) { FGenerateHtml = std::move(Value); }
    const TGeneratePngFunc& GeneratePng() const { return FGeneratePng; }
    void SetGeneratePng(TGeneratePngFunc Value) { FGeneratePng = std::move(Value); }

    // With a picture generator the icon becomes a copy of the picture made for Context
    // (kept as it was when none is made); otherwise the icon is filled white and
    // "No preview" is written at 5, 20.
    void UpdatePreview(const TReportContext* Context);

private:
    QString FID;
    QString FTitle;
    QString FDescription;
    TReportCategory FCategory = rcStable;
    QImage FIcon;
    TGenerateHtmlFunc FGenerateHtml;
    TGeneratePngFunc FGeneratePng;
};
