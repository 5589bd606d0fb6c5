/*
 * Routes Qt log messages into a heap list while the object lives, and reinstalls the previous
 * handler on destruction. The list and the saved handler are single globals shared by every
 * capture object.
 */
#include "MessageCapture.h"

#include <QtGlobal>

namespace
{
QStringList* g_pMessages = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void CaptureHandler(QtMsgType, const QMessageLogContext&, const QString& strMessage)
{
    // A message that reaches this handler while no list exists is dropped.
    if (g_pMessages)
        g_pMessages->append(strMessage);
}
} // namespace

MessageCapture::MessageCapture()
{
    g_pMessages = new QStringList;
    g_previousHandler = qInstallMessageHandler(CaptureHandler);
}

MessageCapture::~MessageCapture()
{
    // The previous handler goes back before the list is deleted, so no message is appended to
    // freed memory.
    qInstallMessageHandler(g_previousHandler);
    delete g_pMessages;
    g_pMessages = nullptr;
}

const QStringList& MessageCapture::Messages() const
{
    return *g_pMessages;
}

bool MessageCapture::Contains(const QString& strMessage) const
{
    return g_pMessages->contains(strMessage);
}
