// QButtonGroupBox: a framed box that groups buttons under identifiers, as
// the designer-style pages lay them out. The frame is a plain widget; the
// grouping (identifiers, exclusive checking, the clicked identifier) is a
// QButtonGroup of the same object name that the box owns. The buttons keep
// their own parents.
#ifndef QBUTTONGROUPBOX_H
#define QBUTTONGROUPBOX_H

#include <QFrame>
#include <QList>
#include <QString>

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
    // The same, answering the identifier the button got.
    int insert(QAbstractButton* pButton, int nId = -1);
    QAbstractButton* button(int nId) const;
    QList<QAbstractButton*> buttons() const;
    int id(QAbstractButton* pButton) const;
    // The identifier of the button that is on; -1 when none is.
    int checkedId() const;
    QAbstractButton* checkedButton() const;
    bool exclusive() const;
    void setExclusive(bool bExclusive);
    QButtonGroup* group() const { return m_pGroup; }

    // A title drawn in the top edge of the frame; none by default.
    QString title() const { return m_strTitle; }
    void setTitle(const QString& strTitle);
    // Where the title stands along the top edge (left by default).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    void setAlignment(int nAlignment) { setAlignment(Qt::Alignment::fromInt(nAlignment)); }

signals:
    // The identifier of the button the user clicked.
    void clicked(int nId);
    void idClicked(int nId);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QButtonGroup* m_pGroup = nullptr;
    int m_nNextId = 0;
    QString m_strTitle;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

#endif
