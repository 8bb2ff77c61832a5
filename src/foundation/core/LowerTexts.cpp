#include "LowerTexts.h"

namespace {

// The lookup is code, not state: it stays installed across program-state resets.
TLowerTextLookup& InstalledLookup()
{
    static TLowerTextLookup lookup = nullptr;
    return lookup;
}

} // namespace

void SetLowerTextLookup(TLowerTextLookup Lookup) { InstalledLookup() = Lookup; }

QString LowerText(const char* Key, const char* English)
{
    if (const TLowerTextLookup lookup = InstalledLookup()) {
        const QString text = lookup(QString::fromLatin1(Key));
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(English);
}
