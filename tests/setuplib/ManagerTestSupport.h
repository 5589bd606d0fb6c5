// Small helpers shared by the component manager, setup manager and map tests:
// a fixture that keeps the global string table clean, component and element
// lines, and the names held by component lists.
#ifndef MANAGERTESTSUPPORT_H
#define MANAGERTESTSUPPORT_H

#include "ComponentManager.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace managertest
{

// Empties the global string table and its custom destination tags before
// and after every test, so that no test sees what another one defined.
class CleanStringTableTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearStringTable(); }
    void TearDown() override { ClearStringTable(); }

    static void ClearStringTable()
    {
        gStringTable.RemoveAllStrings();
        gStringTable.m_aCustomTags.DeleteAll();
    }
};

// The component description fixture of the tests folder.
inline std::string FixturePath(const char* szName)
{
    std::string strDir = __FILE__;
    strDir = strDir.substr(0, strDir.find_last_of('/'));
    return strDir + "/../fixtures/" + szName;
}

// A component line with the fields the tests vary; the others are plain.
struct ComponentLine
{
    std::string strName;
    std::string strMask = "111";
    std::string strChildren;
    std::string strDependencies;
    int nType = 1;
    std::string strFlags4 = "1111";
    std::string strOwnDestination = "0";
    std::string strDestination = "<D>";
    std::string strField9;
    std::string strField10;
    std::string strFlags32;

    CStringEx Text() const
    {
        const std::string strLine = strName + "," + strMask + "," + strDestination + "," + strOwnDestination + ",0," +
                                    strFlags4 + ",0," + strName + " display,," + strField9 + "," + strField10 + "," +
                                    strChildren + "," + strDependencies + "," + std::to_string(nType) + ",1.0,0," +
                                    strFlags32;
        return CStringEx(strLine.c_str());
    }
};

// A File element line of an owner with a size and a destination folder.
inline CStringEx FileLine(const std::string& strOwner, const std::string& strName, int nSize,
                          const std::string& strDestFolder = "<D>")
{
    const std::string strLine = strOwner + ",<S>," + strName + "," + strDestFolder + "," + strName + "," +
                                std::to_string(nSize) + ",100000,1,1111,0,|||0,1,1,1,,0,0,0";
    return CStringEx(strLine.c_str());
}

inline std::vector<std::string> Names(const CPtrArray<VSetupComponent>& aComponents)
{
    std::vector<std::string> names;
    for (int i = 0; i < aComponents.count(); ++i)
        names.push_back(aComponents.at(i)->m_szName.c_str());
    return names;
}

inline std::vector<std::string> Names(const CArrayEx<VSetupComponent*>& aHolders)
{
    std::vector<std::string> names;
    for (int i = 0; i < aHolders.count(); ++i)
        names.push_back((*aHolders.at(i))->m_szName.c_str());
    return names;
}

inline std::vector<std::string> DestNames(const CPtrArray<VSetupElement>& aElements)
{
    std::vector<std::string> names;
    for (int i = 0; i < aElements.count(); ++i)
        names.push_back(aElements.at(i)->m_strDestName.c_str());
    return names;
}

inline std::vector<std::string> DestNames(const CArrayEx<VSetupElement*>& aHolders)
{
    std::vector<std::string> names;
    for (int i = 0; i < aHolders.count(); ++i)
        names.push_back((*aHolders.at(i))->m_strDestName.c_str());
    return names;
}

} // namespace managertest

#endif
