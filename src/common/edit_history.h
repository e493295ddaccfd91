#pragma once
// The texts a text field held, edit by edit, for its undo and redo. Each step
// goes from the text, cursor and selection before an edit to the text and
// cursor after it, so undoing and redoing only ever bring back a text the
// field really held. Like a word processor, a run of typed characters (or of
// Backspaces, or of Deletes) at one moving cursor is one step.
#include <QList>
#include <QString>

class EditHistory {
public:
    // The selection runs from anchor to cursor; anchor == cursor: none.
    struct State {
        QString text;
        int cursor = 0;
        int anchor = 0;

        bool operator==(const State&) const = default;
    };

    // Forgets every step: the text was written by the program.
    void clear();
    // The user's edit changed before into after.
    void record(const State& before, const State& after);
    // The cursor or selection moved to now without an edit: the next edit
    // starts a step of its own.
    void moved(const State& now);
    // The program wrote the text anew in another form of the same content
    // (the same number, grouped or not): now takes the place of the state
    // between the steps done and the steps undone, so that an undo and the
    // redo after it, or a redo and the undo after it, come back to it; the
    // next edit starts a step of its own.
    void rewritten(const State& now);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The state before the last step done, which becomes undone. Only when canUndo().
    State undo();
    // The state after the first undone step, which becomes done again. Only when canRedo().
    State redo();

private:
    enum class Kind { Typing, Backspacing, Deleting, Other };
    struct Step {
        State before;
        State after;
        Kind kind = Kind::Other;
    };

    static Kind kindOf(const State& before, const State& after);

    QList<Step> steps_;
    qsizetype done_ = 0;   // steps_[0, done_) are done, the others undone
    bool open_ = false;    // the last step done may grow by an edit of its kind
};
