/*
 * Tests the command-line option parser through RecordingOptions, a subclass that stores each error
 * the parser reports instead of showing it. Its Parse helper feeds a vector of strings to
 * ParseArgument one at a time, stripping a leading '/' or '-' and saying whether each one is a
 * flag and whether it is the last argument. Table-driven cases check that each flag sets its
 * members and that each value form stores a trimmed, case-folded or path-adjusted value. They also
 * check that the echoed command line is rebuilt, and that a flag that takes a value hands it to
 * the bare argument that follows. The static path helpers are tested directly.
 */
#include "SetupCommandLineInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// An option set that records what the parser reports.
class RecordingOptions : public VSetupCommandLineInfo
{
public:
    // ResetParser runs in the constructor so that parser state left by an earlier instance, such
    // as the last flag seen, cannot apply to this one's first argument;
    // ParserStartsAfreshAfterReset depends on it.
    RecordingOptions() { ResetParser(); }
    // Records the message template and the offending argument in report order; a null argument is
    // stored as "(null)" so every pair stays comparable as strings.
    void reportError(CStringEx strMessage, const char* szParam) override
    {
        m_reports.emplace_back(strMessage.c_str(), szParam ? szParam : "(null)");
    }
    // Parses arguments as a command line: "/" or "-" marks a flag.
    void Parse(const std::vector<std::string>& args)
    {
        for (size_t i = 0; i < args.size(); ++i)
        {
            const std::string& arg = args[i];
            // An empty string is never a flag; for a flag the marker is skipped, so "/silent"
            // reaches ParseArgument as "silent" with the flag form set.
            const bool bFlag = !arg.empty() && (arg[0] == '/' || arg[0] == '-');
            // The last-argument flag is true only for the final element, e.g. for
            // {"/batch","1","1"} the three calls get false, false, true.
            ParseArgument(bFlag ? arg.c_str() + 1 : arg.c_str(), bFlag, i + 1 == args.size());
        }
    }
    std::vector<std::pair<std::string, std::string>> m_reports;
};

// The parser passes these templates to reportError with %1 still in them, so tests compare a
// report's first element against the raw template.
const char* kInvalid = "Invalid Command Line Parameter: %1";
const char* kForgot = "You forgot to put / or - in front of your Command:(%1)\n it will not be executed.";
} // namespace

// A new option set starts with getN empty but not null, while the path and language strings are
// null; the known-option list is compared verbatim, order included.
TEST(SetupCommandLineInfo, DefaultsAreWhatTheInstallerRunsWith)
{
    VSetupCommandLineInfo info;
    EXPECT_EQ(info.isSilent(), 0);
    EXPECT_EQ(info.getLog(), 1);
    EXPECT_EQ(info.getLogLevel(), 2);
    EXPECT_EQ(info.isNotSoft(), 1);
    EXPECT_EQ(info.isCheck(), 1);
    EXPECT_EQ(info.hasFlags(), 0);
    EXPECT_EQ(info.isI() + info.isIList() + info.isDPath() + info.isBatch() + info.getBatchMask(), 0);
    EXPECT_TRUE(info.getDPath().isNull());
    EXPECT_TRUE(info.getSPath().isNull());
    EXPECT_TRUE(info.getLang().isNull());
    EXPECT_FALSE(info.getN().isNull());
    EXPECT_TRUE(info.getN().IsEmpty());
    EXPECT_EQ(info.getCommandLine(), CStringEx(""));
    EXPECT_EQ(info.m_strKnownOptions,
              CStringEx("admin,net,debug,dmap,floppy,fromfloppy,noicons,safe,shortonly,silent,log,nolog,nocopy,"
                        "creatersp,rspfile,soft,un,update,verify,multi,configure,?,h,help,g,g+,i,ilist,n,o,df,unc,"
                        "spath,dpath,lang,showcomp,nodest,batch,createicon"));
    // The global option set holds the same defaults.
    EXPECT_EQ(gCommandLineInfo.isSilent(), 0);
    // The global option set is expected to start from the same defaults as a newly built object.
    EXPECT_EQ(gCommandLineInfo.getLog(), 1);
}

// One flag argument and the member it must change.
struct FlagCase
{
    const char* szArg;
    // Reads the field under test; where one flag sets several fields they are packed as decimal
    // digits, e.g. "creatersp" expects 11 because both m_bCreateRsp and m_bNoCopy become 1.
    std::function<int(const VSetupCommandLineInfo&)> member;
    int nExpected;
};

