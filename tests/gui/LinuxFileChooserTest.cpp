// The Linux chooser against stand-ins for zenity and kdialog: shell scripts
// in a directory that is the whole PATH, which record the arguments they
// receive and answer as the real tools do (the path and a newline, or
// status 1 for cancel).
#include "platform/linux/LinuxFileChooser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Makes one shell word of the text. Inside single quotes only the quote itself is special, so it
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty
// text gives '', still one word.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Everything a shell would act on if the arguments went through one.
// (Builtins only: nothing else is on PATH.)
const std::string kHostileTitle = "Load \"program\" it's $(printf x >injected) `printf x >injected`; printf x >injected &";
// Holds a quote pair, a command separator, a pipe and a wildcard, each of which would change the
// command if a shell read it.
const std::string kHostileName = "my $(printf x >injected); 'preset' | *.fxp";
// One entry has two patterns separated by a space, the other a single one, so the tests see how
// each tool expects a list of patterns.
const std::vector<FileTypeFilter> kFilters{{"Preset files", "*.fxp *.fxb"}, {"All files", "*"}};

class LinuxFileChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so this must be a writable array and not a string
        // literal.
        char pattern[] = "/tmp/file-chooser-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        const char* path = std::getenv("PATH");
        // Keeps an unset PATH apart from an empty one, so that TearDown can restore either.
        originalPath = path ? std::optional<std::string>(path) : std::nullopt;
        // Missing and empty entries are passed over; real tools are never found.
        setenv("PATH", ("/nonexistent-directory::" + directory).c_str(), 1);
        // Where a shell, if one were involved, would write.
        originalDirectory = std::filesystem::current_path();
        // The injected commands write to a relative name, so their file would land here, where
        // shellRan looks. The old directory has to be read before this change.
        std::filesystem::current_path(directory);
    }
    void TearDown() override
    {
        // Leaves the directory before it is deleted, as the process would otherwise be left in one
        // that no longer exists.
        std::filesystem::current_path(originalDirectory);
        if (originalPath)
            setenv("PATH", originalPath->c_str(), 1);
        else
            unsetenv("PATH");
        std::filesystem::remove_all(directory);
    }

    // The scripts use shell builtins only, so they need nothing on PATH.
    void installTool(const std::string& name, const std::string& output, int exitStatus,
                     const std::string& firstCommand = "", mode_t mode = 0755)
    {
        // Builds a script that runs firstCommand, records its arguments, prints the output and
        // marks itself finished. Arguments end in a zero byte because they may contain newlines.
        // The output is printed without an added newline, so the caller supplies the one a real
        // tool would send. Installing a name again replaces the script.
        std::string file = directory + "/" + name;
        std::ofstream(file) << "#!/bin/sh\n"
                            << firstCommand << "\n"
                            << "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done > "
                            << shellQuoted(argumentsFile(name)) << "\n"
                            << "printf '%s' " << shellQuoted(output) << "\n"
                            << ": > " << shellQuoted(finishedFile(name)) << "\n"
                            << "exit " << exitStatus << "\n";
        // The stream creates the file without execute permission, so the mode is set afterwards. A
        // test can pass 0644 to get a tool that is present but cannot run.
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
    }

    // Absent if the tool did not run.
    std::optional<std::vector<std::string>> argumentsOf(const std::string& name)
    {
        // The file stays until the next run of the same tool overwrites it, so a result tells
        // about the latest run in this test.
        std::ifstream file(argumentsFile(name), std::ios::binary);
        if (!file)
            return std::nullopt;
        std::vector<std::string> arguments;
        // Splits at the zero bytes, which keeps empty arguments and embedded newlines. A run
        // without arguments gives an empty list, unlike the missing value for no run.
        for (std::string argument; std::getline(file, argument, '\0');)
            arguments.push_back(argument);
        return arguments;
    }

    // Message boxes are not waited for: this waits until the tool has run
    // (up to ten seconds), collecting it as the editor's idle would.
    void awaitRun(const std::string& name)
    {
        // 5000 rounds of 2 ms make the ten seconds. Running out of time is not reported here; the
        // caller's comparison of the arguments then fails.
        for (int i = 0; i < 5000 && !std::filesystem::exists(finishedFile(name)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            chooser.poll();
        }
        // Clears the mark, so a later wait for the same tool does not return at once because of an
        // earlier run.
        std::filesystem::remove(finishedFile(name));
    }
    // Written by the script as its last step before exiting, so once it exists the arguments file
    // is complete.
    std::string finishedFile(const std::string& name) { return directory + "/" + name + ".finished"; }

    // The hostile texts try to create this file. It can only exist if some shell interpreted them.
    bool shellRan() { return std::filesystem::exists(directory + "/injected"); }

    std::string argumentsFile(const std::string& name) { return directory + "/" + name + ".arguments"; }

    std::string directory;
    std::optional<std::string> originalPath;
    std::filesystem::path originalDirectory;
    LinuxFileChooser chooser;
};

