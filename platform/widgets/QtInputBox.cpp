#include "platform/widgets/QtInputBox.h"

#include "platform/gui/QtText.h"
#include "platform/widgets/LongTexts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// What the edit box, the buttons, the margins and the spacing take beside the
// prompt, with some to spare.
constexpr int BesidesPrompt = 150;

// QInputDialog's label does not wrap: a prompt fits when none of its lines is
// wider than the room and all of them together are no taller.
bool PromptFits(const QString& prompt, const QFontMetrics& metrics, const QRect& room)
{
    const int fitting = (room.height() - BesidesPrompt) / std::max(metrics.lineSpacing(), 1);
    if (fitting < 1) return false;
    const LineFeeds feeds = Qt::mightBeRichText(prompt) ? LineFeeds::AreBlanks : LineFeeds::EndLines;
    const int lines = LinesAtLeast(prompt, metrics, room.width() - BesidesPrompt, fitting + 1, feeds);
    return lines <= fitting && lines == LinesAtLeast(prompt, metrics, INT_MAX, fitting + 1, feeds);
}

// The input box on a prompt that does not fit: the prompt in a scrolled view
// as wide as a box of wrapped text, as tall as the prompt asks and the room
// allows, then the edit box and the buttons.
class LongPromptBox : public QDialog {
public:
    LongPromptBox(const QString& caption, const QString& prompt, const QString& text)
        : programPrompt(prompt)
    {
        setWindowTitle(caption);
        auto* column = new QVBoxLayout(this);
        view = NewScrolledText(this);
        edit = new QLineEdit(text, this);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        column->addWidget(view, 1);
        column->addWidget(edit);
        column->addWidget(buttons);

        const QRect room = RoomForBox(this);
        const QFontMetrics metrics(view->font());
        const int width = std::min(room.width() / 2, 500);
        const int fitting = std::max((room.height() - BesidesPrompt) / std::max(metrics.lineSpacing(), 1), 1);
        // Lines wrapped at blanks take some more than the bound.
        const int lines
            = std::min(LinesAtLeast(prompt, metrics, width, fitting, LineFeeds::EndLines) * 5 / 4 + 1, fitting);
        resize(width, std::min(lines * metrics.lineSpacing() + BesidesPrompt, room.height()));
        edit->selectAll();
        edit->setFocus();
    }

    QString Text() const { return edit->text(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // The view has its width now, which its wrap is chosen for.
        if (view->document()->isEmpty()) ShowWrappedText(*view, programPrompt, true);
    }

private:
    QString programPrompt;
    QPlainTextEdit* view = nullptr;
    QLineEdit* edit = nullptr;
};

} // namespace

AnsiString QtInputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback)
{
    const QString promptText = toQString(prompt);
    if (PromptFits(promptText, QFontMetrics(QApplication::font("QLabel")), RoomForBox(nullptr))) {
        bool ok = false;
        const QString text = QInputDialog::getText(
            nullptr, toQString(caption), promptText, QLineEdit::Normal, toQString(fallback), &ok);
        return ok ? fromQString(text) : fallback;
    }
    LongPromptBox box(toQString(caption), promptText, toQString(fallback));
    return box.exec() == QDialog::Accepted ? fromQString(box.Text()) : fallback;
}

} // namespace platform
