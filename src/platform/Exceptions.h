#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

// The program's exception hierarchy. Every exception carries a message, an
// error number, the call stack text at the point it was made and its class
// name. Catch-all handlers must let EndException pass: it is how the program
// unwinds when it quits.
class RuntimeException : public std::exception
{
public:
    RuntimeException();
    explicit RuntimeException(const QString& message, qint64 errorNumber = 0);
    ~RuntimeException() override = default;

    const QString& message() const { return m_message; }
    void setMessage(const QString& message);
    qint64 errorNumber() const { return m_errorNumber; }
    void setErrorNumber(qint64 number) { m_errorNumber = number; }

    // The call stack as text, one frame a line, innermost first.
    const QString& stack() const { return m_stack; }
    QStringList stackFrames() const;

    // The class name as the error report shows it ("RuntimeException", ...).
    virtual QString className() const { return QStringLiteral("RuntimeException"); }

    const char* what() const noexcept override;

private:
    QString m_message;
    qint64 m_errorNumber = 0;
    QString m_stack;
    std::string m_what;
};

// An object reference that was empty where one was needed.
class NilObjectException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("NilObjectException"); }
};
// An index outside the bounds of an array or list.
class OutOfBoundsException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("OutOfBoundsException"); }
};
// A key that a dictionary does not hold.
class KeyNotFoundException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("KeyNotFoundException"); }
};
// A value that cannot be converted to the kind asked for.
class UnsupportedFormatException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("UnsupportedFormatException"); }
};
// A value of the wrong kind for an operation.
class TypeMismatchException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("TypeMismatchException"); }
};
// An argument outside what an operation accepts.
class InvalidArgumentException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("InvalidArgumentException"); }
};
// A failed file or stream operation.
class IOException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString className() const override { return QStringLiteral("IOException"); }
};

// Raised to unwind the program when it quits. Handlers that catch every
// exception rethrow this one (see passOnEnd()).
class EndException : public RuntimeException
{
public:
    explicit EndException(int exitCode = 0);
    int exitCode() const { return m_exitCode; }
    QString className() const override { return QStringLiteral("EndException"); }

private:
    int m_exitCode;
};

// The text of the current call stack, innermost frame first.
QString currentStackText(int skipFrames = 0);
