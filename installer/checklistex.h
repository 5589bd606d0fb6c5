// QCheckListItemEx: an item of a tree widget that shows a check box, a radio
// button or, for a "controller" (the heading of a group of radio buttons), a
// small icon in front of its text. Beyond a plain check-list item it keeps a
// component state whose value 4 switches the item on and locks a check box
// on, passes an on/off change down to its children and up to its parent when
// all of the parent's children agree, announces every change of its on-state
// through the signal object it carries, and paints the tree's branch lines
// itself as solid lines in the text colour.
//
// The first item built on a tree widget gives the view a delegate that paints
// the items and branch lines as described here and turns a click on an
// item's indicator, or the space key on the current item, into activate().
#ifndef CHECKLISTEX_H
#define CHECKLISTEX_H

#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QTreeWidgetItem>

class QFontMetrics;
class QPainter;
class QStyle;
class QTreeWidget;
class QCheckListItemEx;

// The signal object of one item. Tree items are not Qt objects, so each item
// carries one of these to emit its change signal. It has no Qt parent: it is
// part of its item and goes with it, whatever order the items are deleted in.
class mySignalProcess : public QObject
{
    Q_OBJECT

public:
    explicit mySignalProcess(const QString& strName);

    // Emits StateChanged for the item.
    void emitStateChanged(QCheckListItemEx* pItem) { emit StateChanged(pItem); }

signals:
    void StateChanged(QCheckListItemEx* pItem);
};

class QCheckListItemEx : public QTreeWidgetItem
{
public:
    enum
    {
        RadioButton = 0,
        CheckBox = 1,
        Controller = 2
    };

    // The component state that switches an item on and locks a check box on.
    static constexpr int kLockedState = 4;
    // Room the check box or radio button takes in front of the text.
    static constexpr int kIndicatorWidth = 20;
    // The least height of an item.
    static constexpr int kMinimumHeight = 16;

    QCheckListItemEx(QCheckListItemEx* parent, const char* text, int type);
    QCheckListItemEx(QTreeWidget* parent, const char* text, int type);
    // Controllers with the picture p in column 0; a null picture gives the
    // shared controller icon.
    QCheckListItemEx(QTreeWidget* parent, const char* text, const QPixmap& p);
    QCheckListItemEx(QCheckListItemEx* parent, const char* text, const QPixmap& p);
    ~QCheckListItemEx() override;

    QCheckListItemEx(const QCheckListItemEx&) = delete;
    QCheckListItemEx& operator=(const QCheckListItemEx&) = delete;

    int type() const { return m_nType; }
    bool isOn() const { return m_bOn; }
    int state() const { return m_nState; }
    virtual QString text() const { return QTreeWidgetItem::text(0); }
    virtual QString text(int column) const { return QTreeWidgetItem::text(column); }
    // The picture of a column, null when it has none.
    QPixmap pixmap(int column) const;
    QTreeWidget* listView() const { return treeWidget(); }
    // The parent item when it is a check-list item.
    QCheckListItemEx* parentItem() const;
    // Answers the view's delegate with the item's own address besides the
    // ordinary roles.
    QVariant data(int column, int role) const override;

    // Stores the state; 4 also switches the item on, without repainting or
    // signalling.
    void setState(int nState);
    void setOn(bool bOn, bool bNotify);
    // What a user's activation does: a check box toggles, a radio button
    // switches on, a controller does nothing.
    virtual void activate();
    // For a controller: switches its current radio child off.
    void turnOffChild();
    virtual void stateChange(bool bOn, bool bPropagate);

    // Geometry and painting, called by the view's delegate.
    virtual void setup();
    virtual int width(const QFontMetrics& fm, const QTreeWidget* lv, int column) const;
    // The item's height as setup() computes it: the text or picture height
    // with the item margin above and below, made even, and at least 16.
    int height() const;
    // The height of the item with its shown descendants.
    int totalHeight() const;
    virtual void paintCell(QPainter* p, const QPalette& cg, int column, int width, int align);
    virtual void paintBranches(QPainter* p, const QPalette& cg, int w, int y, int h, const QStyle* s);
    void repaint();

    // The margin a view leaves around item texts: the view's "itemMargin"
    // property when set, else 1.
    static int itemMargin(const QTreeWidget* lv);
    // Whether a style is the "Windows" look.
    static bool isWindowsLook(const QStyle* s);
    // The shared controller icon, built on first use.
    static const QPixmap& controllerIcon();

    mySignalProcess m_signalProcess;
    int m_nType;
    bool m_bOn;
    int m_nState;
    QCheckListItemEx* m_pExclusive;

private:
    void init();
    void paintBaseCell(QPainter* p, const QPalette& cg, int column, int width, int align);
    int itemPos() const;
};

// Frees the pictures the items share; Qt runs it when the application ends.
void qCleanupCheckListPixmaps();

#endif
