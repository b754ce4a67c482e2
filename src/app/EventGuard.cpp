#include "app/EventGuard.h"

#include "app/Application.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

namespace EventGuard {

namespace {

// The quit that an EndException unwinds has normally been requested already;
// one raised without a request still ends the program.
void endWith(int exitCode)
{
    if (Application* application = Application::current())
        application->requestQuit(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

void unhandled(const RuntimeException& error)
{
    Application* application = Application::current();
    try {
        if (!application) {
            platform::log(QStringLiteral("Unhandled %1: %2").arg(error.className(), error.message()));
            QCoreApplication::exit(1);
            return;
        }
        application->Event_UnhandledException(error);
    } catch (const EndException& end) {
        endWith(end.exitCode());
    } catch (const std::exception& e) {
        // The report itself failed: end the program rather than go on in an unknown state.
        platform::log(QStringLiteral("The error report failed: %1").arg(QString::fromUtf8(e.what())));
        endWith(1);
    } catch (...) {
        endWith(1);
    }
}

} // namespace

bool run(const std::function<bool()>& handler, bool fallback)
{
    try {
        return handler();
    } catch (const EndException& end) {
        endWith(end.exitCode());
    } catch (const RuntimeException& e) {
        unhandled(e);
    } catch (const std::exception& e) {
        unhandled(RuntimeException(QString::fromUtf8(e.what())));
    } catch (...) {
        unhandled(RuntimeException(QStringLiteral("An unknown exception was raised.")));
    }
    return fallback;
}

} // namespace EventGuard

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return EventGuard::run([&] { return QApplication::notify(receiver, event); });
}
