#include "MediumFile.h"

#include <QFile>
#include <QImage>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Reads from the descriptor to its end; false on a read error.
bool ReadToEnd(int fd, QByteArray& bytes)
{
    char buffer[65536];
    for (;;)
    {
        const ssize_t nRead = read(fd, buffer, sizeof buffer);
        if (nRead == 0)
            return true;
        if (nRead < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.append(buffer, nRead);
    }
}

// Opens the file for reading when it is a regular file; -1 otherwise.
// O_NONBLOCK keeps the open of a FIFO without a writer from waiting; a
// regular file reads as it always does.
int OpenRegularFile(const QString& strPath)
{
    if (strPath.isEmpty())
        return -1;
    const int fd = open(QFile::encodeName(strPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        return -1;
    }
    return fd;
}
} // namespace

bool IsRegularMediumFile(const QString& strPath)
{
    const int fd = OpenRegularFile(strPath);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool ReadMediumFile(const QString& strPath, QByteArray& bytes)
{
    bytes.clear();
    const int fd = OpenRegularFile(strPath);
    if (fd < 0)
        return false;
    const bool bRead = ReadToEnd(fd, bytes);
    close(fd);
    if (!bRead)
        bytes.clear();
    return bRead;
}

QPixmap LoadMediumPixmap(const QString& strPath)
{
    QPixmap pixmap;
    QByteArray bytes;
    if (ReadMediumFile(strPath, bytes))
        pixmap.loadFromData(bytes);
    return pixmap;
}

QBitmap LoadMediumBitmap(const QString& strPath)
{
    QByteArray bytes;
    QImage image;
    if (!ReadMediumFile(strPath, bytes) || !image.loadFromData(bytes))
        return QBitmap();
    return QBitmap::fromImage(image, Qt::MonoOnly);
}
