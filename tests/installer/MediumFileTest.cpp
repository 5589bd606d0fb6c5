// The window reads medium files only when they are regular files, and never
// waits on one: a FIFO, a folder or a missing file all read as missing.
#include "MediumFile.h"

#include "FifoGuard.h"
#include "LicensePage.h"
#include "WizardTestKit.h"

#include <QDir>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// All four readers are run on every case. The FIFO is included because opening a FIFO for reading
// blocks until a writer opens it.
TEST(MediumFile, OnlyRegularFilesAreReadAndNoneIsWaitedOn)
{
    MediumDir medium;
    medium.AddPicture(QStringLiteral("picture.bmp"), 8, 6);
    medium.AddPicture(QStringLiteral("mask.bmp"), 4, 4);
    medium.AddFile(QStringLiteral("text.txt"), "some\r\nbytes");
    medium.AddFile(QStringLiteral("empty.txt"), "");
    ASSERT_TRUE(QDir(medium.Path()).mkdir(QStringLiteral("folder")));
    // QFile::link makes a symbolic link here, and reading through it yields the regular picture
    // file.
    ASSERT_TRUE(QFile::link(medium.Path() + "/picture.bmp", medium.Path() + "/link.bmp"));
    FifoGuard fifo((medium.Path() + "/fifo.bmp").toStdString());
    ASSERT_TRUE(fifo.Made());

    const struct
    {
        const char* szPath;
        bool bRead;
        QSize picture; // a null picture has size 0 x 0
    } cases[] = {
        {"picture.bmp", true, QSize(8, 6)},
        {"link.bmp", true, QSize(8, 6)}, // a link to a picture is read as the
                                         // picture
        {"text.txt", true, QSize(0, 0)},
        {"empty.txt", true, QSize(0, 0)},
        {"missing.bmp", false, QSize(0, 0)},
        {"folder", false, QSize(0, 0)},
        {"fifo.bmp", false, QSize(0, 0)},
        {"", false, QSize(0, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szPath);
        const QString strPath = QString::fromLatin1(c.szPath);
        // The buffer starts non-empty, so the test can see that a failed read clears it.
        QByteArray bytes("old");
        EXPECT_EQ(ReadMediumFile(strPath, bytes), c.bRead);
        if (c.bRead)
        {
            // The path is relative, and the read above found the file, so it opens here too. The
            // expected bytes come straight from the same file.
            QFile file(strPath);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(bytes, file.readAll());
        }
        else
        {
            EXPECT_TRUE(bytes.isEmpty());
        }
        EXPECT_EQ(IsRegularMediumFile(strPath), c.bRead);
        EXPECT_EQ(LoadMediumPixmap(strPath).size(), c.picture);
        EXPECT_EQ(LoadMediumBitmap(strPath).size(), c.picture);
    }
    // The mask loads as a bitmap of depth 1, which is one bit per pixel.
    EXPECT_EQ(LoadMediumBitmap(QStringLiteral("mask.bmp")).depth(), 1);
    // As the message says, WasNeeded being true stands for a reader having waited on the FIFO.
    EXPECT_FALSE(fifo.WasNeeded()) << "a FIFO was waited on";
}

TEST(MediumFile, FifoLicenceIsAMissingLicence)
{
    MediumDir medium;
    LogFile log;
    FifoGuard fifo((medium.Path() + "/Setup/license.txt").toStdString());
    ASSERT_TRUE(fifo.Made());
    LicensePage page;
    page.loadLicenseFile("Setup/license.txt");
    EXPECT_FALSE(fifo.WasNeeded()) << "the licence FIFO was waited on";
    EXPECT_EQ(page.label_2->toPlainText(), QString());
    // The log gets the heading, the path as given and the error, each as a separate line. The view
    // stays empty, as it does for a missing file.
    EXPECT_EQ(log.Lines(),
              (QStringList{"Loading License file : ", "Setup/license.txt", "Error : could not open file : "}));
}
