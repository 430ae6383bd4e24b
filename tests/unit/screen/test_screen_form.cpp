/*
 * Tests the terminal screen form: how the desktop size sets its image, window and tool-bar layout,
 * and how text, keys, the mouse and input lines reach its state. It also covers how closing,
 * activation, the clipboard, printing, saving and headless streams behave. Most tests use the
 * ScreenFormTest fixture, which builds a fresh form for a 1024 x 768 desktop, prepares it for a
 * run, lets pending events arrive and then resets the screen. Blocking calls such as InputLine and
 * the key waits run a nested loop. Each test therefore queues its keystrokes with a zero-delay
 * timer before making the call, and the keystrokes are delivered once that loop runs.
 */
#include "tests/support/RunHarness.h"

#include "platform/KeyMap.h"
#include "platform/MessageBoxes.h"
#include "platform/gui/Colors.h"
#include "platform/gui/QtText.h"
#include "screen/ScreenForm.h"
#include "screen/ScreenWidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Sends the event synchronously, so the form's handlers have finished and its state can be checked
// as soon as the call returns.
void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(target, &event);
}

// A press then a release, as in a real keystroke; the form clears its key codes on release, so
// tests that read those codes use sendKey alone.
void clickKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    sendKey(target, QEvent::KeyPress, key, modifiers, text);
    sendKey(target, QEvent::KeyRelease, key, modifiers, text);
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers)
{
    // The global position is mapped from the target, so a handler reading either coordinate sees
    // the same point.
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// Runs action once the wait that follows has started.
void whenWaiting(std::function<void()> action)
{
    // A zero-delay timer fires only when an event loop processes it, which here is the nested loop
    // of the wait the test enters next.
    QTimer::singleShot(0, std::move(action));
}

class ScreenFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The desktop size must be set before PrepareForRun sizes the form; FormActivate and
        // ResetScreen follow the processed events, so each test starts from the state they leave.
        form = std::make_unique<TScreenForm>();
        form->SetDesktopSize(QSize(1024, 768));
        form->PrepareForRun();
        // Let the window system's activation arrive before the test begins.
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        form->FormActivate();
        form->ResetScreen();
    }
    // Tests that install a recording message-box sink give the platform a pointer to a local
    // object; clearing it here keeps later tests from reaching a destroyed one.
    void TearDown() override { platform::setMessageBoxes(nullptr); }

    // Converts the pixel to the form's own colour order, so it compares directly with values such
    // as 0x0000FF for red.
    int pixel(int x, int y) const { return platform::fromQRgb(form->imageCanvas.image.pixel(x, y)); }

    // The number of pixels in rect that differ from the white background.
    int inkIn(const QRect& rect) const
    {
        int count = 0;
        // QRect's bottom() and right() are inclusive, hence the <= bounds.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += pixel(x, y) != 0xFFFFFF;
        return count;
    }

    std::unique_ptr<TScreenForm> form;
};

} // namespace

TEST(ScreenFormSizing, DesktopSizeDecidesTheImage)
{
    TScreenForm big;
    big.SetDesktopSize(QSize(1024, 768));
    big.FormActivate();
    // On a 1024 x 768 desktop the image is 800 x 600, and the form is 828 wide, leaving 14 pixels
    // on each side.
    EXPECT_EQ(big.imageWidth, 800);
    EXPECT_EQ(big.imageHeight, 600);
    EXPECT_EQ(big.imageCanvas.image.size(), QSize(800, 600));
    EXPECT_EQ(big.ScreenPageBitmap.image.size(), QSize(800, 600));
    EXPECT_EQ(big.width(), 828);
    EXPECT_EQ(big.lineHeight, 17);
    EXPECT_EQ(big.charWidth, 9);
    // With 9-pixel characters, 800 / 9 gives 88 whole columns.
    EXPECT_EQ(big.columns, 88);
    EXPECT_EQ(big.canvas->TextHeight("X"), big.lineHeight); // painted rows tile without overlap
    EXPECT_FALSE(big.firstActivation);

    TScreenForm small;
    small.SetDesktopSize(QSize(800, 600));
    small.FormActivate();
    // On an 800 x 600 desktop the form is 570 high less the tool bar, and the image narrows to
    // 764, so the columns drop to 764 / 9, which is 84.
    EXPECT_EQ(small.height(), 570 - small.ControlBar1->height());
    EXPECT_EQ(small.width(), 792);
    EXPECT_EQ(small.imageWidth, 764);
    EXPECT_EQ(small.columns, 764 / 9);
    // The form never grows past the size of its first activation.
    small.resize(900, 700);
    EXPECT_EQ(small.size(), QSize(792, 570 - small.ControlBar1->height()));
}

