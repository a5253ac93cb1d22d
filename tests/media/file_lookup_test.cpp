// SPDX-License-Identifier: GPL-3.0-or-later
// File lookup without regard to letter case, and LoadWaveFile's edge cases.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "media/file_lookup.h"
#include "media/sound.h"
#include "test_support.h"

namespace {

using media_test::TempDir;

// Runs the body with the given current directory, then goes back.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& path)
    {
        char buffer[4096];
        old_ = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
        EXPECT_EQ(::chdir(path.c_str()), 0);
    }
    ~CurrentDirectory() { (void)::chdir(old_.c_str()); }

private:
    std::string old_;
};

TEST(FindFile, MatchesEachComponentWithoutRegardToCase)
{
    TempDir dir;
    dir.folder("Games/Hens");
    dir.file("Games/Hens/#_Hen-Catch.WAV", { 1 });
    auto found = media::findFile(dir.path() + "/games/hens/#_hen-catch.wav");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, dir.path() + "/Games/Hens/#_Hen-Catch.WAV");
    EXPECT_TRUE(media::fileExists(dir.path() + "/GAMES/HENS/#_HEN-CATCH.wav"));
    EXPECT_FALSE(media::fileExists(dir.path() + "/games/hens/#_hen-catch.wa"));
    EXPECT_FALSE(media::fileExists(dir.path() + "/games/other/#_hen-catch.wav"));
}

TEST(FindFile, AnExactMatchWins)
{
    TempDir dir;
    dir.file("a.bmp", { 1 });
    dir.file("A.bmp", { 2 });
    dir.file("B.BMP", { 3 });
    EXPECT_EQ(media::findFile(dir.path() + "/A.bmp"), dir.path() + "/A.bmp");
    EXPECT_EQ(media::findFile(dir.path() + "/a.bmp"), dir.path() + "/a.bmp");
    EXPECT_EQ(media::findFile(dir.path() + "/A.BMP"), dir.path() + "/A.bmp") << "first in byte order";
    EXPECT_EQ(media::findFile(dir.path() + "/b.bmp"), dir.path() + "/B.BMP");
}

TEST(FindFile, FoldersAreNotFiles)
{
    TempDir dir;
    dir.folder("#_background1.bmp");
    EXPECT_FALSE(media::fileExists(dir.path() + "/#_background1.bmp"));
    EXPECT_FALSE(media::fileExists(dir.path()));
    EXPECT_FALSE(media::fileExists(""));
    EXPECT_FALSE(media::fileExists("/"));
    // A folder and a file that differ only in case: the file is found.
    dir.file("#_BACKGROUND1.BMP", { 1 });
    EXPECT_EQ(media::findFile(dir.path() + "/#_background1.bmp"), dir.path() + "/#_BACKGROUND1.BMP");
    // A file where a folder is needed does not count.
    dir.file("sub", { 1 });
    dir.folder("SUB");
    dir.file("SUB/x.wav", { 1 });
    EXPECT_EQ(media::findFile(dir.path() + "/sub/X.WAV"), dir.path() + "/SUB/x.wav");
}

TEST(FindFile, RelativePathsAreTakenAgainstTheCurrentDirectory)
{
    TempDir dir;
    dir.file("#_Game-Cursor.ANI", { 1 });
    dir.folder("Media");
    dir.file("Media/Pic.JPG", { 1 });
    CurrentDirectory cd(dir.path());
    EXPECT_EQ(media::findFile("#_game-cursor.ani"), "#_Game-Cursor.ANI");
    EXPECT_EQ(media::findFile("media/pic.jpg"), "Media/Pic.JPG");
    EXPECT_EQ(media::findFile("./media//pic.jpg"), "./Media/Pic.JPG");
    EXPECT_FALSE(media::findFile("missing.ani"));
}

TEST(LoadWaveFile, FindsNamesWrittenInCapitals)
{
    TempDir dir;
    dir.folder("Games/Hens");
    dir.file("Games/Hens/#_HEN-CATCH.WAV", { 'R', 'I', 'F', 'F', 1, 2, 3 });
    auto data = media::LoadWaveFile(dir.path() + "/games/hens/#_hen-catch.wav");
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, (std::vector<uint8_t> { 'R', 'I', 'F', 'F', 1, 2, 3 })) << "exactly the file, as long as the file";
}

TEST(LoadWaveFile, EmptyMissingAndOtherFilesGiveNil)
{
    TempDir dir;
    dir.file("empty.wav");
    dir.file("sound.mp3", { 1, 2, 3 });
    dir.file("sound.wave", { 1, 2, 3 });
    dir.folder("folder.wav");
    EXPECT_EQ(media::LoadWaveFile(dir.path() + "/empty.wav"), nullptr);
    EXPECT_EQ(media::LoadWaveFile(dir.path() + "/sound.mp3"), nullptr);
    EXPECT_EQ(media::LoadWaveFile(dir.path() + "/sound.wave"), nullptr);
    EXPECT_EQ(media::LoadWaveFile(dir.path() + "/missing.wav"), nullptr);
    EXPECT_EQ(media::LoadWaveFile(dir.path() + "/folder.wav"), nullptr);
    EXPECT_EQ(media::LoadWaveFile(""), nullptr);
}

// An entry that exists and is not a folder but cannot be opened: a socket (open fails even for root).
TEST(LoadWaveFile, AFileThatCannotBeOpenedThrows)
{
    TempDir dir;
    std::string path = dir.path() + "/socket.wav";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_TRUE(media::fileExists(dir.path() + "/SOCKET.WAV"));
    EXPECT_THROW(media::LoadWaveFile(dir.path() + "/SOCKET.WAV"), std::runtime_error);
    ::close(fd);
}

} // namespace
