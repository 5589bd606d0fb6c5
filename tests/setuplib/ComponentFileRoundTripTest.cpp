// What the reader makes of a component file, and what the writers write back
// from it, held against digests taken from earlier builds: the sample
// medium's component file and a generated file with every kind of odd field
// the reader has rules for. A change of the digests means a change of what is
// read or written; the dump the test leaves behind shows which.
#include "ManagerTestSupport.h"
#include "SetupManager.h"
#include "StringTable.h"
#include "TestFiles.h"
#include "VSetupCustFile.h"
#include "VSetupDir.h"
#include "VSetupFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>

using namespace managertest;

namespace
{

// The text with a mark for a null string, which compares unequal to "".
std::string Text(const CStringEx& str)
{
    // Quoting each value keeps neighbouring fields apart in the concatenated dump, so "a" followed
    // by "" reads 'a''', while a null shows as <null>.
    return str.isNull() ? std::string("<null>") : std::string("'") + str.c_str() + "'";
}

// As "%.17g" writes it in the C locale, with a decimal point in any language.
std::string Number(double d)
{
    // Sixty-four bytes hold any double at 17 significant digits, sign and exponent included.
    // std::to_chars ignores the locale and writes "inf" or "nan" for those values.
    char szBuffer[64];
    const std::to_chars_result result =
        std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), d, std::chars_format::general, 17);
    // to_chars writes no terminator, so the length comes from the end pointer it returns.
    return std::string(szBuffer, result.ptr);
}

std::string ElementDump(VSetupElement* p)
{
    // One line of the fields every element has, then its full and short written lines, each
    // indented under it.
    std::string s = std::to_string(p->GetKind()) + " " + Text(p->m_strKey) + Text(p->m_strSourceFolder) +
                    Text(p->m_strSourceName) + Text(p->m_strDestFolder) + Text(p->m_strDestName) +
                    Text(p->m_strFlags4) + Text(p->m_strFlags32) + " size " + Number(p->m_dSize) + " removable " +
                    std::to_string(p->m_bRemovable) + " trailing " + std::to_string(p->m_bTrailingFlag) + " holders " +
                    std::to_string(p->GetHolderCount()) + "\n  " + p->GetLine().c_str() + "\n  " +
                    p->GetShortLine().c_str() + "\n";
    // Each subtype adds an indented line of its own fields; an element of none of these types adds
    // nothing.
    if (auto* pFile = dynamic_cast<VSetupFile*>(p))
        s += "  file " + Text(pFile->m_strAttributes) + Text(pFile->m_strOriginalAttributes) +
             Text(pFile->m_strOriginalSourceName) + Text(pFile->m_strFileInfo) + " " +
             std::to_string(pFile->m_nCopyMode) + " " + std::to_string(pFile->m_nLineInt10) + " " +
             std::to_string(pFile->m_nLineInt12) + " " + std::to_string(pFile->m_bRemoveEmptyParents) +
             std::to_string(pFile->m_bResidual) + std::to_string(pFile->m_bListInstalled) +
             std::to_string(pFile->m_bLineFlag18) + "\n";
    if (auto* pDir = dynamic_cast<VSetupDir*>(p))
        s += "  dir " + Text(pDir->m_strAttributes) + Text(pDir->m_strOriginalAttributes) +
             std::to_string(pDir->m_bRemoveEmptyParents) + "\n";
    if (auto* pCust = dynamic_cast<VSetupCustFile*>(p))
        s += "  cust " + Text(pCust->m_strSearch) + Text(pCust->m_strReplace) + "\n";
    return s;
}

// Counts the elements GetElements collects into a temporary array.
int ElementCount(VSetupComponent* p)
{
    VSetupComponent::ElementArray aElements;
    p->GetElements(aElements);
    return aElements.count();
}

std::string ComponentDump(VSetupComponent* p)
{
    // Root components show "-" for the parent. GetLine(0), GetLine(1) and the custom line put the
    // component's written forms into the digest as well.
    return Text(p->m_szName) + " " + std::to_string(p->m_nType) + " mask " + std::to_string(p->m_nInstallMask) +
           " flags " + std::to_string(p->m_nFlags) + " size " + Number(p->m_dSize) + " own " +
           std::to_string(p->m_nOwnDestination) + " tag " + Text(p->m_strCustomTag) + " children " +
           std::to_string(p->m_aChildren.count()) + " dependencies " + std::to_string(p->m_aDependencies.count()) +
           " elements " + std::to_string(ElementCount(p)) + " parent " +
           (p->m_pParent ? p->m_pParent->m_szName.c_str() : "-") + "\n  " + p->GetLine(0).c_str() + "\n  " +
           p->GetLine(1).c_str() + "\n  " + p->GetCustomLine().c_str() + "\n";
}

