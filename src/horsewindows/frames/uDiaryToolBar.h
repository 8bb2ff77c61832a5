#pragma once
// The tool bar of a diary editor (horse and stable diaries): font name, font size, bold,
// italic, underline, colour and print over one QTextEdit. The buttons act on the current
// text attributes: the selection's when text is selected, else those the next typed
// text gets. While the bar follows the editor's selection it changes nothing.

#include <QTextCharFormat>
#include <QWidget>

#include <functional>

class QColor;
class QFontComboBox;
class QHBoxLayout;
class QSpinBox;
class QTextEdit;
class QToolButton;

class TDiaryToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TDiaryToolBar(QWidget* Parent = nullptr);

    // The editor the bar acts on (not owned).
    void SetEditor(QTextEdit* Editor);
    QTextEdit* Editor() const { return FEditor; }

    // Hints and the print button's text in the active language.
    void Oversett();
    // The bar shows the attributes at the editor's cursor or selection.
    void SelectionChange();
    // The selection's attributes when text is selected, else those of the next typed text.
    QTextCharFormat CurrentTextAttributes() const;
    // Lines, then one empty line, inserted above the editor's text; the editor is marked
    // modified.
    void InsertLinesAtTop(const QStringList& Lines);
    // Prints the editor's text on the program's printer (asking for it first) with the
    // document title Title; false when cancelled.
    bool Print(const QString& Title);
    // Text without attributes of its own is shown in the program's font at its point size
    // (at least the bar's smallest size) and in Colour; the bar shows it.
    void SetDefaultAttributes(const QColor& Colour);
    // Puts a caller's button after the bar's own.
    void AddButton(QWidget* Button);

    // The colour question; tests replace it. An invalid colour means cancelled.
    std::function<QColor(const QColor& Initial)> AskColor;

    QFontComboBox* FontName = nullptr;
    QSpinBox* FontSize = nullptr;
    QToolButton* BoldButton = nullptr;
    QToolButton* ItalicButton = nullptr;
    QToolButton* UnderlineButton = nullptr;
    QToolButton* btnColor = nullptr;
    QToolButton* btnPrintDiary = nullptr;

signals:
    // The print button was pressed: the owner prints with its title.
    void PrintRequested();

private:
    void Merge(const QTextCharFormat& Format);
    void btnColorClick();

    QTextEdit* FEditor = nullptr;
    QHBoxLayout* FLayout = nullptr;
    bool FUpdating = false;
};
