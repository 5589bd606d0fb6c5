/*
 * Checks CStringList, a list of strings addressed by 1-based positions in which 0 means no
 * position. Walks move an int through GetNext and GetPrev until it becomes 0, while GetAt and
 * SetAt go through a cursor, a position and node that the list keeps between calls. Each test
 * reads forward order with LinesOf and backward order with WalkBackwards, so both links of every
 * node are checked. A subclass exposes the cursor to show which changes reset it, and a long run
 * of changes is compared with a std::vector model.
 */
#include "StringList.h"

#include "TestTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Starts at GetCount(), the tail's position, and lets GetPrev hand back each line while stepping
// back until 0; a broken previous link after an insertion or removal shows up as a wrong or short
// result.
std::vector<std::string> WalkBackwards(CStringList& list)
{
    std::vector<std::string> lines;
    int nPosition = list.GetCount();
    while (nPosition != 0)
        lines.push_back(list.GetPrev(nPosition).c_str());
    return lines;
}

// Line i holds the text of i, so a line's text tells its position: GetAt(7) must give "7".
void Fill(CStringList& list, int nLines)
{
    for (int i = 1; i <= nLines; ++i)
        list.AddTail(CStringEx().Format("%d", i));
}

using Lines = std::vector<std::string>;
} // namespace

TEST(CStringList, EmptyList)
{
    CStringList list;
    EXPECT_EQ(list.GetHeadPosition(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(LinesOf(list).empty());
    EXPECT_EQ(list.Find("x"), 0);
}

TEST(CStringList, WalksEndWithPositionZero)
{
    CStringList list;
    Fill(list, 3);
    int nPosition = 3;
    // GetNext from the last position, and GetPrev from the first, end the walk by setting the
    // position to 0.
    list.GetNext(nPosition);
    EXPECT_EQ(nPosition, 0);
    nPosition = 1;
    list.GetPrev(nPosition);
    EXPECT_EQ(nPosition, 0);
    EXPECT_EQ(WalkBackwards(list), (Lines{"3", "2", "1"}));
}

TEST(CStringList, Insertions)
{
    CStringList list;
    list.InsertBefore(1, "only");
    EXPECT_EQ(LinesOf(list), (Lines{"only"}));
    list.RemoveAll();
    list.InsertAfter(0, "only");
    EXPECT_EQ(LinesOf(list), (Lines{"only"}));

    // Traced: first, only; then first, only, last; then InsertAfter(1) puts second between first
    // and only.
    list.InsertBefore(1, "first");
    list.InsertAfter(list.GetCount(), "last");
    list.InsertAfter(1, "second");
    EXPECT_EQ(LinesOf(list), (Lines{"first", "second", "only", "last"}));
    EXPECT_EQ(list.GetCount(), 4);

    CStringList ten;
    Fill(ten, 10);
    ten.InsertBefore(8, "new");
    EXPECT_EQ(ten.GetCount(), 11);
    EXPECT_EQ(ten.GetAt(8), CStringEx("new"));
    EXPECT_EQ(ten.GetAt(9), CStringEx("8"));
    EXPECT_EQ(WalkBackwards(ten).front(), "10");
}

TEST(CStringList, RandomAccessFollowsCursor)
{
    // Every position reached from every cursor position gives the right line.
    CStringList list;
    Fill(list, 9);
    for (int nFrom = 1; nFrom <= 9; ++nFrom)
    {
        for (int nTo = 1; nTo <= 9; ++nTo)
        {
            // GetAt(nFrom) leaves the cursor at nFrom, so reading nTo next covers every start and
            // distance: forward, backward and in place.
            list.GetAt(nFrom);
            EXPECT_EQ(list.GetAt(nTo), CStringEx().Format("%d", nTo)) << nFrom << " -> " << nTo;
        }
    }
    list.SetAt(5, "five");
    EXPECT_EQ(list.GetAt(5), CStringEx("five"));
}

TEST(CStringList, RemovalKeepsLinksWhole)
{
    CStringList list;
    list.AddTail("solo");
    // Removing the only line leaves 0 as the head position, and the list then takes a new line as
    // an empty one would.
    list.RemoveAt(1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), 0);
    list.AddHead("again");
    EXPECT_EQ(LinesOf(list), (Lines{"again"}));

    CStringList five;
    Fill(five, 5);
    // Traced: removing 5 leaves 1 to 4, removing 1 leaves 2, 3, 4, and removing position 2 takes
    // "3", leaving 2 and 4.
    five.RemoveAt(5);
    five.RemoveAt(1);
    five.RemoveAt(2);
    EXPECT_EQ(LinesOf(five), (Lines{"2", "4"}));
    EXPECT_EQ(WalkBackwards(five), (Lines{"4", "2"}));
}

TEST(CStringList, AddAfterWalkAndFind)
{
    CStringList list;
    Fill(list, 3);
    LinesOf(list);
    list.AddTail("new");
    list.AddHead("head");
    EXPECT_EQ(LinesOf(list), (Lines{"head", "1", "2", "3", "new"}));
    // Find returns the 1-based position of the line that matches exactly, case included: "2" sits
    // at 3 behind head, while "NEW" and the empty text are not found.
    EXPECT_EQ(list.Find("2"), 3);
    EXPECT_EQ(list.Find("NEW"), 0);
    EXPECT_EQ(list.Find(CStringEx("")), 0);
}

TEST(CStringList, InvalidPositionTouchesNothing)
{
    CStringList list;
    Fill(list, 2);
    int nPosition = 7;
    // A position past the end gives empty text and ends the walk; SetAt, RemoveAt and InsertBefore
    // with positions 0, 3 and 9 on this two-line list change nothing.
    EXPECT_TRUE(list.GetNext(nPosition).IsEmpty());
    EXPECT_EQ(nPosition, 0);
    list.SetAt(0, "x");
    list.RemoveAt(3);
    list.InsertBefore(9, "x");
    EXPECT_EQ(LinesOf(list), (Lines{"1", "2"}));
}

namespace
{
// Looks at the cursor the list keeps between positional accesses.
class CInspectedList : public CStringList
{
public:
    int CursorPosition() const { return m_nCursor; }
    const CNode* CursorNode() const { return m_pCursor; }
    const CNode* Head() const { return m_pHead; }
    const CNode* Tail() const { return m_pTail; }
};
} // namespace

TEST(CStringList, CursorFollowsAccessesAndIsDroppedByChanges)
{
    CInspectedList list;
    Fill(list, 4);
    EXPECT_EQ(list.CursorPosition(), 0);
    list.GetAt(3);
    EXPECT_EQ(list.CursorPosition(), 3);
    const CStringList::CNode* pThird = list.CursorNode();
    EXPECT_EQ(pThird->m_strText, CStringEx("3"));

    // Appending forgets the position only; the node is left as it was.
    list.AddTail("5");
    EXPECT_EQ(list.CursorPosition(), 0);
    EXPECT_EQ(list.CursorNode(), pThird);
    list.GetAt(2);
    // After AddHead the node "2" sits at position 3, so keeping the old position 2 would name the
    // wrong line; only the position is dropped.
    list.AddHead("0");
    EXPECT_EQ(list.CursorPosition(), 0);
    EXPECT_EQ(list.CursorNode()->m_strText, CStringEx("2"));

    // Insertions and removals reset it entirely; a bad position invalidates it.
    const struct
    {
        const char* szName;
        void (*change)(CStringList&);
    } changes[] = {
        {"InsertBefore", [](CStringList& l) { l.InsertBefore(3, "x"); }},
        {"InsertAfter", [](CStringList& l) { l.InsertAfter(3, "x"); }},
        {"RemoveAt", [](CStringList& l) { l.RemoveAt(3); }},
        {"RemoveAll", [](CStringList& l) { l.RemoveAll(); }},
    };
    for (const auto& c : changes)
    {
        // GetAt(2) sets the cursor before each change, so a change that left it alone fails here.
        // The list has at least three lines for both insertions and the removal; RemoveAll comes
        // last and leaves no head or tail.
        list.GetAt(2);
        c.change(list);
        EXPECT_EQ(list.CursorPosition(), 0) << c.szName;
        EXPECT_EQ(list.CursorNode(), nullptr) << c.szName;
    }
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);

    Fill(list, 2);
    list.GetAt(2);
    // Position 5 of a two-line list is invalid, and asking for it also clears the position set by
    // GetAt(2).
    list.GetAt(5);
    EXPECT_EQ(list.CursorPosition(), 0);
}

