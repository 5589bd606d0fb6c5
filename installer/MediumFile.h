// Files of the installation medium that the window reads itself: the
// billboard list and pictures, the licence, the release notes and the
// wizard's pictures. The main thread must never wait on one of them, so a
// file is opened without blocking and read only when it is a regular file.
// Anything else (a FIFO, a device, a folder) is treated as a missing file.
#ifndef MEDIUMFILE_H
#define MEDIUMFILE_H

#include <QBitmap>
#include <QByteArray>
#include <QPixmap>
#include <QString>

// True when the path names a regular file that can be opened for reading.
// For a file that a stream then reads by its name.
bool IsRegularMediumFile(const QString& strPath);
// Puts the whole file into bytes; false, with bytes empty, when the path
// does not name a regular file that could be read.
bool ReadMediumFile(const QString& strPath, QByteArray& bytes);
// The picture in the file; a null picture when it cannot be read.
QPixmap LoadMediumPixmap(const QString& strPath);
// The picture in the file taken as a mask (black and white); a null bitmap
// when it cannot be read.
QBitmap LoadMediumBitmap(const QString& strPath);

#endif
