/*
 * Checks the element helpers: turning element kinds into names and section names back into kinds,
 * converting 32- and 4-character flag strings to bit masks and back, padding flag and attribute
 * strings, splitting and expanding folder macros into paths, and setting or checking a file's
 * mode. Each conversion runs inside Printed, so the test can compare both the assertion messages
 * and the standard output it produces against the constants below. Tests that expand folder macros
 * first put fixed folders into the global string table through StringTableFolders. Those folders
 * hold only while that object lives.
 */
#include "ElemFunct.h"

#include "MessageCapture.h"
#include "PathUtil.h"
#include "StringTable.h"
#include "SystemPaths.h"
#include "TestFiles.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace
{
// Gives the global string table known folders for the tags the path helpers
// expand, and puts the table back as it was afterwards.
class StringTableFolders
{
public:
    // The initialiser list copies the current values before the body overwrites them, so the
    // destructor restores exactly what an earlier test left.
    StringTableFolders()
        : m_strSource(gStringTable.m_strSourceFolder), m_strTarget(gStringTable.m_strTargetFolder),
          m_strShortcut(gStringTable.m_strShortcutFolder), m_bInitialised(gStringTable.m_bInitialised)
    {
        gStringTable.m_strSourceFolder = "/media/cd";
        gStringTable.m_strTargetFolder = "/opt/suite";
        gStringTable.m_strShortcutFolder = "Suite";
        gStringTable.m_bInitialised = 1;
    }
    ~StringTableFolders()
    {
        gStringTable.m_strSourceFolder = m_strSource;
        gStringTable.m_strTargetFolder = m_strTarget;
        gStringTable.m_strShortcutFolder = m_strShortcut;
        gStringTable.m_bInitialised = m_bInitialised;
    }

private:
    // Values saved at construction, which the destructor writes back.
    CStringEx m_strSource;
    CStringEx m_strTarget;
    CStringEx m_strShortcut;
    int m_bInitialised;
};

// Runs a conversion and returns what it printed through the assertion
// channel and to standard output.
template <class F> std::pair<QStringList, std::string> Printed(F f)
{
    // The capture object and the stdout capture must both start before f runs, so that everything
    // f emits is collected.
    MessageCapture capture;
    testing::internal::CaptureStdout();
    f();
    // Reading stdout ends its capture; the messages are read afterwards, while the capture object
    // is still alive.
    std::string strOut = testing::internal::GetCapturedStdout();
    return {capture.Messages(), strOut};
}

// The exact assertion texts emitted for a wrong length or for a character other than '0' or '1'.
// They are compared whole, as elements of the message list.
const QString kLength32 = "ASSERT: \"nLength == 32\" in ElemFunct (954)";
const QString kLength4 = "ASSERT: \"nLength == 4\" in ElemFunct (1008)";
const QString kBadChar32 = "ASSERT: \"szTextValue[nIndex] == '1' || szTextValue[nIndex] == '0'\" in ElemFunct (970)";
const QString kBadChar4 = "ASSERT: \"szTextValue[nIndex] == '1' || szTextValue[nIndex] == '0'\" in ElemFunct (1024)";
// Both flag sizes print this text with the bad-character assertion.
const char* const kBadCharText = "Bad flag string: char must be 1 or 0.\n";
} // namespace

TEST(ElemFunct, KindNamesAndBackAgain)
{
    const char* const aszNames[] = {"BackFile",        "Dir",         "TTFFile",      "Profle",    "CustFile",
                                    "RegFile",         "Shortcut",    "Execute",      "CustomDll", "RuntimeFile",
                                    "RuntimeRegEntry", "DeleteFile",  "SelfRegister", "File",      "UninstallExe",
                                    "UninstallDLL",    "RegistryKeys"};
    // Compilation fails if the kind count and the name list drift apart, so the loop covers each
    // kind exactly once.
    static_assert(sizeof(aszNames) / sizeof(aszNames[0]) == NUMBER_OF_ELEMENT_TYPE);
    for (int nType = 0; nType < NUMBER_OF_ELEMENT_TYPE; ++nType)
    {
        EXPECT_EQ(GetElementTypeName(nType), aszNames[nType]) << nType;
        // Every name, with or without the component type behind it, is
        // detected as its own kind, whatever names contain it.
        EXPECT_EQ(GetElementType(GetElementTypeName(nType)), nType) << aszNames[nType];
        // A trailing digit, as in "File3", must not change the detected kind. "File" also occurs
        // inside "BackFile" and "TTFFile", so detection must not settle on a shorter name that
        // merely occurs within a longer one.
        EXPECT_EQ(GetElementType(GetElementTypeName(nType) + "3"), nType) << aszNames[nType];
    }
    // 17 is one past the last index, equal to the kind count; every index tried outside 0 to 16
    // gives an empty name.
    for (int nType : {-1, 17, 1000, -1000})
        EXPECT_EQ(GetElementTypeName(nType), "") << nType;
}

