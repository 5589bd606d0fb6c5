/*
 * Exercises VSetupManager's writers of component files: the full selection, the pruned selection
 * and the installed file, plus the merging of element sections from an existing file. The fixture
 * writes kszComponentFile into a fresh temporary folder and parses it with ReadSetupFiles, so
 * every test starts from the same tree of groups, dependencies and elements. The helpers split a
 * written file into section headers, the data lines of one section and the first field of each
 * line, which the tests compare as owner lists. WriteInstalledComponentFile needs a filled install
 * list, so tests call WriteComponentFile first to fill it.
 */
#include "MessageBoxCatcher.h"
#include "MessageCapture.h"
#include "MultiLineStream.h"
#include "SetupManager.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Office groups Writer, Calc and Tools. Writer needs Base, Calc needs Tools.
// Writer and Calc are selected, Tools and Base only required, Draw and its
// child Shapes neither; Five is a selected component of type 5.
const char* const kszComponentFile = "[Identification.1]\n"
                                     "Office,111,<D>,0,0,1111,0,Office,Office suite,,,Writer | Calc | Tools,,1,9.0,8,\n"
                                     "Writer,111,<D>,0,0,1111,100,Writer,%WriterText%,,,,Base,1,9.0,0,\n"
                                     "Calc,001,<D>,0,0,1111,100,Calc,Sheets,,,,Tools,1,9.0,0,\n"
                                     "Tools,000,<D>,0,0,1111,0,Tools,,,,,,1,9.0,0,\n"
                                     "Draw,000,<D>,0,0,1111,0,Draw,Drawing,,,Shapes,,1,9.0,0,\n"
                                     "Shapes,000,<D>,0,0,1111,0,Shapes,,,,,,1,9.0,0,\n"
                                     "[Identification.0]\n"
                                     "Base,000,<D>,0,0,1111,0,Base,,,,,,0,9.0,0,\n"
                                     "[Identification.5]\n"
                                     "Five,111,<D>,0,0,1111,0,Five,,,,,,5,9.0,0,\n"
                                     "[File1]\n"
                                     "Writer,<S>,writer.bin,<D>,writer.bin,2048,100000,0,1111,0,,0,1,0,,0,0,0,\n"
                                     "Calc,<S>,calc.bin,<D>,calc.bin,1024,100000,0,1111,0,,0,1,0,,0,0,0,\n"
                                     "[Dir1]\n"
                                     "Writer,<D>,writer,1111,100000,1,0,,0,\n"
                                     "Tools,<D>,tools,1111,100000,1,0,,0,\n"
                                     "Draw,<D>,draw,1111,100000,1,0,,0,\n"
                                     "[Dir0]\n"
                                     "Base,<D>,base,1111,100000,1,0,,0,\n"
                                     "[Dir5]\n"
                                     "Five,<D>,five,1111,100000,1,0,,0,\n"
                                     "[Strings]\n"
                                     "WriterText = Text documents\n";

// Splits text at newlines; getline drops each '\n', so a trailing newline adds no empty entry,
// while blank lines inside the text are kept.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> astrLines;
    std::istringstream stream(strText);
    std::string strLine;
    while (std::getline(stream, strLine))
        astrLines.push_back(strLine);
    return astrLines;
}

// The section lines of a text, in order.
std::vector<std::string> Sections(const std::string& strText)
{
    std::vector<std::string> astrSections;
    for (const std::string& strLine : Lines(strText))
    {
        // A line counts as a header only if it starts with '['; the empty check comes first so
        // that blank lines are never indexed.
        if (!strLine.empty() && strLine[0] == '[')
            astrSections.push_back(strLine);
    }
    return astrSections;
}

// The data lines of one section, in order.
std::vector<std::string> SectionLines(const std::string& strText, const std::string& strSection)
{
    std::vector<std::string> astrLines;
    // bIn turns on at a header that matches exactly and off at any other header, so a section that
    // appears twice contributes the lines of both parts; blank lines are skipped.
    bool bIn = false;
    for (const std::string& strLine : Lines(strText))
    {
        if (!strLine.empty() && strLine[0] == '[')
            bIn = strLine == strSection;
        else if (bIn && !strLine.empty())
            astrLines.push_back(strLine);
    }
    return astrLines;
}

std::string FirstField(const std::string& strLine)
{
    // With no comma, find gives npos and substr keeps the whole line; "Tools,<D>,tools,..." gives
    // "Tools".
    return strLine.substr(0, strLine.find(','));
}

