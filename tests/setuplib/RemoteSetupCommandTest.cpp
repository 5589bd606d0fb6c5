#include "Component.h"
#include "RemoteSetupCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
VSetupComponent* FakeComponent(std::uintptr_t n)
{
    return reinterpret_cast<VSetupComponent*>(n);
}

// The records from pFirst on, following the next links to the end marker.
std::vector<RemoteSetupCommand*> Forwards(RemoteSetupCommand* pFirst)
{
    std::vector<RemoteSetupCommand*> records;
    for (RemoteSetupCommand* p = pFirst; p != RemoteSetupCommand::GetEndMarker() && records.size() < 10;
         p = p->GetNext())
        records.push_back(p);
    return records;
}

// The records from pLast back, following the previous links to null.
std::vector<RemoteSetupCommand*> Backwards(RemoteSetupCommand* pLast)
{
    std::vector<RemoteSetupCommand*> records;
    for (RemoteSetupCommand* p = pLast; p && records.size() < 10; p = p->GetPrev())
        records.insert(records.begin(), p);
    return records;
}
} // namespace

TEST(RemoteSetupCommand, DefaultRecord)
{
    RemoteSetupCommand command;
    EXPECT_EQ(command.GetPrev(), nullptr);
    EXPECT_EQ(command.GetNext(), RemoteSetupCommand::GetEndMarker());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(command.GetNext()), -1);
    EXPECT_EQ(command.GetType(), 0);
    EXPECT_EQ(command.GetComponent(), nullptr);
    EXPECT_EQ(command.GetParam(), 0);
    EXPECT_EQ(command.GetSecondParam(), 0);
    EXPECT_EQ(command.GetText(), nullptr);
    EXPECT_EQ(command.GetData(), nullptr);
    EXPECT_EQ(command.GetTextSize(), 0);
    EXPECT_EQ(command.GetDataSize(), 0);
}

TEST(RemoteSetupCommand, PayloadCopies)
{
    const struct
    {
        const char* szWhat;
        const char* pSource;
        int nLength;
        std::string strCopy; // empty: no copy
    } cases[] = {
        {"text", "abc", 3, std::string("abc\0\0\0\0", 7)},
        {"part of a longer text", "abcdef", 2, std::string("ab\0\0\0\0", 6)},
        {"zero byte inside", "a\0b", 3, std::string("a\0b\0\0\0\0", 7)},
        {"no length", "abc", 0, ""},
        {"negative length", "abc", -5, ""},
        {"no pointer", nullptr, 3, ""},
    };
    for (const auto& c : cases)
    {
        // With a length, the source lies in a buffer of exactly that many
        // bytes, so that reading past it is caught.
        std::vector<char> buffer;
        const char* pSource = c.pSource;
        if (c.pSource && c.nLength > 0)
        {
            buffer.assign(c.pSource, c.pSource + c.nLength);
            pSource = buffer.data();
        }

        RemoteSetupCommand command(eSetName, FakeComponent(0x10), 5, 6, pSource, c.nLength, pSource, c.nLength);
        for (auto [pCopy, nSize] :
             {std::pair(command.GetText(), command.GetTextSize()), std::pair(command.GetData(), command.GetDataSize())})
        {
            if (c.strCopy.empty())
            {
                EXPECT_EQ(pCopy, nullptr) << c.szWhat;
                EXPECT_EQ(nSize, 0) << c.szWhat;
                continue;
            }
            ASSERT_NE(pCopy, nullptr) << c.szWhat;
            EXPECT_NE(pCopy, pSource) << c.szWhat;
            ASSERT_EQ(nSize, static_cast<int>(c.strCopy.size())) << c.szWhat;
            EXPECT_EQ(std::string(pCopy, nSize), c.strCopy) << c.szWhat;
        }
        EXPECT_EQ(command.GetType(), eSetName);
        EXPECT_EQ(command.GetComponent(), FakeComponent(0x10));
        EXPECT_EQ(command.GetParam(), 5);
        EXPECT_EQ(command.GetSecondParam(), 6);
    }
}

