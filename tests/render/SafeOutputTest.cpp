#include "SafeOutput.h"

#include "RenderSupport.h"

namespace {

class SafeOutputFile : public RenderTest {};

TEST_F(SafeOutputFile, UncommittedWorkVanishesAndTheOldFileStays)
{
    writeBytes(file("out.wav"), {'o', 'l', 'd'});
    Failure failure;
    {
        auto output = SafeOutput::begin(file("out.wav"), {}, failure);
        ASSERT_TRUE(output) << failure.message;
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
    auto output = SafeOutput::begin(file("out.wav"), {file("in.wav")}, failure);
    ASSERT_TRUE(output) << failure.message;
    writeBytes(output->temporaryPath(), {'n', 'e', 'w'});
    ASSERT_TRUE(output->commit(failure)) << failure.message;
    output.reset();
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"out.wav"});
    EXPECT_EQ(readBytes(file("out.wav")), (std::vector<unsigned char>{'n', 'e', 'w'}));
}

} // namespace
