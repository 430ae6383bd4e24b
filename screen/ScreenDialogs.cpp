/*
 * Implements the dialogs with Qt. The message and input forms are created on first use and then
 * reused. Input boxes, colour picking, page setup and file choice go to Qt or platform helpers.
 */
#include "screen/ScreenDialogs.h"

#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/QtInputBox.h"

#include "platform/gui/Colors.h"
#include "platform/gui/QtText.h"
#include "screen/InputForm.h"
#include "screen/MessageForm.h"
#include "screen/ScreenPrinter.h"

#include <QColorDialog>
#include <QPageSetupDialog>
#include <QPrinter>

QtDialogs::QtDialogs() = default;
QtDialogs::~QtDialogs() = default;

TMessageForm& QtDialogs::MessageForm()
{
    if (!messageForm) messageForm = std::make_unique<TMessageForm>();
    return *messageForm;
}

TInputForm& QtDialogs::InputForm()
{
    if (!inputForm) inputForm = std::make_unique<TInputForm>();
    return *inputForm;
}

int QtDialogs::ShowMessageForm(const platform::MessageFormRequest& request)
{
    TMessageForm& form = MessageForm();
    form.Fill(request);
    form.exec();
    // The result is read after exec returns, so it holds what the form set while it was shown.
    return form.result;
}

AnsiString QtDialogs::AskInput(int x, int y, const AnsiString& prompt, const AnsiString& initial, int width)
{
    return InputForm().AskInput(x, y, prompt, initial, width);
}

AnsiString QtDialogs::InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback)
{
    return platform::QtInputBox(caption, prompt, fallback);
}

int QtDialogs::PromptColor(int preset)
{
    const QColor chosen = QColorDialog::getColor(platform::toQColor(preset));
    // A cancelled dialog gives an invalid colour, so the preset comes back unchanged.
    return chosen.isValid() ? platform::fromQColor(chosen) : preset;
}

void QtDialogs::PrinterSetup()
{
    QPrinter* printer = ScreenPrinter();
    // Without a printer, no dialog is shown.
    if (!printer) return;
    QPageSetupDialog dialog(printer);
    dialog.exec();
}

AnsiString QtDialogs::chooseFile(const platform::FileDialogRequest& request)
{
    return platform::QtChooseFile(request);
}