// Maps each line to its owner, the name before its first comma.
std::vector<std::string> Owners(const std::vector<std::string>& astrLines)
{
    std::vector<std::string> astrOwners;
    for (const std::string& strLine : astrLines)
        astrOwners.push_back(FirstField(strLine));
    return astrOwners;
}

typedef std::vector<std::string> Strings_t;

// Each element a component holds, as kind and line.
std::set<std::string> ElementsOf(VSetupComponent* pComponent)
{
    // A set, so the comparison ignores element order and duplicates; each key is the element's
    // kind number, a colon and its line text.
    std::set<std::string> elements;
    VSetupComponent::ElementArray aElements;
    pComponent->GetElements(aElements);
    for (int i = 0; i < aElements.count(); ++i)
    {
        VSetupElement* pElement = *aElements.at(i);
        elements.insert(std::to_string(pElement->GetKind()) + ":" + pElement->GetLine().c_str());
    }
    return elements;
}

// Each test gets its own temporary folder and manager; a failed parse in SetUp aborts the test
// before its body runs.
class ComponentFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_strSource = PathIn("comp.tsw");
        WriteBytes(m_strSource, kszComponentFile);
        ASSERT_EQ(m_manager.ReadSetupFiles(m_strSource.c_str(), m_strSource.c_str(), 0, 0), 1);
    }

    std::string PathIn(const char* szName) const { return (m_dir.path() + "/" + szName).toStdString(); }
    VSetupComponent* Find(const char* szName) { return m_manager.FindComponent(szName); }

    // Declared before m_manager, so the manager is destroyed while the folder still exists.
    QTemporaryDir m_dir;
    std::string m_strSource;
    VSetupManager m_manager;
};

} // namespace

// Even with no components, all seven Identification sections 0 to 6 and the Strings section are
// written, each header after a blank line, and the strings text follows verbatim.
TEST(ComponentFileWriter, EmptyManagerWritesTheSectionFrame)
{
    QTemporaryDir dir;
    const std::string strPath = (dir.path() + "/empty.tsw").toStdString();
    VSetupManager manager;
    ASSERT_EQ(manager.WriteComponentFile(strPath.c_str(), "Name = Value"), 1);
    EXPECT_EQ(ReadBytes(strPath), "\n[Identification.0]\n\n[Identification.1]\n\n[Identification.2]\n"
                                  "\n[Identification.3]\n\n[Identification.4]\n\n[Identification.5]\n"
                                  "\n[Identification.6]\n\n[Strings]\nName = Value\n");
}

TEST_F(ComponentFileWriterTest, SelectionIsWrittenWithElementsInKindOrder)
{
    const std::string strPath = PathIn("selection.tsw");
    ASSERT_EQ(m_manager.WriteComponentFile(strPath.c_str(), "WriterText = Text documents"), 1);
    const std::string strText = ReadBytes(strPath);

    // Identification sections come first, then element sections only for the kinds and types that
    // have lines, Dir before File, with Strings last.
    EXPECT_EQ(Sections(strText),
              Strings_t({"[Identification.0]", "[Identification.1]", "[Identification.2]", "[Identification.3]",
                         "[Identification.4]", "[Identification.5]", "[Identification.6]", "[Dir0]", "[Dir1]", "[Dir5]",
                         "[File1]", "[Strings]"}));
    EXPECT_EQ(Owners(SectionLines(strText, "[Identification.1]")), Strings_t({"Office", "Writer", "Calc", "Tools"}))
        << "Draw is neither selected, required nor installed before, and its child goes with it";
    EXPECT_EQ(SectionLines(strText, "[Identification.1]")[0],
              "Office,111,<D>,0,0,1111,0,Office,Office suite,,,Writer | Calc | Tools,,1,9.0,8,");
    EXPECT_EQ(SectionLines(strText, "[Identification.1]")[1],
              "Writer,111,<D>,0,0,1111,100,Writer,%WriterText%,,,,Base,1,9.0,0,")
        << "lines keep their references";
    // Each component's elements, then those of its dependencies under its
    // own name.
    EXPECT_EQ(Owners(SectionLines(strText, "[Dir1]")), Strings_t({"Writer", "Writer", "Calc", "Tools"}));
    // The second Dir1 line is Base's "base" folder filed under Writer: Base has type 0, yet its
    // element goes into Writer's Dir1 section.
    EXPECT_EQ(SectionLines(strText, "[Dir1]")[1].substr(0, 14), "Writer,<D>,bas");
    EXPECT_EQ(SectionLines(strText, "[Strings]"), Strings_t({"WriterText = Text documents"}));
    // The file starts with a newline because every header is written after a blank line.
    EXPECT_EQ(strText.substr(0, 1), "\n");

    // Writing the selection fills the install list: Base from the type 0 section first, then the
    // type 1 components in file order, then Five of type 5.
    Strings_t astrInstalled;
    for (int i = 0; i < m_manager.m_aInstallList.count(); ++i)
        astrInstalled.push_back(m_manager.m_aInstallList.at(i)->GetName().c_str());
    EXPECT_EQ(astrInstalled, Strings_t({"Base", "Office", "Writer", "Calc", "Tools", "Five"}));
}