// Everything read, then the files the writers make of it.
std::string Dump(VSetupManager& manager, const QTemporaryDir& dir)
{
    // The order is fixed: components, root count, then elements kind by kind for each type, then
    // disk totals, then the two written files. Any change of iteration order changes the digest
    // even when the content is the same.
    std::string s;
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < manager.m_aComponents[nType].count(); ++i)
            s += ComponentDump(manager.m_aComponents[nType].at(i));
        s += "roots " + std::to_string(manager.m_aRootComponents[nType].count()) + "\n";
        for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
        {
            for (int i = 0; i < manager.m_aElements[nType][nKind].count(); ++i)
                s += ElementDump(manager.m_aElements[nType][nKind].at(i));
        }
    }
    double adTotals[6] = {};
    manager.GetDiskSpace(adTotals);
    for (double d : adTotals)
        s += Number(d) + " ";
    const std::string strWritten = dir.filePath("written.tsw").toStdString();
    const std::string strInstalled = dir.filePath("installed.tsw").toStdString();
    // The files are written after everything read is dumped, and their bytes are appended, so a
    // writer's change shows in the digest as well.
    EXPECT_EQ(manager.WriteComponentFile(strWritten.c_str(), "Name = Value"), 1);
    manager.WriteInstalledComponentFile(strInstalled.c_str(), 0);
    return s + "\n" + ReadBytes(strWritten) + ReadBytes(strInstalled);
}

// Fields chosen by the line number from lists of odd values, so that every
// combination of neighbours turns up in a few thousand lines.
const char* Pick(int n, std::initializer_list<const char*> values)
{
    // The index cycles through the list, so n must not be negative: Pick(7, {a, b, c}) gives b.
    // Callers divide the line number by different amounts, so neighbouring fields change at
    // different rates. For example, a list of 6 picked by i beside one of 3 picked by i / 3
    // repeats only every 18 lines.
    return values.begin()[n % values.size()];
}

std::string GeneratedFile(int nComponents)
{
    // Name1 refers to Name0, so resolving must substitute one string inside another. Dest is used
    // in the destination of every file line.
    std::string s = "; generated\n[Strings]\nName0 = First name\nName1 = %Name0% again\nDest = folder\n";
    char szLine[1024];
    for (int nType : {0, 1, 4})
    {
        // Type 4's section has no number in its name and ends in CRLF, unlike the others.
        s += nType == 4 ? "[Identification]\r\n" : "[Identification." + std::to_string(nType) + "]\n";
        for (int i = 0; i < nComponents; ++i)
        {
            // Every sixth component depends on the next two, only when both exist. Lines with i %
            // 5 == 1 depend on T0C0 and T0C3 whatever their own type. Lines with i % 7 == 3 end in
            // "\r\n". The temporary string from the conditional lives until snprintf returns, so
            // its c_str pointer stays valid.
            std::snprintf(
                szLine, sizeof(szLine), "T%dC%d,%s,<D>,%s,0,%s,%s,%%Name%d%%,Text %d,,,%s,%s,%s,9.0,%s,%s%s\n", nType,
                i, Pick(i, {"111", "110", "001", "000", " 1", ""}), Pick(i / 3, {"0", "1", ""}),
                Pick(i / 2, {"1111", "", "0001", "11", "1x11"}),
                Pick(i, {"100", "2.5", "1e400", "-7", "abc", "", "1e-400"}), i % 3, i,
                i % 6 == 0 && i + 2 < nComponents ? ("T" + std::to_string(nType) + "C" + std::to_string(i + 1) +
                                                     " | T" + std::to_string(nType) + "C" + std::to_string(i + 2))
                                                        .c_str()
                                                  : "",
                i % 5 == 1 ? "T0C0 | T0C3" : "", nType == 4 ? "4" : "x", Pick(i, {"0", "4", "8", "", "3", "16"}),
                Pick(i / 4, {"", "1010", "111111111111111111111111111111110"}), i % 7 == 3 ? "\r" : "");
            s += szLine;
        }
    }
    for (int nType : {0, 1, 4})
    {
        s += "[Dir" + std::to_string(nType) + "]\n";
        for (int i = 0; i < nComponents; ++i)
        {
            // Lines with i % 11 == 5 start with a space.
            std::snprintf(szLine, sizeof(szLine), "%sT%dC%d,<D>,part%d,%s,%s,%s,%s,%s,%s\n", i % 11 == 5 ? " " : "",
                          nType, i, i % 13, Pick(i, {"1111", "", "0100", "1"}), Pick(i / 2, {"", "100000", "7"}),
                          Pick(i, {"1", "0", "", "x", " 1"}), Pick(i / 3, {"0", "1", ""}),
                          Pick(i / 5, {"", "1010", "11111111111111111111111111111111"}), Pick(i, {"0", "1", "", "01"}));
            s += szLine;
        }
        s += "[File" + std::to_string(nType) + "]\n";
        for (int i = 0; i < nComponents * 4; ++i)
        {
            const int nOwner = i / 4;
            const int nShared = i % 9 == 0 && i > 4 ? i - 4 : i;
            std::snprintf(szLine, sizeof(szLine),
                          "T%dC%d,<S>,f%d.bin,%s,%%Dest%%/f%d.bin,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s%s\n", nType,
                          nOwner, nShared, Pick(i, {"<D>", "<DR>", "<D>\\sub", "", "<dr2>"}), nShared,
                          Pick(i, {"1200", "12.5", "-3", "1e400", "99999999999999999999", " 7", "abc", ""}),
                          Pick(i / 2, {"100000", "", "7"}), Pick(i / 3, {"0", "2", "x", "99999999999"}),
                          Pick(i, {"1111", "", "0010", "111"}), Pick(i, {"0", "5"}), Pick(i / 7, {"|||0", ""}),
                          Pick(i, {"1", "-1"}), Pick(i, {"1", "0", "", "x"}), Pick(i / 2, {"1", "0", ""}),
                          Pick(i / 3, {"", "0000000000000000000000000000001"}), Pick(i / 5, {"0", "1", ""}),
                          Pick(i / 7, {"0", "1"}), Pick(i / 11, {"0", "1", "", "1,extra"}),
                          i % 17 == 0 ? " \\\n\tcontinued" : "");
            s += szLine;
        }
        s += "[CustFile" + std::to_string(nType) + "]\n";
        // Only every third component gets a custom file.
        for (int i = 0; i < nComponents; i += 3)
        {
            std::snprintf(szLine, sizeof(szLine), "T%dC%d,<D>,c%d.txt,%s,%s,%s,%s,%s,%s\n", nType, i, i,
                          Pick(i, {"Search", ""}), Pick(i, {"%Name1%", "r"}), Pick(i, {"1111", "", "0000"}),
                          Pick(i, {"1", "0", ""}), Pick(i, {"", "1"}), Pick(i, {"0", "1", "y"}));
            s += szLine;
        }
        // Each Execute section holds one line to check that the section is skipped.
        s += "[Execute" + std::to_string(nType) + "]\nT" + std::to_string(nType) + "C1,ignored\n";
    }
    // Section headers outside the generated set, then a second File1 section holding an unknown
    // owner, an owner alone on its line and an empty owner.
    s += "[NoKind1]\nT1C1,<D>,x\n[Dir12]\nT1C1,<D>,reversed,1111,,1,1,,0\n";
    s += "[File1]\nUnknown,<S>,u,<D>,u,1,,0,1111,0,,1,1,1,,0,0,0\nT1C1\n,<S>,n,<D>,n,1,,0,1111,0,,1,1,1,,0,0,0\n";
    return s;
}

