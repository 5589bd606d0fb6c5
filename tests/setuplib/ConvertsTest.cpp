/*
 * Checks the two-way conversion between short folder tags such as "<D>" and their long spelled-out
 * forms. ExpandFolderMacros turns short tags into long ones, CompressFolderMacros does the
 * reverse, and CompressFolderMacrosGeneric is a compression variant with its own rules for a few
 * tags. The table kForms drives round trips of each tag alone, inside a path and all together in
 * one text. The other tests pin down case sensitivity, text left untouched and the exceptions of
 * the variant.
 */
#include "Converts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Short and long spelling of one folder tag, checked in both directions.
struct MacroForms
{
    const char* szShort;
    const char* szLong;
};

// Every tag with its long form, except that "<SDL:>" compresses to "<SDL>"
// (both share "<Source Drive Letter:>") and is checked on its own.
const std::vector<MacroForms> kForms = {
    {"<S>", "<Source Folder>"},
    {"<S2>", "<Source Folder Dbl Slash>"},
    {"<SDL>", "<Source Drive Letter:>"},
    {"<SND>", "<Source Folder No Drive Letter>"},
    {"<SND2>", "<Source Folder No Drive Letter Dbl Slash>"},
    {"<SF>", "<Shared Folder>"},
    {"<SF2>", "<Shared Folder Dbl Slash>"},
    {"<SFR>", "<Shared Folder Residual>"},
    {"<SFR2>", "<Shared Folder Residual Dbl Slash>"},
    {"<SFDL>", "<Shared Drive Letter>"},
    {"<SFDL:>", "<Shared Drive Letter:>"},
    {"<D>", "<Target Folder>"},
    {"<D2>", "<Target Folder Dbl Slash>"},
    {"<DR>", "<Target Folder Residual>"},
    {"<DR2>", "<Target Folder Residual Dbl Slash>"},
    {"<DL>", "<Target Drive Letter>"},
    {"<DL:>", "<Target Drive Letter:>"},
    {"<W>", "<Windows Folder>"},
    {"<W2>", "<Windows Folder Dbl Slash>"},
    {"<WR>", "<Windows Folder Residual>"},
    {"<WR2>", "<Windows Folder Residual Dbl Slash>"},
    {"<WDL:>", "<Windows Drive Letter:>"},
    {"<WDL>", "<Windows Drive Letter>"},
    {"<WPF>", "<Windows Program Files Folder>"},
    {"<WPF_R>", "<Windows Program Files Folder Residual>"},
    {"<WPF_2>", "<Windows Program Files Folder Dbl Slash>"},
    {"<WPF_R2>", "<Windows Program Files Folder Residual Dbl Slash>"},
    {"<F>", "<Fonts Folder>"},
    {"<F2>", "<Fonts Folder Dbl Slash>"},
    {"<FR>", "<Fonts Folder Residual>"},
    {"<FR2>", "<Fonts Folder Residual Dbl Slash>"},
    {"<Y>", "<Windows System Folder>"},
    {"<Y2>", "<Windows System Folder Dbl Slash>"},
    {"<YR>", "<Windows System Folder Residual>"},
    {"<YR2>", "<Windows System Folder Residual Dbl Slash>"},
    {"<T>", "<Temporary Folder>"},
    {"<T2>", "<Temporary Folder Dbl Slash>"},
    {"<TR>", "<Temporary Folder Residual>"},
    {"<TR2>", "<Temporary Folder Residual Dbl Slash>"},
    {"<N>", "<User's Name>"},
    {"<ND>", "<Target Folder No Drive Letter>"},
    {"<ND2>", "<Target Folder No Drive Letter Dbl Slash>"},
    {"<NV9>", "<Penvora 9 Destination Folder>"},
    {"<P>", "<Personal Folder>"},
    {"<P_2>", "<Personal Folder Dbl Slash>"},
    {"<PN>", "<User's phone number>"},
    {"<VRT>", "<Vendaro Runtime Folder>"},
    {"<BDE>", "<BDE Folder>"},
    {"<C>", "<User's Company>"},
    {"<L>", "<User's Log file>"},
    {"<K>", "<Desktop Folder>"},
    {"<U>", "<Startup Folder>"},
    {"<R>", "<Start Menu Folder>"},
    {"<O>", "<Start Menu Programs Folder>"},
    {"<G>", "<Project Shortcut Folder>"},
    {"<CUSTOM>", "<Custom Destination>"},
};
} // namespace

