/*
 * The debug window a run waits in while it is stopped. StepAt, DebugWait and PostMortem add a
 * trace line, hold the run's variables and evaluator, and call Wait, which processes events until
 * Step, DebugOff or closing sets continueFlag or the run's stop flag turns true; the held pointers
 * are dropped after each wait. Hiding the window other than by Step clears debugOn, or stepping
 * when the window is stopped at a statement, which is told apart by the DebugOff button's caption.
 * Watch expressions and the variables window use the held run; DebugWindowHook passes closing and
 * the two checkboxes to the run.
 */
#include "ide/DebugForm.h"

#include "ide/VTableForm.h"
#include "ide/VariablesList.h"
#include "ide/WatchExpressions.h"
#include "platform/Events.h"
#include "platform/gui/QtText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

// Set by the first form constructed while it is null, and cleared by that form's destructor.
TDebugForm* DebugForm = nullptr;

namespace {

// The DebugOff button's caption also records the state: hideEvent compares it with this caption to
// know whether the run is stopped at a statement.
constexpr const char* DebugOffCaption = "&DebugOff";
constexpr const char* SteppingOffCaption = "Stepping &Off";
constexpr const char* FinishCaption = "&Finish";
// Written after each trace entry and after each evaluation, to part them in the trace.
const AnsiString separatorLine(100, '-');

// The window never gets smaller than its controls need.
constexpr int MinimumWidth = 569;
constexpr int MinimumHeight = 211;
// The longest a wait sleeps before it looks at the flags again: the stop
// flag may be set without an event (a timer of the run-time screen).
constexpr int WaitSlice = 100;

QPushButton* Button(QWidget* parent, const char* caption, const char* hint)
{
    auto* button = new QPushButton(caption, parent);
    // An empty hint leaves the button without a tooltip.
    if (*hint) button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TDebugForm::TDebugForm(TVTableForm& variablesWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , vtable(variablesWindow)
{
    setWindowTitle("Quorvatine Debug Screen");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::Monospace);
    Memo1->setFont(fixed);

    auto* panel = new QWidget(this);
    DebugOffBtn = Button(panel, DebugOffCaption, "Terminate Debugging");
    ClearBtn = Button(panel, "&Clear", "Clear the screen");
    ShowTerminalScreen = Button(panel, "Show Terminal Screen", "");
    ShowEditorScreen = Button(panel, "Show Editor Screen", "");
    StepBtn = Button(panel, "&Step", "Go On");
    auto* whileStepping = new QGroupBox("While Stepping", panel);
    IgnoreEmpties = new QCheckBox("Ignore Empty Lines", whileStepping);
    IgnoreEmpties->setChecked(true);
    IgnoreComments = new QCheckBox("Ignore Comments", whileStepping);
    IgnoreComments->setChecked(true);
    auto* steppingLayout = new QVBoxLayout(whileStepping);
    steppingLayout->setContentsMargins(4, 2, 4, 2);
    steppingLayout->addWidget(IgnoreEmpties);
    steppingLayout->addWidget(IgnoreComments);
    AutoEvaluateExpressions = new QCheckBox("Evaluate On Stepping", panel);
    EvaluateB = Button(panel, "&Evaluate Now", "");
    ExpressionsList = new QLineEdit(panel);
    ViewVTable = Button(panel, "View &Variables Table", "");
    // Started by showEvent after an automatic evaluation; once 250 ms have passed it scrolls the
    // trace to its end and gives Step the focus.
    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    Timer1->setSingleShot(true);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { DebugOffBtn, ClearBtn, ShowTerminalScreen, ShowEditorScreen, StepBtn })
        buttons->addWidget(button);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 0, 1, 3);
    auto* listLabels = new QHBoxLayout;
    // The two labels are separate texts; without a gap they read as one.
    listLabels->setSpacing(12);
    listLabels->addWidget(new QLabel("Expressions List:", panel));
    listLabels->addWidget(new QLabel("(use \\ to separate exressions)", panel));
    listLabels->addStretch(1);
    grid->addLayout(listLabels, 1, 0);
    grid->addWidget(ExpressionsList, 2, 0);
    auto* evaluateRow = new QHBoxLayout;
    evaluateRow->addWidget(AutoEvaluateExpressions);
    evaluateRow->addWidget(EvaluateB);
    evaluateRow->addWidget(ViewVTable);
    evaluateRow->addStretch(1);
    grid->addLayout(evaluateRow, 3, 0);
    grid->addWidget(whileStepping, 1, 1, 3, 1);
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo1, 1);
    layout->addWidget(panel);

    connect(StepBtn, &QPushButton::clicked, this, [this] { StepBtnClick(); });
    connect(DebugOffBtn, &QPushButton::clicked, this, [this] { DebugOffBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(EvaluateB, &QPushButton::clicked, this, [this] { EvaluateBClick(); });
    connect(ViewVTable, &QPushButton::clicked, this, [this] { ViewVTableClick(); });
    connect(ShowEditorScreen, &QPushButton::clicked, this, [this] {
        if (showEditor) showEditor();
        StepBtn->setFocus();
    });
    connect(ShowTerminalScreen, &QPushButton::clicked, this, [this] {
        if (showTerminal) showTerminal();
        StepBtn->setFocus();
    });
    connect(Timer1, &QTimer::timeout, this, [this] {
        ScrollTraceToEnd();
        StepBtn->setFocus();
    });

    // The bottom right corner of the screen, 90 % wide and 40 % high; the
    // desktop's panels are not part of the screen it may cover.
    setMinimumSize(MinimumWidth, MinimumHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Example: an area of 1920 by 1080 at (0, 0) gives 1728 by 432 at (182, 638), ten pixels
        // in from the right and bottom edges.
        const int width = std::max(MinimumWidth, area.width() * 9 / 10);
        const int height = std::max(MinimumHeight, area.height() * 4 / 10);
        setGeometry(area.right() + 1 - width - 10, area.bottom() + 1 - height - 10, width, height);
    }
    if (!DebugForm) DebugForm = this;
}

TDebugForm::~TDebugForm()
{
    if (DebugForm == this) DebugForm = nullptr;
}

void TDebugForm::AddTraceLine(const AnsiString& text)
{
    Memo1->appendPlainText(platform::toQString(text));
    Memo1->appendPlainText(platform::toQString(separatorLine));
}

void TDebugForm::ResetView()
{
    Memo1->clear();
    AutoEvaluateExpressions->setChecked(false);
    ExpressionsList->clear();
}

void TDebugForm::FillVariablesTable()
{
    // With no run held there are no variables to list, and the table keeps what it had.
    if (!variables) return;
    vtable.SetLines(VariablesList::Lines(*variables, VariablesList::TextQuotes::No));
}

// --- The run's side ---

void TDebugForm::PrepareForRun()
{
    // A new run starts with debugging and stepping off, an empty trace, no watch expressions and
    // automatic evaluation unchecked.
    debugOn = false;
    stepping = false;
    ResetView();
}

void TDebugForm::ForgetRun()
{
    evaluator = nullptr;
    variables = nullptr;
}

// The pointers are valid only while the run waits; ForgetRun clears them as soon as each wait
// ends.
void TDebugForm::Hold(Variables_Class* stopVariables, Expression_Class* stopEvaluator)
{
    evaluator = stopEvaluator;
    variables = stopVariables;
}

// stopped is a reference, so a stop set during event processing ends the loop. Each sleep lasts at
// most WaitSlice milliseconds, so a stop set without an event is seen within 100 ms.
void TDebugForm::Wait(const bool& stopped)
{
    waiting = true;
    show();
    raise();
    if (onWait) onWait();
    while (!continueFlag && !stopped)
        platform::WaitForEvents(WaitSlice);
    waiting = false;
}

void TDebugForm::StepAt(int line, int column, int length, const AnsiString& trace, Variables_Class* stopVariables,
    Expression_Class* stopEvaluator, const bool& stopped)
{
    if (selectInEditor) selectInEditor(line, column, length);
    AddTraceLine(trace);
    // The Stepping Off caption marks a stop at a statement for as long as the wait lasts;
    // hideEvent reads it.
    DebugOffBtn->setText(SteppingOffCaption);
    Hold(stopVariables, stopEvaluator);
    // Cleared before waiting, or the Step that ended the previous wait would end this one at once.
    continueFlag = false;
    Wait(stopped);
    ForgetRun();
    DebugOffBtn->setText(DebugOffCaption);
}

void TDebugForm::DebugWait(
    const AnsiString& text, Variables_Class* stopVariables, Expression_Class* stopEvaluator, const bool& stopped)
{
    AddTraceLine(text);
    continueFlag = false;
    Hold(stopVariables, stopEvaluator);
    Wait(stopped);
    ForgetRun();
}

void TDebugForm::PostMortem(Variables_Class* stopVariables, Expression_Class* stopEvaluator)
{
    // DebugOff stays disabled for the whole post-mortem wait, which also keeps showEvent from
    // evaluating; the Step caption is kept so it can be restored after the wait.
    DebugOffBtn->setEnabled(false);
    const QString stepCaption = StepBtn->text();
    StepBtn->setText(FinishCaption);
    continueFlag = false;
    Hold(stopVariables, stopEvaluator);
    // The run is over: only Finish, DebugOff or closing (the editor closes
    // this window too) ends this wait.
    static const bool never = false;
    Wait(never);
    ForgetRun();
    StepBtn->setText(stepCaption);
    DebugOffBtn->setEnabled(true);
}

// --- Commands ---

void TDebugForm::ScrollTraceToEnd()
{
    QTextCursor cursor = Memo1->textCursor();
    cursor.movePosition(QTextCursor::End);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

void TDebugForm::StepBtnClick()
{
    ScrollTraceToEnd();
    StepBtn->setFocus();
    // Marks this hide as a step, so hideEvent leaves debugging and stepping as they are.
    hiddenByStep = true;
    continueFlag = true;
    // The checkbox is read now and acted on at the window's next showing, when the run stops
    // again.
    evaluateAtNextShow = AutoEvaluateExpressions->isChecked();
    hide();
}

void TDebugForm::DebugOffBtnClick()
{
    continueFlag = true;
    StepBtn->setFocus();
    // A hide not made by Step: hideEvent turns off debugOn, or stepping when stopped at a
    // statement.
    hiddenByStep = false;
    hide();
}

void TDebugForm::ClearBtnClick()
{
    Memo1->clear();
}

void TDebugForm::EvaluateBClick()
{
    // Uses the run held at the moment; outside a wait both pointers are null.
    for (const AnsiString& line :
        WatchExpressions::Evaluate(platform::fromQString(ExpressionsList->text()), variables, evaluator))
        Memo1->appendPlainText(platform::toQString(line));
    Memo1->appendPlainText(platform::toQString(separatorLine));
    StepBtn->setFocus();
}

void TDebugForm::ViewVTableClick()
{
    if (!variables) return;
    FillVariablesTable();
    vtable.show();
    vtable.raise();
}

// --- Window events ---

void TDebugForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Not during a post-mortem, where DebugOff is disabled.
    if (evaluateAtNextShow && DebugOffBtn->isEnabled()) {
        evaluateAtNextShow = false;
        EvaluateBClick();
        Timer1->start();
    }
}

void TDebugForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising is no decision of the user's about debugging.
    if (event->spontaneous()) return;
    // Closing and DebugOff both arrive here with hiddenByStep false.
    if (!hiddenByStep) {
        if (DebugOffBtn->text() == DebugOffCaption)
            debugOn = false;
        else
            stepping = false; // stopped at a statement: the run goes on without stopping
    }
    hiddenByStep = false;
}

void TDebugForm::closeEvent(QCloseEvent* event)
{
    // A run waiting in Wait resumes when the window is closed, and the variables window closes
    // with it.
    continueFlag = true;
    hiddenByStep = false;
    vtable.close();
    QWidget::closeEvent(event);
}

void TDebugForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Each time the debug window becomes active, a visible variables table is refilled from the
    // held run.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && vtable.isVisible()) FillVariablesTable();
}

// --- The hook ---

void DebugWindowHook::CloseWindow()
{
    // The run closes the window through this hook, which also sets continueFlag in closeEvent.
    form.close();
}

bool DebugWindowHook::IgnoreComments() const
{
    return form.IgnoreComments->isChecked();
}

bool DebugWindowHook::IgnoreEmpties() const
{
    return form.IgnoreEmpties->isChecked();
}