TEST_F(ComponentFileWriterTest, WrittenFileReadsBackToTheSameComponentsAndElements)
{
    const std::string strPath = PathIn("selection.tsw");
    ASSERT_EQ(m_manager.WriteComponentFile(strPath.c_str(), "WriterText = Text documents"), 1);

    VSetupManager again;
    ASSERT_EQ(again.ReadSetupFiles(strPath.c_str(), strPath.c_str(), 0, 0), 1);
    // Draw and Shapes were never written, so reading the file back does not create them.
    for (const char* szName : {"Draw", "Shapes"})
        EXPECT_EQ(again.FindComponent(szName), nullptr) << szName;
    for (const char* szName : {"Base", "Office", "Writer", "Calc", "Tools", "Five"})
    {
        SCOPED_TRACE(szName);
        VSetupComponent* pOld = Find(szName);
        VSetupComponent* pNew = again.FindComponent(szName);
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pNew->GetType(), pOld->GetType());
        EXPECT_EQ(pNew->GetLine(0), pOld->GetLine(0));
        EXPECT_EQ(pNew->IsSelected(), pOld->IsSelected());
        EXPECT_EQ(pNew->IsRequired(0, 0), pOld->IsRequired(0, 0));
        // A component now also holds the elements of its dependencies.
        std::set<std::string> expected = ElementsOf(pOld);
        // For Writer the expected set gains Base's folder, matching the dependency lines written
        // under Writer's name.
        VSetupComponent::ComponentArray aDependencies;
        pOld->GetDependencies(aDependencies);
        for (int i = 0; i < aDependencies.count(); ++i)
        {
            const std::set<std::string> dependency = ElementsOf(*aDependencies.at(i));
            expected.insert(dependency.begin(), dependency.end());
        }
        EXPECT_EQ(ElementsOf(pNew), expected);
    }
}

// The pruned writer drops the selected children of a group with flags 8 and rewrites the group's
// child list to the rest.
TEST_F(ComponentFileWriterTest, PrunedFileCutsSelectedChildrenOfGroups)
{
    const std::string strPath = PathIn("pruned.tsw");
    ASSERT_EQ(m_manager.WritePrunedComponentFile(strPath.c_str(), ""), 1);
    const std::string strText = ReadBytes(strPath);

    // Office (flags 8) keeps only the child that is required.
    EXPECT_EQ(Owners(SectionLines(strText, "[Identification.1]")), Strings_t({"Office", "Tools"}));
    EXPECT_EQ(SectionLines(strText, "[Identification.1]")[0],
              "Office,111,<D>,0,0,1111,0,Office,Office suite,,,Tools,,1,9.0,8,");
    // Pruning changes the tree in memory too: Writer loses its parent and Office keeps only Tools,
    // so later writes from this manager see the pruned tree.
    EXPECT_EQ(Find("Writer")->m_pParent, nullptr);
    EXPECT_EQ(Find("Office")->m_aChildren.count(), 1);
    // No dependency elements under their dependents' names.
    EXPECT_EQ(Owners(SectionLines(strText, "[Dir1]")), Strings_t({"Writer", "Tools"}));
    // File elements are unchanged: Writer and Calc both keep their lines.
    EXPECT_EQ(Owners(SectionLines(strText, "[File1]")), Strings_t({"Writer", "Calc"}));
}

