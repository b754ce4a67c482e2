/*
 * Swaps in a Qt message handler that keeps qInfo texts in the current capture and passes nothing
 * on, until the destructor reinstates the earlier handler.
 */
#include "support/ScalingFakes.h"

namespace testing_support {
namespace {
LogCapture* g_capture = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (g_capture && type == QtInfoMsg)
        g_capture->lines.append(message);
}
} // namespace

LogCapture::LogCapture()
    : m_previous(qInstallMessageHandler(captureHandler))
{
    g_capture = this;
}

LogCapture::~LogCapture()
{
    g_capture = nullptr;
    qInstallMessageHandler(m_previous);
}

} // namespace testing_support
