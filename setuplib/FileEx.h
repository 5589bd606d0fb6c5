// CFileEx: the library's file class for size, date and checksum queries.
#ifndef FILEEX_H
#define FILEEX_H

#include "StringEx.h"

#include <QFile>

class CFileEx : public QFile
{
    Q_OBJECT

public:
    CFileEx() = default;

    // Opens the file of that name, taken byte for byte from its Latin-1
    // form, with the given mode; TRUE when it was opened.
    BOOL Open(const CStringEx& strName, QIODevice::OpenMode mode);
};

#endif
