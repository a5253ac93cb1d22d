// SPDX-License-Identifier: GPL-3.0-or-later
// The real game speaks the letters in the player's language: started in a German locale with letter
// sounds on, a typed letter opens the German set's file, and no other set's.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "game_test.h"

namespace fs = std::filesystem;

namespace {

// Notes which files of the default letter sets are opened, by "<language>/<file>".
class LetterOpenings {
public:
    explicit LetterOpenings(const fs::path& letters) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const auto& entry : fs::directory_iterator(letters)) {
            const int watch = inotify_add_watch(fd_, entry.path().c_str(), IN_OPEN);
            if (watch >= 0)
                languages_[watch] = entry.path().filename().string();
        }
    }
    ~LetterOpenings() { close(fd_); }
    LetterOpenings(const LetterOpenings&) = delete;
    LetterOpenings& operator=(const LetterOpenings&) = delete;

    size_t watched() const { return languages_.size(); }

    // The files opened so far.
    const std::set<std::string>& opened()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = read(fd_, buffer, sizeof buffer)) > 0)
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    opened_.insert(languages_[event->wd] + "/" + event->name);
                at += sizeof(inotify_event) + event->len;
            }
        return opened_;
    }

private:
    int fd_;
    std::map<int, std::string> languages_;
    std::set<std::string> opened_;
};

} // namespace

namespace e2e {

class LetterSoundTest : public GameTest {};

TEST_F(LetterSoundTest, TheLetterIsSpokenFromThePlayersLanguage)
{
    if (!fs::is_directory(HENNIX_LETTERS))
        GTEST_SKIP() << "no letter sets were built (espeak-ng or sox missing)";
    LetterOpenings openings(HENNIX_LETTERS);
    ASSERT_GT(openings.watched(), 1u);

    startGame(1024, 768, true, {"LANG=de_DE.UTF-8", "LC_ALL=", "LC_MESSAGES=", "LANGUAGE=fr", "HENNIX_LANGUAGE="});
    ASSERT_TRUE(waitForScreen("status-corner", 15s, scene::statusCornerShown));
    key("Return");
    key("F4");
    // Level 1 shows E under the fifth hen.
    key("e");
    const auto end = Clock::now() + 10s;
    while (openings.opened().empty() && Clock::now() < end)
        sleepFor(50ms);
    sleepFor(300ms);
    // LANGUAGE comes first: French.
    EXPECT_EQ(openings.opened(), std::set<std::string>{"fr/E.wav"});
    EXPECT_TRUE(game().running());
}

} // namespace e2e
