/*
 * Builds two non-modal dialogs that stay on top: a find box serving either the editor or the help
 * screen, and a replace box whose buttons only call handlers its owner sets. The find box keeps a
 * separate search text for each mode. Showing it loads the current mode's text, and each search
 * stores the typed text back into that mode before calling the editor or help callbacks, any of
 * which may be unset. KeepOff moves a shown find box off a search hit.
 */
#include "ide/FindForm.h"

#include "platform/gui/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

TFindForm::TFindForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Quorvatine Find...");
    setModal(false);
    auto* label = new QLabel("Find What:", this);
    FindTextt = new QLineEdit(this);
    FindNext = new QPushButton("&Find Next", this);
    FindFirst = new QPushButton("Fin&d First", this);
    MatchCase = new QCheckBox("&Match Case", this);
    Cancel = new QPushButton("&Cancel", this);
    // Enter in the text field presses Find Next.
    FindNext->setDefault(true);
    label->setBuddy(FindTextt);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(FindTextt, 0, 1);
    grid->addWidget(FindNext, 0, 2);
    grid->addWidget(MatchCase, 1, 1);
    grid->addWidget(FindFirst, 1, 2);
    grid->addWidget(Cancel, 2, 2);

    connect(FindNext, &QPushButton::clicked, this, [this] { FindNextClick(); });
    connect(FindFirst, &QPushButton::clicked, this, [this] { FindFirstClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

bool TFindForm::MatchCaseChecked() const
{
    return MatchCase->isChecked();
}

void TFindForm::SetMatchCase(bool on)
{
    MatchCase->setChecked(on);
}

void TFindForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the primary screen only at its first showing; later showings keep wherever the
    // user or KeepOff left it.
    if (firstActivation) {
        firstActivation = false;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
        }
    }
    // The mode set last decides which stored text fills the field, and it is selected so that
    // typing replaces it.
    FindTextt->setText(platform::toQString(mode == Mode::Editor ? editorSearchText : helpSearchText));
    FindTextt->selectAll();
    FindTextt->setFocus();
}

void TFindForm::StoreSearchText()
{
    // The conditional yields a reference, so the text goes into the current mode's field only.
    const AnsiString text = platform::fromQString(FindTextt->text());
    (mode == Mode::Editor ? editorSearchText : helpSearchText) = text;
}

void TFindForm::FindFirstClick()
{
    StoreSearchText();
    // Find First sends the target back to its start, then searches just as Find Next does.
    if (mode == Mode::Help) {
        if (helpToStart) helpToStart();
        if (helpFindAgain) helpFindAgain();
    } else {
        if (editorToStart) editorToStart();
        if (findInEditor) findInEditor(editorSearchText, MatchCaseChecked());
    }
    FindTextt->setFocus();
}

void TFindForm::FindNextClick()
{
    StoreSearchText();
    if (mode == Mode::Help) {
        if (helpFindAgain) helpFindAgain();
    } else if (findInEditor) {
        findInEditor(editorSearchText, MatchCaseChecked());
    }
}

// Moves the visible dialog off hit, given in the same screen coordinates as its frame, by trying
// five places in order: the view's bottom-right corner, right-aligned below the hit, right-aligned
// above it, then right of it and left of it. Each place is clamped into the available area, and
// the first that no longer covers the hit wins; if none does, the dialog stays where it is.
void TFindForm::KeepOff(const QRect& hit, const QRect& view)
{
    if (!isVisible()) return;
    const QRect frame = frameGeometry();
    if (!frame.intersects(hit)) return;
    const QScreen* shownOn = QGuiApplication::screenAt(hit.center());
    // Falls back to the dialog's own screen, then the primary one, when the hit's centre lies on
    // no screen.
    if (!shownOn) shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn) return;
    const QRect area = shownOn->availableGeometry();
    // A little air between the hit and the dialog, so the hit's line reads whole.
    const int gap = std::max(4, hit.height() / 2);
    const QPoint places[] = {
        { view.right() - frame.width(), view.bottom() - frame.height() },
        { view.right() - frame.width(), hit.bottom() + gap },
        { view.right() - frame.width(), hit.top() - gap - frame.height() },
        { hit.right() + gap, hit.top() },
        { hit.left() - gap - frame.width(), hit.top() },
    };
    for (const QPoint& place : places) {
        QRect moved(place, frame.size());
        // The max keeps the clamp's bounds in order when the dialog is wider than the area: with
        // an area of 0 to 1919 and a width of 2000 the upper bound is -80, raised to 0, so the
        // dialog sits at the left edge.
        moved.moveLeft(std::clamp(moved.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
        moved.moveTop(std::clamp(moved.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
        if (!moved.intersects(hit)) {
            // A window's position is that of its frame.
            move(moved.topLeft());
            return;
        }
    }
}

void TFindForm::CancelClick()
{
    FindTextt->setFocus();
    hide();
}

// Its Find Next, Replace and Replace All buttons only call onFindNext, onReplace and onReplaceAll
// when set, so the form itself never searches or edits.
TReplaceForm::TReplaceForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Replace");
    setModal(false);
    auto* findLabel = new QLabel("Fi&nd what:", this);
    auto* replaceLabel = new QLabel("Re&place with:", this);
    FindEdit = new QLineEdit(this);
    ReplaceEdit = new QLineEdit(this);
    findLabel->setBuddy(FindEdit);
    replaceLabel->setBuddy(ReplaceEdit);
    MatchCase = new QCheckBox("Match &case", this);
    FindNextButton = new QPushButton("&Find Next", this);
    ReplaceButton = new QPushButton("&Replace", this);
    ReplaceAllButton = new QPushButton("Replace &All", this);
    CancelButton = new QPushButton("Cancel", this);
    FindNextButton->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    grid->addWidget(FindNextButton, 0, 2);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    grid->addWidget(ReplaceButton, 1, 2);
    grid->addWidget(MatchCase, 2, 1);
    grid->addWidget(ReplaceAllButton, 2, 2);
    grid->addWidget(CancelButton, 3, 2);

    connect(FindNextButton, &QPushButton::clicked, this, [this] {
        if (onFindNext) onFindNext();
    });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] {
        if (onReplace) onReplace();
    });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] {
        if (onReplaceAll) onReplaceAll();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
}

AnsiString TReplaceForm::FindText() const
{
    return platform::fromQString(FindEdit->text());
}

void TReplaceForm::SetFindText(const AnsiString& text)
{
    FindEdit->setText(platform::toQString(text));
}

AnsiString TReplaceForm::ReplaceText() const
{
    return platform::fromQString(ReplaceEdit->text());
}

void TReplaceForm::SetReplaceText(const AnsiString& text)
{
    ReplaceEdit->setText(platform::toQString(text));
}

bool TReplaceForm::MatchCaseChecked() const
{
    return MatchCase->isChecked();
}

void TReplaceForm::SetMatchCase(bool on)
{
    MatchCase->setChecked(on);
}
