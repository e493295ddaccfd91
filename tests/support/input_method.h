#pragma once
// What an input method sends a text control: a pre-edit (a dead key or a
// compose sequence under way, shown but not yet in the text) and a commit,
// which may replace a range around the caret (from the caret, length).
#include <QApplication>
#include <QInputMethodEvent>
#include <QList>
#include <QWidget>

namespace TestSupport {

struct Composition {
    QString preedit;
    QString commit;
    int replaceFrom = 0;
    int replaceLength = 0;
};

// Sends one input-method event, as the platform does, to the control.
inline void compose(QWidget* control, const Composition& step)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (!step.preedit.isEmpty())
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(step.preedit.size()), 1);
    QInputMethodEvent event(step.preedit, attributes);
    if (!step.commit.isEmpty() || step.replaceLength != 0)
        event.setCommitString(step.commit, step.replaceFrom, step.replaceLength);
    QApplication::sendEvent(control, &event);
}

inline void compose(QWidget* control, const QList<Composition>& steps)
{
    for (const Composition& step : steps)
        compose(control, step);
}

} // namespace TestSupport