// Writer is a selected component with no children, so WriteComponent writes nothing for it, while
// the required Tools is written.
TEST_F(ComponentFileWriterTest, WriteComponentLeavesOutSelectedLeaves)
{
    const std::string strPath = PathIn("direct.tsw");
    VSetupStream stream(strPath.c_str(), std::ios_base::out | std::ios_base::trunc);
    CStringArray astrNames;
    m_manager.WriteComponent(stream, Find("Writer"), astrNames, 1);
    m_manager.WriteComponent(stream, Find("Tools"), astrNames, 1);
    {
        // Inside this scope the two null components only produce assertion messages, which the
        // capture collects, and write no lines.
        MessageCapture capture;
        m_manager.WriteSelectedComponent(stream, nullptr, astrNames, 1);
        m_manager.WriteComponent(stream, nullptr, astrNames, 1);
        EXPECT_TRUE(capture.Contains("ASSERT: \"pComponent\" in SetupManager (864)"));
        EXPECT_TRUE(capture.Contains("ASSERT: \"pComponent\" in SetupManager (921)"));
    }
    stream.close();
    EXPECT_EQ(Owners(Lines(ReadBytes(strPath))), Strings_t({"Tools"}));

    // A stream that failed to open makes WriteSelectedComponent report an assertion on the output
    // file and write nothing.
    VSetupStream failed(PathIn("no/such/folder/x.tsw").c_str(), std::ios_base::out);
    ASSERT_TRUE(failed.fail());
    MessageCapture capture;
    m_manager.WriteSelectedComponent(failed, Find("Writer"), astrNames, 1);
    EXPECT_TRUE(capture.Contains("ASSERT: \"OutputFile\" in SetupManager (863)"));
}

TEST_F(ComponentFileWriterTest, InstalledFileHoldsCustomLinesAndShortElementLines)
{
    const std::string strPath = PathIn("installed.tsw");
    // With an empty install list the writer returns 0, and ReadBytes reporting "<missing>" shows
    // that no file was created.
    EXPECT_EQ(m_manager.WriteInstalledComponentFile(strPath.c_str(), 0), 0) << "nothing in the install list yet";
    EXPECT_EQ(ReadBytes(strPath), "<missing>");

    // Filling the install list by writing the selection first is what lets the installed writer
    // run.
    ASSERT_EQ(m_manager.WriteComponentFile(PathIn("selection.tsw").c_str(), ""), 1);
    // The target already lists an element that Writer gets merged in.
    WriteBytes(strPath, "[Identification]\nWriter,001,<D>,0,0,1111,0,,,,,,,1,9.0,0,\n"
                        "[Dir1]\nWriter,<D>,extra,1111,100000,1,0,,0,\n");
    ASSERT_EQ(m_manager.WriteInstalledComponentFile(strPath.c_str(), 0), 1);
    const std::string strText = ReadBytes(strPath);

    // The installed file has a single Identification section without a type number and no Strings
    // section.
    EXPECT_EQ(Sections(strText), Strings_t({"[Identification]", "[Dir1]", "[File1]"}));
    const Strings_t astrComponents = SectionLines(strText, "[Identification]");
    EXPECT_EQ(Owners(astrComponents), Strings_t({"Office", "Writer", "Calc", "Tools"})) << "types 0 and 5 are left out";
    // Against the source line the status becomes 001, the display name field after "Writer" is
    // emptied, the Base reference is dropped and the last field changes from 0 to 4.
    EXPECT_EQ(astrComponents[1], "Writer,001,<D>,0,0,1111,100,Writer,,,,,,1,9.0,4,")
        << "the custom line leaves out the type-0 dependency";
    // Three Writer lines: the "extra" one already in the target, Writer's own folder and Base's
    // folder under its name.
    EXPECT_EQ(Owners(SectionLines(strText, "[Dir1]")), Strings_t({"Writer", "Writer", "Writer", "Calc", "Tools"}));
    EXPECT_NE(strText.find("Writer,<D>,extra,"), std::string::npos);
    // File lines are shortened: the two source fields after the owner are left empty.
    EXPECT_EQ(SectionLines(strText, "[File1]")[0].substr(0, 30), "Writer,,,<D>,writer.bin,2048,1");
}

