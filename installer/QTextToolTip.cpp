/*
 * Sets data-file tooltips on widgets, using QTextLabel's conversion with the tooltip buffer size.
 * A whole-widget tip goes into the widget's own tooltip. A rectangle tip is a CRectToolTip, a
 * child of the widget that filters its tooltip events and goes with it.
 */
#include "QTextToolTip.h"

#include "QTextLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace
{
// Shows one tip for one rectangle of a widget: the toolkit keeps one tooltip
// per widget, so each rectangle tip watches the widget's tooltip requests.
class CRectToolTip : public QObject
{
public:
    CRectToolTip(QWidget* pWidget, const QRect& rect, const QString& strTip)
        : QObject(pWidget), m_pWidget(pWidget), m_rect(rect), m_strTip(strTip)
    {
        pWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Returning true only after showing its tip lets a request outside the rectangle reach
        // other filters and the widget's own tooltip.
        if (pWatched != m_pWidget || pEvent->type() != QEvent::ToolTip)
            return false;
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        if (!m_rect.contains(pHelp->pos()))
            return false;
        // Passing the rectangle makes the toolkit hide the tip once the pointer leaves it.
        QToolTip::showText(pHelp->globalPos(), m_strTip, m_pWidget, m_rect);
        return true;
    }

private:
    QWidget* m_pWidget;
    QRect m_rect;
    QString m_strTip;
};

QString ConvertTip(const char* szText)
{
    return QTextLabel::convertText(szText, QTextLabel::kToolTipBufferSize);
}
} // namespace

QTextToolTip::QTextToolTip(QWidget* /*widget*/, QObject* /*group*/) : QObject(nullptr) {}

void QTextToolTip::add(QWidget* w, const char* szText)
{
    if (w)
        w->setToolTip(ConvertTip(szText));
}

void QTextToolTip::add(QWidget* w, const char* szText, QObject* /*g*/, const char* szLongText)
{
    if (!w)
        return;
    w->setToolTip(ConvertTip(szText));
    // A null long text clears the status tip.
    w->setStatusTip(QString::fromLatin1(szLongText ? szLongText : ""));
}

void QTextToolTip::add(QWidget* w, const QRect& r, const char* szText)
{
    if (w)
        new CRectToolTip(w, r, ConvertTip(szText));
}

void QTextToolTip::add(QWidget* w, const QRect& r, const char* szText, QObject* /*g*/, const char* szLongText)
{
    if (!w)
        return;
    new CRectToolTip(w, r, ConvertTip(szText));
    w->setStatusTip(QString::fromLatin1(szLongText ? szLongText : ""));
}
