// Documents and temporary files, whole-file reads and atomic writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/EngineFixture.h"
#include "platform/services/LocalFiles.h"

using namespace plat;
namespace fs = std::filesystem;

class FilesTest : public EngineFixture {};

TEST_F(FilesTest, DocumentsLiveInTheDataDirAndTemporaryIsPrivate) {
    Files& files = engine->files();
    EXPECT_EQ(files.path("settings.bin", BaseDir::Documents), (dataDir() / "settings.bin").string());
    std::string tmp = files.path("endgame.jpg", BaseDir::Temporary);
    // The folder for temporary files must exist by the time a path in it is handed out, since
    // callers write there directly.
    EXPECT_TRUE(fs::is_directory(fs::path(tmp).parent_path()));
    EXPECT_NE(fs::path(tmp).parent_path(), fs::path(files.path("x", BaseDir::Documents)).parent_path());
}

TEST_F(FilesTest, WriteReplacesWholeAndReadGivesItBack) {
    Files& files = engine->files();
    std::string p = files.path("settings.bin", BaseDir::Documents);
    // A missing file reads as no value, which is not the same as an empty string.
    EXPECT_FALSE(files.read(p).has_value());
    EXPECT_FALSE(files.exists(p));
    ASSERT_TRUE(files.write(p, "a much longer first version"));
    // The explicit length 9 keeps the zero byte and the "bin" after it; a plain literal would stop
    // at "short". The text is shorter than the first one, so an overwrite in place would leave the
    // old tail showing.
    ASSERT_TRUE(files.write(p, std::string("short\0bin", 9)));
    EXPECT_EQ(files.read(p), std::string("short\0bin", 9));
    EXPECT_FALSE(fs::exists(p + ".tmp"));
    EXPECT_TRUE(files.remove(p));
    EXPECT_FALSE(files.exists(p));
    // Removing reports whether there was something to remove, so the second call is false.
    EXPECT_FALSE(files.remove(p));
}

TEST_F(FilesTest, ALeftoverTempFileNeverReplacesTheFile) {
    Files& files = engine->files();
    std::string p = files.path("settings.bin", BaseDir::Documents);
    ASSERT_TRUE(files.write(p, "good"));
    // The unnamed stream is closed at the end of this statement, so its bytes are on disk before
    // the read.
    std::ofstream(p + ".tmp") << "half writ";  // as after a crash mid-write
    EXPECT_EQ(files.read(p), "good");
    ASSERT_TRUE(files.write(p, "newer"));
    EXPECT_EQ(files.read(p), "newer");
    EXPECT_FALSE(fs::exists(p + ".tmp"));
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFile) {
    Files& files = engine->files();
    std::string p = files.path("settings.bin", BaseDir::Documents);
    fs::create_directory(p);  // the new file cannot take the place of a directory
    // A file inside shows whether the failed write disturbed what stood at the path.
    std::ofstream(p + "/inside") << "good";
    EXPECT_FALSE(files.write(p, "lost"));
    EXPECT_EQ(files.read(p + "/inside"), "good");
    // Searching for ".tmp" anywhere in the name also finds temporaries with a suffix after it.
    for (const auto& entry : fs::directory_iterator(dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_FALSE(files.write((dataDir() / "no" / "such" / "dir" / "f").string(), "x"));
}

TEST(LocalFiles, TemporaryDirectoryGoesAwayWithTheFiles) {
    std::string tmpDir;
    {
        // The process id in the name keeps test runs at the same time apart. The inner block ends
        // the object's life before the folder is checked.
        LocalFiles files(fs::temp_directory_path() / ("vellora-test-files-" + std::to_string(::getpid())), "");
        tmpDir = files.temporaryDir();
        ASSERT_TRUE(files.write(files.path("a.jpg", BaseDir::Temporary), "x"));
    }
    EXPECT_FALSE(fs::exists(tmpDir));
    // Only the temporary folder is expected to go with the object, so the test clears the data
    // folder itself.
    fs::remove_all(fs::temp_directory_path() / ("vellora-test-files-" + std::to_string(::getpid())));
}