// Each flag is parsed alone with flag form and last-argument set; names match whatever their case
// ("NET", "SILENT", "H"), some flags clear a member ("nolog", "soft", "nocheck"), and
// "setup=anything" only marks a flag as seen.
TEST(SetupCommandLineInfo, ExactFlagsSetTheirMembersInAnyCase)
{
    using I = const VSetupCommandLineInfo&;
    // "createicon" expects 111, so it also sets m_bCreateRsp and m_bNoCopy; "g+" expects 10, so
    // m_bGPlus is set while m_bG stays 0.
    const std::vector<FlagCase> cases = {
        {"admin", [](I o) { return o.m_bAdmin; }, 1},
        {"NET", [](I o) { return o.m_bAdmin; }, 1},
        {"debug", [](I o) { return o.m_bDebug; }, 1},
        {"dmap", [](I o) { return o.m_bDmap; }, 1},
        {"FromFloppy", [](I o) { return o.m_bFloppy; }, 1},
        {"noicons", [](I o) { return o.m_bNoIcons; }, 1},
        {"safe", [](I o) { return o.m_bSafe; }, 1},
        {"shortonly", [](I o) { return o.m_bShortOnly; }, 1},
        {"SILENT", [](I o) { return o.m_bSilent; }, 1},
        {"log", [](I o) { return o.m_bLog; }, 1},
        {"nolog", [](I o) { return o.m_nLog; }, 0},
        {"nocopy", [](I o) { return o.m_bNoCopy; }, 1},
        {"creatersp", [](I o) { return o.m_bCreateRsp * 10 + o.m_bNoCopy; }, 11},
        {"rspfile", [](I o) { return o.m_bRspFile; }, 1},
        {"soft", [](I o) { return o.m_bNotSoft; }, 0},
        {"un", [](I o) { return o.m_bUn; }, 1},
        {"update", [](I o) { return o.m_bUpdate; }, 1},
        {"verify", [](I o) { return o.m_bVerify; }, 1},
        {"multi", [](I o) { return o.m_bMulti; }, 1},
        {"configure", [](I o) { return o.m_bConfigure * 10 + o.m_bSilent; }, 11},
        {"?", [](I o) { return o.m_bHelp; }, 1},
        {"H", [](I o) { return o.m_bHelp; }, 1},
        {"help", [](I o) { return o.m_bHelp; }, 1},
        {"showcomp", [](I o) { return o.m_bShowComp; }, 1},
        {"nodest", [](I o) { return o.m_bNoDest; }, 1},
        {"batch", [](I o) { return o.m_bBatch; }, 1},
        {"nocheck", [](I o) { return o.m_bCheck; }, 0},
        {"close", [](I o) { return o.m_bClose; }, 1},
        {"noreboot", [](I o) { return o.m_bNoReboot; }, 1},
        {"createicon", [](I o) { return o.m_bCreateIcon * 100 + o.m_bCreateRsp * 10 + o.m_bNoCopy; }, 111},
        {"unc", [](I o) { return o.m_bUNC; }, 1},
        {"g+", [](I o) { return o.m_bGPlus * 10 + o.m_bG; }, 10},
        {"setup=anything", [](I o) { return o.m_bFlagSeen; }, 1},
    };
    for (const FlagCase& c : cases)
    {
        RecordingOptions info;
        // Arguments 1, 1 say the text had a flag marker and is the last argument.
        info.ParseArgument(c.szArg, 1, 1);
        EXPECT_EQ(c.member(info), c.nExpected) << c.szArg;
        EXPECT_TRUE(info.m_reports.empty()) << c.szArg;
        EXPECT_EQ(info.hasFlags(), 1) << c.szArg;
        // The echo always starts with '/' even though the marker was never passed in.
        EXPECT_EQ(info.getCommandLine(), CStringEx("/") + c.szArg) << c.szArg;
    }
}

// A whole command line and what it must leave in the option set.
struct ValueCase
{
    std::vector<std::string> args;
    // Renders the fields under test as one string so a single comparison covers them all.
    std::function<std::string(const VSetupCommandLineInfo&)> result;
    std::string strExpected;
    std::string strCommandLine; // empty: not checked
};

