// Captures what the code under test prints through Qt's message channel
// (assertions among it) while the object lives.
#ifndef MESSAGECAPTURE_H
#define MESSAGECAPTURE_H

#include <QString>
#include <QStringList>

class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& Messages() const;
    bool Contains(const QString& strMessage) const;
};

#endif
