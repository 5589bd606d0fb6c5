/*
 * Wraps a QButtonGroup in a frame: most calls pass straight to the group, and the box adds
 * automatic identifiers and a title painted inside the frame. The group is the box's QObject child
 * and goes with it; buttons are only registered in it.
 */
#include "QButtonGroupBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPainter>

QButtonGroupBox::QButtonGroupBox(QWidget* parent, const char* name) : QFrame(parent)
{
    m_pGroup = new QButtonGroup(this);
    if (name)
    {
        setObjectName(QString::fromLatin1(name));
        m_pGroup->setObjectName(QString::fromLatin1(name));
    }
    m_pGroup->setExclusive(true);
    // Both signals carry the identifier of every click, so listeners of either name are told.
    connect(m_pGroup, &QButtonGroup::idClicked, this, &QButtonGroupBox::clicked);
    connect(m_pGroup, &QButtonGroup::idClicked, this, &QButtonGroupBox::idClicked);
}

void QButtonGroupBox::addButton(QAbstractButton* pButton, int nId)
{
    insert(pButton, nId);
}

int QButtonGroupBox::insert(QAbstractButton* pButton, int nId)
{
    // The counter only grows: insert(a) gives 0, insert(b, 5) gives 5 and insert(c) then gives 6.
    // insert(d, 2) gives 2 while the next identifier stays 7.
    if (nId < 0)
        nId = m_nNextId;
    m_nNextId = qMax(m_nNextId, nId + 1);
    m_pGroup->addButton(pButton, nId);
    return nId;
}

void QButtonGroupBox::setTitle(const QString& strTitle)
{
    m_strTitle = strTitle;
    update();
}

void QButtonGroupBox::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void QButtonGroupBox::paintEvent(QPaintEvent* pEvent)
{
    QFrame::paintEvent(pEvent);
    if (m_strTitle.isEmpty())
        return;
    QPainter painter(this);
    // The title sits 4 pixels in from each side of the contents, always at the top; only the
    // horizontal part of the alignment is used.
    const QRect rcTitle = contentsRect().adjusted(4, 0, -4, 0);
    painter.drawText(rcTitle, ((m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop).toInt(), m_strTitle);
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
