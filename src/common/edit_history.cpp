/*
 * Keeps a linear list of edits split by done_: undo and redo move that mark and hand back a stored
 * state, while record() cuts off the undone tail before it adds or merges. open_ is true only
 * while the last step is also the last one done.
 */
#include "edit_history.h"

void EditHistory::clear()
{
    steps_.clear();
    done_ = 0;
    open_ = false;
}

void EditHistory::record(const State& before, const State& after)
{
    steps_.resize(done_);
    const Kind kind = kindOf(before, after);
    // open_ is tested first: it guarantees a step exists for last(). The before check refuses a
    // merge across a text or caret the step did not leave.
    if (open_ && kind != Kind::Other && steps_.last().kind == kind && steps_.last().after == before) {
        steps_.last().after = after;
    } else {
        steps_.append({before, after, kind});
        ++done_;
    }
    open_ = kind != Kind::Other;
}

void EditHistory::moved(const State& now)
{
    if (open_ && now != steps_.at(done_ - 1).after)
        open_ = false;
}

void EditHistory::rewritten(const State& now)
{
    if (done_ > 0)
        steps_[done_ - 1].after = now;
    if (done_ < steps_.size())
        steps_[done_].before = now;
    open_ = false;
}

EditHistory::State EditHistory::undo()
{
    open_ = false;
    return steps_.at(--done_).before;
}

EditHistory::State EditHistory::redo()
{
    open_ = false;
    return steps_.at(done_++).after;
}

// An edit at a caret that put characters in before it, or took them away
// before or after it; anything else (a selection replaced, a drop) is a step
// of its own.
EditHistory::Kind EditHistory::kindOf(const State& before, const State& after)
{
    const int at = before.cursor;
    if (before.anchor != at || after.anchor != after.cursor)
        return Kind::Other;
    const QStringView was(before.text);
    const QStringView is(after.text);
    const auto grown = static_cast<int>(is.size() - was.size());
    if (grown > 0 && after.cursor == at + grown && is.startsWith(was.left(at)) && is.endsWith(was.mid(at)))
        return Kind::Typing;
    // Backspace in "abc" at caret 2 gives "ac" at 1: grown is -1, "a" and "c" match.
    if (grown < 0 && after.cursor == at + grown && at + grown >= 0 && is.startsWith(was.left(at + grown))
        && is.endsWith(was.mid(at)))
        return Kind::Backspacing;
    // Delete in "abc" at caret 1 gives "ac", still at 1: the tail compared starts at 2.
    if (grown < 0 && after.cursor == at && is.startsWith(was.left(at)) && is.endsWith(was.mid(at - grown)))
        return Kind::Deleting;
    return Kind::Other;
}