TEST_F(ComponentFileWriterTest, ElementSectionsAreMergedUntilALineWithoutOwner)
{
    // A file that does not exist counts as nothing to merge and returns 1.
    EXPECT_EQ(m_manager.ReadElementSections(PathIn("missing.tsw").c_str()), 1);

    const std::string strPath = PathIn("merge.tsw");
    WriteBytes(strPath, "[Identification.1]\nIgnored,,,,\n"
                        "[Dir1]\nCalc,<D>,first,1111,100000,1,0,,0,\n"
                        "[Strings]\nNot = an element\n"
                        "[Dir1]\n,<D>,no-owner,1111,100000,1,0,,0,\n"
                        "Calc,<D>,after,1111,100000,1,0,,0,\n");
    // The Identification line and the Strings section are not taken as elements; the line with an
    // empty owner stops the reading with 0.
    EXPECT_EQ(m_manager.ReadElementSections(strPath.c_str()), 0);
    const std::set<std::string> elements = ElementsOf(Find("Calc"));
    int nDirs = 0;
    for (const std::string& strElement : elements)
        nDirs += strElement.rfind("1:", 0) == 0;
    EXPECT_EQ(nDirs, 1) << "first is merged, after is not reached";

    // A single line of 1100 characters is enough to stop ReadElementSections with 0.
    WriteBytes(strPath, "[Dir1]\n" + std::string(1100, 'x') + "\n");
    EXPECT_EQ(m_manager.ReadElementSections(strPath.c_str()), 0) << "an overlong line ends the reading";
}

TEST_F(ComponentFileWriterTest, FailuresWriteNothing)
{
    MessageBoxCatcher boxes;
    // An empty name fails with a warning box and returns 0; three boxes are expected, one per
    // failing call.
    EXPECT_EQ(m_manager.WriteComponentFile("", ""), 0);
    EXPECT_EQ(m_manager.WritePrunedComponentFile("", ""), 0);
    // The install list must be filled so that the third failure comes from the empty name.
    ASSERT_EQ(m_manager.WriteComponentFile(PathIn("selection.tsw").c_str(), ""), 1);
    EXPECT_EQ(m_manager.WriteInstalledComponentFile("", 0), 0);
    ASSERT_EQ(boxes.Count(), 3);
    for (const SMessageBoxRequest& box : boxes.Boxes())
    {
        EXPECT_EQ(box.strText, "Error while opening file : Must specify an output filename");
        EXPECT_EQ(box.nIcon, static_cast<int>(QMessageBox::Warning));
    }

    // A link planted at the name is not written through, and the install
    // list stays as it was.
    const std::string strVictim = PathIn("victim");
    WriteBytes(strVictim, "keep me");
    // The mode is set so that the check at the end can tell whether the victim's permissions were
    // changed.
    chmod(strVictim.c_str(), 0600);
    const std::string strLink = PathIn("planted.tsw");
    ASSERT_EQ(symlink(strVictim.c_str(), strLink.c_str()), 0);
    // Remembered so it can be shown that failing writers leave the install list as it was.
    const int nInstalled = m_manager.m_aInstallList.count();
    EXPECT_EQ(m_manager.WriteComponentFile(strLink.c_str(), ""), 0);
    EXPECT_EQ(m_manager.WritePrunedComponentFile(strLink.c_str(), ""), 0);
    EXPECT_EQ(m_manager.WriteInstalledComponentFile(strLink.c_str(), 0), 0);
    EXPECT_EQ(m_manager.m_aInstallList.count(), nInstalled);
    EXPECT_EQ(ReadBytes(strVictim), "keep me");
    EXPECT_EQ(ModeOf(strVictim), 0600);
}

TEST_F(ComponentFileWriterTest, OnlyTheSelectionWritersBreakLongLines)
{
    // A display name of 1100 characters with a comma in its second half.
    const std::string strName = std::string(600, 'n') + "," + std::string(499, 'm');
    Find("Writer")->m_szDisplayName = strName.c_str();
    // The stored line is replaced as well, so the component's line carries the long name.
    Find("Writer")->m_strLine = ("Writer,111,<D>,0,0,1111,100," + strName + ",%WriterText%,,,,Base,1,9.0,0,").c_str();

    const std::string strSelection = PathIn("selection.tsw");
    ASSERT_EQ(m_manager.WriteComponentFile(strSelection.c_str(), ""), 1);
    // The selection writer breaks the long line after a comma with a backslash, a newline and a
    // tab.
    EXPECT_NE(ReadBytes(strSelection).find(",\\\n\t"), std::string::npos) << "broken after a comma";

    const std::string strInstalled = PathIn("installed.tsw");
    ASSERT_EQ(m_manager.WriteInstalledComponentFile(strInstalled.c_str(), 0), 1);
    const std::string strText = ReadBytes(strInstalled);
    // The installed writer keeps the whole 1100-character name on one unbroken line.
    EXPECT_EQ(strText.find("\\\n"), std::string::npos);
    EXPECT_NE(strText.find("Writer,001,<D>,0,0,1111,100," + strName + ","), std::string::npos);
}

