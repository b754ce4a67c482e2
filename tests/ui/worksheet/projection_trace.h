#pragma once

#include "calc/engine/RunTrace.h"

#include <QLoggingCategory>
#include <QStringList>

// Projections are counted by the run's trace lines. Their category is off by
// default: it is switched on for the life of the capture, which keeps that
// category's lines only.
class ProjectionTrace
{
public:
    ProjectionTrace()
    {
        category().setEnabled(QtDebugMsg, true);
        s_current = this;
        m_previous = qInstallMessageHandler(&ProjectionTrace::handler);
    }
    ~ProjectionTrace()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        category().setEnabled(QtDebugMsg, false);
    }
    ProjectionTrace(const ProjectionTrace&) = delete;
    ProjectionTrace& operator=(const ProjectionTrace&) = delete;

    // The projections run since the lines were last cleared.
    int runs() const { return static_cast<int>(lines.count(QStringLiteral("##CalcFuture enter"))); }

    QStringList lines;

private:
    static QLoggingCategory& category() { return const_cast<QLoggingCategory&>(lcProjectionTrace()); }
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (s_current && context.category && qstrcmp(context.category, category().categoryName()) == 0)
            s_current->lines.append(message);
    }
    static inline ProjectionTrace* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};
