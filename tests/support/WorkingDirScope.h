// Makes a directory the working directory for the life of the object; a test
// fails when it cannot be entered.
#ifndef WORKINGDIRSCOPE_H
#define WORKINGDIRSCOPE_H

#include <QString>

class WorkingDirScope
{
public:
    explicit WorkingDirScope(const QString& strDir);
    ~WorkingDirScope();
    WorkingDirScope(const WorkingDirScope&) = delete;
    WorkingDirScope& operator=(const WorkingDirScope&) = delete;

private:
    QString m_strPrevious;
};

#endif