TEST(ElemFunct, KindOfSectionName)
{
    // Detection is case-sensitive ("file3" fails) and goes by the names as spelled. So "Profile"
    // is unknown while "Profle4" is the profile kind, and "Directories" starts with "Dir" and
    // counts as a directory section.
    const struct
    {
        const char* szSection;
        int nExpected;
    } cases[] = {
        {"DeleteFile2", eDeleteFile},
        {"File2", eFile},
        {"CustFile0", eCustFile},
        {"RuntimeRegEntry1", eRuntimeRegEntry},
        {"RuntimeFile1", eRuntimeFile},
        {"UninstallExe", eUninstallExe},
        {"Profle4", eProfile},
        {"Directories", eDir},
        {"file3", eUndefined},
        {"Profile", eUndefined},
        {"", eUndefined},
        {"Strings", eUndefined},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetElementType(c.szSection), c.nExpected) << c.szSection;
}

TEST(ElemFunct, FlagStringsToMasks)
{
    const std::string strOnes(32, '1');
    const std::string strZeros(31, '0');
    // Text of 32 or more characters is read from its first 32, most significant bit first, and a
    // longer text adds a length assertion. Shorter text gives 0, a mask of 0 and a printed
    // message. A bad character stops with 0 but keeps the bits already set: "101", 28 ones, "2"
    // sets bit 31, clears bit 30, sets bits 29 to 1 and stops at the last character, giving
    // 0xBFFFFFFE.
    const struct
    {
        std::string strText;
        BOOL bResult;
        unsigned int nMask;
        QStringList messages;
        std::string strOut;
    } cases32[] = {
        {strOnes, 1, 0xFFFFFFFFu, {}, ""},
        {"1" + strZeros, 1, 0x80000000u, {}, ""},
        {strZeros + "1", 1, 1u, {}, ""},
        {"00000000" + std::string(24, '1'), 1, 0xFFFFFFu, {}, ""},
        {strOnes + "0", 1, 0xFFFFFFFFu, {kLength32}, ""},
        {strOnes + "x", 1, 0xFFFFFFFFu, {kLength32}, ""},
        {std::string(31, '1'), 0, 0, {kLength32}, "Flag Length must be 32 characters.\n"},
        {"", 0, 0, {kLength32}, "Flag Length must be 32 characters.\n"},
        {"101" + std::string(28, '1') + "2", 0, 0xBFFFFFFEu, {kBadChar32}, kBadCharText},
    };
    for (const auto& c : cases32)
    {
        // The outputs start with values no case expects, so every case shows that the call writes
        // both.
        unsigned int nMask = 12345;
        BOOL bResult = -1;
        const auto printed = Printed([&] { bResult = FlagStringToMask32(c.strText.c_str(), nMask); });
        EXPECT_EQ(bResult, c.bResult) << c.strText;
        EXPECT_EQ(nMask, c.nMask) << c.strText;
        EXPECT_EQ(printed.first, c.messages) << c.strText;
        EXPECT_EQ(printed.second, c.strOut) << c.strText;
    }

    // The 4-character form follows the same rules. "00011" is read as "0001", giving 1 with a
    // length assertion. "10x1" keeps bit 3 from the leading '1' and stops at 'x', giving 8.
    const struct
    {
        const char* szText;
        BOOL bResult;
        unsigned int nMask;
        QStringList messages;
        std::string strOut;
    } cases4[] = {
        {"1111", 1, 15, {}, ""},
        {"1000", 1, 8, {}, ""},
        {"0101", 1, 5, {}, ""},
        {"00011", 1, 1, {kLength4}, ""},
        {"111", 0, 0, {kLength4}, "Flag Length must be 4 characters.\n"},
        {"10x1", 0, 8, {kBadChar4}, kBadCharText},
        {"x111", 0, 0, {kBadChar4}, kBadCharText},
    };
    for (const auto& c : cases4)
    {
        unsigned int nMask = 12345;
        BOOL bResult = -1;
        const auto printed = Printed([&] { bResult = FlagStringToMask4(c.szText, nMask); });
        EXPECT_EQ(bResult, c.bResult) << c.szText;
        EXPECT_EQ(nMask, c.nMask) << c.szText;
        EXPECT_EQ(printed.first, c.messages) << c.szText;
        EXPECT_EQ(printed.second, c.strOut) << c.szText;
    }
}

