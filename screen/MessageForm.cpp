/*
 * Shows a run-time message dialog with OK and Cancel. In mode 1 it holds plain text in Memo1; in
 * any other mode it holds the text that MessageFormText gives for the file, in the rich-text
 * Memo2. Fill copies a request into the fields. Every showing then runs FormActivate, which sizes
 * the form with MessageFormGeometry, centres the buttons and puts the text in once the wrap and
 * widths are set. It then returns the placement fields and wordWrap to -1. Finish records 1 or 0
 * in result and closes with that code.
 */
#include "screen/MessageForm.h"

#include "platform/RichText.h"
#include "platform/gui/QtText.h"
#include "platform/widgets/LongTexts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <utility>

namespace {

constexpr int PanelHeight = 41;
constexpr int BorderWidth = 10;

void Clamp(int& value, int lower, int upper)
{
    // On a small desktop the bounds can cross. A desktop 220 wide gives an upper bound of 170, so
    // the width is held between 170 and 200.
    if (lower > upper) std::swap(lower, upper);
    value = std::clamp(value, lower, upper);
}

QSize DesktopSize(const QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace

QRect MessageFormGeometry(
    const platform::MessageFormRequest& request, int pointSize, int fontPixelHeight, QSize desktop)
{
    // For example, 80 columns at point size 10 give 820, and 25 lines of 16 pixels give 550. On a
    // 1024 x 768 desktop both pass the clamp, and the form is centred at x 102, y 109.
    int w = request.width > 0 ? request.width : pointSize * request.columns + 20;
    int h = request.height > 0 ? request.height : request.lines * fontPixelHeight + 150;
    Clamp(w, 200, desktop.width() - 50);
    Clamp(h, 150, desktop.height() - 100);
    int x = (desktop.width() - w) / 2;
    int y = (desktop.height() - h) / 2;
    // A given top or left replaces the centred value as it is, without a further clamp.
    if (request.top >= 0) y = request.top;
    if (request.left >= 0) x = request.left;
    return QRect(x, y, w, h);
}

TMessageForm::TMessageForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(QStringLiteral("Quorvatine Message "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 10));
    Memo2 = new QTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setFont(QFont(QStringLiteral("Times New Roman"), 10));
    Memo2->hide();
    layout->addWidget(Memo1);
    layout->addWidget(Memo2);
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(PanelHeight);
    Ok_B = new QPushButton(QStringLiteral("&OK"), Panel1);
    Ok_B->setObjectName(QStringLiteral("Ok_B"));
    Ok_B->setDefault(true);
    Cancel_B = new QPushButton(QStringLiteral("&Cancel"), Panel1);
    Cancel_B->setObjectName(QStringLiteral("Cancel_B"));
    layout->addWidget(Panel1);
    connect(Ok_B, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(Cancel_B, &QPushButton::clicked, this, [this] { CancelClick(); });
    // A close by the window's frame or Esc is a Cancel.
    connect(this, &QDialog::rejected, this, [this] { result = 0; });
}

void TMessageForm::Fill(const platform::MessageFormRequest& request)
{
    setWindowTitle(platform::toQString(request.caption));
    mode = request.mode;
    columns = request.columns;
    lines = request.lines;
    top = request.top;
    left = request.left;
    width = request.width;
    height = request.height;
    wordWrap = request.wordWrap;
    rtfFile = request.rtfFile;
    // Memo1 takes the text when the activation has set its wrap.
    if (mode == 1) pendingText = platform::toQString(request.text);
}

void TMessageForm::FormActivate()
{
    const QFontMetrics metrics(Memo1->font());
    platform::MessageFormRequest placement;
    placement.columns = columns;
    placement.lines = lines;
    placement.top = top;
    placement.left = left;
    placement.width = width;
    placement.height = height;
    // A font set in pixels reports a point size of -1, so 10 is used instead.
    const int pointSize = Memo1->font().pointSize() > 0 ? Memo1->font().pointSize() : 10;
    setGeometry(MessageFormGeometry(placement, pointSize, metrics.height(), DesktopSize(*this)));
    // The placement applies to this showing only; the next one is centred unless the fields are
    // set again.
    top = left = width = height = -1;

    const int buttonsWidth = Ok_B->sizeHint().width() + Cancel_B->sizeHint().width();
    const int panelWidth = geometry().width() - 2 * BorderWidth;
    // The buttons are centred in the panel's width inside the borders. For example, a form 500
    // wide with buttons of 80 and 80 gives okLeft (480 - 160) / 2 = 160.
    const int okLeft = (panelWidth - buttonsWidth) / 2;
    Ok_B->setGeometry(okLeft, 8, Ok_B->sizeHint().width(), Ok_B->sizeHint().height());
    Cancel_B->setGeometry(
        okLeft + Ok_B->sizeHint().width(), 8, Cancel_B->sizeHint().width(), Cancel_B->sizeHint().height());

    result = 0;
    Ok_B->setFocus();
    // An unset wordWrap (-1) means no wrap.
    if (wordWrap == -1) wordWrap = 0;
    const bool wrap = wordWrap != 0;
    // The memo shown gets its width before its text is measured against it.
    Memo1->setVisible(mode == 1);
    Memo2->setVisible(mode != 1);
    // Activating the layout gives the shown memo its width before ShowWrappedText measures the
    // text against it.
    layout()->activate();
    if (mode == 1) {
        // Shown again without a new text, it shows the same one.
        platform::ShowWrappedText(
            *Memo1, pendingText ? *std::exchange(pendingText, std::nullopt) : Memo1->toPlainText(), wrap);
    } else {
        // Only the mode and the file name are needed to produce the file's text.
        platform::MessageFormRequest file;
        file.mode = mode;
        file.rtfFile = rtfFile;
        platform::ShowWrappedText(*Memo2, platform::toQString(platform::MessageFormText(file)), wrap);
    }
    // The wrap applies to one showing, like the placement fields.
    wordWrap = -1;
}

void TMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation follows the base show so the form has its screen when DesktopSize is read.
    FormActivate();
}

void TMessageForm::OkClick()
{
    Finish(1);
}

void TMessageForm::CancelClick()
{
    Finish(0);
}

void TMessageForm::Finish(int answer)
{
    result = answer;
    Memo1->hide();
    Memo2->hide();
    // Wrap is turned off here and set again by the next activation, which also decides which memo
    // to show.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The answer becomes exec's return code.
    done(answer);
}
