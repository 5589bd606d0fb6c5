// Small component trees for the component tests: components built from
// their lines, elements of a chosen kind, all owned by the fixture.
#ifndef COMPONENTFIXTURE_H
#define COMPONENTFIXTURE_H

#include "Component.h"
#include "VSetupElement.h"

#include <memory>
#include <vector>

// An element whose record and short line can be told apart from its line.
class LineElement : public VSetupElement
{
public:
    LineElement(int nKind, CStringEx strText) : m_strText(strText) { SetKind(nKind); }
    CStringEx GetRecord() const override { return ",record " + m_strText; }
    CStringEx GetLine() const override { return ",line " + m_strText; }
    CStringEx GetShortLine() const override { return m_strShort; }

    CStringEx m_strText;
    CStringEx m_strShort = "";
};

class ComponentTree
{
public:
    // A component line with the given name, install mask text, type and
    // the remaining fields left empty.
    static CStringEx Line(CStringEx strName, CStringEx strMask = "000", int nType = 1)
    {
        return strName + "," + strMask + ",<D>,0,0,1111,0," + strName + ",,,,,," + CStringEx().Format("%d", nType) +
               ",1.0,4,";
    }

    VSetupComponent* Add(CStringEx strName, CStringEx strMask = "000", int nType = 1)
    {
        return Keep(new VSetupComponent(Line(strName, strMask, nType), 0));
    }
    VSetupComponent* AddLine(CStringEx strLine, int bResolve = 0)
    {
        return Keep(new VSetupComponent(strLine, bResolve));
    }
    VSetupElement* Element(int nKind = 13)
    {
        auto* pElement = new VSetupElement();
        pElement->SetKind(nKind);
        m_apElements.emplace_back(pElement);
        return pElement;
    }
    LineElement* TextElement(int nKind, CStringEx strText) { return Own(new LineElement(nKind, strText)); }
    template <class T> T* Own(T* pElement)
    {
        m_apElements.emplace_back(pElement);
        return pElement;
    }
    // Builds an element and attaches it to each given component.
    VSetupElement* Attached(std::initializer_list<VSetupComponent*> apHolders, int nKind = 13)
    {
        VSetupElement* pElement = Element(nKind);
        for (VSetupComponent* pHolder : apHolders)
            pHolder->AddElement(pElement);
        return pElement;
    }

    // Components go first: they hold pointers to the elements.
    ~ComponentTree()
    {
        m_apComponents.clear();
        m_apElements.clear();
    }

private:
    VSetupComponent* Keep(VSetupComponent* pComponent)
    {
        m_apComponents.emplace_back(pComponent);
        return pComponent;
    }

    std::vector<std::unique_ptr<VSetupElement>> m_apElements;
    std::vector<std::unique_ptr<VSetupComponent>> m_apComponents;
};

// The three install-type counters of an element, for comparisons.
struct Counters
{
    int nTypical;
    int nCompact;
    int nCustom;
    bool operator==(const Counters&) const = default;
};

inline Counters CountersOf(const VSetupElement* pElement)
{
    return {pElement->m_nTypicalCounter, pElement->m_nCompactCounter, pElement->m_nCustomCounter};
}

inline std::ostream& operator<<(std::ostream& os, const Counters& c)
{
    return os << "{" << c.nTypical << "," << c.nCompact << "," << c.nCustom << "}";
}

// The four install states of a component.
inline std::vector<int> StatesOf(const VSetupComponent* pComponent)
{
    return {pComponent->m_anState[0], pComponent->m_anState[1], pComponent->m_anState[2], pComponent->m_anState[3]};
}

#endif