TEST(ElemFunct, OnlyLatinDigitsCountAsFlags)
{
    // A character outside Latin-1 must not pass for "0" or "1" after a lossy
    // conversion, and a NUL inside the text is a bad character too.
    for (const QString& strText :
         {QString("1") + QChar(0x0131) + "11", QString("1") + QChar(0x0130) + "11", QString("1") + QChar(0) + "11"})
    {
        unsigned int nMask = 0;
        const auto printed = Printed([&] { EXPECT_EQ(FlagStringToMask4(CStringEx(strText), nMask), 0); });
        // Each text fails at its second character after the leading '1' has set bit 3, hence 8 and
        // a single bad-character assertion.
        EXPECT_EQ(nMask, 8u);
        EXPECT_EQ(printed.first, QStringList{kBadChar4});
    }
}

TEST(ElemFunct, MasksTakeWideAndNarrowVariables)
{
    // Both conversions also write through an unsigned long. "0110" sets bits 2 and 1, replacing
    // the earlier all-ones value with 6.
    unsigned long nWide = 7;
    EXPECT_EQ(FlagStringToMask32(CStringEx(std::string(32, '1').c_str()), nWide), 1);
    EXPECT_EQ(nWide, 0xFFFFFFFFul);
    EXPECT_EQ(FlagStringToMask4("0110", nWide), 1);
    EXPECT_EQ(nWide, 6ul);
}

TEST(ElemFunct, MaskToFlagStringRoundTrip)
{
    // Masks with only the top bit, only the low 24 bits and mixed patterns check the bit order
    // both ways. The "junk" start text shows that the output is replaced, not appended to.
    for (unsigned int nMask : {0u, 1u, 0x80000000u, 0xFFFFFFu, 0xDEADBEEFu, 0xFFFFFFFFu})
    {
        CStringEx strText("junk");
        MaskToFlagString32(strText, nMask);
        EXPECT_EQ(strText.GetLength(), 32);
        unsigned int nBack = 0;
        EXPECT_EQ(FlagStringToMask32(strText, nBack), 1);
        EXPECT_EQ(nBack, nMask);
    }
    CStringEx strText;
    MaskToFlagString32(strText, 0xA0000001u);
    // 0xA0000001 is binary 1010, then 27 zeros, then a final 1, written most significant bit
    // first.
    EXPECT_EQ(strText, "10100000000000000000000000000001");
}

TEST(ElemFunct, NormalizedStrings)
{
    const CStringEx kNull;
    const std::string strOnes(32, '1');
    // Flag strings are padded on the right with '1' up to 32 or 4 characters, and longer ones are
    // left alone. Attribute strings become "100000" when empty and are otherwise padded with '0'
    // to six characters, so "12" becomes "120000".
    const struct
    {
        void (*pNormalize)(CStringEx&);
        CStringEx strIn;
        std::string strExpected;
    } cases[] = {
        {NormalizeFlagString32, "", strOnes},
        {NormalizeFlagString32, kNull, strOnes},
        {NormalizeFlagString32, "0", "0" + std::string(31, '1')},
        {NormalizeFlagString32, CStringEx((std::string(33, '0')).c_str()), std::string(33, '0')},
        {NormalizeFlagString4, "", "1111"},
        {NormalizeFlagString4, "00", "0011"},
        {NormalizeFlagString4, "0000", "0000"},
        {NormalizeFlagString4, "00000", "00000"},
        {NormalizeAttributeString, "", "100000"},
        {NormalizeAttributeString, "1", "100000"},
        {NormalizeAttributeString, "10", "100000"},
        {NormalizeAttributeString, "12", "120000"},
        {NormalizeAttributeString, "1000000", "1000000"},
    };
    for (const auto& c : cases)
    {
        // The case table is const, so each case normalizes a copy.
        CStringEx strText = c.strIn;
        c.pNormalize(strText);
        EXPECT_EQ(strText.c_str(), c.strExpected) << c.strIn.c_str();
    }
}

TEST(ElemFunct, InstallMaskTexts)
{
    // The mask is written as its three-digit decimal form, so 10 gives "010" and 0 gives "000";
    // only masks made of the digits 0 and 1 are tried.
    const struct
    {
        int nMask;
        const char* szText;
    } cases[] = {{111, "111"}, {100, "100"}, {10, "010"},  {1, "001"},
                 {0, "000"},   {110, "110"}, {101, "101"}, {11, "011"}};
    for (const auto& c : cases)
        EXPECT_EQ(InstallMaskToString(c.nMask), c.szText) << c.nMask;
}