// A value after '=' keeps its case for /i, /n and /o, while /ilist and /df are lower-cased and
// /lang is upper-cased. A value given as the next argument to /n or /o is lower-cased. Echoed
// values with spaces, and every /rspfile, /df, /spath and /dpath value, are quoted.
TEST(SetupCommandLineInfo, ValueFormsStoreTheirValues)
{
    using I = const VSetupCommandLineInfo&;
    // Converts a CStringEx to std::string so the parts can be concatenated and compared.
    auto s = [](const CStringEx& str) { return std::string(str.c_str()); };
    // Worked cases: "C:Answers.rsp" gets a backslash after the drive colon but "C:Media\" for
    // spath does not, and a trailing quote turns into two backslashes. dpath and UNC paths gain a
    // trailing backslash in storage only, not in the echo. "/df=One, Two ,Three" keeps just the
    // first two items, trimmed. Numbers are clamped to the int range with leading spaces and
    // trailing junk ignored, e.g. "4294967297" becomes 2147483647, " -12abc" becomes -12 and "x"
    // becomes 0.
    const std::vector<ValueCase> cases = {
        {{"/i=Writer"}, [&](I o) { return std::to_string(o.m_bI) + s(o.getI()); }, "1Writer", "/i=Writer"},
        {{"/i="}, [&](I o) { return std::to_string(o.m_bI) + "[" + s(o.getI()) + "]"; }, "1[]", ""},
        {{"/ilist=Ab,Cd"}, [&](I o) { return std::to_string(o.m_bIList) + s(o.getDf2()); }, "1ab,cd", "/ilist=Ab,Cd"},
        {{"/creatersp=C:Answers.rsp"},
         [&](I o) { return s(o.getRspFile()) + std::to_string(o.m_bNoCopy); },
         "C:\\Answers.rsp1",
         "/creatersp=C:Answers.rsp"},
        {{"/creatersp=C:\\Dir\""}, [&](I o) { return s(o.getRspFile()); }, "C:\\Dir\\\\", ""},
        {{"/N=Jane Roe"}, [&](I o) { return std::to_string(o.m_bN) + s(o.getN()); }, "1Jane Roe", "/n=\"Jane Roe\""},
        {{"/o=Acme Ltd"}, [&](I o) { return std::to_string(o.m_bO) + s(o.getO()); }, "1Acme Ltd", "/o=\"Acme Ltd\""},
        {{"/rspfile=D:Rsp"},
         [&](I o) { return std::to_string(o.m_bRspFile) + s(o.getRspFile()); },
         "1D:\\Rsp",
         "/rspfile=\"D:\\Rsp\""},
        {{"/DF=One, Two ,Three"},
         [&](I o) { return std::to_string(o.m_bDf) + s(o.getDf1()) + "|" + s(o.getDf2()); },
         "1one|two",
         "/df=\"one, two ,three\""},
        {{"/df=only"}, [&](I o) { return s(o.getDf1()) + "|" + s(o.getDf2()); }, "only|", ""},
        {{"/UNCpath=\\\\Host\\Share"},
         [&](I o) { return std::to_string(o.m_bUNC) + s(o.getUNCPath()); },
         "1\\\\Host\\Share\\",
         ""},
        {{"/unc"},
         [&](I o) { return std::to_string(o.m_bUNC) + (o.getUNCPath().isNull() ? "null" : "set"); },
         "1null",
         ""},
        {{"/spath=C:Media\\"},
         [&](I o) { return std::to_string(o.m_bSPath) + s(o.getSPath()); },
         "1C:Media\\",
         "/spath=\"C:Media\\\""},
        {{"/spath=C:\\Media\""}, [&](I o) { return s(o.getSPath()); }, "C:\\Media\\\\", "/spath=\"C:\\Media\\\\\""},
        {{"/dpath=/Opt/Tavik"},
         [&](I o) { return std::to_string(o.m_bDPath) + s(o.getDPath()); },
         "1/Opt/Tavik\\",
         "/dpath=\"/Opt/Tavik\""},
        {{"/Lang=de"}, [&](I o) { return std::to_string(o.m_bLang) + s(o.getLang()); }, "1DE", "/Lang=de"},
        {{"/g=Group"},
         [&](I o) { return std::to_string(o.m_bG) + std::to_string(o.m_bGPlus) + s(o.m_strG); },
         "10Group",
         ""},
        {{"/G+=Group"},
         [&](I o) { return std::to_string(o.m_bG) + std::to_string(o.m_bGPlus) + s(o.m_strG); },
         "11Group",
         ""},
        {{"/showcomp=E:List"},
         [&](I o) { return std::to_string(o.m_bShowComp) + s(o.getShowComp()); },
         "1E:\\List",
         ""},
        {{"/batch", "1", "1"},
         [&](I o) { return std::to_string(o.isBatch()) + std::to_string(o.getBatchMask()); },
         "14",
         "/batch 1 1"},
        {{"/batch", "0", "3"},
         [&](I o) {
             // "/batch 0 3" sets bits 0 and 3 only; "/batch 1 1" is expected to leave mask 4,
             // while a bit number of 7 or one past the int range leaves batch off with mask 0.
             return std::to_string(o.isBatchBit(0)) + std::to_string(o.isBatchBit(3)) + std::to_string(o.isBatchBit(1));
         },
         "110",
         ""},
        {{"/batch", "7"},
         [&](I o) { return std::to_string(o.isBatch()) + std::to_string(o.getBatchMask()); },
         "00",
         ""},
        {{"/batch", "4294967297"},
         [&](I o) { return std::to_string(o.isBatch()) + std::to_string(o.getBatchMask()); },
         "00",
         ""},
        {{"/oem", "4294967297"}, [&](I o) { return std::to_string(o.getOem()); }, "2147483647", ""},
        {{"/auto", " -4294967297"}, [&](I o) { return std::to_string(o.getAuto()); }, "-2147483648", ""},
        {{"/loglevel", "3", "5"}, [&](I o) { return std::to_string(o.getLogLevel()); }, "5", ""},
        {{"/oem", " -12abc"}, [&](I o) { return std::to_string(o.getOem()); }, "-12", ""},
        {{"/auto", "x"}, [&](I o) { return std::to_string(o.getAuto()); }, "0", ""},
        {{"/un", "42"},
         [&](I o)
         {
             int n = -1;
             // getUn returns whether /un was seen and writes its number, here 42, into the out
             // parameter.
             int b = o.getUn(n);
             return std::to_string(b) + ":" + std::to_string(n);
         },
         "1:42",
         ""},
        {{"/n", "Jane"}, [&](I o) { return s(o.getN()); }, "jane", "/n Jane"},
        {{"/O", "ACME"}, [&](I o) { return s(o.getO()); }, "acme", ""},
        {{"/update", "R"},
         [&](I o)
         {
             int r = -1;
             // "R" after /update reads back as 1 through the pointer, while "x" after /verify
             // gives 0; both getters still return 1 because the flag was seen.
             int b = o.getUpdate(&r);
             return std::to_string(b) + std::to_string(r);
         },
         "11",
         ""},
        {{"/verify", "x"},
         [&](I o)
         {
             int r = -1;
             int b = o.getVerify(r);
             return std::to_string(b) + std::to_string(r);
         },
         "10",
         ""},
        {{"/silent", "/n=Jane Roe"}, [&](I o) { return std::to_string(o.isSilent()); }, "1", "/silent /n=\"Jane Roe\""},
    };
    for (const ValueCase& c : cases)
    {
        RecordingOptions info;
        info.Parse(c.args);
        EXPECT_EQ(c.result(info), c.strExpected) << c.args[0];
        // An empty expected echo means the command line is not checked for that case.
        if (!c.strCommandLine.empty())
            EXPECT_EQ(std::string(info.getCommandLine().c_str()), c.strCommandLine) << c.args[0];
    }
}

