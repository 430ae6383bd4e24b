/*
 * Builds and shows the modal about box: a bold title, a wrapped summary, a selectable list of the
 * libraries the program runs on, and an OK button. ShowFor uses the global AboutForm when one is
 * registered; otherwise it makes a box on the stack that lives only while its exec() runs. Either
 * way ShowModalOver fills the library lines fresh, sizes the box, centres it on the owner's frame
 * and blocks until the box is closed.
 */
#include "ide/AboutForm.h"

#include "ide/AboutInfo.h"
#include "platform/gui/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The box ShowFor reuses while it is set; the destructor clears it only when it points at the box
// being destroyed.
TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("About Quorvatine");
    // A box of fixed content: nothing to minimise, maximise or resize.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 16, 20, 12);

    auto* title = new QLabel(platform::toQString(AboutInfo::programTitle), this);
    title->setObjectName("title");
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title is 1.4 times the label's own size, e.g. a 10-point font becomes 14 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* summary = new QLabel(platform::toQString(AboutInfo::programSummary), this);
    summary->setObjectName("summary");
    summary->setWordWrap(true);
    layout->addWidget(summary);

    libraries = new QLabel(this);
    libraries->setObjectName("libraries");
    // The versions are what a bug report needs: they can be selected and copied.
    libraries->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(libraries);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // With SetFixedSize the dialog always takes its layout's size hint and cannot be resized by
    // hand; the summary's fixed width of 360 pixels sets where its wrapped lines break, and so the
    // box's width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    summary->setFixedWidth(360);
}

TAboutForm::~TAboutForm()
{
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::FillLibraries()
{
    QString text = "Runs on:";
    for (const AnsiString& line : AboutInfo::LibraryLines(AboutInfo::RunningLibraries()))
        text += "\n    " + platform::toQString(line);
    libraries->setText(text);
}

void TAboutForm::ShowModalOver(const QWidget& owner)
{
    FillLibraries();
    // The library text was just replaced, so the size is brought up to date before it is used to
    // centre the box.
    adjustSize();
    const QRect area = owner.frameGeometry();
    // Example: an owner frame centred at (500, 400) and a 300 by 200 box give a top left corner of
    // (350, 300).
    move(area.center() - QPoint(width() / 2, height() / 2));
    // Enter presses OK wherever a click left the focus last time.
    okButton->setFocus();
    exec();
}

void TAboutForm::ShowFor(const QWidget& owner)
{
    // A registered box is reused; the local one below exists only for the length of its own modal
    // loop.
    if (AboutForm) return AboutForm->ShowModalOver(owner);
    TAboutForm box;
    box.ShowModalOver(owner);
}
