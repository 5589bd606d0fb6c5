// The sample installation medium is complete: its product file carries a
// valid header, every file it names is on the assembled medium, every
// package of every setup type is found for the distributions its mask
// names, and every string it refers to is defined.
#include "Component.h"
#include "ElemFunct.h"
#include "InstallerTestUtil.h"
#include "MessageBoxCatcher.h"
#include "PathUtil.h"
#include "SetupHeader.h"
#include "SetupManager.h"
#include "SetupProduct.h"
#include "ShellProbe.h"
#include "Strutil.h"
#include "TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The built directory is the assembled medium and the source directory holds the files it is made
// from. Header and string checks read the source, and product checks read the built copy.
const std::string kBuilt = BUILT_MEDIUM_DIR;
const std::string kSource = MEDIUM_SOURCE_DIR;

std::string Str(const CStringEx& str)
{
    return str.c_str();
}

// Joins the relative path under the built medium with '/'. An empty path would test the medium
// directory itself, which is why names are checked for emptiness before this.
bool OnMedium(const std::string& strRelative)
{
    return QFile::exists(QString::fromStdString(kBuilt + "/" + strRelative));
}

// Returns whatever GetValue leaves in the string, which starts out empty.
std::string Value(VSetupProduct& product, const char* szSection, const char* szKey)
{
    CStringEx strValue;
    product.m_dataProduct.GetValue(strValue, szSection, szKey);
    return Str(strValue);
}

// One package source of the product: the folders and pattern the install
// step uses for a package manager.
struct Source
{
    // The manager name passed to GetPackageSize.
    const char* szManager;
    // A bit tested against a package's distribution mask: 2 for dpkg, 4 for rpm.
    int nDistribution;
    // Appended to the package name when looking for its file.
    const char* szPattern;
    const char* szFirst;
    // A fallback folder tried when nothing is found in the first one; null means there is none.
    const char* szSecond;
};
const Source kSources[] = {
    {"dpkg", 2, "_*.deb", "dists/stable/non-free/binary-i386", "dists/stable/main/binary-i386"},
    {"rpm", 4, "-2*.rpm", "dists/redhat/i386", nullptr},
};
} // namespace

TEST(SampleMedium, ProductFileHeaderIsValid)
{
    CSetupHeader header;
    header.m_strDataFileName = (kSource + "/Setup/project.tsw").c_str();
    // Zero from Read means the stored header matches the file.
    EXPECT_EQ(header.Read(1, 1), 0) << "re-stamp the file with the stampdatafile tool after editing it";
}

