/*
 * Implements a tree widget item that acts as a check box, a radio button or a controller, along
 * with the delegate that paints it and turns clicks into state changes. Each item installs the
 * shared CheckListDelegate on its tree and hands its own address to it under the private
 * kItemRole, so the delegate can find the item from a model index and forward painting, size
 * hints, indicator clicks and the space key to it. setOn and activate change an item's state.
 * stateChange pushes the new state down to the children and up to the parent when all siblings
 * agree, and it announces each change through m_signalProcess. The controller icon and the line
 * bitmaps are globals shared by all items; they are made on first use and freed by a Qt post
 * routine.
 */
#include "checklistex.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVariant>

namespace
{
// The pictures all items share. They live on the heap and are freed by the
// post routine, so none outlives the application.
QPixmap* gpControllerIcon = nullptr;
// Both line bitmaps are made together by EnsureLineBitmaps the first time branches are painted in
// the Windows look.
QBitmap* gpVerticalLine = nullptr;
QBitmap* gpHorizontalLine = nullptr;
// Guards against adding the post routine twice. qCleanupCheckListPixmaps clears it, so pictures
// made again under a later application register a new cleanup.
bool gbCleanupRegistered = false;

// The length of the pieces the branch lines are drawn from.
constexpr int kLineBitmapLength = 128;

// A yellow square with a black outline and a grey shadow.
// clang-format off
const char* const kControllerXpm[] = {
    "16 16 4 1",
    "  c None",
    ". c #000000000000",
    "X c #FFFFFFFF0000",
    "o c #C71BC30BC71B",
    "                ",
    "                ",
    " ..........     ",
    " .XXXXXXXX.     ",
    " .XXXXXXXX.oo   ",
    " .XXXXXXXX.oo   ",
    " .XXXXXXXX.oo   ",
    " .XXXXXXXX.oo   ",
    " .XXXXXXXX.oo   ",
    " .XXXXXXXX.oo   ",
    " .XXXXXXXX.oo   ",
    " ..........oo   ",
    "   oooooooooo   ",
    "   oooooooooo   ",
    "                ",
    "                "};
// clang-format on

void RegisterCleanup()
{
    // Called by every lazy creator, but the routine is added only once per cleanup cycle.
    if (gbCleanupRegistered)
        return;
    gbCleanupRegistered = true;
    qAddPostRoutine(qCleanupCheckListPixmaps);
}

// A line bitmap whose first column (vertical) or first row (horizontal) is
// set; the bitmap is its own mask.
QBitmap* MakeLineBitmap(bool bVertical)
{
    // The bitmap is 3 pixels across and 128 long, e.g. 3 by 128 for the vertical piece, with only
    // its first column or row set.
    const int nWidth = bVertical ? 3 : kLineBitmapLength;
    const int nHeight = bVertical ? kLineBitmapLength : 3;
    QBitmap* pBitmap = new QBitmap(nWidth, nHeight);
    pBitmap->fill(Qt::color0);
    {
        // The painter is ended at the close of this block, before the bitmap is read as its own
        // mask.
        QPainter painter(pBitmap);
        painter.setPen(Qt::color1);
        if (bVertical)
            painter.drawLine(0, 0, 0, nHeight - 1);
        else
            painter.drawLine(0, 0, nWidth - 1, 0);
    }
    // With itself as mask, the unset pixels become transparent, so a drawn piece covers only its
    // one-pixel line.
    pBitmap->setMask(*pBitmap);
    return pBitmap;
}

// Makes each missing bitmap only once; later calls just repeat the registration check.
void EnsureLineBitmaps()
{
    if (!gpVerticalLine)
        gpVerticalLine = MakeLineBitmap(true);
    if (!gpHorizontalLine)
        gpHorizontalLine = MakeLineBitmap(false);
    RegisterCleanup();
}

// The model role under which an item hands its own address to the delegate.
constexpr int kItemRole = Qt::UserRole + 0x4358;

// Starts from the view's font, or a default QFont when the item has no view, and resolves the
// item's own FontRole over it, so attributes the item leaves unset come from the view.
QFont FontOf(const QTreeWidgetItem* pItem, int nColumn)
{
    const QTreeWidget* lv = pItem->treeWidget();
    QFont font = lv ? lv->font() : QFont();
    const QVariant v = pItem->data(nColumn, Qt::FontRole);
    if (v.isValid())
        font = v.value<QFont>().resolve(font);
    return font;
}

// A QCheckListItemEx reports its own computed height. Another item uses its laid-out row, and gets
// kMinimumHeight when it has no view or its rect is empty, such as a row not laid out.
int HeightOf(const QTreeWidgetItem* pItem)
{
    if (const QCheckListItemEx* pCheck = dynamic_cast<const QCheckListItemEx*>(pItem))
        return pCheck->height();
    const QTreeWidget* lv = pItem->treeWidget();
    const int nHeight = lv ? lv->visualItemRect(pItem).height() : 0;
    return nHeight > 0 ? nHeight : QCheckListItemEx::kMinimumHeight;
}

// The row itself, plus the total of each shown child when expanded, recursively. For example, an
// expanded row of 20 with two shown, collapsed leaf children of 18 each gives 56. Hidden children
// add nothing.
int TotalHeightOf(const QTreeWidgetItem* pItem)
{
    int nHeight = HeightOf(pItem);
    if (!pItem->isExpanded())
        return nHeight;
    for (int i = 0; i < pItem->childCount(); ++i)
    {
        if (!pItem->child(i)->isHidden())
            nHeight += TotalHeightOf(pItem->child(i));
    }
    return nHeight;
}

// Paints the items of a tree widget and their branch lines, and turns a
// click on an item's indicator or the space key into the item's activation.
class CheckListDelegate : public QStyledItemDelegate
{
public:
    // The view is both the QObject parent, which deletes the delegate, and the source of
    // indentation, style and geometry.
    explicit CheckListDelegate(QTreeWidget* pView) : QStyledItemDelegate(pView), m_pView(pView) {}