TEST(SetupCommandLineInfo, ItemListSplitsOnCommasKeepingEmptyItems)
{
    RecordingOptions info;
    // A comma in an /i value turns it into an item list: isIList is set and isI stays 0.
    info.ParseArgument("i=a,,b,", 1, 1);
    EXPECT_EQ(info.isIList(), 1);
    EXPECT_EQ(info.isI(), 0);
    CStringArray astr;
    // The split keeps the empty item between the two commas but drops the trailing empty one, so
    // "a,,b," yields three items.
    ASSERT_EQ(info.getItemList(astr), 3);
    ASSERT_EQ(astr.count(), 3);
    EXPECT_EQ(*astr[0], CStringEx("a"));
    EXPECT_EQ(*astr[1], CStringEx(""));
    EXPECT_EQ(*astr[2], CStringEx("b"));
    // The copies are the caller's: appending again doubles them.
    EXPECT_EQ(info.getItemList(astr), 3);
    EXPECT_EQ(astr.count(), 6);
}

// Bare "stray" and "xyz", unknown "/Bogus" and "=dm" get the invalid-parameter message, while bare
// "dm" and "dmap=1" get the missing-marker one; the "/silent" between them is accepted silently.
TEST(SetupCommandLineInfo, UnknownFlagsAndStrayValuesAreReported)
{
    RecordingOptions info;
    info.Parse({"stray", "/Bogus", "dm", "xyz", "/silent", "dmap=1", "=dm"});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {kInvalid, "stray"}, {kInvalid, "Bogus"}, {kForgot, "dm"},
        {kInvalid, "xyz"},   {kForgot, "dmap=1"}, {kInvalid, "=dm"},
    };
    EXPECT_EQ(info.m_reports, expected);
    // Reported arguments are still echoed, and an unknown flag counts as a flag.
    EXPECT_EQ(info.getCommandLine(), CStringEx("stray /Bogus dm xyz /silent dmap=1 =dm"));
    EXPECT_EQ(info.hasFlags(), 1);
}

