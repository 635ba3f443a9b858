#include "LinuxFileChooser.h"

#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Far beyond any path; a tool printing more is not answering with a file.
constexpr std::size_t kOutputLimit = 65536;

std::vector<std::string> zenityArguments(const FileChooserRequest& request, bool save)
{
    std::vector<std::string> arguments{"--file-selection", "--title=" + request.title};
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

std::vector<std::string> kdialogArguments(const FileChooserRequest& request, bool save)
{
    // The start place is a positional argument: a name that looks like an
    // option must not be read as one.
    std::string start = request.suggestedName.empty() ? "." : request.suggestedName;
    if (start.front() == '-')
        start = "./" + start;
    std::vector<std::string> arguments{save ? "--getsavefilename" : "--getopenfilename", start};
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
    return arguments;
}

FileChooserResult resultOf(const ChildProcessRun& run, const std::string& tool)
{
    using End = ChildProcessRun::End;
    switch (run.end) {
    case End::notStarted:
        return {std::nullopt, "file chooser " + tool + " could not be started"};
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
    std::string path = run.output;
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    if (path.empty() || run.outputOverflowed)
        return {};
    return {path, {}};
}

std::string_view searchPath()
{
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
}

FileChooserResult choose(const FileChooserRequest& request, bool save)
{
    if (std::optional<std::string> zenity = findProgram("zenity", searchPath()))
        return resultOf(runCapturingOutput(*zenity, zenityArguments(request, save), kOutputLimit), "zenity");
    if (std::optional<std::string> kdialog = findProgram("kdialog", searchPath()))
        return resultOf(runCapturingOutput(*kdialog, kdialogArguments(request, save), kOutputLimit), "kdialog");
    return {std::nullopt, LinuxFileChooser::kNoChooserMessage};
}

} // namespace

FileChooserResult LinuxFileChooser::chooseFileToOpen(const FileChooserRequest& request)
{
    return choose(request, false);
}

FileChooserResult LinuxFileChooser::chooseFileToSave(const FileChooserRequest& request)
{
    return choose(request, true);
}

void LinuxFileChooser::showMessage(const std::string& title, const std::string& text, void*)
{
    // zenity reads markup in its text unless told not to: a file name is plain text.
    if (std::optional<std::string> zenity = findProgram("zenity", searchPath()))
        runCapturingOutput(*zenity, {"--error", "--no-markup", "--title=" + title, "--text=" + text}, kOutputLimit);
    else if (std::optional<std::string> kdialog = findProgram("kdialog", searchPath()))
        runCapturingOutput(*kdialog, {"--title", title, "--error", text}, kOutputLimit);
    else
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}
