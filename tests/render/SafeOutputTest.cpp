/*
 * Checks that an output appears complete or not at all, and that targets other than plain files
 * keep their kind. The SafeOutputFile tests drive SafeOutput directly: begin hands out a temporary
 * path, the caller writes there, and commit puts the result in the target's place, while
 * destroying the object without a commit discards it. The OutputKinds tests run the whole renderer
 * against devices, FIFOs, links and standard streams, mostly comparing with a reference render
 * made in SetUp.
 */
#include "SafeOutput.h"

#include "RenderSupport.h"

#include <sndfile.h>

#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

class SafeOutputFile : public RenderTest {};

TEST_F(SafeOutputFile, UncommittedWorkVanishesAndTheOldFileStays)
{
    writeBytes(file("out.wav"), {'o', 'l', 'd'});
    Failure failure;
    {
        // The inner block ends the object's life before the checks, so its destructor has already
        // run when the directory is listed.
        auto output = SafeOutput::begin(file("out.wav"), {}, failure);
        ASSERT_TRUE(output) << failure.message;
        // rename works only within one file system, so the temporary file has to lie beside its
        // target to be moved over it.
        EXPECT_EQ(output->temporaryPath().parent_path(), directory);
        writeBytes(output->temporaryPath(), {'n', 'e', 'w'});
    }
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"out.wav"});
    EXPECT_EQ(readBytes(file("out.wav")), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

TEST_F(SafeOutputFile, CommitReplacesTheTarget)
{
    writeBytes(file("out.wav"), {'o', 'l', 'd'});
    Failure failure;
    // in.wav is never made in this test; begin is expected to succeed all the same.
    auto output = SafeOutput::begin(file("out.wav"), {file("in.wav")}, failure);
    ASSERT_TRUE(output) << failure.message;
    writeBytes(output->temporaryPath(), {'n', 'e', 'w'});
    ASSERT_TRUE(output->commit(failure)) << failure.message;
    // Destroyed before the checks, to show that cleaning up after a commit leaves the new file in
    // place.
    output.reset();
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"out.wav"});
    EXPECT_EQ(readBytes(file("out.wav")), (std::vector<unsigned char>{'n', 'e', 'w'}));
}

// Outputs that are not plain files: the render goes into them, and they stay
// what they were. The reference is the same render into a new file.
class OutputKinds : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // 24-bit: float WAVs carry a time stamp, which would make equal renders differ.
        writeAudio(file("in.wav"), {testSignal(4410), 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_24});
        const RunResult run = runRenderer({"-q", "in.wav", "reference.wav"}, directory);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        reference = readBytes(file("reference.wav"));
    }
    std::vector<unsigned char> reference;
};

TEST_F(OutputKinds, DeviceIsWrittenToNotReplaced)
{
    // A null device of our own: the real /dev nodes stay out of tests.
    if (mknod(file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root)";
    // The name `null` has no extension, so the format is given outright.
    const RunResult run = runRenderer({"-q", "--format", "wav", "in.wav", "null"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    struct stat status{};
    ASSERT_EQ(stat(file("null").c_str(), &status), 0);
    // A rename over the node would leave a plain file here, so both its type and its device number
    // are checked.
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
    EXPECT_EQ(filesInDirectory(), (std::vector<std::string>{"in.wav", "null", "reference.wav"}));
}

TEST_F(OutputKinds, FifoCarriesTheRenderAndStaysAFifo)
{
    ASSERT_EQ(mkfifo(file("f.wav").c_str(), 0644), 0);
    // Opening a FIFO blocks until the other end is open too, so the reader needs a thread of its
    // own while runRenderer waits for the renderer.
    auto received = std::async(std::launch::async, [&] { return readBytes(file("f.wav")); });
    const RunResult run = runRenderer({"-q", "in.wav", "f.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The bytes go into a plain file for readAudio to decode. Samples are compared, not bytes, so
    // the headers may differ.
    writeBytes(file("received.wav"), received.get());
    EXPECT_EQ(readAudio(file("received.wav")).samples, readAudio(file("reference.wav")).samples);
    std::filesystem::remove(file("received.wav"));
    struct stat status{};
    // lstat looks at the name itself and would not follow a link put in its place.
    ASSERT_EQ(lstat(file("f.wav").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(OutputKinds, SymlinkLeadsToItsTargetWhichKeepsItsPermissions)
{
    std::filesystem::create_directory(file("elsewhere"));
    writeBytes(file("elsewhere/target.wav"), {'o', 'l', 'd'});
    // Under the common umask of 022 a new file gets 0644, so 0640 at the end shows that the old
    // permissions were kept.
    std::filesystem::permissions(file("elsewhere/target.wav"), std::filesystem::perms(0640));
    // A relative link target is resolved from the directory the link is in, not from the one the
    // process runs in.
    std::filesystem::create_symlink("elsewhere/target.wav", file("link.wav"));
    const RunResult run = runRenderer({"-q", "in.wav", "link.wav"}, directory);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_symlink(file("link.wav")));
    EXPECT_EQ(readBytes(file("elsewhere/target.wav")), reference);
    EXPECT_EQ(std::filesystem::status(file("elsewhere/target.wav")).permissions(), std::filesystem::perms(0640));
    // A temporary file left beside the link's target would make this 2; filesInDirectory does not
    // look into subdirectories.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("elsewhere")), {}), 1);
}

TEST_F(OutputKinds, LinksInACircleAreRefusedNotReplaced)
{
    // a.wav leads to b.wav and back, so following them never reaches a file. Neither link's target
    // has to exist when the link is made.
    std::filesystem::create_symlink("b.wav", file("a.wav"));
    std::filesystem::create_symlink("a.wav", file("b.wav"));
    const RunResult run = runRenderer({"in.wav", "a.wav"}, directory);
    EXPECT_EQ(run.exitCode, 5) << run.errors;
    EXPECT_NE(run.errors.find("cannot write a.wav: its links never end in a file"), std::string::npos) << run.errors;
    // is_symlink does not follow the link, so it works on a circle as well.
    EXPECT_TRUE(std::filesystem::is_symlink(file("a.wav")));
}

TEST_F(OutputKinds, DashReadsStandardInputAndWritesStandardOutput)
{
    // Neither dash carries a file name, so --format names the output's format. The shell connects
    // in.wav and piped.wav to the two streams.
    const RunResult run =
        runRenderer({"-q", "--format", "wav", "-", "-"}, directory, {file("in.wav"), file("piped.wav")});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readBytes(file("piped.wav")), reference);
}

TEST_F(OutputKinds, ThePluginIsAnInputToo)
{
    // The output names the same file as --plugin, so a copy stands in for the real plug-in.
    std::filesystem::copy_file(DUALFILTER_PLUGIN_PATH, file("plugin.so"));
    const auto plugin = readBytes(file("plugin.so"));
    const RunResult run = runRenderer({"--format", "wav", "--plugin", "plugin.so", "in.wav", "plugin.so"}, directory);
    EXPECT_EQ(run.exitCode, 5) << run.errors;
    EXPECT_NE(run.errors.find("refusing to overwrite plugin.so"), std::string::npos) << run.errors;
    // Refusing is not enough: the file must not have been truncated or changed before the refusal.
    EXPECT_EQ(readBytes(file("plugin.so")), plugin);
}

} // namespace