class ComponentFileRoundTrip : public CleanStringTableTest
{
protected:
    // Reads the file, and checks the digest of the dump; a dump that differs
    // is kept in the temporary folder for comparison.
    void Expect(const std::string& strFile, int bResolve, const char* szDigest)
    {
        // The trace names the file and the mode, since each test calls Expect four times.
        SCOPED_TRACE(strFile + (bResolve ? " resolved" : " as written"));
        QTemporaryDir dir;
        VSetupManager manager;
        // The same path is passed for both file arguments; bResolve chooses between the resolved
        // and the as-written reading.
        EXPECT_EQ(manager.ReadSetupFiles(strFile.c_str(), strFile.c_str(), bResolve, 0), 1);
        const std::string strDump = Dump(manager, dir);
        // Clearing the table here means the next Expect in the same test starts from an empty
        // string table, as the first one does.
        ClearStringTable();
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(strDump), QCryptographicHash::Sha256).toHex();
        if (digest == szDigest)
            return;
        // QTemporaryFile replaces the XXXXXX with a unique part. With auto-remove off, the dump
        // outlives the object for comparison with a later run.
        QTemporaryFile keep(QDir::tempPath() + "/component-dump-XXXXXX.txt");
        keep.setAutoRemove(false);
        if (keep.open())
            keep.write(strDump.data(), static_cast<qint64>(strDump.size()));
        // The digest in the message is what a deliberate change of the reader or writers would put
        // in place of the expected one.
        ADD_FAILURE() << "digest " << digest.constData() << ", dump kept in " << keep.fileName().toStdString();
    }
};

} // namespace

TEST_F(ComponentFileRoundTrip, ReadAndWrittenBackAsBefore)
{
    const std::string strMedium = MEDIUM_SOURCE_DIR "/Setup/comp.tsw";
    // For the medium's file, resolving and the as-written reading give the same digest.
    Expect(strMedium, 0, "34fe20592bb42caf82b59599d79e8f50fe515151a3c0ce9f378a8d444b306889");
    Expect(strMedium, 1, "34fe20592bb42caf82b59599d79e8f50fe515151a3c0ce9f378a8d444b306889");

    QTemporaryDir dir;
    const std::string strGenerated = dir.filePath("generated.tsw").toStdString();
    // With 300 components, the Pick cycles meet in many combinations, and each type gets 1200 file
    // lines.
    WriteBytes(strGenerated, GeneratedFile(300));
    Expect(strGenerated, 0, "fcc169978085c9e511352921508d9d360ea50870b865d41d21b53218d461e7ae");
    // The generated file's two readings differ, so each has its own digest.
    Expect(strGenerated, 1, "afe977ca8742d1b5ef8a7b6e2a4e2bc1aca07d3b465b23f4c27104689ba9eaab");
}
