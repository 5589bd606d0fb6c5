/*
 * Reports a failed setup check through qWarning, then lets execution carry on.
 */
#include "SetupTypes.h"

#include <QtGlobal>

void SetupAssert(bool bCondition, LPCTSTR szExpression, LPCTSTR szSource, int nLine)
{
    if (bCondition)
        return;
    qWarning("ASSERT: \"%s\" in %s (%d)", szExpression ? szExpression : "", szSource ? szSource : "", nLine);
}