// Starts the dialog and polls, as the editor's idle does, until it answers.
FileChooserResult choose(LinuxFileChooser& chooser, bool save, const FileChooserRequest& request)
{
    // Set by the callback, which may already run inside the call that starts the dialog; then the
    // loop below is skipped. The callback refers to local variables, which holds because the
    // function does not return before it has run.
    std::optional<FileChooserResult> answer;
    auto done = [&](const FileChooserResult& result) { answer = result; };
    save ? chooser.chooseFileToSave(request, done) : chooser.chooseFileToOpen(request, done);
    // Ends only when an answer arrives, so the scripts used with this function must finish by
    // themselves.
    while (!answer) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        chooser.poll();
    }
    return *answer;
}

TEST_F(LinuxFileChooserTest, ZenityReceivesEveryArgumentUnchangedAndAnswersThePath)
{
    // The answer is as awkward as the question: spaces, both kinds of quote and a command
    // substitution must come back unchanged.
    const std::string chosen = "/home/user/my presets/it's $(x); \"best\".fxp";
    installTool("zenity", chosen + "\n", 0);
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        FileChooserResult result = choose(chooser, save, {kHostileTitle, kFilters, kHostileName});

        std::vector<std::string> expected{"--file-selection", "--title=" + kHostileTitle};
        // Saving adds two options between the title and the suggested name; the rest is the same
        // for both dialogs.
        if (save)
            expected.insert(expected.end(), {"--save", "--confirm-overwrite"});
        expected.insert(expected.end(), {"--filename=" + kHostileName, "--file-filter=Preset files | *.fxp *.fxb",
                                         "--file-filter=All files | *"});
        // Compares the list with an optional, so a tool that did not run fails here too.
        EXPECT_EQ(argumentsOf("zenity"), expected);
        EXPECT_EQ(result.path, chosen);
        EXPECT_EQ(result.message, "");
    }
    EXPECT_FALSE(shellRan());
}

TEST_F(LinuxFileChooserTest, KdialogServesWhenZenityIsAbsent)
{
    struct Case {
        bool save;
        std::string suggestedName;
        std::vector<FileTypeFilter> filters;
        std::vector<std::string> expected;
    };
    // This tool takes the filters as one argument with a newline between them, where zenity gets
    // an option for each.
    const std::string bothFilters = "Preset files (*.fxp *.fxb)\nAll files (*)";
    // The cases cover the starting place: an empty name becomes ".", an absolute path stays as it
    // is, and a leading dash gets "./" in front. Without filters their argument is left out, not
    // passed empty.
    const Case cases[] = {
        {false, "", kFilters, {"--getopenfilename", ".", bothFilters, "--title", kHostileTitle}},
        {true, kHostileName, kFilters, {"--getsavefilename", kHostileName, bothFilters, "--title", kHostileTitle}},
        {true, "/presets/a b.fxb", {}, {"--getsavefilename", "/presets/a b.fxb", "--title", kHostileTitle}},
        // A name that looks like an option stays a place to start from.
        {false, "--help.fxp", kFilters, {"--getopenfilename", "./--help.fxp", bothFilters, "--title", kHostileTitle}},
    };
    installTool("kdialog", "/chosen/file.fxb\n", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggestedName);
        FileChooserResult result = choose(chooser, c.save, {kHostileTitle, c.filters, c.suggestedName});
        EXPECT_EQ(argumentsOf("kdialog"), c.expected);
        EXPECT_EQ(result.path, "/chosen/file.fxb");
        EXPECT_EQ(result.message, "");
    }
    EXPECT_FALSE(shellRan());
}

