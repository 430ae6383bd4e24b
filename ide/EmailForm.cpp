/*
 * Shows a fixed-size dialog with a large status line and a smaller progress line while a message
 * goes out, repainting through processEvents so that updates appear while the caller keeps the
 * event loop busy. Show clears the abandoned flag; a close by the user sets it, while Close marks
 * its own close so that it does not. The progress line stays hidden until Progress first fills it,
 * and every close hides and empties it again.
 */
#include "ide/EmailForm.h"

#include "platform/gui/QtText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* BoldLabel(QWidget* parent, int pixels)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

} // namespace

TEmailForm::TEmailForm()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , label1(BoldLabel(this, 32))
    , label2(BoldLabel(this, 16))
{
    setWindowTitle("Email Status");
    setFixedSize(610, 185);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(label1);
    layout->addWidget(label2);
    layout->addStretch();
    label2->hide();
}

void TEmailForm::Status(const AnsiString& text)
{
    label1->setText(platform::toQString(text));
    // Only a visible window pumps events; a hidden one just keeps the text for its next showing.
    if (isVisible()) QCoreApplication::processEvents();
}

AnsiString TEmailForm::ProgressLine(int64_t sent, int64_t total)
{
    // A total of zero gives 0 percent rather than a division by zero; 512 of 2048 bytes gives 25.
    const int64_t percent = total == 0 ? 0 : sent * 100 / total;
    return std::to_string(sent) + " bytes out of " + std::to_string(total) + " transferred (" + std::to_string(percent)
        + "%)";
}

void TEmailForm::Progress(int64_t sent, int64_t total)
{
    label2->setText(platform::toQString(ProgressLine(sent, total)));
    label2->setVisible(true);
}

void TEmailForm::Show()
{
    abandoned = false;
    show();
    raise();
    activateWindow();
    QCoreApplication::processEvents();
}

void TEmailForm::Close()
{
    closingByProgram = true;
    close();
    closingByProgram = false;
}

QString TEmailForm::StatusText() const
{
    return label1->text();
}

QString TEmailForm::ProgressText() const
{
    return label2->text();
}

bool TEmailForm::ProgressVisible() const
{
    // Reads the label's own hidden flag, so this is true after Progress even while the window
    // itself is not shown.
    return !label2->isHidden();
}

void TEmailForm::showEvent(QShowEvent* event)
{
    // Each activation starts with an empty progress line, centred on the
    // screen. Placed by its client area: the window manager's frame is unknown
    // at the first showing and known at the later ones, so placing the frame
    // would put each later showing a title bar lower.
    label2->setText("");
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        setGeometry((area.width() - width()) / 2, (area.height() - height()) / 2, width(), height());
    }
    QWidget::showEvent(event);
}

void TEmailForm::closeEvent(QCloseEvent* event)
{
    // Only a close that Close did not start, of a shown window, counts as the user giving up on
    // the message.
    if (!closingByProgram && isVisible()) abandoned = true;
    label2->hide();
    label2->setText("");
    QWidget::closeEvent(event);
}
