// Answers message boxes in tests instead of showing them, and keeps what
// each box would have shown (icon, caption, text, buttons), while the object
// lives.
#ifndef MESSAGEBOXCATCHER_H
#define MESSAGEBOXCATCHER_H

#include "MessageBox.h"

#include <deque>
#include <initializer_list>
#include <vector>

class MessageBoxCatcher
{
public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    // Queues the answers for the next boxes, in order: a button position, or
    // -1 for a box closed without a button. A box without a queued answer gets
    // its default button (position 0 when it has none).
    void Answer(std::initializer_list<int> answers);

    const std::vector<SMessageBoxRequest>& Boxes() const { return m_boxes; }
    int Count() const { return static_cast<int>(m_boxes.size()); }
    // The last box shown; only valid when Count() > 0.
    const SMessageBoxRequest& Last() const { return m_boxes.back(); }

private:
    std::vector<SMessageBoxRequest> m_boxes;
    std::deque<int> m_answers;
    MessageBoxHook m_previous;
};

#endif