TEST_F(LinuxFileChooserTest, CancelGivesNoFileAndNoMessage)
{
    // The order matters: the first script stays installed, and zenity takes precedence once it is
    // there. The other way round, kdialog would not run in the second pass.
    for (const char* tool : {"kdialog", "zenity"}) {
        SCOPED_TRACE(tool);
        installTool(tool, "", 1);
        FileChooserResult result = choose(chooser, false, {"Load", kFilters, ""});
        // Shows that the tool really ran, so the empty path is its cancel and not the result of
        // finding no tool.
        EXPECT_TRUE(argumentsOf(tool));
        EXPECT_EQ(result.path, std::nullopt);
        EXPECT_EQ(result.message, "");
    }
}

TEST_F(LinuxFileChooserTest, ZenityIsPreferredOverKdialog)
{
    installTool("zenity", "/from/zenity\n", 0);
    installTool("kdialog", "/from/kdialog\n", 0);
    EXPECT_EQ(choose(chooser, true, {"Save", kFilters, "a.fxp"}).path, "/from/zenity");
    // Nothing was recorded, so the second tool was not even started.
    EXPECT_FALSE(argumentsOf("kdialog"));
}

TEST_F(LinuxFileChooserTest, WithoutEitherToolTheUserIsToldWhatToInstall)
{
    // Neither a file that cannot run nor a directory counts as the tool.
    installTool("zenity", "/never\n", 0, "", 0644);
    // A directory normally has execute permission too, so a search that looked at the permission
    // alone would take it for the tool.
    std::filesystem::create_directory(directory + "/kdialog");
    for (bool save : {false, true}) {
        FileChooserResult result = choose(chooser, save, {"Load", kFilters, ""});
        EXPECT_EQ(result.path, std::nullopt);
        EXPECT_EQ(result.message, "no file chooser: install zenity or kdialog");
    }
    // No arguments file, so the script without execute permission was not run by some other route,
    // such as passing it to a shell.
    EXPECT_FALSE(argumentsOf("zenity"));
}

TEST_F(LinuxFileChooserTest, ToolFailureIsReportedInOneLine)
{
    // Status 1 is a cancel and stays silent; another status is a failure, and the message names
    // the tool and the number.
    installTool("zenity", "", 255);
    FileChooserResult result = choose(chooser, false, {"Load", kFilters, ""});
    EXPECT_EQ(result.path, std::nullopt);
    EXPECT_EQ(result.message, "file chooser zenity failed with status 255");
}

TEST_F(LinuxFileChooserTest, OnlyTheTrailingNewlineIsRemoved)
{
    // File names may end in spaces or even contain newlines.
    installTool("zenity", "/dir/odd name \n.fxp \n", 0);
    // The output ends in a space and a newline. Only that last newline is the tool's; the inner
    // newline and the space belong to the name.
    EXPECT_EQ(choose(chooser, false, {"Load", kFilters, ""}).path, "/dir/odd name \n.fxp ");
}

TEST_F(LinuxFileChooserTest, TheToolInheritsNoDescriptorOfTheHost)
{
    // Opened without the close-on-exec flag, so it would pass to a started program unless the
    // chooser prevents it.
    int inheritable = open("/dev/null", O_RDONLY);
    // Numbers 0 to 2 are the standard streams, which a tool may well have, so the test needs one
    // above them.
    ASSERT_GE(inheritable, 3);
    // The script looks for the number among its own descriptors and exits with 7 if it is there.
    // That would reach the result as a failure message instead of the path.
    installTool("zenity", "/chosen\n", 0, "[ -e /proc/$$/fd/" + std::to_string(inheritable) + " ] && exit 7");
    FileChooserResult result = choose(chooser, false, {"Load", kFilters, ""});
    close(inheritable);
    EXPECT_EQ(result.path, "/chosen");
    EXPECT_EQ(result.message, "");
}

TEST_F(LinuxFileChooserTest, AHostThatIgnoresChildExitsStillGetsTheAnswer)
{
    // The child's status is then lost; the answer and a cancel still tell apart.
    auto previous = std::signal(SIGCHLD, SIG_IGN);
    installTool("zenity", "/chosen\n", 0);
    std::optional<std::string> chosen = choose(chooser, false, {"Load", kFilters, ""}).path;
    // A cancel prints nothing, which is what tells it from a choice when status 1 cannot be read.
    installTool("zenity", "", 1);
    FileChooserResult cancelled = choose(chooser, false, {"Load", kFilters, ""});
    // The setting holds for the whole process, so it is put back before the checks and does not
    // reach later tests.
    std::signal(SIGCHLD, previous);
    EXPECT_EQ(chosen, "/chosen");
    EXPECT_EQ(cancelled.path, std::nullopt);
    EXPECT_EQ(cancelled.message, "");
}