// Shrunk as far as it goes, the window still shows every tool button and the
// input box side by side, with the tool bar below a row of the image.
TEST(ScreenFormSizing, ShrinkingStopsBeforeTheToolBarCrowds)
{
    TScreenForm form;
    form.SetDesktopSize(QSize(1024, 768));
    form.PrepareForRun();
    // Asks for far less than the form allows; once the layout has run, the minimum size keeps at
    // least one image row above the tool bar.
    form.resize(60, 20);
    QCoreApplication::processEvents();
    EXPECT_GE(form.height(), form.ControlBar1->height() + form.lineHeight);
    EXPECT_GE(form.ControlBar1->y(), form.lineHeight);
    // Each part's rectangle is checked against every earlier one, so any two that overlap fail the
    // test, as does any part squeezed below its size hint or pushed past the bar's right edge.
    std::vector<QRect> parts;
    for (QWidget* part : { static_cast<QWidget*>(form.InputEditBox_0), static_cast<QWidget*>(form.PrintScreen),
             static_cast<QWidget*>(form.CutTextBuffer), static_cast<QWidget*>(form.ClearTextBuffer),
             static_cast<QWidget*>(form.ViewEditor), static_cast<QWidget*>(form.HoltProgram),
             static_cast<QWidget*>(form.DebugON), static_cast<QWidget*>(form.TurnSteppingOn) }) {
        const QRect at = part->geometry();
        EXPECT_GE(at.width(), part->minimumSizeHint().width()) << part->objectName().toStdString();
        EXPECT_LE(at.right(), form.ControlBar1->width()) << part->objectName().toStdString();
        for (const QRect& other : parts)
            EXPECT_FALSE(at.intersects(other)) << part->objectName().toStdString();
        parts.push_back(at);
    }
    // A program's own window without the tool bar may be smaller.
    form.SetScreenMetrics(-1, -1, 200, 150, false, true);
    // With a program's own size of 200 x 150 and no tool bar, the form ends narrower than the bar
    // would need.
    EXPECT_LT(form.width(), form.ControlBar1->minimumSizeHint().width());
}

// Made smaller than its image, the window shows the image's top-left, where
// the console starts, and the tool bar hides the image's lower rows behind a
// strip of its own; at full size the image is centred above the bar.
TEST(ScreenFormSizing, ShrunkWindowKeepsTheImageTopLeftAndAnOpaqueToolBar)
{
    TScreenForm form;
    form.SetDesktopSize(QSize(1024, 768));
    form.PrepareForRun();
    QCoreApplication::processEvents();
    // At full size the 800-pixel image is centred in the 828-pixel form: (828 - 800) / 2 = 14.
    EXPECT_EQ(form.Image1->geometry(), QRect(14, 0, 800, 600));
    constexpr int ink = 0x00FF00;
    // Filling the image with one colour means any pixel of that colour inside the bar's rectangle
    // shows the image painted through the bar.
    form.imageCanvas.Fill(ink);
    const QRgb inkPixel = platform::toQRgb(ink);

    // The three sizes are narrower than the image, just wider but short, and narrow but tall; only
    // widths under 800 must pin the image to x 0, and the 810 case may leave it centred.
    for (const QSize& shrunk : { QSize(500, 300), QSize(810, 400), QSize(300, 650) }) {
        form.resize(shrunk);
        QCoreApplication::processEvents();
        const QSize now = form.size();
        if (now.width() < 800) {
            EXPECT_EQ(form.Image1->pos(), QPoint(0, 0)) << now.width() << "x" << now.height();
        }
        EXPECT_GE(form.Image1->x(), 0);
        EXPECT_EQ(form.Image1->y(), 0);
        // grab renders the form with its children as it appears, so the check sees what the user
        // would see.
        const QImage shown = form.grab().toImage();
        const QRect bar = form.ControlBar1->geometry();
        int showingThrough = 0;
        for (int y = bar.top(); y <= bar.bottom(); ++y)
            for (int x = bar.left(); x <= bar.right(); ++x)
                showingThrough += shown.pixel(x, y) == inkPixel;
        EXPECT_EQ(showingThrough, 0) << now.width() << "x" << now.height();
        // Above the bar the image is seen from its first column.
        EXPECT_EQ(shown.pixel(form.Image1->x(), 0), inkPixel);
    }
}