    // Indexes that carry no QCheckListItemEx go to the standard painting. Otherwise, the item
    // paints in its own coordinates from (0,0), clipped to the cell. Branch lines follow only in
    // the tree column, which is column 0 when treePosition is -1, and they are painted after
    // restore, in view coordinates.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QCheckListItemEx* pItem = ItemOf(index);
        if (!pItem)
        {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(0, 0, option.rect.width(), option.rect.height());
        pItem->paintCell(painter, option.palette, index.column(), option.rect.width(), AlignmentOf(index));
        painter->restore();
        if (index.column() == m_pView->treePosition() || (m_pView->treePosition() < 0 && index.column() == 0))
            PaintRowBranches(painter, option, pItem);
    }

    // The width comes from the item's own measure for that column with its resolved font, and the
    // height from the item's height, so the view lays out rows as the item paints them.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QCheckListItemEx* pItem = ItemOf(index);
        if (!pItem)
            return QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(FontOf(pItem, index.column()));
        return QSize(pItem->width(fm, m_pView, index.column()), pItem->height());
    }

    // Press and double-click are claimed only when they hit the indicator, so the view does not
    // act on them. The release activates the item only if it is also on the indicator. Space or
    // Select activates in any column. Every other event is left to the view.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        QCheckListItemEx* pItem = ItemOf(index);
        if (!pItem)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type())
        {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return OnIndicator(static_cast<QMouseEvent*>(event), option, pItem, index.column());
        case QEvent::MouseButtonRelease:
            if (!OnIndicator(static_cast<QMouseEvent*>(event), option, pItem, index.column()))
                return false;
            pItem->activate();
            return true;
        case QEvent::KeyPress:
        {
            const int nKey = static_cast<QKeyEvent*>(event)->key();
            if (nKey != Qt::Key_Space && nKey != Qt::Key_Select)
                return false;
            pItem->activate();
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The data override returns the item's address under kItemRole. Items of other classes give an
    // invalid variant and thus null. The dynamic_cast rejects an address that is not a
    // QCheckListItemEx.
    static QCheckListItemEx* ItemOf(const QModelIndex& index)
    {
        const QVariant v = index.data(kItemRole);
        if (!v.isValid())
            return nullptr;
        return dynamic_cast<QCheckListItemEx*>(reinterpret_cast<QTreeWidgetItem*>(v.value<quintptr>()));
    }

    // Left alignment when the model gives none.
    static int AlignmentOf(const QModelIndex& index)
    {
        const QVariant v = index.data(Qt::TextAlignmentRole);
        return v.isValid() ? v.toInt() : int(Qt::AlignLeft);
    }

    // Only a left click in column 0 on a non-controller counts. The indicator is kIndicatorWidth
    // wide, starts after the item margin and spans the full row height: with a cell left of 40 and
    // margin 1, it starts at x 41.
    bool OnIndicator(const QMouseEvent* pEvent, const QStyleOptionViewItem& option, QCheckListItemEx* pItem,
                     int nColumn) const
    {
        if (pEvent->button() != Qt::LeftButton || nColumn != 0 || pItem->type() == QCheckListItemEx::Controller)
            return false;
        const int nLeft = option.rect.left() + QCheckListItemEx::itemMargin(m_pView);
        const QRect indicator(nLeft, option.rect.top(), QCheckListItemEx::kIndicatorWidth, option.rect.height());
        return indicator.contains(pEvent->position().toPoint());
    }

    // Paints the branch lines left of the item's row: in each indentation
    // step, the part of its ancestor's branches that falls on this row.
    void PaintRowBranches(QPainter* painter, const QStyleOptionViewItem& option, QCheckListItemEx* pItem) const
    {
        // Each ancestor's strip lies one indentation further left. With indentation 20 and a cell
        // left of 60, the parent's branches fill x 40 to 60 and the grandparent's fill x 20 to 40.
        const int nIndent = m_pView->indentation();
        const int nRowTop = option.rect.top();
        const int nRowHeight = option.rect.height();
        int x = option.rect.left();
        for (QTreeWidgetItem* pAncestor = pItem->parent(); pAncestor; pAncestor = pAncestor->parent())
        {
            x -= nIndent;
            QCheckListItemEx* pCheck = dynamic_cast<QCheckListItemEx*>(pAncestor);
            // A plain QTreeWidgetItem ancestor ends the walk, so nothing is painted for it or for
            // any ancestor above it.
            if (!pCheck)
                break;
            const int nFirstChildTop = FirstShownChildTop(pAncestor);
            // An ancestor with no shown child has no branches; its strip is skipped, but x has
            // already moved past it.
            if (nFirstChildTop == INT_MIN)
                continue;
            painter->save();
            painter->setClipRect(x, nRowTop, nIndent, nRowHeight);
            painter->translate(x, nRowTop);
            // The y passed is the first shown child's top relative to this row, so the ancestor
            // can place its lines on the slice it is asked to paint. It is negative once that
            // child lies above the row.
            pCheck->paintBranches(painter, option.palette, nIndent, nFirstChildTop - nRowTop, nRowHeight,
                                  m_pView->style());
            painter->restore();
        }
    }

    // INT_MIN means no child is shown.
    int FirstShownChildTop(QTreeWidgetItem* pParent) const
    {
        for (int i = 0; i < pParent->childCount(); ++i)
        {
            if (!pParent->child(i)->isHidden())
                return m_pView->visualItemRect(pParent->child(i)).top();
        }
        return INT_MIN;
    }

    QTreeWidget* m_pView;
};

// Installs one delegate per view. A view that already uses a CheckListDelegate keeps it, and any
// other delegate is replaced.
void AttachDelegate(QTreeWidget* lv)
{
    if (lv && !dynamic_cast<CheckListDelegate*>(lv->itemDelegate()))
        lv->setItemDelegate(new CheckListDelegate(lv));
}

// Collects line segments as pairs of points.
void AddSegment(QList<QPoint>& points, int x1, int y1, int x2, int y2)
{
    // Each segment takes two consecutive entries; readers step through the list two at a time.
    points.append(QPoint(x1, y1));
    points.append(QPoint(x2, y2));
}
} // namespace

