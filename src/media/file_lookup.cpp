// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "base/ascii.h"
#include "base/translation.h"
#include "media/byte_reader.h"

namespace media {
namespace {

enum class Kind { Missing, Folder, Other };

Kind kindOf(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return Kind::Missing;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

std::string join(const std::string& base, const std::string& name)
{
    if (base.empty())
        return name;
    if (base.back() == '/')
        return base + name;
    return base + "/" + name;
}

// The entry of folder `base` whose name is `name` up to letter case and whose kind is `wanted`.
std::optional<std::string> matchEntry(const std::string& base, const std::string& name, Kind wanted)
{
    std::string exact = join(base, name);
    if (kindOf(exact) == wanted)
        return exact;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(base.empty() ? "." : base.c_str()), ::closedir);
    if (!dir)
        return std::nullopt;
    std::vector<std::string> candidates;
    while (dirent* entry = ::readdir(dir.get())) {
        if (ascii::equalIgnoringCase(name, entry->d_name))
            candidates.emplace_back(entry->d_name);
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& candidate : candidates) {
        std::string full = join(base, candidate);
        if (kindOf(full) == wanted)
            return full;
    }
    return std::nullopt;
}

std::optional<std::string> find(const std::string& path, Kind wanted)
{
    if (path.empty())
        return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.empty())
        return std::nullopt;
    std::string current = path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        const std::string& part = parts[i];
        if (part == "." || part == "..") {
            if (last && wanted != Kind::Folder)
                return std::nullopt;
            current = join(current, part);
            continue;
        }
        auto next = matchEntry(current, part, last ? wanted : Kind::Folder);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    return current;
}

} // namespace

std::optional<std::string> findFile(const std::string& path) { return find(path, Kind::Other); }

std::optional<std::string> findFolder(const std::string& path)
{
    if (path == "/")
        return path;
    return find(path, Kind::Folder);
}

bool fileExists(const std::string& path)
{
    return findFile(path).has_value();
}

OpenFile openFileForReading(const std::string& resolvedPath)
{
    int fd = ::open(resolvedPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        // TRANSLATORS: %s is the system's reason, such as "Permission denied".
        throw DecodeError(formatText(_("the file cannot be opened (%s)"), { std::strerror(errno) }));
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw DecodeError(_("the file cannot be read"));
    }
    return { fd, static_cast<uint64_t>(st.st_size) };
}

FileBytes readWholeFile(const std::string& resolvedPath, size_t maxBytes, toolkit::LargeBlockAllocator<uint8_t> memory)
{
    const OpenFile file = openFileForReading(resolvedPath);
    std::unique_ptr<const int, void (*)(const int*)> closer(&file.descriptor, [](const int* f) { ::close(*f); });
    return readWholeFile(file.descriptor, maxBytes, std::move(memory));
}

FileBytes readWholeFile(int descriptor, size_t maxBytes, toolkit::LargeBlockAllocator<uint8_t> memory)
{
    struct stat st { };
    if (::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode))
        throw DecodeError(_("the file cannot be read"));
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > maxBytes)
        throw DecodeError(formatText(_("the file is too large (%s bytes)"), { std::to_string(size) }));
    FileBytes bytes(static_cast<size_t>(size), std::move(memory));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(descriptor, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw DecodeError(_("the file cannot be read"));
        done += static_cast<size_t>(n);
    }
    return bytes;
}

} // namespace media
