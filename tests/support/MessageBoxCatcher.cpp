/*
 * Installs a message box hook that records each request and takes answers from a queue, and
 * reinstalls the replaced hook on destruction.
 */
#include "MessageBoxCatcher.h"

MessageBoxCatcher::MessageBoxCatcher()
{
    m_previous = SetMessageBoxHook(
        [this](const SMessageBoxRequest& request)
        {
            m_boxes.push_back(request);
            if (m_answers.empty())
                return request.nDefault >= 0 ? request.nDefault : 0;
            const int nAnswer = m_answers.front();
            m_answers.pop_front();
            return nAnswer;
        });
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    // Because the saved hook is reinstalled, catchers can nest as long as they are destroyed in
    // reverse order.
    SetMessageBoxHook(m_previous);
}

void MessageBoxCatcher::Answer(std::initializer_list<int> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}