// Runs as a Qt post routine when the application object is destroyed, and clears the flag so a
// later application registers again.
void qCleanupCheckListPixmaps()
{
    delete gpControllerIcon;
    gpControllerIcon = nullptr;
    delete gpVerticalLine;
    gpVerticalLine = nullptr;
    delete gpHorizontalLine;
    gpHorizontalLine = nullptr;
    gbCleanupRegistered = false;
}

// Has no QObject parent; it lives inside its item as a member and is named after the item's text.
mySignalProcess::mySignalProcess(const QString& strName) : QObject(nullptr)
{
    setObjectName(strName);
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

QCheckListItemEx::QCheckListItemEx(QCheckListItemEx* parent, const char* text, int type)
    : QTreeWidgetItem(parent, QTreeWidgetItem::UserType), m_signalProcess(QString::fromLatin1(text)), m_nType(type),
      m_bOn(parent ? parent->m_bOn : false), m_nState(0), m_pExclusive(nullptr)
{
    setText(0, QString::fromLatin1(text));
    init();
    if (m_nType != RadioButton)
        return;
    if (parent && parent->m_nType == Controller)
        m_pExclusive = parent;
    else
        qWarning("QCheckListItemEx::QCheckListItemEx(), radio button must be child of a controller");
}

// A top-level item always starts off. A top-level radio button is kept but gets no controller, so
// setOn never turns off its siblings.
QCheckListItemEx::QCheckListItemEx(QTreeWidget* parent, const char* text, int type)
    : QTreeWidgetItem(parent, QTreeWidgetItem::UserType), m_signalProcess(QString::fromLatin1(text)), m_nType(type),
      m_bOn(false), m_nState(0), m_pExclusive(nullptr)
{
    setText(0, QString::fromLatin1(text));
    if (m_nType == RadioButton)
        qWarning("QCheckListItemEx::QCheckListItemEx(), radio button must be child of a QCheckListItemEx");
    init();
}

// A null pixmap leaves the decoration unset, and init then gives the controller the shared
// controller icon.
QCheckListItemEx::QCheckListItemEx(QTreeWidget* parent, const char* text, const QPixmap& p)
    : QTreeWidgetItem(parent, QTreeWidgetItem::UserType), m_signalProcess(QString::fromLatin1(text)),
      m_nType(Controller), m_bOn(false), m_nState(0), m_pExclusive(nullptr)
{
    setText(0, QString::fromLatin1(text));
    if (!p.isNull())
        setData(0, Qt::DecorationRole, p);
    init();
}

QCheckListItemEx::QCheckListItemEx(QCheckListItemEx* parent, const char* text, const QPixmap& p)
    : QTreeWidgetItem(parent, QTreeWidgetItem::UserType), m_signalProcess(QString::fromLatin1(text)),
      m_nType(Controller), m_bOn(parent ? parent->m_bOn : false), m_nState(0), m_pExclusive(nullptr)
{
    setText(0, QString::fromLatin1(text));
    if (!p.isNull())
        setData(0, Qt::DecorationRole, p);
    init();
}

// m_pExclusive serves two purposes. In a radio button it points to its controller, and in a
// controller it points to the child that is on. Both directions are cleared here so nothing
// reaches a destroyed item.
QCheckListItemEx::~QCheckListItemEx()
{
    // The children are deleted by the base item after this item's own part
    // is gone: they must not reach back to it as their controller.
    for (int i = 0; i < childCount(); ++i)
    {
        QCheckListItemEx* pChild = dynamic_cast<QCheckListItemEx*>(child(i));
        if (pChild && pChild->m_pExclusive == this)
            pChild->m_pExclusive = nullptr;
    }
    if (m_pExclusive && m_pExclusive->m_pExclusive == this)
        m_pExclusive->m_pExclusive = nullptr;
}

// Makes the shared icon on every construction, even for items that are not controllers. It
// attaches the delegate only when the item already belongs to a view.
void QCheckListItemEx::init()
{
    const QPixmap& icon = controllerIcon();
    if (m_nType == Controller && pixmap(0).isNull())
        setData(0, Qt::DecorationRole, icon);
    m_pExclusive = nullptr;
    m_nState = 0;
    AttachDelegate(treeWidget());
}

// The returned reference stays valid until the post routine deletes the pixmap.
const QPixmap& QCheckListItemEx::controllerIcon()
{
    if (!gpControllerIcon)
    {
        gpControllerIcon = new QPixmap(kControllerXpm);
        RegisterCleanup();
    }
    return *gpControllerIcon;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

QPixmap QCheckListItemEx::pixmap(int column) const
{
    // A decoration that cannot convert to a pixmap, or none at all, gives a null pixmap.
    const QVariant v = QTreeWidgetItem::data(column, Qt::DecorationRole);
    return v.canConvert<QPixmap>() ? v.value<QPixmap>() : QPixmap();
}

QCheckListItemEx* QCheckListItemEx::parentItem() const
{
    // Null for a top-level item or for a parent of another item class.
    return dynamic_cast<QCheckListItemEx*>(parent());
}

// The address is taken through the QTreeWidgetItem base, so the delegate's cast back to
// QTreeWidgetItem* yields the same pointer.
QVariant QCheckListItemEx::data(int column, int role) const
{
    if (role == kItemRole)
        return QVariant::fromValue(reinterpret_cast<quintptr>(static_cast<const QTreeWidgetItem*>(this)));
    return QTreeWidgetItem::data(column, role);
}

// Read from the view's dynamic "itemMargin" property; it is 1 when the property is unset or there
// is no view.
int QCheckListItemEx::itemMargin(const QTreeWidget* lv)
{
    if (!lv)
        return 1;
    const QVariant v = lv->property("itemMargin");
    return v.isValid() ? v.toInt() : 1;
}

// True only for a style named "windows" in any letter case; false for a null style.
bool QCheckListItemEx::isWindowsLook(const QStyle* s)
{
    return s && s->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------
// Changes
// ---------------------------------------------------------------------------

void QCheckListItemEx::setState(int nState)
{
    // Only the locked state forces the item on. It neither emits a signal nor repaints; the next
    // paint shows the change.
    m_nState = nState;
    if (nState == kLockedState)
        m_bOn = true;
}

// Nothing happens when the state is unchanged. A locked check box refuses to turn off. A
// controller's own m_bOn is never changed here; it is only repainted.
void QCheckListItemEx::setOn(bool bOn, bool bNotify)
{
    if (bOn == m_bOn)
        return;
    if (m_nType == CheckBox)
    {
        if (m_nState == kLockedState && !bOn)
            return;
        m_bOn = bOn;
        stateChange(bOn, bNotify);
    }
    else if (m_nType == RadioButton)
    {
        if (bOn)
        {
            // Traced: controller C has A on and B off. B.setOn(true) finds C linked to A, so C
            // turns A off with notification. A then unlinks itself, and finally B is turned on and
            // C is linked to B.
            if (m_pExclusive && m_pExclusive->m_pExclusive != this)
                m_pExclusive->turnOffChild();
            m_bOn = true;
            if (m_pExclusive)
                m_pExclusive->m_pExclusive = this;
        }
        else
        {
            if (m_pExclusive && m_pExclusive->m_pExclusive == this)
                m_pExclusive->m_pExclusive = nullptr;
            m_bOn = false;
        }
        stateChange(bOn, bNotify);
    }
    repaint();
}

// A click never turns a radio button off, because setOn(true) on an item that is already on
// returns at once. Controllers ignore activation.
void QCheckListItemEx::activate()
{
    if (m_nType == CheckBox)
        setOn(!m_bOn, true);
    else if (m_nType == RadioButton)
        setOn(true, true);
}

// Turns off the radio button that is on, with notification; it does nothing for other types or
// when no child is on.
void QCheckListItemEx::turnOffChild()
{
    if (m_nType == Controller && m_pExclusive)
        m_pExclusive->setOn(false, true);
}

// When bPropagate is set, each QCheckListItemEx child is set the same way, recursively. The parent
// is then set without propagation, so it does not push the state back down.
void QCheckListItemEx::stateChange(bool bOn, bool bPropagate)
{
    if (bPropagate)
    {
        for (int i = 0; i < childCount(); ++i)
        {
            if (QCheckListItemEx* pChild = dynamic_cast<QCheckListItemEx*>(child(i)))
                pChild->setOn(bOn, true);
        }
    }
    // The item announces its change before a parent that follows it does,
    // so one click signals the descendants, the item, then its ancestors
    // upwards.
    m_signalProcess.emitStateChanged(this);
    // Only QCheckListItemEx siblings are compared. With checkboxes X and Y under P, both off,
    // turning X on leaves P alone. Turning Y on as well sets P on, which then checks P's own
    // parent.
    if (QCheckListItemEx* pParent = parentItem())
    {
        bool bAllAgree = true;
        for (int i = 0; i < pParent->childCount() && bAllAgree; ++i)
        {
            const QCheckListItemEx* pSibling = dynamic_cast<const QCheckListItemEx*>(pParent->child(i));
            if (pSibling && pSibling->m_bOn != bOn)
                bAllAgree = false;
        }
        if (bAllAgree)
            pParent->setOn(bOn, false);
    }
    repaint();
}

// Updates the whole viewport rather than just this row.
void QCheckListItemEx::repaint()
{
    if (QTreeWidget* lv = treeWidget())
        lv->viewport()->update();
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

void QCheckListItemEx::setup()
{
    // The view asks the delegate for the height again.
    emitDataChanged();
}

// Font height or pixmap height, whichever is larger, plus the margin above and below, rounded up
// to even, and never less than kMinimumHeight. For example, a font of 15 with margin 1 gives 17,
// rounded up to 18.
int QCheckListItemEx::height() const
{
    const QFontMetrics fm(FontOf(this, 0));
    int nHeight = qMax(fm.height(), pixmap(0).height()) + 2 * itemMargin(treeWidget());
    if (nHeight % 2 > 0)
        ++nHeight;
    return qMax(nHeight, kMinimumHeight);
}

int QCheckListItemEx::totalHeight() const
{
    return TotalHeightOf(this);
}

// Text plus two margins, and the pixmap plus one margin when there is one. Column 0 adds another
// margin and kIndicatorWidth, except for a controller with a pixmap. A 50-pixel text on a check
// box with margin 1 therefore measures 53 plus kIndicatorWidth.
int QCheckListItemEx::width(const QFontMetrics& fm, const QTreeWidget* lv, int column) const
{
    const int nMargin = itemMargin(lv);
    int nWidth = fm.horizontalAdvance(text(column)) + 2 * nMargin;
    const QPixmap pm = pixmap(column);
    if (!pm.isNull())
        nWidth += pm.width() + nMargin;
    if (column != 0)
        return nWidth;
    nWidth += nMargin;
    if (!(m_nType == Controller && !pm.isNull()))
        nWidth += kIndicatorWidth;
    return nWidth;
}

// The row's top in viewport coordinates, or 0 without a view; paintBranches uses it for line
// parity.
int QCheckListItemEx::itemPos() const
{
    const QTreeWidget* lv = treeWidget();
    return lv ? lv->visualItemRect(this).top() : 0;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void QCheckListItemEx::paintBaseCell(QPainter* p, const QPalette& cg, int column, int width, int align)
{
    const QTreeWidget* lv = treeWidget();
    const int nMargin = itemMargin(lv);
    const int nHeight = height();
    // r is the x where the next element starts; the pixmap advances it by its width plus a margin.
    int r = nMargin;
    const QPixmap pm = pixmap(column);
    if (!pm.isNull())
    {
        p->drawPixmap(r, (nHeight - pm.height()) / 2, pm);
        r += pm.width() + nMargin;
    }
    const QString strText = text(column);
    // An empty text returns before any highlight, so such a cell never shows selection.
    if (strText.isEmpty())
        return;
    QColor textColor = cg.color(QPalette::Text);
    // Outside column 0, a selected row is highlighted only when the view shows focus on all
    // columns.
    if (isSelected() && (column == 0 || (lv && lv->allColumnsShowFocus())))
    {
        // The highlight starts one margin before the text, leaving the pixmap unhighlighted, and
        // runs to the cell's right edge.
        p->fillRect(r - nMargin, 0, width - r + nMargin, nHeight, cg.brush(QPalette::Highlight));
        textColor = cg.color(QPalette::HighlightedText);
    }
    p->setPen(textColor);
    p->setFont(FontOf(this, column));
    p->drawText(r, 0, width - nMargin - r, nHeight, align | Qt::AlignVCenter, strText);
}

// A null painter is ignored. Columns other than 0 get only the base cell, and column 0 needs a
// view for its indicator and style.
void QCheckListItemEx::paintCell(QPainter* p, const QPalette& cg, int column, int width, int align)
{
    if (!p)
        return;
    const int nHeight = height();
    p->fillRect(0, 0, width, nHeight, cg.brush(QPalette::Base));
    if (column != 0)
    {
        paintBaseCell(p, cg, column, width, align);
        return;
    }
    const QTreeWidget* lv = treeWidget();
    if (!lv)
        return;
    int r = itemMargin(lv);
    const bool bWindows = isWindowsLook(lv->style());
    const QColor textColor = cg.color(QPalette::Text);

    if (m_nType == Controller)
    {
        if (pixmap(0).isNull())
            r += kIndicatorWidth;
    }
    else
    {
        // y centres a box of kMinimumHeight in the row.
        const int y = (nHeight - kMinimumHeight) / 2;
        p->save();
        if (m_nType == CheckBox)
        {
            p->setPen(QPen(textColor, 2));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r, y + 2, 12, 12);
            if (m_bOn)
            {
                // A locked item's tick is red, so a user can tell it cannot be cleared.
                p->setPen(QPen(m_nState == kLockedState ? QColor(Qt::red) : QColor(Qt::black), 0));
                // The tick is made of seven vertical strokes, each 3 pixels long. Their tops at
                // y+6, y+7, y+8, then y+7, y+6, y+5 and y+4 form a V whose lowest point is the
                // third stroke.
                for (int k = 0; k < 7; ++k)
                {
                    const int nTop = k <= 2 ? y + 6 + k : y + 10 - k;
                    p->drawLine(r + 2 + k, nTop, r + 2 + k, nTop + 2);
                }
            }
        }
        else if (bWindows)
        {
            static const int kaLines[4][24] = {
                {1, 9, 1, 8, 0, 7, 0, 4, 1, 3, 1, 2, 2, 1, 3, 1, 4, 0, 7, 0, 8, 1, 9, 1},
                {2, 8, 1, 7, 1, 4, 2, 3, 2, 2, 3, 2, 4, 1, 7, 1, 8, 2, 9, 2},
                {2, 9, 3, 9, 4, 10, 7, 10, 8, 9, 9, 9, 9, 8, 10, 7, 10, 4, 9, 3},
                {2, 10, 3, 10, 4, 11, 7, 11, 8, 10, 9, 10, 10, 9, 10, 8, 11, 7, 11, 4, 10, 3, 10, 2}};
            static const int kaPointCounts[4] = {12, 10, 10, 12};
            p->setPen(textColor);
            for (int nLine = 0; nLine < 4; ++nLine)
            {
                QPolygon polyline;
                for (int i = 0; i < kaPointCounts[nLine]; ++i)
                    polyline.append(QPoint(kaLines[nLine][2 * i], kaLines[nLine][2 * i + 1] + y));
                p->drawPolyline(polyline);
            }
            if (m_bOn)
            {
                p->setPen(Qt::NoPen);
                p->setBrush(textColor);
                p->drawRect(5, y + 4, 2, 4);
                p->drawRect(4, y + 5, 4, 2);
            }
        }
        else
        {
            const int nMiddle = nHeight / 2;
            auto diamond = [nMiddle](int e)
            {
                QPolygon polygon;
                polygon << QPoint(7 - e, nMiddle) << QPoint(7, nMiddle - e) << QPoint(7 + e, nMiddle)
                        << QPoint(7, nMiddle + e);
                return polygon;
            };
            p->setPen(QPen(textColor, 0));
            p->setBrush(Qt::NoBrush);
            // The outline is three nested diamonds, with half-sizes 7, 6 and 5, centred on x 7 and
            // the row's middle; the on state fills a half-size-2 diamond at the same centre.
            for (int e = 7; e >= 5; --e)
                p->drawPolygon(diamond(e));
            if (m_bOn)
            {
                // The fill brush is restored so the surrounding restore is not the only guard.
                const QBrush previous = p->brush();
                p->setBrush(textColor);
                p->drawPolygon(diamond(2));
                p->setBrush(previous);
            }
        }
        p->restore();
        // Moves past the indicator.
        r += kIndicatorWidth;
    }

    // The text part is painted in shifted coordinates and a width reduced by r, so paintBaseCell
    // lays it out as if it started at 0.
    p->translate(r, 0);
    paintBaseCell(p, cg, 0, width - r, align);
    p->translate(-r, 0);
}

// w is the strip width (the indentation), y is the first shown child's top relative to this slice,
// and h is the slice height.
void QCheckListItemEx::paintBranches(QPainter* p, const QPalette& cg, int w, int y, int h, const QStyle* s)
{
    if (!p)
        return;
    p->fillRect(0, 0, w, h, cg.brush(QPalette::Base));
    // The double modulo turns a negative remainder into 0 or 1. For example, a sum of -3 gives -1,
    // then 1, then 1.
    const int nParity = ((itemPos() + height() - y) % 2 + 2) % 2;
    const int bx = w / 2;
    const bool bWindows = isWindowsLook(s);

    QList<QPoint> points;
    points.reserve(4 * childCount());
    int nChild = 0;
    auto nextShown = [this](int i)
    {
        while (i < childCount() && child(i)->isHidden())
            ++i;
        return i;
    };
    nChild = nextShown(nChild);
    // Skips children whose row ends above the slice, adding each one's full height with expanded
    // descendants. From y -40, a child of total 36 brings y to -4, and the next, 18 high, ends at
    // 14, so the loop stops there.
    while (nChild < childCount() && y + HeightOf(child(nChild)) <= 0)
    {
        y += TotalHeightOf(child(nChild));
        nChild = nextShown(nChild + 1);
    }

    int nTop = 0;
    int nLastMiddle = 0;
    while (nChild < childCount() && y < h)
    {
        QTreeWidgetItem* pChild = child(nChild);
        const int m = y + HeightOf(pChild) / 2;
        nLastMiddle = m;
        const bool bExpandable =
            pChild->childCount() > 0 || pChild->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
        // A child with children, or one forced to show an indicator, gets an 8 by 8 box around its
        // middle. The vertical line stops 5 above the box and starts again 5 below it.
        if (bExpandable)
        {
            p->setPen(cg.color(QPalette::Dark));
            p->setBrush(Qt::NoBrush);
            p->drawRect(bx - 4, m - 4, 8, 8);
            p->setPen(cg.color(QPalette::WindowText));
            if (bWindows)
            {
                p->drawLine(bx - 2, m, bx + 2, m);
                if (!pChild->isExpanded())
                    p->drawLine(bx, m - 2, bx, m + 2);
            }
            else
            {
                QPolygon triangle;
                if (pChild->isExpanded())
                    triangle << QPoint(bx - 2, m - 2) << QPoint(bx, m + 2) << QPoint(bx + 2, m - 2);
                else
                    triangle << QPoint(bx - 2, m - 2) << QPoint(bx + 2, m) << QPoint(bx - 2, m + 2);
                p->setBrush(cg.color(QPalette::WindowText));
                p->drawPolygon(triangle);
                p->setBrush(Qt::NoBrush);
            }
            AddSegment(points, bx, nTop, bx, m - 5);
            AddSegment(points, bx + 5, m, w, m);
            nTop = m + 5;
        }
        else
        {
            // A leaf gets only its horizontal stub from the vertical line to the strip's right
            // edge.
            AddSegment(points, bx + 1, m, w, m);
        }
        y += TotalHeightOf(pChild);
        nChild = nextShown(nChild + 1);
    }
    // While later children lie below the slice, the vertical line runs to the slice bottom;
    // otherwise it ends at the last painted child's middle, leaving no tail below the last child.
    const int nBottom = nChild < childCount() ? h : nLastMiddle;
    if (nTop < nBottom)
        AddSegment(points, bx, nTop, bx, nBottom);

    p->setPen(QPen(cg.color(QPalette::Text), 2));
    // Outside the Windows look, segments are plain 2-pixel lines.
    if (!bWindows)
    {
        for (int i = 0; i + 1 < points.count(); i += 2)
            p->drawLine(points.at(i), points.at(i + 1));
        return;
    }
    EnsureLineBitmaps();
    for (int i = 0; i + 1 < points.count(); i += 2)
    {
        const QPoint from = points.at(i);
        const QPoint to = points.at(i + 1);
        if (from.y() == to.y())
        {
            // Horizontal segments are tiled in 128-pixel pieces, with the last piece clipped: from
            // x 12 to 20, one 8-pixel piece.
            for (int x = from.x(); x < to.x(); x += kLineBitmapLength)
                p->drawPixmap(x, from.y(), *gpHorizontalLine, 0, 0, qMin(kLineBitmapLength, to.x() - x), 1);
        }
        else
        {
            int nStart = from.y();
            // The vertical start moves down one pixel when needed so its parity matches nParity,
            // keeping pieces painted for different rows in the same phase.
            if ((nStart & 1) != nParity)
                ++nStart;
            for (int yy = nStart; yy < to.y(); yy += kLineBitmapLength)
                p->drawPixmap(from.x(), yy, *gpVerticalLine, 0, 0, 1, qMin(kLineBitmapLength, to.y() - yy));
        }
    }
}
