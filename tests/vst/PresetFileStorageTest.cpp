/*
 * Checks how preset files are saved to and loaded from disk, without regard to what their bytes
 * mean. Each test works in a directory of its own, where it can list the entries and so notice a
 * temporary left by a save. A save reports success as nullopt and failure as a refusal with a
 * message; a load gives either the bytes or a refusal, which the fixture's two load helpers turn
 * into a plain value to compare.
 */
#include "PresetFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PresetFileStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests running at the same time apart; what an earlier
        // process with the same id left is cleared first.
        directory = fs::temp_directory_path() /
                    ("preset-file-test-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override
    {
        // Entries of a directory without write permission cannot be removed, so the permission is
        // given back in case a test ended before doing so.
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(directory);
    }

    // A refusal is recorded as a test failure and yields an empty vector, so the caller goes on to
    // its own comparison.
    std::vector<std::uint8_t> load(const fs::path& path)
    {
        auto loaded = loadPresetFile(path);
        if (const auto* refused = std::get_if<PresetFileRefusal>(&loaded))
            ADD_FAILURE() << refused->message;
        return std::holds_alternative<std::vector<std::uint8_t>>(loaded)
                   ? std::get<std::vector<std::uint8_t>>(loaded) : std::vector<std::uint8_t>{};
    }
    std::string refusalOfLoad(const fs::path& path)
    {
        auto loaded = loadPresetFile(path);
        const auto* refused = std::get_if<PresetFileRefusal>(&loaded);
        // "loaded" matches no expected message, so an unexpected success shows up as a readable
        // mismatch.
        return refused ? refused->message : "loaded";
    }
    std::vector<fs::path> entries()
    {
        std::vector<fs::path> found;
        // The iteration order is unspecified; the tests compare lists of one entry, for which it
        // does not matter.
        for (const auto& entry : fs::directory_iterator(directory))
            found.push_back(entry.path().filename());
        return found;
    }

    fs::path directory;
    // The two differ in length and at each shared position, so a mixture of old and new content
    // cannot pass for either.
    const std::vector<std::uint8_t> first{1, 2, 3};
    const std::vector<std::uint8_t> second{9, 8, 7, 6, 5};
};

TEST_F(PresetFileStorage, SavingReplacesTheFileAndLeavesNoTemporary)
{
    const fs::path file = directory / "bank.fxb";
    EXPECT_EQ(savePresetFile(file, first), std::nullopt);
    EXPECT_EQ(load(file), first);
    EXPECT_EQ(savePresetFile(file, second), std::nullopt);
    EXPECT_EQ(load(file), second);
    EXPECT_EQ(entries(), std::vector<fs::path>{"bank.fxb"});
}

TEST_F(PresetFileStorage, FailedRenamesLeaveNoTemporary)
{
    // Over a directory: the rename fails after the temporary was written.
    const fs::path folder = directory / "folder.fxp";
    fs::create_directory(folder);
    const auto overFolder = savePresetFile(folder, second);
    ASSERT_NE(overFolder, std::nullopt);
    EXPECT_FALSE(overFolder->message.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(entries(), std::vector<fs::path>{"folder.fxp"}) << "a temporary was left behind";

    // The parent directory does not exist here, so there is nowhere to put the file.
    EXPECT_NE(savePresetFile(directory / "missing" / "x.fxp", second), std::nullopt);
}

TEST_F(PresetFileStorage, FailedSavesLeaveTheExistingFileIntact)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories";
    const fs::path file = directory / "program.fxp";
    ASSERT_EQ(savePresetFile(file, first), std::nullopt);
    // The file itself stays writable, so overwriting it in place would succeed; the save is
    // expected to fail because it needs a new entry in the directory.
    fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
    const auto readOnly = savePresetFile(file, second);
    // Restored before the assertions, since a failing ASSERT leaves the test at once.
    fs::permissions(directory, fs::perms::owner_all);
    ASSERT_NE(readOnly, std::nullopt);
    EXPECT_FALSE(readOnly->message.empty());
    EXPECT_EQ(load(file), first);
    EXPECT_EQ(entries(), std::vector<fs::path>{"program.fxp"});
}

TEST_F(PresetFileStorage, LoadingRefusesWhatIsNoPresetFile)
{
    EXPECT_NE(refusalOfLoad(directory / "missing.fxp").find("cannot open the file"), std::string::npos);
    EXPECT_EQ(refusalOfLoad(directory), "not a file");

    const fs::path atLimit = directory / "at-limit.fxb";
    std::ofstream(atLimit).close();
    // Growing the file by resize fills it with zeros, which will do because loading does not look
    // at the content. The limit itself is accepted and one byte more is refused.
    fs::resize_file(atLimit, kMaxPresetFileBytes);
    EXPECT_EQ(load(atLimit).size(), kMaxPresetFileBytes);
    fs::resize_file(atLimit, kMaxPresetFileBytes + 1);
    EXPECT_EQ(refusalOfLoad(atLimit), "the file is larger than 16 MB, too large for a preset");

    const fs::path empty = directory / "empty.fxp";
    std::ofstream(empty).close();
    // An empty file loads without complaint; refusing it is left to readPresetFile, which says
    // "the file is empty".
    EXPECT_TRUE(load(empty).empty());
}

} // namespace