TEST(ScreenFormSizing, ConstructionState)
{
    TScreenForm fresh;
    // A fresh form counts as stopped until a run is prepared.
    EXPECT_TRUE(fresh.stopped);
    EXPECT_EQ(fresh.windowTitle, "Quorvatine Interactive Terminal Screen");
    // Ten slots are reserved for controls, and the timer names start empty up to the last slot,
    // index 9.
    EXPECT_EQ(fresh.Buttons.controls.capacity, 10);
    EXPECT_EQ(fresh.Timers.names.items[9], "");
    EXPECT_EQ(fresh.PrintScreen->toolTip(), "Print Terminal Screen");
    EXPECT_EQ(fresh.ViewEditor->toolTip(), "Bring EDitor Window To Top");
    EXPECT_EQ(fresh.HoltProgram->toolTip(), "Stop Running Program");
    EXPECT_EQ(fresh.CutTextBuffer->toolTip(), "Copy Text To Clip Board");
    EXPECT_EQ(fresh.ClearTextBuffer->toolTip(), "Clear Text Buffer");
    EXPECT_EQ(fresh.DebugON->toolTip(), "Turn Debug On");
    EXPECT_EQ(fresh.TurnSteppingOn->toolTip(), "Turn Stepping On");
}

TEST_F(ScreenFormTest, PaletteIsNormalisedAndResolvesColours)
{
    EXPECT_EQ(form->palette[9], 0xFFAC00);
    // PaletteColor maps indexes 0 to 15 to entries and passes any other value through unchanged,
    // so 16 and -1 come back as themselves.
    EXPECT_EQ(form->PaletteColor(4), 0x0000FF);
    EXPECT_EQ(form->PaletteColor(16), 16);
    EXPECT_EQ(form->PaletteColor(-1), -1);
    // PaletteIndexOf does the reverse, and returns the colour itself when no entry matches it.
    EXPECT_EQ(form->PaletteIndexOf(0xFFFFFF), 15);
    EXPECT_EQ(form->PaletteIndexOf(0x123456), 0x123456);
    // A palette colour painted on the screen reads back as the same entry.
    for (int k = 0; k < 16; ++k) {
        // Clearing with index k and reading the pixel back must give k again, which needs all 16
        // entries distinct and painted exactly.
        form->ClearScreen(k);
        EXPECT_EQ(form->PaletteIndexOf(pixel(5, 5)), k);
    }
    EXPECT_EQ(form->canvas->brushColor, 0xFFFFFF); // ClearScreen keeps the background colour
}

TEST_F(ScreenFormTest, TextIsPaintedInExactColoursAtTheCursor)
{
    form->canvas->fontColor = 0x0000FF;
    form->canvas->brushColor = 0x00FF00;
    form->textRow = 2;
    form->PrintText("Hello", NewLine::Yes);
    int fontPixels = 0;
    // Row 2 with 17-pixel lines spans y 34 to 50, and five 9-pixel characters span x 0 to 44.
    // Every pixel there must be either the font or the brush colour, so no blended shade may
    // appear.
    for (int y = 34; y < 51; ++y) {
        for (int x = 0; x < 45; ++x) {
            int colour = pixel(x, y);
            ASSERT_TRUE(colour == 0x0000FF || colour == 0x00FF00) << x << "," << y;
            fontPixels += colour == 0x0000FF;
        }
    }
    EXPECT_GT(fontPixels, 20);
    EXPECT_EQ(pixel(46, 40), 0xFFFFFF); // nothing past the text
    // The new line moves the cursor to row 3 and is recorded as CR LF in the printed text.
    EXPECT_EQ(form->textRow, 3);
    EXPECT_EQ(form->printedText, "Hello\r\n");
}

TEST_F(ScreenFormTest, RowThirtyFiveClearsTheScreenFirst)
{
    form->textRow = 34;
    // Row 34 starts at y 34 x 17 = 578, and "row 34" is six characters, 54 pixels wide. The new
    // line leaves the cursor on row 35, so the next print clears the screen and starts over at row
    // 0.
    form->PrintText("row 34", NewLine::Yes);
    EXPECT_GT(inkIn(QRect(0, 34 * 17, 54, 17)), 0);
    form->canvas->brushColor = 0xFF0000;
    form->PrintText("X", NewLine::No);
    EXPECT_EQ(form->textRow, 0);
    EXPECT_EQ(pixel(1, 34 * 17 + 8), 0xFF0000); // cleared with the brush colour
    EXPECT_EQ(pixel(53, 34 * 17 + 8), 0xFF0000);
}

