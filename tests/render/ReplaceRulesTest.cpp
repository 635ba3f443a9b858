// Replacing an output keeps what the file was: its owner and group, its
// other hard links, its write protection; a file in a read-only directory is
// written in place; the renderer never replaces itself.
#include "RenderSupport.h"

#include <sndfile.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used as both user and group id. It has to be the id of the user `nobody` that runAsNobody
// switches to, so that a file given to kNobody is that user's own.
constexpr uid_t kNobody = 65534;

// Each test starts with an input, a reference render of it and an out.wav holding just the bytes
// "old". A target that equals the reference was written in full; one that still reads "old" was
// left alone.
class ReplaceRules : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // 24-bit samples keep equal renders equal byte for byte; float WAVs carry a time stamp.
        writeAudio(file("in.wav"), {testSignal(4410), 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_24});
        ASSERT_EQ(runRenderer({"-q", "in.wav", "reference.wav"}, directory).exitCode, 0);
        reference = readBytes(file("reference.wav"));
        writeBytes(file("out.wav"), {'o', 'l', 'd'});
    }
    // On failure the test is marked failed and the status comes back zeroed.
    static struct stat statusOf(const std::filesystem::path& path)
    {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0);
        return status;
    }
    // The renderer as the unprivileged user `nobody`, when we can switch to it.
    std::optional<int> runAsNobody(const std::string& arguments)
    {
        // GTEST_SKIP works by returning from the function it stands in, so the tests do the
        // skipping when they get nullopt.
        if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
            return std::nullopt;
        // Root made the directory; without this, `nobody` could not create files in it.
        std::filesystem::permissions(directory, std::filesystem::perms(0777));
        // `arguments` goes to the shell unquoted and is split at spaces, unlike the list
        // runRenderer takes. Clearing the groups keeps root's supplementary groups from granting
        // access.
        const std::string command = "cd '" + directory.string() +
                                    "' && setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
                                    DUALFILTER_RENDER_PATH + "' -q " + arguments + " 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<unsigned char> reference;
};

TEST_F(ReplaceRules, OwnerAndGroupOfTheReplacedFileStay)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    // The renderer runs as root here, so a new file put in place of this one would belong to root
    // unless it were given away.
    ASSERT_EQ(chown(file("out.wav").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(runRenderer({"-q", "in.wav", "out.wav"}, directory).exitCode, 0);
    EXPECT_EQ(readBytes(file("out.wav")), reference);
    EXPECT_EQ(statusOf(file("out.wav")).st_uid, kNobody);
    EXPECT_EQ(statusOf(file("out.wav")).st_gid, kNobody);
}

TEST_F(ReplaceRules, HardLinkedOutputStaysOneFileWithAllItsNames)
{
    // Renaming a new file over out.wav would leave other-name.wav on the old inode with the old
    // bytes, so content and inode number are both checked.
    std::filesystem::create_hard_link(file("out.wav"), file("other-name.wav"));
    ASSERT_EQ(runRenderer({"-q", "in.wav", "out.wav"}, directory).exitCode, 0);
    EXPECT_EQ(readBytes(file("out.wav")), reference);
    EXPECT_EQ(readBytes(file("other-name.wav")), reference);
    EXPECT_EQ(statusOf(file("out.wav")).st_ino, statusOf(file("other-name.wav")).st_ino);
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"in.wav", "other-name.wav", "out.wav", "reference.wav"}));
}

TEST_F(ReplaceRules, ReadOnlyFileIsRefusedUnlessForced)
{
    std::filesystem::permissions(file("out.wav"), std::filesystem::perms(0444));
    // This first run finds out whether switching users works; its exit code is not compared. Root
    // would not do for this test, as file permissions do not stop it.
    const auto refused = runAsNobody("in.wav out.wav");
    if (!refused)
        GTEST_SKIP() << "needs root and setpriv to run the renderer as nobody";
    ASSERT_EQ(chown(file("out.wav").c_str(), kNobody, kNobody), 0);
    // The directory is open to all, so `nobody` could replace the file by renaming; only the
    // file's own mode 0444 speaks against it.
    EXPECT_EQ(runAsNobody("in.wav out.wav"), 5);
    EXPECT_EQ(readBytes(file("out.wav")), (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_EQ(runAsNobody("--force in.wav out.wav"), 0);
    EXPECT_EQ(readBytes(file("out.wav")), reference);
    // The mask drops the file type bits and leaves the permissions, which must still be 0444 after
    // the forced write.
    EXPECT_EQ(statusOf(file("out.wav")).st_mode & 07777, 0444u);
}

TEST_F(ReplaceRules, WritableFileInReadOnlyDirectoryIsWrittenInPlace)
{
    std::filesystem::create_directory(file("locked"));
    writeBytes(file("locked/out.wav"), {'o', 'l', 'd'});
    std::filesystem::permissions(file("locked/out.wav"), std::filesystem::perms(0666));
    // Locked only after the file is in it. From here `nobody` can neither create nor rename
    // anything in the directory, just write to the file itself.
    std::filesystem::permissions(file("locked"), std::filesystem::perms(0555));
    const auto status = runAsNobody("in.wav locked/out.wav");
    if (!status)
        GTEST_SKIP() << "needs root and setpriv to run the renderer as nobody";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readBytes(file("locked/out.wav")), reference);
    // Only out.wav may be there: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("locked")), {}), 1);
}

TEST_F(ReplaceRules, RendererDoesNotOverwriteItself)
{
    // A copy is put at risk, not the real binary. runRenderer always starts the one at
    // DUALFILTER_RENDER_PATH, so the command is built by hand below.
    std::filesystem::copy_file(DUALFILTER_RENDER_PATH, file("dualfilter-render"));
    std::filesystem::copy_file(DUALFILTER_PLUGIN_PATH, file(std::filesystem::path(DUALFILTER_PLUGIN_PATH).filename()));
    std::filesystem::permissions(file("dualfilter-render"), std::filesystem::perms(0755));
    const auto program = readBytes(file("dualfilter-render"));
    const std::string command = "cd '" + directory.string() +
                                "' && ./dualfilter-render --format wav in.wav dualfilter-render 2>errors.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 5);
    const auto errors = readBytes(file("errors.txt"));
    // A write-protected file gives exit code 5 too, so the message has to show which rule applied.
    EXPECT_NE(std::string(errors.begin(), errors.end()).find("it is this renderer"), std::string::npos);
    EXPECT_EQ(readBytes(file("dualfilter-render")), program);
}

} // namespace
