#include "uDiaryToolBar.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Sets a flag for the life of the scope, also when it is left by an exception.
class TUpdatingScope {
public:
    explicit TUpdatingScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TUpdatingScope() { FFlag = false; }
    TUpdatingScope(const TUpdatingScope&) = delete;
    TUpdatingScope& operator=(const TUpdatingScope&) = delete;

private:
    bool& FFlag;
};

constexpr int KMinFontSize = 10;
constexpr int KMaxFontSize = 96;

} // namespace

TDiaryToolBar::TDiaryToolBar(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("StandardToolBar"));
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FontName = new QFontComboBox(this);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setMinimumWidth(200);
    FontSize = new QSpinBox(this);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setRange(KMinFontSize, KMaxFontSize);
    FontSize->setValue(KMinFontSize);
    auto styleButton = [this](const char* Name, const QString& Text, void (QFont::*Set)(bool)) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setText(Text);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        QFont f = b->font();
        (f.*Set)(true);
        b->setFont(f);
        return b;
    };
    BoldButton = styleButton("BoldButton", QStringLiteral("B"), &QFont::setBold);
    ItalicButton = styleButton("ItalicButton", QStringLiteral("I"), &QFont::setItalic);
    UnderlineButton = styleButton("UnderlineButton", QStringLiteral("U"), &QFont::setUnderline);
    btnColor = new QToolButton(this);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    btnColor->setText(QStringLiteral("A"));
    btnPrintDiary = new QToolButton(this);
    btnPrintDiary->setObjectName(QStringLiteral("btnPrintDiary"));
    for (QWidget* w : std::initializer_list<QWidget*>{FontName, FontSize, BoldButton, ItalicButton, UnderlineButton,
                                                      btnColor, btnPrintDiary})
        FLayout->addWidget(w);
    FLayout->addStretch(1);

    AskColor = [this](const QColor& Initial) { return QColorDialog::getColor(Initial, this); };

    connect(FontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& Font) {
        if (FUpdating || !FEditor)
            return;
        QTextCharFormat f;
        f.setFontFamilies({Font.family()});
        Merge(f);
        FEditor->setFocus();
    });
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int Size) {
        if (FUpdating)
            return;
        QTextCharFormat f;
        f.setFontPointSize(Size);
        Merge(f);
    });
    connect(BoldButton, &QToolButton::toggled, this, [this](bool Down) {
        if (FUpdating)
            return;
        QTextCharFormat f;
        f.setFontWeight(Down ? QFont::Bold : QFont::Normal);
        Merge(f);
    });
    connect(ItalicButton, &QToolButton::toggled, this, [this](bool Down) {
        if (FUpdating)
            return;
        QTextCharFormat f;
        f.setFontItalic(Down);
        Merge(f);
    });
    connect(UnderlineButton, &QToolButton::toggled, this, [this](bool Down) {
        if (FUpdating)
            return;
        QTextCharFormat f;
        f.setFontUnderline(Down);
        Merge(f);
    });
    connect(btnColor, &QToolButton::clicked, this, [this] { btnColorClick(); });
    connect(btnPrintDiary, &QToolButton::clicked, this, [this] { emit PrintRequested(); });
    Oversett();
}

