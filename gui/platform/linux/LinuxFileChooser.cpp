/*
 * Shows file dialogs and error boxes by running zenity, or kdialog where zenity is not found, as
 * child processes. A started dialog leaves its callback in answer; poll has to be called
 * repeatedly to notice the end, turn exit status and output into a result and deliver it. One
 * dialog runs at a time, while several message boxes may be open beside it. Cancelling drops them
 * all without calling back.
 */
#include "LinuxFileChooser.h"

#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Far beyond any path; a tool printing more is not answering with a file.
constexpr std::size_t kOutputLimit = 65536;

std::vector<std::string> zenityArguments(const FileChooserRequest& request, bool save, unsigned long window)
{
    // Option and value share one argument, so a title starting with a dash is not taken for an
    // option. No shell is involved, hence no quoting.
    std::vector<std::string> arguments{"--file-selection", "--title=" + request.title};
    if (window)
        arguments.push_back("--attach=" + std::to_string(window));
    if (save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
    }
    if (!request.suggestedName.empty())
        arguments.push_back("--filename=" + request.suggestedName);
    for (const FileTypeFilter& filter : request.filters)
        arguments.push_back("--file-filter=" + filter.name + " | " + filter.patterns);
    return arguments;
}

std::vector<std::string> kdialogArguments(const FileChooserRequest& request, bool save, unsigned long window)
{
    // The start place is a positional argument: a name that looks like an
    // option must not be read as one.
    std::string start = request.suggestedName.empty() ? "." : request.suggestedName;
    // A suggested name "-a.wav" becomes "./-a.wav", which names the same file.
    if (start.front() == '-')
        start = "./" + start;
    std::vector<std::string> arguments{save ? "--getsavefilename" : "--getopenfilename", start};
    // The filters are a second positional argument, one per line, as in "Sound (*.wav)". They have
    // to follow the start place, which is why that is never left out.
    if (!request.filters.empty()) {
        std::string filters;
        for (const FileTypeFilter& filter : request.filters) {
            if (!filters.empty())
                filters += '\n';
            filters += filter.name + " (" + filter.patterns + ")";
        }
        arguments.push_back(filters);
    }
    arguments.push_back("--title");
    arguments.push_back(request.title);
    if (window) {
        arguments.push_back("--attach");
        arguments.push_back(std::to_string(window));
    }
    return arguments;
}

// Yields a path, an error message, or neither for a cancel. Status 0 with "/tmp/a.wav" and a
// newline gives that path without the newline; status 1 gives an empty result; status 5 gives a
// message naming the tool and the status.
FileChooserResult resultOf(const ChildProcessRun& run, const std::string& tool)
{
    using End = ChildProcessRun::End;
    switch (run.end) {
    case End::signalled:
        return {std::nullopt, "file chooser " + tool + " ended abnormally"};
    case End::exited:
        if (run.exitStatus == 1) // cancelled
            return {};
        if (run.exitStatus != 0)
            return {std::nullopt, "file chooser " + tool + " failed with status " + std::to_string(run.exitStatus)};
        break;
    case End::unknown:
        // Both tools end their answer with a newline; a cancel prints nothing.
        if (run.output.empty() || run.output.back() != '\n')
            return {};
        break;
    }
    // Just one newline is removed, so a file name that itself ends in one keeps it.
    std::string path = run.output;
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    // Output cut off at the limit could name a different file, so it is dropped and reads as a
    // cancel.
    if (path.empty() || run.outputOverflowed)
        return {};
    return {path, {}};
}

// The view points into the environment or a literal, so it is meant for immediate use: a later
// change of PATH may invalidate it.
std::string_view searchPath()
{
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
}

} // namespace

LinuxFileChooser::LinuxFileChooser(std::function<unsigned long(void*)> windowIdOf) : windowIdOf(std::move(windowIdOf))
{
}

LinuxFileChooser::~LinuxFileChooser() = default;

// Zero stands for no window, and the argument builders then leave out the attach option.
unsigned long LinuxFileChooser::attachTo(void* ownerWindow) const
{
    return ownerWindow && windowIdOf ? windowIdOf(ownerWindow) : 0;
}

void LinuxFileChooser::choose(const FileChooserRequest& request, bool save, FileChosen done)
{
    // A second request is answered at once like a cancel; the running dialog and its callback stay
    // untouched.
    if (dialog) {
        done({});
        return;
    }
    const unsigned long window = attachTo(request.ownerWindow);
    // Whether zenity is found decides the tool: if it then fails to start, kdialog is not tried.
    if (std::optional<std::string> zenity = findProgram("zenity", searchPath())) {
        dialogTool = "zenity";
        dialog = RunningChild::start(*zenity, zenityArguments(request, save, window), kOutputLimit);
    } else if (std::optional<std::string> kdialog = findProgram("kdialog", searchPath())) {
        dialogTool = "kdialog";
        dialog = RunningChild::start(*kdialog, kdialogArguments(request, save, window), kOutputLimit);
    } else {
        done({std::nullopt, kNoChooserMessage});
        return;
    }
    if (!dialog) {
        done({std::nullopt, "file chooser " + dialogTool + " could not be started"});
        return;
    }
    // Stored only once the child runs. On the earlier paths done has already been called before
    // choose returns, so callers must cope with an immediate answer as well as one from poll.
    answer = std::move(done);
}

void LinuxFileChooser::chooseFileToOpen(const FileChooserRequest& request, FileChosen done)
{
    choose(request, false, std::move(done));
}

void LinuxFileChooser::chooseFileToSave(const FileChooserRequest& request, FileChosen done)
{
    choose(request, true, std::move(done));
}

void LinuxFileChooser::poll()
{
    // Message boxes have no answer to deliver; polling them serves to collect the ended processes
    // and drop their entries.
    std::erase_if(messageBoxes, [](const std::unique_ptr<RunningChild>& box) { return box->poll(); });
    if (!dialog || !dialog->poll())
        return;
    const FileChooserResult result = resultOf(dialog->result(), dialogTool);
    // The result is already a separate value, so the child can go. It must go before the callback
    // runs, or a dialog requested from there would find this one still set and be answered empty.
    dialog.reset();
    // Taken first: the answer may start the next dialog.
    FileChosen done = std::move(answer);
    answer = nullptr;
    done(result);
}

// Destroying a RunningChild kills a process that is still running, so open dialogs and boxes end
// with it.
void LinuxFileChooser::cancel()
{
    dialog.reset();
    answer = nullptr;
    messageBoxes.clear();
}

// Returns without waiting for the user: true means a box was started, false that neither tool was
// found or the start failed.
bool LinuxFileChooser::showMessage(const std::string& title, const std::string& text, void* ownerWindow)
{
    const unsigned long window = attachTo(ownerWindow);
    std::unique_ptr<RunningChild> box;
    // zenity reads markup in its text unless told not to: a file name is plain text.
    if (std::optional<std::string> zenity = findProgram("zenity", searchPath())) {
        std::vector<std::string> arguments{"--error", "--no-markup", "--title=" + title, "--text=" + text};
        if (window)
            arguments.push_back("--attach=" + std::to_string(window));
        box = RunningChild::start(*zenity, arguments, kOutputLimit);
    } else if (std::optional<std::string> kdialog = findProgram("kdialog", searchPath())) {
        std::vector<std::string> arguments{"--title", title, "--error", text};
        if (window) {
            arguments.push_back("--attach");
            arguments.push_back(std::to_string(window));
        }
        box = RunningChild::start(*kdialog, arguments, kOutputLimit);
    }
    if (!box)
        return false;
    messageBoxes.push_back(std::move(box));
    return true;
}
