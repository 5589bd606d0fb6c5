#include "QButtonGroupBox.h"

#include <QAbstractButton>
#include <QButtonGroup>

QButtonGroupBox::QButtonGroupBox(QWidget* parent, const char* name) : QFrame(parent)
{
    m_pGroup = new QButtonGroup(this);
    if (name)
    {
        setObjectName(QString::fromLatin1(name));
        m_pGroup->setObjectName(QString::fromLatin1(name));
    }
    m_pGroup->setExclusive(true);
    connect(m_pGroup, &QButtonGroup::idClicked, this, &QButtonGroupBox::clicked);
    connect(m_pGroup, &QButtonGroup::idClicked, this, &QButtonGroupBox::idClicked);
}

void QButtonGroupBox::addButton(QAbstractButton* pButton, int nId)
{
    if (nId < 0)
        nId = m_nNextId;
    m_nNextId = qMax(m_nNextId, nId + 1);
    m_pGroup->addButton(pButton, nId);
}

QAbstractButton* QButtonGroupBox::button(int nId) const
{
    return m_pGroup->button(nId);
}

QList<QAbstractButton*> QButtonGroupBox::buttons() const
{
    return m_pGroup->buttons();
}

int QButtonGroupBox::id(QAbstractButton* pButton) const
{
    return m_pGroup->id(pButton);
}

int QButtonGroupBox::checkedId() const
{
    return m_pGroup->checkedId();
}

QAbstractButton* QButtonGroupBox::checkedButton() const
{
    return m_pGroup->checkedButton();
}

bool QButtonGroupBox::exclusive() const
{
    return m_pGroup->exclusive();
}

void QButtonGroupBox::setExclusive(bool bExclusive)
{
    m_pGroup->setExclusive(bExclusive);
}
