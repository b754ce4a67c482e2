/*
 * Captures the call stack as text when an exception is constructed, and converts its message to a
 * C string only when what() is called.
 */
#include "platform/Exceptions.h"

#include <execinfo.h>

RuntimeException::RuntimeException()
    : m_stack(currentStackText(1))
{
}

RuntimeException::RuntimeException(const QString& message, qint64 errorNumber)
    : m_message(message)
    , m_errorNumber(errorNumber)
    , m_stack(currentStackText(1))
{
}

void RuntimeException::setMessage(const QString& message)
{
    m_message = message;
    m_what.clear();
}

QStringList RuntimeException::stackFrames() const
{
    return m_stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const char* RuntimeException::what() const noexcept
{
    auto* self = const_cast<RuntimeException*>(this);
    // Rebuilt on each call, so a pointer returned earlier lasts only until the next what() or
    // setMessage().
    self->m_what = m_message.toStdString();
    return m_what.c_str();
}

EndException::EndException(int exitCode)
    : RuntimeException(QStringLiteral("The program is ending."), 0)
    , m_exitCode(exitCode)
{
}

QString currentStackText(int skipFrames)
{
    void* frames[48];
    const int count = backtrace(frames, 48);
    char** symbols = backtrace_symbols(frames, count);
    QStringList lines;
    if (symbols) {
        // Frame 0 is this function; the constructors pass 1 to leave themselves out too.
        for (int i = 1 + skipFrames; i < count; ++i)
            lines << QString::fromLocal8Bit(symbols[i]);
        // backtrace_symbols returns one block holding array and strings, so one free releases
        // both.
        free(symbols);
    }
    return lines.join(QLatin1Char('\n'));
}
