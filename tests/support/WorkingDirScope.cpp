/*
 * Keeps the previous working directory from before the change and sets it back at destruction.
 */
#include "WorkingDirScope.h"

#include <QDir>

#include <gtest/gtest.h>

WorkingDirScope::WorkingDirScope(const QString& strDir) : m_strPrevious(QDir::currentPath())
{
    EXPECT_TRUE(QDir::setCurrent(strDir)) << strDir.toStdString();
}

WorkingDirScope::~WorkingDirScope()
{
    QDir::setCurrent(m_strPrevious);
}
