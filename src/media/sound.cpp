// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/sound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/ascii.h"
#include "base/translation.h"
#include "media/file_lookup.h"

namespace media {
namespace {

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

} // namespace

std::unique_ptr<std::vector<uint8_t>> LoadWaveFile(const std::string& path)
{
    auto found = findFile(path);
    if (!found || !ascii::endsWithIgnoringCase(path, ".wav"))
        return nullptr;

    int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        // TRANSLATORS: an error box. %1$s is a sound file of the game's or of the family's own, %2$s
        // the system's reason, such as "Permission denied".
        throw std::runtime_error(formatText(_("Cannot open file \"%1$s\". %2$s"), { path, std::strerror(errno) }));
    FileCloser closer { fd }; // closed in every case
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        // TRANSLATORS: an error box, as the one above.
        throw std::runtime_error(formatText(_("Cannot read the size of file \"%1$s\". %2$s"), { path, std::strerror(errno) }));
    if (st.st_size <= 0)
        return nullptr; // a buffer of size 0 is no buffer

    std::unique_ptr<std::vector<uint8_t>> buffer;
    try {
        buffer = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    size_t done = 0;
    while (done < buffer->size()) {
        ssize_t n = ::read(fd, buffer->data() + done, buffer->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr; // the read failed or the file shrank: no buffer
        done += static_cast<size_t>(n);
    }
    return buffer;
}

void PlayWaveFile(platform::Platform& platform, const std::string& path)
{
    platform.stopSound();
    if (auto found = findFile(path))
        platform.playSoundFile(*found);
}

void PlayWave(platform::Platform& platform, const std::string& path, const std::vector<uint8_t>* data)
{
    platform.stopSound();
    if (data != nullptr)
        platform.playSoundMemory(data->data(), data->size());
    else
        PlayWaveFile(platform, path);
}

} // namespace media
