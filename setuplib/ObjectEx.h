// CObjectEx: the setup library's name for the Qt object base of its model
// classes. It adds nothing to QObject; classes derived from it show
// "CObjectEx" as their meta-object's superclass.
#ifndef OBJECTEX_H
#define OBJECTEX_H

#include <QObject>

class CObjectEx : public QObject
{
    Q_OBJECT

public:
    explicit CObjectEx(QObject* pParent = nullptr) : QObject(pParent) {}
    ~CObjectEx() override = default;
};

#endif