// "loglevel" is not in the known-option list, so the flag is reported, yet the "4" after it still
// reaches the log level.
TEST(SetupCommandLineInfo, UnrecognisedValueFlagsStillCarryTheirValue)
{
    RecordingOptions info;
    info.Parse({"/LogLevel", "4"});
    ASSERT_EQ(info.m_reports.size(), 1u);
    EXPECT_EQ(info.m_reports[0].second, "LogLevel");
    EXPECT_EQ(info.getLogLevel(), 4);
}

TEST(SetupCommandLineInfo, ParserStartsAfreshAfterReset)
{
    {
        RecordingOptions first;
        // "/oem" is the last argument here, so the value it waits for never arrives in this
        // instance.
        first.Parse({"/oem"});
    }
    RecordingOptions second; // resets the last flag
    second.Parse({"7"});
    // Without the reset in the constructor, "7" could be taken as the oem value instead of being
    // reported as invalid.
    EXPECT_EQ(second.getOem(), 0);
    ASSERT_EQ(second.m_reports.size(), 1u);
    EXPECT_EQ(second.m_reports[0].first, kInvalid);
}

TEST(SetupCommandLineInfo, NullArgumentIsTakenAsEmpty)
{
    RecordingOptions info;
    // A null argument behaves as an empty string: the flag form echoes "/" and the plain form
    // echoes nothing, giving "/ " once the two are joined by a space.
    info.ParseArgument(nullptr, 1, 0);
    info.ParseArgument(nullptr, 0, 1);
    EXPECT_EQ(info.hasFlags(), 1);
    EXPECT_EQ(info.getCommandLine(), CStringEx("/ "));
}

TEST(SetupCommandLineInfo, PathHelpers)
{
    // A component longer than eight characters ("123456789", "Programs9") or with an inner space
    // gives 1; surrounding spaces do not count, as " C:\ok \x" gives 0, and an empty or blank path
    // gives 0.
    const std::vector<std::pair<const char*, int>> longCases = {
        {"", 0},           {"   ", 0},         {"C:\\DOS\\BIN", 0}, {"C:\\Programs9\\x", 1},
        {"C:\\My Dir", 1}, {" C:\\ok \\x", 0}, {"12345678", 0},     {"123456789", 1},
    };
    for (const auto& [szPath, nExpected] : longCases)
        EXPECT_EQ(VSetupCommandLineInfo::hasLongPathComponent(szPath), nExpected) << szPath;

    CStringEx str("C:\\a\"");
    // fixTrailingQuote changes its argument in place and also returns it: the final quote becomes
    // two backslashes, and an empty string comes back unchanged.
    EXPECT_EQ(VSetupCommandLineInfo::fixTrailingQuote(str), CStringEx("C:\\a\\\\"));
    EXPECT_EQ(str, CStringEx("C:\\a\\\\"));
    CStringEx strEmpty("");
    EXPECT_EQ(VSetupCommandLineInfo::fixTrailingQuote(strEmpty), CStringEx(""));
}

TEST(SetupCommandLineInfo, SettersAndCombinedGetters)
{
    VSetupCommandLineInfo info;
    info.setInstallTypeFour(1);
    info.setDPath("/opt/x");
    info.setDPathFlag(1);
    // A mask of 5 has bits 0 and 2 set, so bit 2 reads as 1; bit 40 lies outside the mask and
    // reads as 0.
    info.setBatchMask(5);
    EXPECT_EQ(info.isInstallTypeFour(), 1);
    EXPECT_EQ(info.getDPath(), CStringEx("/opt/x"));
    EXPECT_EQ(info.isDPath(), 1);
    EXPECT_EQ(info.isBatchBit(2), 1);
    EXPECT_EQ(info.isBatchBit(40), 0);

    int nUn = 7, nR = 7, bPlus = 7;
    CStringEx strG("keep");
    // The combined getters return 0 when their flag is off and then leave their out parameters
    // alone, which the sum of 21 and the unchanged "keep" check.
    EXPECT_EQ(info.getUn(nUn), 0);
    EXPECT_EQ(info.getVerify(nR), 0);
    EXPECT_EQ(info.getUpdate(nullptr), 0);
    EXPECT_EQ(info.getG(bPlus, strG), 0);
    EXPECT_EQ(nUn + nR + bPlus, 21); // untouched while their flags are off
    EXPECT_EQ(strG, CStringEx("keep"));
}