TEST_F(LinuxFileChooserTest, TheDialogRunsBesideTheCallerAttachedToTheHostWindow)
{
    // The tool answers only once the test lets it (or cancels after about
    // ten seconds, so a chooser that waited for it fails instead of hanging).
    const std::string go = directory + "/go";
    installTool("zenity", "/chosen\n", 0,
                "i=0; while [ ! -e " + shellQuoted(go) + " ]; do i=$((i+1)); [ $i -gt 1000 ] && exit 1; /bin/sleep 0.01; done");
    // Turns the host's window pointer into the number for --attach. A fixed number makes the
    // expected argument known without a real window.
    LinuxFileChooser attached([](void*) { return 4242ul; });
    // Only its address is used, as a window pointer that is not null.
    int hostWindow = 0;
    std::optional<FileChooserResult> answer;
    attached.chooseFileToOpen({"Load", kFilters, "", &hostWindow}, [&](const FileChooserResult& r) { answer = r; });
    attached.poll();
    EXPECT_FALSE(answer) << "the caller goes on while the user chooses";

    // The refusal must arrive inside the call itself, without a poll, and looks like a cancel: no
    // path and no message. The first dialog goes on undisturbed.
    std::optional<FileChooserResult> second;
    attached.chooseFileToSave({"Save", kFilters, ""}, [&](const FileChooserResult& r) { second = r; });
    ASSERT_TRUE(second) << "a second dialog is refused at once";
    EXPECT_EQ(second->path, std::nullopt);
    EXPECT_EQ(second->message, "");

    // Creates the empty file and closes it at once. Parentheses instead of braces would declare a
    // new variable named go.
    std::ofstream{go};
    for (int i = 0; i < 5000 && !answer; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        attached.poll();
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->path, "/chosen");
    // The window option stands between the title and the filters. The suggested name was empty, so
    // there is no --filename.
    EXPECT_EQ(argumentsOf("zenity"), (std::vector<std::string>{"--file-selection", "--title=Load", "--attach=4242",
                                                              "--file-filter=Preset files | *.fxp *.fxb",
                                                              "--file-filter=All files | *"}));

    // Cancelled (the editor closed): the dialog ends and never answers.
    std::filesystem::remove(go);
    // Emptied so that a late answer to the cancelled dialog would be noticed.
    answer.reset();
    attached.chooseFileToOpen({"Load", kFilters, ""}, [&](const FileChooserResult& r) { answer = r; });
    attached.cancel();
    // Lets the script continue if it were still running, so that an answer that slipped past the
    // cancel would have its chance to arrive.
    std::ofstream{go};
    // At least 40 ms of polling, several times the 10 ms between two looks of the script at the
    // file.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        attached.poll();
    }
    EXPECT_FALSE(answer);
}

} // namespace

TEST_F(LinuxFileChooserTest, MessagesGoToTheDialogToolAsPlainText)
{
    // The tags must appear as typed, which is why --no-markup is expected for zenity; the name
    // inside carries the shell characters as well.
    const std::string text = "cannot load <b>" + kHostileName + "</b>: truncated";
    installTool("zenity", "", 0);
    // True means that a tool was started, not that the message was read: the call returns while
    // the box is open.
    EXPECT_TRUE(chooser.showMessage(kHostileTitle, text, nullptr));
    // The arguments may be read only after this, since the script could still be writing them.
    awaitRun("zenity");
    EXPECT_EQ(argumentsOf("zenity"),
              (std::vector<std::string>{"--error", "--no-markup", "--title=" + kHostileTitle, "--text=" + text}));
    // With zenity gone the next message has to fall to kdialog, so the search is made anew for
    // each message.
    std::filesystem::remove(directory + "/zenity");
    installTool("kdialog", "", 0);
    EXPECT_TRUE(chooser.showMessage(kHostileTitle, text, nullptr));
    awaitRun("kdialog");
    // Here the text follows --error as an argument of its own, and the title comes first.
    EXPECT_EQ(argumentsOf("kdialog"), (std::vector<std::string>{"--title", kHostileTitle, "--error", text}));
    EXPECT_FALSE(shellRan());
    std::filesystem::remove(directory + "/kdialog");
    EXPECT_FALSE(chooser.showMessage(kHostileTitle, text, nullptr)) << "without either tool the caller shows it";
}