TEST(ElemFunct, SplitAtTheFolderMacro)
{
    // The macro runs up to and including the last '>', so "a>b>c" splits after the second '>'. One
    // backslash right after it is dropped while a slash is kept. Text with no '>' sets both
    // outputs empty, replacing "old".
    const struct
    {
        const char* szText;
        const char* szMacro;
        const char* szRest;
    } cases[] = {
        {"<D>\\bin\\x", "<D>", "bin\\x"}, {"<D>/bin", "<D>", "/bin"}, {"<D>", "<D>", ""},   {"a>b>c", "a>b>", "c"},
        {"<D>\\\\x", "<D>", "\\x"},       {"<D>\\", "<D>", ""},       {"no macro", "", ""}, {"", "", ""},
    };
    for (const auto& c : cases)
    {
        CStringEx strMacro("old");
        CStringEx strRest("old");
        SplitFolderMacro(c.szText, strMacro, strRest);
        EXPECT_EQ(strMacro, c.szMacro) << c.szText;
        EXPECT_EQ(strRest, c.szRest) << c.szText;
    }
}

TEST(ElemFunct, PathsFromFolderMacros)
{
    // "<D>" expands to the target folder. An empty destination folder means the target folder and
    // an empty source folder means the source folder, while a given source folder is used as it
    // stands.
    StringTableFolders folders;
    EXPECT_EQ(ResolveFolderMacro("<D>/bin"), "/opt/suite/bin");
    EXPECT_EQ(GetDestinationPath("<D>", "a.txt"), "/opt/suite/a.txt");
    EXPECT_EQ(GetDestinationPath("", "a.txt"), "/opt/suite/a.txt");
    EXPECT_EQ(GetDestinationPath("<D>/lib", "a.txt"), "/opt/suite/lib/a.txt");
    EXPECT_EQ(GetSourcePath("", "a.txt"), "/media/cd/a.txt");
    EXPECT_EQ(GetSourcePath("/other", "a.txt"), "/other/a.txt");

    // A macro shortcut folder expands like a destination; an empty one is the shortcut name joined
    // under the system binary path, which is expected to be "/usr/bin".
    EXPECT_EQ(GetShortcutFolder("<D>"), "/opt/suite");
    EXPECT_EQ(GetShortcutFolder(""), JoinPath(gSystemPaths.m_astrPath[ePathBin], "Suite"));
    EXPECT_EQ(gSystemPaths.m_astrPath[ePathBin], "/usr/bin");
}

TEST(ElemFunct, DefaultFileModeAndItsCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string strFile = dir.filePath("f").toStdString();
    WriteBytes(strFile, "x");
    // Starting from 0600 lets the first check fail and shows that the default mode changes it.
    ASSERT_EQ(chmod(strFile.c_str(), 0600), 0);

    EXPECT_EQ(CheckFileMode(strFile.c_str(), "100000", 0), -1);
    // With an arbitrary attribute text the call still returns 0, and the mode becomes 0644.
    EXPECT_EQ(SetDefaultFileMode(strFile.c_str(), "whatever"), 0);
    EXPECT_EQ(ModeOf(strFile), 0644);

    const struct
    {
        const char* szAttributes;
        int bDirectory;
        int nExpected;
    } cases[] = {
        {"100000", 0, 1}, {"1000001", 0, 1}, {"10000", 0, -1}, {"100001", 0, -1}, {"100000", 1, -1}, {"", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckFileMode(strFile.c_str(), c.szAttributes, c.bDirectory), c.nExpected) << c.szAttributes;

    // A file that cannot be examined has the mode 0.
    const std::string strMissing = dir.filePath("missing").toStdString();
    // Setting the mode of a missing file fails with a nonzero result. A directory with an empty
    // attribute text matches.
    EXPECT_NE(SetDefaultFileMode(strMissing.c_str(), ""), 0);
    EXPECT_EQ(CheckFileMode(strMissing.c_str(), "100000", 0), -1);
    EXPECT_EQ(CheckFileMode(strMissing.c_str(), "10000", 0), 1);
    EXPECT_EQ(CheckFileMode(strMissing.c_str(), "100000", 1), -1);
    EXPECT_EQ(CheckFileMode(dir.path().toLocal8Bit().constData(), "", 1), 1);
}