TEST_F(ScreenFormTest, KeysSetCodesUntilReleased)
{
    QWidget* target = form->DummyEdit;
    // Ctrl+A carries control character 1 as its text.
    sendKey(target, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(form->GetKeyCode(), 4065);
    EXPECT_EQ(form->GetKeyChar(), 1);
    EXPECT_TRUE(platform::KeyIsDown(65));
    sendKey(target, QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    // The release clears both the code and the character, and also the held-key entry for 65.
    EXPECT_EQ(form->GetKeyCode(), 0);
    EXPECT_EQ(form->GetKeyChar(), 0);
    EXPECT_FALSE(platform::KeyIsDown(65));

    sendKey(target, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->GetKeyCode(), 5065);
    sendKey(target, QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\u00e9"));
    // é is byte 0xE9 in the code page, and as a signed char, 233 - 256 gives -23.
    EXPECT_EQ(form->GetKeyChar(), -23);
    sendKey(target, QEvent::KeyRelease, Qt::Key_Eacute, Qt::NoModifier);
}

TEST_F(ScreenFormTest, MouseStateCodes)
{
    QWidget* image = form->Image1;
    sendMouse(image, QEvent::MouseMove, QPoint(30, 40), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->mouseX, 30);
    EXPECT_EQ(form->mouseY, 40);
    EXPECT_EQ(form->mouseButtons, 0); // tracking is off until the first press
    sendMouse(image, QEvent::MouseButtonPress, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->mouseButtons, 11);
    sendMouse(image, QEvent::MouseMove, QPoint(31, 42), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->mouseButtons, 10);
    EXPECT_EQ(form->mouseY, 42);
    sendMouse(image, QEvent::MouseButtonRelease, QPoint(31, 42), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(form->mouseButtons, 0);
    sendMouse(image, QEvent::MouseButtonPress, QPoint(1, 1), Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(form->mouseButtons, 22);
    sendMouse(image, QEvent::MouseButtonDblClick, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(form->mouseButtons, 41);
    // An activation turns tracking off but keeps the state (a click may come
    // before the activation it causes); only a run starts afresh.
    form->FormActivate();
    EXPECT_EQ(form->mouseButtons, 41);
    EXPECT_TRUE(form->mouseTrackingOff);
    // Starting a run clears the buttons state and the position.
    form->PrepareForRun();
    EXPECT_EQ(form->mouseButtons, 0);
    EXPECT_EQ(form->mouseX, 0);
}

TEST_F(ScreenFormTest, KeyWaitSeesAKeyPressedAndReleasedBeforeItLooks)
{
    // The key is pressed and released before the wait looks, so the wait must keep the last press
    // rather than test whether a key is still down.
    whenWaiting([this] { clickKey(form->DummyEdit, Qt::Key_Q, Qt::NoModifier, "q"); });
    EXPECT_EQ(form->WaitKeyWithPrompt("Press Any Key..."), 'q');
    // The prompt in the status label is cleared when the wait ends.
    EXPECT_EQ(form->Label1->text(), "");

    form->textRow = 3;
    form->textColumn = 5;
    whenWaiting([this] { clickKey(form->DummyEdit, Qt::Key_Return, Qt::NoModifier, "\r"); });
    EXPECT_EQ(form->PrintAndWaitKey("Go?"), 13);
    // PrintAndWaitKey ends the line: from row 3, column 5 the cursor moves to row 4, column 0.
    EXPECT_EQ(form->textRow, 4);
    EXPECT_EQ(form->textColumn, 0);
    EXPECT_EQ(form->printedText, ""); // a prompt is not console output
}

TEST_F(ScreenFormTest, KeyWaitEndsWhenTheScreenCloses)
{
    whenWaiting([this] {
        // Shift alone supplies no key, so the wait is still running when the close ends it with 0
        // and leaves the form stopped.
        sendKey(form->DummyEdit, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        form->close();
    });
    EXPECT_EQ(form->WaitKeyWithPrompt("wait"), 0);
    EXPECT_TRUE(form->stopped);
}

TEST_F(ScreenFormTest, InputLineTakesTheBoxAndKeepsHistory)
{
    // Queues the answer and Enter, then starts the input, which returns once the queued Enter
    // arrives.
    auto answer = [this](const QString& text) {
        whenWaiting([this, text] {
            form->InputEditBox_0->setText(text);
            clickKey(form->InputEditBox_0, Qt::Key_Return, Qt::NoModifier, "\r");
        });
        return form->InputLine(">");
    };
    EXPECT_EQ(answer("one"), "one");
    EXPECT_EQ(form->lastKeyChar, 0); // the release of Enter cleared it
    // The box holds Unicode é, and the answer comes back as the code-page byte 0xE9.
    EXPECT_EQ(answer("two \u00e9"), "two \xe9");

    whenWaiting([this] {
        InputBox* box = form->InputEditBox_0;
        EXPECT_EQ(form->Label1->text(), "name?");
        // Ctrl+P steps back from the latest answer through the earlier one to an empty entry;
        // Ctrl+N then steps forward again.
        clickKey(box, Qt::Key_P, Qt::ControlModifier, QString(QChar(16)));
        EXPECT_EQ(box->text(), QString::fromUtf8("two \u00e9"));
        clickKey(box, Qt::Key_P, Qt::ControlModifier, QString(QChar(16)));
        EXPECT_EQ(box->text(), "one");
        clickKey(box, Qt::Key_P, Qt::ControlModifier, QString(QChar(16)));
        EXPECT_EQ(box->text(), ""); // entry 29
        clickKey(box, Qt::Key_N, Qt::ControlModifier, QString(QChar(14)));
        EXPECT_EQ(box->text(), "one");
        clickKey(box, Qt::Key_Return, Qt::NoModifier, "\r");
    });
    EXPECT_EQ(form->InputLine("name?"), "one");
    // The chosen answer joins the history again as the third entry, index 2.
    EXPECT_EQ(form->inputHistory.Entry(2), "one");
    EXPECT_FALSE(form->inputActive);

    // Without an input running, the box swallows every key.
    clickKey(form->InputEditBox_0, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(form->InputEditBox_0->text(), "one");
}

TEST_F(ScreenFormTest, ClosingDuringAnInputReturnsTheBoxText)
{
    whenWaiting([this] {
        form->InputEditBox_0->setText("half");
        // Stopping the program while the input waits makes the input return whatever the box held.
        form->HoltProgramClick();
    });
    EXPECT_EQ(form->InputLine(">"), "half");
    EXPECT_TRUE(form->stopped);
    EXPECT_TRUE(form->inputDone);
}

namespace {

// A window manager activates the window whenever it likes: the first time
// often after the run has started, then at every switch between windows.
void activate(QWidget* window)
{
    QEvent activation(QEvent::WindowActivate);
    // The event is sent straight to the window, so the form's activation handling runs at once,
    // inside the test's own wait.
    QCoreApplication::sendEvent(window, &activation);
}

} // namespace

TEST_F(ScreenFormTest, ActivationDuringAnInputKeepsItGoing)
{
    struct Case {
        // Pointers to members let one loop drive both input methods, each with its own box.
        AnsiString (TScreenForm::*input)(const AnsiString&);
        InputBox* TScreenForm::*box;
    };
    for (const Case& input : { Case { &TScreenForm::InputLine, &TScreenForm::InputEditBox_0 },
             Case { &TScreenForm::InputLineInPlace, &TScreenForm::InputEditBox_00 } }) {
        whenWaiting([this, input] {
            InputBox* box = form.get()->*input.box;
            box->setText("hal");
            // Activation during the wait must leave the input running and the focus on its box, so
            // the typed f is appended to hal.
            activate(form.get());
            EXPECT_TRUE(form->inputActive);
            EXPECT_FALSE(form->inputDone);
            EXPECT_EQ(form->focusWidget(), box);
            clickKey(box, Qt::Key_F, Qt::NoModifier, "f");
            clickKey(box, Qt::Key_Return, Qt::NoModifier, "\r");
        });
        EXPECT_EQ((form.get()->*input.input)("? "), "half");
    }
}

namespace {

// The run loop polls the onabort source before the statement after the one
// that closed the screen.
void activateAndClose()
{
    // TestScreen is the run harness's shared screen; it is activated and then closed, as when a
    // user switches to the window and closes it.
    activate(&TestScreen());
    TestScreen().close();
}

} // namespace

TEST(ScreenActivation, AnOnabortHandlerOutlivesActivations)
{
    RecordingDebugger debugger;
    debugger.injectBefore = "print \"after\"";
    // The debugger hook runs activateAndClose before the named statement, while the onabort
    // handler is armed.
    debugger.inject = activateAndClose;
    RunHooks::SetDebugger(&debugger);
    RunResult result = RunProgram("onabort quit\nprint \"armed\"\nprint \"after\"\nend\n"
                                  "quit:\nprint \"asked to stop\"\nend\n");
    RunHooks::SetDebugger(nullptr);
    // The output shows that the statement after the close still ran, and that control then passed
    // to the handler.
    EXPECT_EQ(result.output, "armed\nafter\nasked to stop\n");
    // The close taken by the handler leaves the shared window shown.
    EXPECT_TRUE(TestScreen().isVisible());

    // Between runs an activation leaves the run state alone too.
    activate(&TestScreen());
    // The run has ended, and the activation does not mark it as running again.
    EXPECT_TRUE(TestScreen().stopped);
}

TEST_F(ScreenFormTest, StatusLabelShowsWholePromptsOrCutsThemWithATip)
{
    auto show = [this](const AnsiString& prompt) {
        form->Label1->setText(platform::toQString(prompt));
        // Activating the layout applies the new text width at once, without a pass of the event
        // loop.
        form->ControlBar1->layout()->activate();
    };
    show("Press a key to finish");
    EXPECT_EQ(form->Label1->shownText(), "Press a key to finish");
    EXPECT_EQ(form->Label1->toolTip(), "");
    show("Please enter the width of the square in pixels: ");
    EXPECT_EQ(form->Label1->shownText(), "Please enter the width of the square in pixels: ");
    // A prompt that fits ends at or before the left edge of the input box.
    EXPECT_LE(form->Label1->geometry().right(), form->InputEditBox_0->geometry().left());

    const AnsiString longPrompt = "Please enter the width, the height and the colour of the rectangle that the "
                                  "robot will draw around the maze, separated by commas: ";
    show(longPrompt);
    // A prompt too long for the space is cut to a prefix plus three dots, with the full text in
    // the tool tip; the box keeps its minimum width, and text() still returns the prompt whole.
    const QString shown = form->Label1->shownText();
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    EXPECT_TRUE(platform::toQString(longPrompt).startsWith(shown.chopped(3)));
    EXPECT_GT(shown.size(), 20);
    EXPECT_EQ(form->Label1->toolTip(), platform::toQString(longPrompt));
    EXPECT_GE(form->InputEditBox_0->width(), form->InputEditBox_0->minimumWidth());
    EXPECT_LE(form->Label1->geometry().right(), form->InputEditBox_0->geometry().left());
    EXPECT_EQ(form->Label1->text(), platform::toQString(longPrompt));

    form->Label1->clear();
    EXPECT_EQ(form->Label1->toolTip(), "");
    QFontMetrics metrics(form->Label1->font());
    // ElideWithDots keeps as many leading characters as fit with the dots. At width 0 only the
    // dots remain, and a width exactly matching the whole text keeps it unchanged.
    EXPECT_EQ(ElideWithDots(metrics, "abcdef", 0), "...");
    EXPECT_EQ(ElideWithDots(metrics, "abcdef", metrics.horizontalAdvance("abcdef")), "abcdef");
    EXPECT_EQ(ElideWithDots(metrics, "abcdef", metrics.horizontalAdvance("abc...")), "abc...");
}

TEST_F(ScreenFormTest, InPlaceInputPaintsPromptAndAnswer)
{
    form->textRow = 1;
    whenWaiting([this] {
        InputBox* box = form->InputEditBox_00;
        EXPECT_TRUE(box->isVisible());
        // The box stands after the two-character prompt on row 1: x is 2 x 9 = 18, and y is 17.
        EXPECT_EQ(box->geometry().topLeft(), QPoint(2 * 9, 17));
        box->setText("42");
        // Keypad Enter ends the input just as Return does.
        clickKey(box, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    });
    EXPECT_EQ(form->InputLineInPlace("? "), "42");
    EXPECT_FALSE(form->InputEditBox_00->isVisible());
    EXPECT_EQ(form->textRow, 2);
    EXPECT_EQ(form->textColumn, 0);
    // After the input, '?' is painted at x 0 to 8 and "42" at x 18 to 35, where the box stood;
    // from x 36 on, the row stays blank.
    EXPECT_GT(inkIn(QRect(0, 17, 9, 17)), 0); // the prompt
    EXPECT_GT(inkIn(QRect(18, 17, 18, 17)), 0); // the answer, where the box stood
    EXPECT_EQ(inkIn(QRect(36, 17, 40, 17)), 0);
}

TEST_F(ScreenFormTest, CloseModes)
{
    platform::RecordingMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);

    // Close mode 1 refuses the close and shows a warning, and the run goes on.
    form->closeMode = 1;
    EXPECT_FALSE(form->close());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Quorvatine....message....");
    EXPECT_EQ(boxes.shown[0].flags, platform::MessageFlags::IconWarning);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 56), "You cannot close the program window using this button.\n\n");
    EXPECT_FALSE(form->stopped);

    // Mode 2 also refuses the close, but records one request, which TakeCloseRequest returns once
    // and then clears.
    form->closeMode = 2;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->TakeCloseRequest());
    EXPECT_FALSE(form->TakeCloseRequest());

    // A control in a button slot must be released by the close: its slot is emptied and the object
    // is destroyed when deferred deletions are processed, which the QPointer observes.
    auto* control = new QObject;
    QPointer<QObject> watch(control);
    form->Buttons.controls.items[3] = control;
    form->Buttons.names.items[3] = "OK";
    bool reported = false;
    form->onScreenClosed = [&reported] { reported = true; };
    // Page mode, with the page bitmap as canvas and a changed pen, lets the checks show that
    // closing returns drawing to the visible image with the default pen.
    form->canvas = &form->ScreenPageBitmap;
    form->pageMode = true;
    form->ScreenPageBitmap.penColor = 0x0000FF;
    form->closeMode = 0;
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->stopped);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(form->pageMode);
    EXPECT_EQ(form->canvas, &form->imageCanvas);
    EXPECT_EQ(form->ScreenPageBitmap.penColor, form->defaultPenColor);
    EXPECT_EQ(form->Buttons.controls.items[3], nullptr);
    EXPECT_EQ(form->Buttons.names.items[3], "OK"); // the lookup names stay
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    // AfterRun leaves the form stopped and sets the close mode back to 0.
    form->AfterRun();
    EXPECT_TRUE(form->stopped);
    EXPECT_EQ(form->closeMode, 0);
}

TEST_F(ScreenFormTest, RunStartsOnTheVisibleImageWithDefaults)
{
    form->canvas = &form->ScreenPageBitmap;
    form->pageMode = true;
    form->imageCanvas.penColor = 0x00FF00;
    form->imageCanvas.penPos = QPoint(5, 5);
    // These set up state that ResetScreen must clear and the file name it must put in the title.
    form->focusedEditName = "EditBoxes_0";
    form->currentFileName = [] { return AnsiString("DEMO.BAS"); };
    form->PrintText("text", NewLine::No);
    form->ResetScreen();
    EXPECT_EQ(form->canvas, &form->imageCanvas);
    EXPECT_FALSE(form->pageMode);
    EXPECT_EQ(form->imageCanvas.penColor, form->defaultPenColor);
    EXPECT_EQ(form->imageCanvas.penPos, QPoint(0, 0));
    EXPECT_EQ(form->textColumn, 0);
    EXPECT_EQ(form->focusedEditName, "");
    // The title is the fixed text, two spaces, then the current file name in brackets.
    EXPECT_EQ(form->QWidget::windowTitle().toStdString(), "Quorvatine Interactive Terminal Screen  [DEMO.BAS]");
}

TEST_F(ScreenFormTest, ClipboardButtons)
{
    form->PrintText("copied", NewLine::Yes);
    form->CutTextBufferClick();
    // The copy keeps the CR LF line ends of the printed text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied\r\n");
    form->ClearTextBufferClick();
    EXPECT_EQ(form->printedText, "");
}

// With no printer on the system the Print button says so instead of doing
// nothing.
TEST_F(ScreenFormTest, PrintButtonSaysWhenThereIsNoPrinter)
{
    // Only the no-printer path is tested, so the test is skipped where a default printer exists.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this system has a printer";
    platform::RecordingMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    form->PrintScreen->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Quorvatine Message...");
    EXPECT_EQ(boxes.shown[0].text, "No printer is installed.\n\nThe terminal screen cannot be printed.");
    EXPECT_EQ(boxes.shown[0].flags, platform::MessageFlags::IconWarning);
    // A program's printscr stays silent: its statement reports nothing.
    form->PrintScreenImage();
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ScreenFormTest, HeadlessConsoleUsesTheStreams)
{
    FILE* out = std::tmpfile();
    FILE* in = std::tmpfile();
    ASSERT_TRUE(out && in);
    // The input has a CR LF line, then an LF line, then two bare characters for the two key waits.
    std::fputs("first line\r\nsecond\nkx", in);
    std::rewind(in);
    form->SetHeadless(out, in);

    form->PrintText("a\r\nb", NewLine::Yes);
    // 90 characters exceed the 88 columns, so the output breaks after 88 and puts "ww" on the next
    // line.
    form->PrintText(AnsiString(90, 'w'), NewLine::No);
    EXPECT_EQ(form->InputLine(">"), "first line");
    EXPECT_EQ(form->InputLineInPlace("?"), "second");
    EXPECT_EQ(form->WaitKeyWithPrompt(""), 'k');
    EXPECT_EQ(form->PrintAndWaitKey(""), 'x');
    EXPECT_FALSE(form->stopped);
    // At the end of the input, a key wait returns 0 and stops the run.
    EXPECT_EQ(form->WaitKeyWithPrompt(""), 0);
    EXPECT_TRUE(form->stopped);
    EXPECT_TRUE(form->inputDone);
    // Lines read from the stream join the input history just as typed ones do.
    EXPECT_EQ(form->inputHistory.Entry(1), "second");

    std::rewind(out);
    char written[256] = {};
    size_t length = std::fread(written, 1, sizeof written - 1, out);
    // The "a\r\nb" print with its new line is written as "a\nb\n".
    EXPECT_EQ(std::string(written, length), "a\nb\n" + AnsiString(88, 'w') + "\nww");
    std::fclose(out);
    std::fclose(in);

    form->stopped = false;
    FILE* empty = std::tmpfile();
    // An input stream already at its end makes the line input return empty and stop the run.
    form->SetHeadless(nullptr, empty);
    EXPECT_EQ(form->InputLine(">"), "");
    EXPECT_TRUE(form->stopped);
    std::fclose(empty);
    form->SetHeadless(nullptr, nullptr);
}

// Standard output writes "\n" for each CR LF and keeps every other CR, also
// one that ends a print or a piece.
TEST_F(ScreenFormTest, HeadlessOutputKeepsLoneReturns)
{
    FILE* out = std::tmpfile();
    ASSERT_TRUE(out);
    form->SetHeadless(out, nullptr);
    form->PrintText("c\rd\r\re\r", NewLine::No);
    // The CR that ends "f\r" is kept, and the new line then adds "\n", giving "f\r\n"; the empty
    // print adds a lone "\n".
    form->PrintText("\nf\r", NewLine::Yes);
    form->PrintText("", NewLine::Yes);
    std::rewind(out);
    char written[64] = {};
    const size_t length = std::fread(written, 1, sizeof written - 1, out);
    EXPECT_EQ(std::string(written, length), "c\rd\r\re\r\nf\r\n\n");
    std::fclose(out);
    form->SetHeadless(nullptr, nullptr);
}

TEST_F(ScreenFormTest, SavesTheImageAsPng)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Palette entry 4 resolves to 0x0000FF, so the centre of the saved 800 x 600 file reads back
    // as that colour.
    form->ClearScreen(4);
    AnsiString name = dir.filePath("shot.png").toStdString();
    ASSERT_TRUE(form->SaveImagePng(name));
    QImage saved(QString::fromStdString(name));
    EXPECT_EQ(saved.size(), QSize(800, 600));
    EXPECT_EQ(platform::fromQRgb(saved.pixel(400, 300)), 0x0000FF);
    // Saving into a directory that does not exist returns false.
    EXPECT_FALSE(form->SaveImagePng(dir.filePath("missing/shot.png").toStdString()));
}

// A window destroyed by another program ends the run even when the program
// asked to be asked first, and ends a pending input.
TEST(ScreenClose, ADestroyedWindowStopsTheRunWhateverTheCloseMode)
{
    TScreenForm form;
    form.SetDesktopSize(QSize(1024, 768));
    form.PrepareForRun();
    // Mode 2 alone would only record a close request, but WindowDestroyed ends the input with the
    // box text, stops and hides the form, and leaves no request to take.
    form.closeMode = 2;
    QTimer::singleShot(0, [&form] {
        form.InputEditBox_0->setText("partial");
        form.WindowDestroyed();
    });
    EXPECT_EQ(form.InputLine("? "), "partial");
    EXPECT_TRUE(form.stopped);
    EXPECT_FALSE(form.TakeCloseRequest());
    EXPECT_FALSE(form.isVisible());
}