TEST(Converts, EveryTagBothWays)
{
    for (const MacroForms& forms : kForms)
    {
        // Text before and after the tag shows that it is found inside a longer string and that the
        // text around it is kept.
        const std::string strShort = std::string("x") + forms.szShort + "\\bin";
        const std::string strLong = std::string("x") + forms.szLong + "\\bin";
        EXPECT_EQ(ExpandFolderMacros(strShort.c_str()), strLong.c_str()) << forms.szShort;
        EXPECT_EQ(CompressFolderMacros(strLong.c_str()), strShort.c_str()) << forms.szLong;
    }
    EXPECT_EQ(ExpandFolderMacros("<SDL:>"), "<Source Drive Letter:>");
    EXPECT_EQ(CompressFolderMacros("<Source Drive Letter:>"), "<SDL>");
}

TEST(Converts, AllTagsInOneText)
{
    std::string strShort;
    std::string strLong;
    // All tags are joined by semicolons in one string, so the replacement for one tag must leave
    // every other tag in the same text intact.
    for (const MacroForms& forms : kForms)
    {
        strShort += std::string(forms.szShort) + ";";
        strLong += std::string(forms.szLong) + ";";
    }
    EXPECT_EQ(ExpandFolderMacros(strShort.c_str()), strLong.c_str());
    EXPECT_EQ(CompressFolderMacros(strLong.c_str()), strShort.c_str());
}

TEST(Converts, GroupsAreGuardedCaseSensitively)
{
    // Expansion matches only the exact case of a short tag, replaces every occurrence, and leaves
    // text without tags, the empty string included, unchanged.
    const struct
    {
        const char* szIn;
        const char* szExpected;
    } expand[] = {
        {"<D>\\bin", "<Target Folder>\\bin"},
        {"<d>\\bin", "<d>\\bin"},
        {"<d>\\bin;<D>", "<Target Folder>\\bin;<Target Folder>"},
        {"<S>,<S>,<D>", "<Source Folder>,<Source Folder>,<Target Folder>"},
        {"no tags", "no tags"},
        {"", ""},
    };
    for (const auto& c : expand)
        EXPECT_EQ(ExpandFolderMacros(c.szIn), c.szExpected) << c.szIn;

    // Compression likewise ignores a long form in the wrong case while still replacing a correctly
    // spelled one later in the same text.
    const struct
    {
        const char* szIn;
        const char* szExpected;
    } compress[] = {
        {"<target folder>\\bin", "<target folder>\\bin"},
        {"<target folder>;<Target Folder>", "<D>;<D>"},
        // The outer guard is there, the inner one ("<Ta") is not.
        {"<target folder>;<Temporary Folder>", "<target folder>;<T>"},
        {"<Source Drive Letter:>x<Source Drive Letter:>", "<SDL>x<SDL>"},
    };
    for (const auto& c : compress)
        EXPECT_EQ(CompressFolderMacros(c.szIn), c.szExpected) << c.szIn;
}

TEST(Converts, GenericCompression)
{
    // The generic variant turns the temporary folder into the drive letter tag "<WDL:>" followed
    // by "Temp", while the double-slash form still becomes "<T2>". The custom destination and the
    // long form of "<NV9>" stay long, and the other tags tested here compress to their short
    // forms.
    const struct
    {
        const char* szIn;
        const char* szExpected;
    } cases[] = {
        {"<Temporary Folder>\\x", "<WDL:>\\Temp\\x"},
        {"<Temporary Folder Dbl Slash>", "<T2>"},
        {"<Custom Destination>\\x", "<Custom Destination>\\x"},
        {"<Penvora 9 Destination Folder>", "<Penvora 9 Destination Folder>"},
        {"<Personal Folder>;<Project Shortcut Folder>", "<P>;<G>"},
        {"<Target Folder>;<Windows Folder>;<User's Company>", "<D>;<W>;<C>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompressFolderMacrosGeneric(c.szIn), c.szExpected) << c.szIn;
}
