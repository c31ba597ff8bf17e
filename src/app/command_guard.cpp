/*
 * Runs a command as a transaction over the edit image, the document and the history. The first two
 * are copied beforehand, while the history is only marked and then either released or rolled back.
 * Tool flags are not copied back: the tool is chosen again from the saved ones, once the data is
 * restored. The error is shown last, over the restored state.
 */
#include "app/command_guard.h"

#include "app/editor.h"
#include "platform/error.h"
#include "tools/selectors.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace {

struct Before {
    Surface picReal;
    Document document;
    ToolFlags tools;
};

KilnError describe(const std::exception_ptr& failure) {
    // Rethrowing lets the catch clauses sort the failure by type; bad_alloc must stand before its
    // base std::exception to get its own number.
    try {
        std::rethrow_exception(failure);
    } catch (const KilnError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return {error_code::OutOfMemory, "Out of memory"};
    } catch (const std::exception& ex) {
        return {error_code::InternalError, std::string("Internal error: ") + ex.what()};
    } catch (...) {
        return {error_code::InternalError, "Internal error"};
    }
}

void chooseAgain(Editor& e, const ToolFlags& tools) {
    // A stroke cut short is not recorded: the history stays as it was.
    e.gesture.StrokeActive = false;
    // The tool under an armed Pick Color: the pick is dropped.
    if (tools.inForce)
        chooseTool(e, *tools.inForce);
    else
        ResetTools(e);
}

void show(Dialogs& dialogs, const KilnError& error) {
    if (error.number != error_code::Cancelled)
        dialogs.message({error.message(), app::Title, Buttons::Ok, MessageIcon::None});
}

// Out of memory and not even the snapshot could be made: say so if possible.
void reportNoRoom(Dialogs& dialogs) {
    try {
        show(dialogs, {error_code::OutOfMemory, "Out of memory"});
    } catch (...) {
    }
}

} // namespace

bool runCommand(Editor& e, const std::function<void()>& command) {
    std::optional<Before> before;
    try {
        before.emplace(Before{e.surfaces.picReal, e.document, e.tools});
    } catch (...) {
        // The command has not run yet, so there is nothing to roll back.
        reportNoRoom(e.dialogs);
        return false;
    }
    const History::Mark mark = e.history.mark();
    try {
        command();
        e.history.release(mark);
        return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        e.history.rollback(mark);
        e.undoButtons.undoButtonEnabled = e.history.canUndo();
        e.undoButtons.redoButtonEnabled = e.history.canRedo();
        // Only the image and document are moved out; before->tools must stay intact for
        // chooseAgain.
        e.surfaces.picReal = std::move(before->picReal);
        e.document = std::move(before->document);
        // Choosing the tool, redrawing or showing the message can throw too; the data is already
        // restored by then.
        try {
            chooseAgain(e, before->tools);
            e.host.redraw();
            show(e.dialogs, describe(failure));
        } catch (...) {
            reportNoRoom(e.dialogs);
        }
        return false;
    }
}