TEST(SampleMedium, EveryNamedFileIsOnTheMedium)
{
    OptionsGuard guard;
    MessageBoxCatcher boxes;
    VSetupProduct product;
    ASSERT_TRUE(product.ReadProduct((kBuilt + "/Setup/project.tsw").c_str()));

    std::vector<std::string> files = {"install",
                                      "getlibcver",
                                      "Setup/project.tsw",
                                      "Setup/comp.tsw",
                                      "Setup/license.txt",
                                      "Setup/relnotes.txt",
                                      Str(product.GetStringFile()),
                                      Str(product.m_strReleaseNotes),
                                      Str(product.m_strAdminReleaseNotes),
                                      Str(product.m_strRegistrationProgram),
                                      Str(product.m_strBillboardScript),
                                      Value(product, "Product", "CustomCode")};
    // A PageBmp value may carry more after a comma; only the part before the first comma is a file
    // name.
    for (const char* szSection : {"PageAbout", "PageLicense", "PageInstallType", "PageReady"})
        files.push_back(Str(GetStringBefore(Value(product, szSection, "PageBmp").c_str(), ",")));
    // Each wizard picture must be present together with its _mask file.
    for (const char* szImage : {"tavik", "onestep", "complete", "minimal", "custom", "help", "relnote"})
    {
        files.push_back(std::string("Setup/wizard/") + szImage + ".bmp");
        files.push_back(std::string("Setup/wizard/") + szImage + "_mask.bmp");
    }
    files.push_back("Setup/wizard/progressp.bmp");
    files.push_back("Setup/wizard/relnote2p.bmp");

    // The billboard list, read as the install step reads it.
    QFile list(QString::fromStdString(kBuilt + "/Setup/Zepha9.bil"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    int nBillboards = 0;
    // Each line has carriage returns removed and is trimmed, with backslashes turned into slashes.
    // Blank lines are skipped, and every other line is a path on the medium.
    for (QString strLine : QString::fromLatin1(list.readAll()).split('\n'))
    {
        strLine = strLine.remove('\r').trimmed().replace('\\', '/');
        if (!strLine.isEmpty())
        {
            files.push_back(strLine.toStdString());
            ++nBillboards;
        }
    }
    // At least two billboards are required so an empty list cannot pass without checking anything.
    EXPECT_GE(nBillboards, 2);

    for (const std::string& strFile : files)
    {
        // An empty name would make OnMedium test the medium directory and pass.
        EXPECT_FALSE(strFile.empty());
        EXPECT_TRUE(OnMedium(strFile)) << strFile;
    }
}

TEST(SampleMedium, EveryPackageOfEverySetupTypeIsFound)
{
    OptionsGuard guard;
    TestFolder folder; // keeps the lookups' log lines out of the shared log
    MessageBoxCatcher boxes;
    int nFound = 0;
    // A fresh product is read for each setup type 0 to 3, because the type is set before
    // ReadProduct picks the packages.
    for (int nType = 0; nType <= 3; ++nType)
    {
        VSetupProduct product;
        product.SetSetupType(nType);
        ASSERT_TRUE(product.ReadProduct((kBuilt + "/Setup/project.tsw").c_str()));
        // Package names and distribution masks are parallel lists indexed together.
        ASSERT_EQ(product.m_astrPackages.count(), product.m_astrDistros.count()) << nType;
        ASSERT_GE(product.m_astrPackages.count(), 2) << nType;
        for (int i = 0; i < product.m_astrPackages.count(); ++i)
        {
            const CStringEx strName = *product.m_astrPackages[i];
            // Parsed as decimal. Text that is not a number gives 0, so every lookup for that
            // package would expect size 0.
            const long lMask = std::strtol(product.m_astrDistros[i]->c_str(), nullptr, 10);
            for (const Source& source : kSources)
            {
                // Both libc generations have a build.
                for (const char* szGeneration : {"0", "1"})
                {
                    CStringEx strPackage = strName;
                    // A name ending in "2." is tried with each generation digit, so "libx2."
                    // becomes "libx2.0" and "libx2.1". Other names are simply checked twice
                    // unchanged.
                    if (strPackage.right(2) == CStringEx("2."))
                        strPackage += szGeneration;
                    const CStringEx strFirst = JoinPath(JoinPath(kBuilt.c_str(), source.szFirst), strPackage);
                    // FindPackagePattern returns the suffix to append. If it returns nothing, the
                    // path still equals strFirst and the second folder is tried.
                    CStringEx strPath = strFirst + product.FindPackagePattern(strFirst, source.szPattern);
                    if (strPath == strFirst && source.szSecond)
                    {
                        const CStringEx strSecond = JoinPath(JoinPath(kBuilt.c_str(), source.szSecond), strPackage);
                        strPath = strSecond + product.FindPackagePattern(strSecond, source.szPattern);
                    }
                    const long lSize = GetPackageSize(source.szManager, strPath);
                    // A package whose mask names this distribution must have a positive size.
                    // Otherwise its size must be 0.
                    if (lMask & source.nDistribution)
                    {
                        EXPECT_GT(lSize, 0) << source.szManager << " " << strPath;
                        ++nFound;
                    }
                    else
                        EXPECT_EQ(lSize, 0) << source.szManager << " " << strPath;
                }
            }
        }
    }
    // Counts only the lookups that had to find a package.
    EXPECT_GT(nFound, 20);
}

TEST(SampleMedium, EveryReferencedStringIsDefined)
{
    QSet<QString> defined;
    QFile strings(QString::fromStdString(kSource + "/Setup/tavik.str"));
    ASSERT_TRUE(strings.open(QIODevice::ReadOnly));
    // Definitions are lines with '=' that do not start with ';'. The name is the trimmed text
    // before the first '='.
    for (const QString& strLine : QString::fromLatin1(strings.readAll()).split('\n'))
        if (strLine.contains('=') && !strLine.startsWith(';'))
            defined.insert(strLine.section('=', 0, 0).trimmed());

    // References are names of letters, digits and underscores between percent signs. Matches do
    // not overlap, so "%A%B%" yields only A.
    const QRegularExpression reference("%([A-Za-z0-9_]+)%");
    int nReferences = 0;
    for (const char* szFile : {"project.tsw", "comp.tsw"})
    {
        QFile file(QString::fromStdString(kSource + "/Setup/" + szFile));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString strText = QString::fromLatin1(file.readAll());
        for (auto it = reference.globalMatch(strText); it.hasNext();)
        {
            const QString strName = it.next().captured(1);
            EXPECT_TRUE(defined.contains(strName)) << szFile << ": " << strName.toStdString();
            ++nReferences;
        }
    }
    // More than five references are required so the check cannot pass with nearly no references.
    EXPECT_GT(nReferences, 5);
}

TEST(SampleMedium, ComponentDescriptionReadsIntoASetupManager)
{
    VSetupManager manager;
    // A return of 1 means both files were read.
    ASSERT_EQ(manager.ReadSetupFiles((kSource + "/Setup/comp.tsw").c_str(), (kSource + "/Setup/tavik.str").c_str(),
                                     TRUE, FALSE),
              1);
    EXPECT_EQ(manager.GetComponentCount(0), 1);
    EXPECT_EQ(manager.GetComponentCount(1), 2);
    EXPECT_EQ(manager.GetComponentCount(4), 2);
    EXPECT_EQ(manager.GetElementCount(eDir), 3);
    EXPECT_EQ(manager.GetElementCount(eFile), 5);
    VSetupComponent* pWriter = manager.FindComponent("SampleWriter");
    ASSERT_NE(pWriter, nullptr);
    // The display name has to come out as "Writer" after the string-file reference is expanded.
    EXPECT_EQ(pWriter->GetDisplayName(), CStringEx("Writer")); // expanded from the string file
}
