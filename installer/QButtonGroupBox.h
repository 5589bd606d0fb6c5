// QButtonGroupBox: a framed box that groups buttons under identifiers, as
// the designer-style pages lay them out. The frame is a plain widget; the
// grouping (identifiers, exclusive checking, the clicked identifier) is a
// QButtonGroup of the same object name that the box owns. The buttons keep
// their own parents.
#ifndef QBUTTONGROUPBOX_H
#define QBUTTONGROUPBOX_H

#include <QFrame>
#include <QList>

class QAbstractButton;
class QButtonGroup;

class QButtonGroupBox : public QFrame
{
    Q_OBJECT

public:
    explicit QButtonGroupBox(QWidget* parent = nullptr, const char* name = nullptr);

    // Adds the button under nId; a negative nId takes the next identifier
    // from 0 on, in the order of insertion.
    void addButton(QAbstractButton* pButton, int nId = -1);
    QAbstractButton* button(int nId) const;
    QList<QAbstractButton*> buttons() const;
    int id(QAbstractButton* pButton) const;
    // The identifier of the button that is on; -1 when none is.
    int checkedId() const;
    QAbstractButton* checkedButton() const;
    bool exclusive() const;
    void setExclusive(bool bExclusive);
    QButtonGroup* group() const { return m_pGroup; }

signals:
    // The identifier of the button the user clicked.
    void clicked(int nId);
    void idClicked(int nId);

private:
    QButtonGroup* m_pGroup = nullptr;
    int m_nNextId = 0;
};

#endif