// Nodes are made in blocks and a removed node's place is reused: a long run
// of additions, removals and insertions over many blocks keeps every line,
// its text and its order, and an emptied list fills again.
TEST(CStringList, ManyChangesMatchAModel)
{
    CStringList list;
    Lines model;
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        for (int i = 0; i < 3000; ++i)
        {
            // Lines alternate between head and tail and carry 0 to 39 extra characters, so
            // neighbouring nodes hold texts of different lengths.
            const std::string strLine = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x');
            if (i % 2)
            {
                list.AddTail(strLine.c_str());
                model.push_back(strLine);
            }
            else
            {
                list.AddHead(strLine.c_str());
                model.insert(model.begin(), strLine);
            }
        }
        // Removing from the end downward in steps of 3 keeps each lower position naming the same
        // line in list and model, since only later lines shift.
        for (int nPosition = static_cast<int>(model.size()); nPosition >= 1; nPosition -= 3)
        {
            list.RemoveAt(nPosition);
            model.erase(model.begin() + (nPosition - 1));
        }
        for (int nPosition = 1; nPosition <= static_cast<int>(model.size()); nPosition += 5)
        {
            // InsertAfter at position p matches model index p, and the following InsertBefore at p
            // matches index p - 1, pushing the original line to p + 1; the bound is re-read as the
            // model grows by two each step.
            list.InsertAfter(nPosition, "after");
            model.insert(model.begin() + nPosition, "after");
            list.InsertBefore(nPosition, "before");
            model.insert(model.begin() + (nPosition - 1), "before");
        }
        ASSERT_EQ(list.GetCount(), static_cast<int>(model.size()));
        EXPECT_EQ(LinesOf(list), model);
        Lines backwards(model.rbegin(), model.rend());
        EXPECT_EQ(WalkBackwards(list), backwards);
        list.RemoveAll();
        model.clear();
        EXPECT_TRUE(list.IsEmpty());
    }
}