void TDiaryToolBar::SetEditor(QTextEdit* Editor)
{
    if (FEditor)
        disconnect(FEditor, nullptr, this, nullptr);
    FEditor = Editor;
    if (!FEditor)
        return;
    connect(FEditor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
    connect(FEditor, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
    SelectionChange();
}

void TDiaryToolBar::Oversett()
{
    FontName->setToolTip(TranslateText(QStringLiteral("FontNameTxt")));
    FontName->setAccessibleName(TranslateText(QStringLiteral("FontNameTxt")));
    FontSize->setToolTip(TranslateText(QStringLiteral("FontSizeTxt")));
    FontSize->setAccessibleName(TranslateText(QStringLiteral("FontSizeTxt")));
    BoldButton->setToolTip(TranslateText(QStringLiteral("BoldTxt")));
    BoldButton->setAccessibleName(TranslateText(QStringLiteral("BoldTxt")));
    ItalicButton->setToolTip(TranslateText(QStringLiteral("ItalicTxt")));
    ItalicButton->setAccessibleName(TranslateText(QStringLiteral("ItalicTxt")));
    UnderlineButton->setToolTip(TranslateText(QStringLiteral("UnderlineTxt")));
    UnderlineButton->setAccessibleName(TranslateText(QStringLiteral("UnderlineTxt")));
    btnColor->setToolTip(TranslateText(QStringLiteral("ColorTxt")));
    btnColor->setAccessibleName(TranslateText(QStringLiteral("ColorTxt")));
    btnPrintDiary->setText(TranslateText(QStringLiteral("PrintTxt")));
}

QTextCharFormat TDiaryToolBar::CurrentTextAttributes() const
{
    if (!FEditor)
        return {};
    const QTextCursor c = FEditor->textCursor();
    return c.hasSelection() ? c.charFormat() : FEditor->currentCharFormat();
}

void TDiaryToolBar::Merge(const QTextCharFormat& Format)
{
    if (!FEditor)
        return;
    // With a selection the selection changes; without one only the next typed text.
    FEditor->mergeCurrentCharFormat(Format);
}

void TDiaryToolBar::SelectionChange()
{
    if (!FEditor)
        return;
    TUpdatingScope updating(FUpdating);
    const QTextCharFormat f = FEditor->currentCharFormat();
    const QFont font = f.font();
    BoldButton->setChecked(font.bold());
    ItalicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : FEditor->font().pointSizeF();
    FontSize->setValue(std::max(KMinFontSize, int(size + 0.5)));
    const QStringList families = f.fontFamilies().toStringList();
    FontName->setCurrentFont(QFont(families.isEmpty() ? FEditor->font().family() : families.first()));
}

void TDiaryToolBar::SetDefaultAttributes(const QColor& Colour)
{
    if (!FEditor)
        return;
    QFont font = QApplication::font();
    double size = font.pointSizeF();
    if (size <= 0)
        size = font.pixelSize() * 72.0 / std::max(1, FEditor->logicalDpiY());
    font.setPointSize(std::max(KMinFontSize, int(size + 0.5)));
    FEditor->document()->setDefaultFont(font);
    FEditor->setFont(font);
    QPalette palette = FEditor->palette();
    palette.setColor(QPalette::Text, Colour);
    FEditor->setPalette(palette);
    QTextCharFormat f;
    f.setFontFamilies({font.family()});
    f.setFontPointSize(font.pointSize());
    FEditor->mergeCurrentCharFormat(f);
    SelectionChange();
}

void TDiaryToolBar::btnColorClick()
{
    if (FUpdating || !FEditor || !AskColor)
        return;
    const QColor colour = AskColor(CurrentTextAttributes().foreground().color());
    if (!colour.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(colour);
    Merge(f);
}

void TDiaryToolBar::InsertLinesAtTop(const QStringList& Lines)
{
    if (!FEditor)
        return;
    QTextCursor c(FEditor->document());
    c.movePosition(QTextCursor::Start);
    c.beginEditBlock();
    const bool empty = FEditor->document()->isEmpty();
    // The empty line first, then the lines above it in their own order.
    if (!empty)
        c.insertBlock();
    c.movePosition(QTextCursor::Start);
    for (const QString& line : Lines) {
        c.insertText(line);
        c.insertBlock();
    }
    c.endEditBlock();
    FEditor->document()->setModified(true);
}

bool TDiaryToolBar::Print(const QString& Title)
{
    if (!FEditor)
        return false;
    QPrinter& printer = ProgramPrinter();
    if (!AskPrinter(&printer, this))
        return false;
    printer.setDocName(Title);
    FEditor->document()->print(&printer);
    return true;
}

void TDiaryToolBar::AddButton(QWidget* Button)
{
    // Before the final stretch.
    FLayout->insertWidget(FLayout->count() - 1, Button);
}
