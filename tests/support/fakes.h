// Scripted stand-ins for the editor's seams: dialogs that answer from a queue
// and record every message, a clipboard in memory, and a host that counts what
// the core asked of the window.
#pragma once

#include "app/editor.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/host.h"

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class ScriptedDialogs : public Dialogs {
public:
    std::vector<Message> shown;
    std::deque<Answer> answers;
    std::deque<std::optional<Colour>> colours;
    std::deque<std::optional<FileChoice>> saves;
    std::deque<std::optional<FileChoice>> opens;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<FileDialogRequest> openRequests;
    std::deque<std::optional<IconSetChoice>> iconSets;
    std::vector<IconSetRequest> iconSetRequests;
    std::deque<std::optional<std::string>> sizes;
    std::vector<SizeRequest> sizeRequests;

    Answer message(const Message& m) override {
        shown.push_back(m);
        if (m.buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.empty())
            throw std::logic_error("unscripted question: " + m.text);
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<Colour> chooseColour(Colour) override {
        if (colours.empty())
            throw std::logic_error("unscripted colour chooser");
        auto c = colours.front();
        colours.pop_front();
        return c;
    }
    std::optional<FileChoice> saveFile(const FileDialogRequest& r) override {
        saveRequests.push_back(r);
        if (saves.empty())
            throw std::logic_error("unscripted save dialog");
        auto c = saves.front();
        saves.pop_front();
        return c;
    }
    std::optional<FileChoice> openFile(const FileDialogRequest& r) override {
        openRequests.push_back(r);
        if (opens.empty())
            throw std::logic_error("unscripted open dialog");
        auto c = opens.front();
        opens.pop_front();
        return c;
    }
    std::optional<IconSetChoice> chooseIconSet(const IconSetRequest& r) override {
        iconSetRequests.push_back(r);
        if (iconSets.empty())
            throw std::logic_error("unscripted icon set dialog");
        auto c = iconSets.front();
        iconSets.pop_front();
        return c;
    }
    std::optional<std::string> askSize(const SizeRequest& r) override {
        sizeRequests.push_back(r);
        if (sizes.empty())
            throw std::logic_error("unscripted size dialog");
        auto c = sizes.front();
        sizes.pop_front();
        return c;
    }
};

class MemoryClipboard : public Clipboard {
public:
    std::optional<Bitmap> content;
    bool writable = true;
    bool hasBitmap() const override { return content.has_value(); }
    std::optional<Bitmap> getBitmap() const override { return content; }
    bool setBitmap(const Bitmap& b) override {
        if (!writable)
            return false;
        content = b;
        return true;
    }
};

class RecordingHost : public Host {
public:
    int redraws = 0;
    int focusRequests = 0;
    int quits = 0;
    std::vector<ViewRect> changed;
    std::vector<std::pair<double, double>> menus;
    // Runs while the core waits for events (a pending pixel pick); a test puts
    // the user's click here.
    std::function<void()> onWait;

    void redraw() override { ++redraws; }
    void viewChanged(const ViewRect& r) override { changed.push_back(r); }
    void focusView() override { ++focusRequests; }
    // Changes of the hourglass pointer, in order (true: shown).
    std::vector<bool> hourglass;
    // Runs where the core lets pending events run; a test puts there what
    // happens meanwhile.
    std::function<void()> onProcessEvents;

    void processEvents() override {
        if (onProcessEvents)
            onProcessEvents();
    }
    void setHourglass(bool on) override { hourglass.push_back(on); }
    void waitForEvents() override {
        if (!onWait)
            throw std::logic_error("the core waits for events but the test gives none");
        auto f = onWait;
        f();
    }
    void showSelectionMenu(double x, double y) override { menus.emplace_back(x, y); }
    void quit() override { ++quits; }
    // The screen the start-up checks see, and the addresses the links opened.
    ScreenInfo screen{1024, 768, 24};
    std::vector<std::string> openedLinks;
    ScreenInfo primaryScreen() const override { return screen; }
    void openWebLink(const std::string& address) override { openedLinks.push_back(address); }
};

// An editor with scripted seams, started as the program starts.
struct TestEditor {
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    RecordingHost host;
    Editor e{dialogs, clipboard, host};
};
