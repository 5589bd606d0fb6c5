// QTextToolTip: tooltips for texts from data files, with the same line-break
// conversion as QTextLabel (at most 255 characters of the tip are used).
//
// Only the static add operations are of use. Tooltip groups are gone from
// the toolkit; the group forms keep their arguments and show the long text
// as the widget's status tip, the place a group used to show it.
#ifndef QTEXTTOOLTIP_H
#define QTEXTTOOLTIP_H

#include <QObject>
#include <QRect>

class QWidget;

class QTextToolTip : public QObject
{
    Q_OBJECT

public:
    // The whole widget shows the converted tip.
    static void add(QWidget* w, const char* szText);
    // Also hands the long text, unconverted, to the group's place.
    static void add(QWidget* w, const char* szText, QObject* g, const char* szLongText);
    // The tip shows only while the pointer is inside r (widget coordinates).
    static void add(QWidget* w, const QRect& r, const char* szText);
    static void add(QWidget* w, const QRect& r, const char* szText, QObject* g, const char* szLongText);

protected:
    // No object of this class is meant to be made; the widget and group are
    // not kept.
    QTextToolTip(QWidget* widget, QObject* group);
};

#endif