// Component files can name a component among its own descendants. The
// writers leave out a child that is already on the way down from the
// top-level component, and write a component reached along two separate
// paths under both, as before.
TEST(ComponentFileWriter, ChildCyclesEndTheWriting)
{
    // Each case is a list of Identification.1 lines with the owners expected from each writer;
    // every case has a component named Top.
    const struct
    {
        const char* szName;
        const char* szComponents; // the lines of [Identification.1]
        Strings_t astrSelected;   // the owners WriteSelectedComponent writes
        Strings_t astrRequired;   // and those of WriteComponent
    } cases[] = {
        {"child lists itself",
         "Top,000,<D>,0,0,1111,0,Top,,,,Loop,,1,9.0,0,\n"
         "Loop,111,<D>,0,0,1111,0,Loop,,,,Loop,,1,9.0,0,\n",
         {"Top", "Loop"},
         {"Top"}},
        {"two children list each other",
         "Top,000,<D>,0,0,1111,0,Top,,,,A,,1,9.0,0,\n"
         "A,111,<D>,0,0,1111,0,A,,,,B,,1,9.0,0,\n"
         "B,111,<D>,0,0,1111,0,B,,,,A,,1,9.0,0,\n",
         {"Top", "A", "B"},
         {"Top", "A", "B"}},
        {"ring of three below the top",
         "Top,000,<D>,0,0,1111,0,Top,,,,A,,1,9.0,0,\n"
         "A,000,<D>,0,0,1111,0,A,,,,B,,1,9.0,0,\n"
         "B,000,<D>,0,0,1111,0,B,,,,C,,1,9.0,0,\n"
         "C,111,<D>,0,0,1111,0,C,,,,A | Leaf,,1,9.0,0,\n"
         "Leaf,111,<D>,0,0,1111,0,Leaf,,,,,,1,9.0,0,\n",
         {"Top", "A", "B", "C", "Leaf"},
         {"Top", "A", "B", "C"}},
        {"a shared child, no cycle",
         "Top,000,<D>,0,0,1111,0,Top,,,,L | R,,1,9.0,0,\n"
         "L,000,<D>,0,0,1111,0,L,,,,D,,1,9.0,0,\n"
         "R,000,<D>,0,0,1111,0,R,,,,D,,1,9.0,0,\n"
         "D,111,<D>,0,0,1111,0,D,,,,,,1,9.0,0,\n",
         {"Top", "L", "D", "R", "D"},
         {"Top", "L", "R"}},
    };
    // Each case gets its own folder and manager, so nothing of one case carries over to the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        QTemporaryDir dir;
        const std::string strSource = (dir.path() + "/cycle.tsw").toStdString();
        // Only an Identification section is written, so the components have no elements.
        WriteBytes(strSource, std::string("[Identification.1]\n") + c.szComponents);
        VSetupManager manager;
        ASSERT_EQ(manager.ReadSetupFiles(strSource.c_str(), strSource.c_str(), 0, 0), 1);
        VSetupComponent* pTop = manager.FindComponent("Top");
        ASSERT_NE(pTop, nullptr);

        const std::string strWritten = (dir.path() + "/written.tsw").toStdString();
        ASSERT_EQ(manager.WriteComponentFile(strWritten.c_str(), ""), 1);
        EXPECT_EQ(Owners(SectionLines(ReadBytes(strWritten), "[Identification.1]")), c.astrSelected);

        const std::string strDirect = (dir.path() + "/direct.tsw").toStdString();
        {
            VSetupStream stream(strDirect.c_str(), std::ios_base::out | std::ios_base::trunc);
            CStringArray astrNames;
            // The same name array is passed to both walks in turn.
            manager.WriteComponent(stream, pTop, astrNames, 1);
            // Nothing of the first walk is left on the path for the second.
            manager.WriteSelectedComponent(stream, pTop, astrNames, 1);
        }
        // The direct file holds WriteComponent's lines first, then WriteSelectedComponent's, since
        // that is the order of the calls.
        Strings_t astrBoth = c.astrRequired;
        astrBoth.insert(astrBoth.end(), c.astrSelected.begin(), c.astrSelected.end());
        EXPECT_EQ(Owners(Lines(ReadBytes(strDirect))), astrBoth);
    }
}
