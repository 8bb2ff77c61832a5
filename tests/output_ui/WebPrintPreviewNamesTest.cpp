// The file names the print preview's save buttons write to.
#include "output/ui/web/frmWebPrintPreview.h"

#include <gtest/gtest.h>

// Each target keeps the chosen extension when it already matches its type in any letter case,
// accepting .htm or .html for HTML; otherwise it replaces only the last extension, never treats a
// dot in a folder name as one, and appends one when the name has none.
TEST(WebPrintPreviewNames, ExtensionsAreKeptOrReplaced)
{
    struct TCase {
        QString Chosen, Pdf, Html, Png;
    };
    const QList<TCase> cases{
        {"/r/Bella.PDF", "/r/Bella.PDF", "/r/Bella.html", "/r/Bella.png"},
        {"/r/Bella.txt", "/r/Bella.pdf", "/r/Bella.html", "/r/Bella.png"},
        {"/r/Bella.htm", "/r/Bella.pdf", "/r/Bella.htm", "/r/Bella.png"},
        {"/r/Bella.HTML", "/r/Bella.pdf", "/r/Bella.HTML", "/r/Bella.png"},
        {"/r/Bella.Png", "/r/Bella.pdf", "/r/Bella.html", "/r/Bella.Png"},
        {"/r/Bella", "/r/Bella.pdf", "/r/Bella.html", "/r/Bella.png"},
        {"/r.d/Bella", "/r.d/Bella.pdf", "/r.d/Bella.html", "/r.d/Bella.png"},
        {"/r/Bella.v2.txt", "/r/Bella.v2.pdf", "/r/Bella.v2.html", "/r/Bella.v2.png"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Chosen.toStdString());
        EXPECT_EQ(TfrmWebPrintPreview::PdfTargetName(c.Chosen), c.Pdf);
        EXPECT_EQ(TfrmWebPrintPreview::HtmlTargetName(c.Chosen), c.Html);
        EXPECT_EQ(TfrmWebPrintPreview::PngTargetName(c.Chosen), c.Png);
    }
    // A bare name with no extension gets the new one appended.
    EXPECT_EQ(TfrmWebPrintPreview::ChangeFileExt(QStringLiteral("Temp"), QStringLiteral(".png")), QStringLiteral("Temp.png"));
}