TEST(RemoteSetupCommand, SecondParameterHoldsAPointer)
{
    RemoteSetupCommand target;
    const std::intptr_t nPointer = reinterpret_cast<std::intptr_t>(&target);
    RemoteSetupCommand command(eShareDestination, nullptr, 0, nPointer, nullptr, 0, nullptr, 0);
    EXPECT_EQ(command.GetSecondParam(), nPointer);

    // The second component may be given as a pointer, and a plain number
    // still names no component.
    VSetupComponent other("Other,001,<D>,0,0,1111,0,,,,,,,1,9.0,0,", 0);
    RemoteSetupCommand share(eShareDestination, nullptr, 0, &other, nullptr, 0, nullptr, 0);
    EXPECT_EQ(reinterpret_cast<VSetupComponent*>(share.GetSecondParam()), &other);
    RemoteSetupCommand plain(eSetName, nullptr, 0, 0, "x", 1, nullptr, 0);
    EXPECT_EQ(plain.GetSecondParam(), 0);
}

TEST(RemoteSetupCommand, QueueLinks)
{
    RemoteSetupCommand first;
    RemoteSetupCommand second;
    RemoteSetupCommand third;
    EXPECT_EQ(first.InsertAfter(nullptr), 0);
    EXPECT_EQ(first.InsertBefore(nullptr), 0);
    EXPECT_EQ(first.GetNext(), RemoteSetupCommand::GetEndMarker());

    // Appending behind the tail, as the queue does.
    EXPECT_EQ(first.InsertAfter(&third), 1);
    EXPECT_EQ(third.GetNext(), RemoteSetupCommand::GetEndMarker());
    // Inserting between two records.
    EXPECT_EQ(first.InsertAfter(&second), 1);
    const std::vector<RemoteSetupCommand*> all = {&first, &second, &third};
    EXPECT_EQ(Forwards(&first), all);
    EXPECT_EQ(Backwards(&third), all);

    // Unlinking the head: the second record becomes the first; the unlinked
    // record keeps its own links.
    EXPECT_EQ(first.Unlink(), 1);
    EXPECT_EQ(second.GetPrev(), nullptr);
    EXPECT_EQ(first.GetNext(), &second);
    EXPECT_EQ(Forwards(&second), (std::vector<RemoteSetupCommand*>{&second, &third}));

    // Unlinking the tail.
    EXPECT_EQ(third.Unlink(), 1);
    EXPECT_EQ(second.GetNext(), RemoteSetupCommand::GetEndMarker());
    EXPECT_EQ(third.GetPrev(), &second);

    // A record that is alone: nothing changes.
    RemoteSetupCommand alone;
    EXPECT_EQ(alone.Unlink(), 1);
    EXPECT_EQ(alone.GetPrev(), nullptr);
    EXPECT_EQ(alone.GetNext(), RemoteSetupCommand::GetEndMarker());
}

TEST(RemoteSetupCommand, InsertBeforeAndUnlinkInTheMiddle)
{
    RemoteSetupCommand first;
    RemoteSetupCommand second;
    RemoteSetupCommand third;
    // Before the head: the new record becomes the head.
    EXPECT_EQ(third.InsertBefore(&first), 1);
    EXPECT_EQ(first.GetPrev(), nullptr);
    EXPECT_EQ(first.GetNext(), &third);
    // Before a record that has a previous one.
    EXPECT_EQ(third.InsertBefore(&second), 1);
    const std::vector<RemoteSetupCommand*> all = {&first, &second, &third};
    EXPECT_EQ(Forwards(&first), all);
    EXPECT_EQ(Backwards(&third), all);

    EXPECT_EQ(second.Unlink(), 1);
    EXPECT_EQ(Forwards(&first), (std::vector<RemoteSetupCommand*>{&first, &third}));
    EXPECT_EQ(Backwards(&third), (std::vector<RemoteSetupCommand*>{&first, &third}));
}

TEST(RemoteSetupCommand, OwnedRecordsAreDeletedThroughTheBase)
{
    // The queue's owner deletes records after unlinking them; the copies go
    // with them (the sanitizer build reports a leak otherwise).
    const char szText[] = "<D>/opt";
    RemoteSetupCommand* pHead =
        new RemoteSetupCommand(eSetDestination, nullptr, 0, 0, szText, std::strlen(szText), szText, 2);
    RemoteSetupCommand* pTail = new RemoteSetupCommand(eSetName, nullptr, 0, 0, "n", 1, nullptr, 0);
    pHead->InsertAfter(pTail);
    for (RemoteSetupCommand* p = pHead; p != RemoteSetupCommand::GetEndMarker();)
    {
        RemoteSetupCommand* pNext = p->GetNext();
        p->Unlink();
        delete p;
        p = pNext;
    }
}
