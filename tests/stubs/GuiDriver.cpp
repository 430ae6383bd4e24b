// Drives the environment's windows from inside its own process, for the
// tests that need the real program in a state that only a user's input
// reaches (a question on the screen, a dialog open) before they signal it.
// Preloaded into the program (LD_PRELOAD); it does nothing unless
// QV_TEST_DRIVE names the steps, separated by ';':
//   type:TEXT     types TEXT into the widget that has the focus
//   key:NAME      presses and releases a key (F4, F12, Escape)
//   close         asks the main window to close, as a window manager does
//   action:TEXT   triggers the main window's command of that text (without
//                 its key and its '&')
//   menu:TEXT     opens the menu bar's menu of that title
//   popup         waits until a menu is open
//   modal[:CLASS] waits until a modal window (of that class) is on the screen
//   ready         writes "ready" to the descriptor QV_TEST_DRIVE_FD
// The steps that act on the main window first wait until it is shown.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <unistd.h>

namespace {

QMainWindow* MainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(window); main && main->isVisible()) return main;
    return nullptr;
}

QWidget* Target(QMainWindow* main)
{
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return main->focusWidget() ? main->focusWidget() : main;
}

void Press(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

int KeyNamed(const QString& name)
{
    if (name == "Escape") return Qt::Key_Escape;
    if (name == "Return") return Qt::Key_Return;
    if (name.startsWith('F')) return Qt::Key_F1 + name.mid(1).toInt() - 1;
    return 0;
}

QString Plain(QString text)
{
    return text.remove('&').simplified();
}

// Runs one step; false while it must wait.
bool Step(const QString& step)
{
    const QString verb = step.section(':', 0, 0);
    const QString argument = step.section(':', 1);
    if (verb == "modal") {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() && (argument.isEmpty() || modal->inherits(argument.toLatin1().constData()));
    }
    if (verb == "popup") return QApplication::activePopupWidget() != nullptr;
    if (verb == "ready") {
        if (const char* descriptor = std::getenv("QV_TEST_DRIVE_FD")) {
            [[maybe_unused]] const ssize_t written = ::write(std::atoi(descriptor), "ready\n", 6);
        }
        return true;
    }
    QMainWindow* main = MainWindow();
    if (!main) return false;
    if (verb == "type") {
        for (const QChar c : argument)
            Press(Target(main), c.unicode() < 128 ? QChar(c.toUpper()).unicode() : 0, QString(c));
    } else if (verb == "key") {
        // From the loop: a key may open a box, whose loop would run the
        // driver's timer inside this step.
        QTimer::singleShot(0, main, [main, key = KeyNamed(argument)] { Press(Target(main), key, {}); });
    } else if (verb == "close") {
        // Later, from the loop, as the window manager's request would come.
        QTimer::singleShot(0, main, [main] { main->windowHandle()->close(); });
    } else if (verb == "menu") {
        for (QAction* action : main->menuBar()->actions())
            if (Plain(action->text()) == argument) {
                main->menuBar()->setActiveAction(action);
                return true;
            }
        return false;
    } else if (verb == "action") {
        for (QAction* action : main->findChildren<QAction*>())
            if (Plain(action->text().section('\t', 0, 0)) == argument) {
                QTimer::singleShot(0, action, [action] { action->trigger(); });
                return true;
            }
        return false;
    }
    return true;
}

void StartDriving()
{
    const char* drive = std::getenv("QV_TEST_DRIVE");
    if (!drive || !*drive || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* timer = new QTimer(QCoreApplication::instance());
    auto steps = QString::fromUtf8(drive).split(';', Qt::SkipEmptyParts);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps, next = qsizetype { 0 }]() mutable {
        // One step a tick: each one's effect comes from the loop, after it.
        if (next < steps.size() && Step(steps[next])) ++next;
        if (next == steps.size()) timer->stop();
    });
    timer->start(50);
}

[[gnu::constructor]] void RegisterDriver()
{
    qAddPreRoutine(&StartDriving);
}

} // namespace
