#include "platform/widgets/QtMessageBoxes.h"

#include "platform/Termination.h"
#include "platform/gui/QtText.h"
#include "platform/widgets/LongTexts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons of each Windows button set, left to right; the default-button
// flag picks one of them by position.
const std::vector<ButtonChoice> buttonSets[6] = {
    { { QMessageBox::Ok, MessageAnswer::Ok } },
    { { QMessageBox::Ok, MessageAnswer::Ok }, { QMessageBox::Cancel, MessageAnswer::Cancel } },
    { { QMessageBox::Abort, MessageAnswer::Abort }, { QMessageBox::Retry, MessageAnswer::Retry },
        { QMessageBox::Ignore, MessageAnswer::Ignore } },
    { { QMessageBox::Yes, MessageAnswer::Yes }, { QMessageBox::No, MessageAnswer::No },
        { QMessageBox::Cancel, MessageAnswer::Cancel } },
    { { QMessageBox::Yes, MessageAnswer::Yes }, { QMessageBox::No, MessageAnswer::No } },
    { { QMessageBox::Retry, MessageAnswer::Retry }, { QMessageBox::Cancel, MessageAnswer::Cancel } },
};

struct IconChoice {
    int flag;
    QMessageBox::Icon icon;
};

const IconChoice icons[] = {
    { MessageFlags::IconError, QMessageBox::Critical },
    { MessageFlags::IconQuestion, QMessageBox::Question },
    { MessageFlags::IconWarning, QMessageBox::Warning },
    { MessageFlags::IconInformation, QMessageBox::Information },
};

QMessageBox::Icon iconOf(int flags)
{
    for (const IconChoice& choice : icons) {
        if ((flags & 0xF0) == choice.flag) return choice.icon;
    }
    return QMessageBox::NoIcon;
}

// Texts compose their lines with CR LF; the box wants plain line feeds.
QString boxText(const AnsiString& text)
{
    return toQString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// How wide QMessageBox lets itself grow on a screen whose free area is this
// wide, and so its label's lines at most.
int WidestBox(int freeWidth)
{
    return freeWidth <= 1024 ? freeWidth : std::min(freeWidth - 480, 1000);
}

// A message box that keeps to the screen whatever its text. A text that fits
// is the box's label, as any message box shows it. One that would make the
// box taller than the screen would also take Qt long to lay out (its label
// measures the whole text again for each size it is asked, seconds for a
// megabyte): it goes into a scrolled view in the label's place instead, as
// wide as a box of wrapped text and as tall as the screen allows. Most such
// texts are known at once by a bound of their lines; the few left over show
// that they do not fit when the box has sized itself for them.
class ProgramMessageBox : public QMessageBox {
public:
    ProgramMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* parent)
        : QMessageBox(icon, caption, QString(), NoButton, parent)
        , programText(text)
    {
        if (SurelyTooTall())
            InstallView();
        else
            setText(programText);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (view) SizeView();
        // Sizes the box for its label or its view and centres it.
        QMessageBox::showEvent(event);
        if (!view && !FitsRoom()) {
            InstallView();
            SizeView();
            // The box sizes itself again, for the view.
            setText(QString());
            if (!testAttribute(Qt::WA_Moved)) adjustPosition(parentWidget());
        }
        // The view has its width now, which its wrap is chosen for.
        if (view && view->document()->isEmpty()) ShowWrappedText(*view, programText, true);
    }

private:
    QLabel* Label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    bool SurelyTooTall() const
    {
        const QRect room = RoomForBox(this);
        const QFontMetrics metrics(Label() ? Label()->font() : font());
        const int fitting = room.height() / std::max(metrics.height(), 1);
        const LineFeeds feeds = Qt::mightBeRichText(programText) ? LineFeeds::AreBlanks : LineFeeds::EndLines;
        return LinesAtLeast(programText, metrics, WidestBox(room.width()), fitting + 1, feeds) > fitting;
    }

    bool FitsRoom() const
    {
        const QRect room = RoomForBox(this);
        return width() <= room.width() && height() <= room.height();
    }

    // Puts the view where the label is, in the label's stead.
    void InstallView()
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        QLabel* label = Label();
        const int at = grid && label ? grid->indexOf(label) : -1;
        if (at < 0) return;
        int row, column, rows, columns;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        view = NewScrolledText(this);
        grid->addWidget(view, row, column, rows, columns);
        view->show();
        label->hide();
    }

    // The box as wide as one of wrapped text and as tall as the room allows,
    // with what the icon, the margins and the buttons take beside the view.
    void SizeView()
    {
        constexpr int probe = 1000;
        view->setMinimumSize(probe, probe);
        const QSize besides = layout()->totalMinimumSize() - QSize(probe, probe);
        const QRect room = RoomForBox(this);
        view->setMinimumSize(std::max(std::min(room.width() / 2, 500) - besides.width(), 100),
            std::max(room.height() - besides.height(), 100));
    }

    QString programText;
    QPlainTextEdit* view = nullptr;
};

// The answer of a box that nobody answered because a signal ends the
// process: the one that changes nothing (the default may be Yes).
int decliningAnswer(const std::vector<ButtonChoice>& buttons, int flags)
{
    for (const int declining : { MessageAnswer::Cancel, MessageAnswer::No, MessageAnswer::Abort })
        for (const ButtonChoice& choice : buttons)
            if (choice.answer == declining) return declining;
    return defaultAnswer(flags);
}

} // namespace

int QtMessageBoxes::show(const AnsiString& text, const AnsiString& caption, int flags)
{
    int set = flags & 0x0F;
    if (set > 5) set = 0;
    const std::vector<ButtonChoice>& buttons = buttonSets[set];
    // Once a signal asked the process to end, nobody may be there to answer:
    // the text goes to standard error, as without a display.
    if (TerminationSignal() != 0) {
        HeadlessMessageBoxes().show(text, caption, flags);
        return decliningAnswer(buttons, flags);
    }

    ProgramMessageBox box(iconOf(flags), boxText(caption), boxText(text), QApplication::activeWindow());
    for (const ButtonChoice& choice : buttons)
        box.addButton(choice.button);
    // The default is the button whose answer a box without a user gives, so
    // both implementations agree.
    int answerByDefault = defaultAnswer(flags);
    for (const ButtonChoice& choice : buttons) {
        if (choice.answer == answerByDefault) box.setDefaultButton(choice.button);
    }

    QMessageBox::StandardButton chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    // A box that a termination signal closed was answered by nobody.
    if (TerminationSignal() != 0) return decliningAnswer(buttons, flags);
    for (const ButtonChoice& choice : buttons) {
        if (choice.button == chosen) return choice.answer;
    }
    // Closed without a button (Esc or the close box): the set's cancel answer
    // when it has one, otherwise its default.
    for (const ButtonChoice& choice : buttons) {
        if (choice.answer == MessageAnswer::Cancel) return choice.answer;
    }
    return defaultAnswer(flags);
}

} // namespace platform
