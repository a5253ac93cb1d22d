// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ani.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/translation.h"
#include "media/byte_reader.h"
#include "media/cursor.h"
#include "media/file_lookup.h"
#include "media/limits.h"

namespace media {
namespace {

bool isKnownId(std::span<const uint8_t> file, size_t pos)
{
    static const char* ids[] = { "anih", "rate", "seq ", "LIST", "icon", "INFO", "JUNK" };
    if (pos + 4 > file.size())
        return false;
    for (const char* id : ids)
        if (std::memcmp(file.data() + pos, id, 4) == 0)
            return true;
    return false;
}

std::vector<uint32_t> readArray(std::span<const uint8_t> chunk)
{
    ByteReader r(chunk);
    size_t count = std::min<size_t>(chunk.size() / 4, limits::kMaxPointerSteps);
    std::vector<uint32_t> values(count);
    for (auto& v : values)
        v = r.u32();
    return values;
}

uint32_t jiffiesToMs(uint64_t jiffies)
{
    return uint32_t(std::min<uint64_t>((jiffies * 1000 + 30) / 60, 3600000));
}

std::string cannotLoad(const std::string& path, const char* reason)
{
    // TRANSLATORS: %1$s is the family's own mouse pointer file (#_game-cursor.ani), %2$s the
    // reason, one of the texts that start in lower case, such as "the file is empty".
    return formatText(_("Cannot load pointer \"%1$s\": %2$s"), { path, reason });
}

} // namespace

platform::AnimatedPointer decodeAnimatedPointer(std::span<const uint8_t> file, AniDetails* details)
{
    AniDetails local;
    AniDetails& d = details ? *details : local;
    d = AniDetails();
    platform::AnimatedPointer pointer;
    if (file.empty())
        throw DecodeError(_("the file is empty"));
    if (file.size() >= 4 && file[0] == 0 && file[1] == 0 && (file[2] == 1 || file[2] == 2) && file[3] == 0) {
        d.plainCursor = true;
        pointer.images.push_back(decodeCursor(file));
        pointer.steps.push_back({ 0, 0 });
        return pointer;
    }

    ByteReader r(file, N_("the animated pointer file is cut short"));
    if (!r.tag("RIFF"))
        throw DecodeError(_("it is not an animated pointer file (the \"RIFF\" signature is missing)"));
    r.u32(); // the RIFF size: often wrong; the chunks are walked to the end of the file
    if (!r.tag("ACON"))
        throw DecodeError(_("it is not an animated pointer file (the RIFF form is not \"ACON\")"));

    bool haveHeader = false, haveRate = false, haveSequence = false;
    std::vector<std::span<const uint8_t>> icons;
    while (r.has(8)) {
        // Some writers get a chunk size slightly wrong; look a few bytes around for the next known id.
        if (!isKnownId(file, r.position())) {
            size_t here = r.position();
            for (size_t back = 1; back <= 4 && !isKnownId(file, r.position()); ++back)
                if (here >= back + 12 && isKnownId(file, here - back))
                    r.seek(here - back);
            for (size_t ahead = 1; ahead <= 4 && !isKnownId(file, r.position()); ++ahead)
                if (isKnownId(file, here + ahead))
                    r.seek(here + ahead);
            if (!r.has(8))
                break;
        }
        std::string id = r.fourCC();
        uint32_t declared = r.u32();
        const size_t start = r.position();
        const bool truncated = declared > r.remaining();
        const size_t length = truncated ? r.remaining() : declared;
        auto chunk = file.subspan(start, length);
        size_t next = start + length + (length & 1);

        if (id == "anih") {
            ByteReader h(chunk, N_("the animated pointer's header is cut short"));
            h.u32(); // its own size
            d.frames = h.u32();
            d.steps = h.u32();
            h.skip(16); // width, height, bits, planes: unused
            d.defaultJiffies = h.u32();
            d.flags = h.u32();
            haveHeader = true;
        } else if (id == "rate") {
            d.rates = readArray(chunk);
            haveRate = true;
        } else if (id == "seq ") {
            d.sequence = readArray(chunk);
            haveSequence = true;
        } else if (id == "LIST" && length >= 4 && std::memcmp(chunk.data(), "fram", 4) == 0) {
            ByteReader list(file.subspan(start + 4), N_("the animated pointer's frame list is cut short"));
            const size_t listEnd = length - 4;
            while (list.position() + 8 <= listEnd && list.has(8)) {
                std::string sub = list.fourCC();
                uint32_t subDeclared = list.u32();
                // The last icon may run past a list end that was written too small, never past the file.
                auto data = list.bytesUpTo(subDeclared);
                if (sub == "icon") {
                    if (icons.size() >= limits::kMaxPointerFrames)
                        throw DecodeError(formatText(_("the animated pointer has more than %s frames"), { std::to_string(limits::kMaxPointerFrames) }));
                    icons.push_back(data);
                }
                if ((data.size() & 1) && list.has(1))
                    list.skip(1);
            }
            next = std::max(next, start + 4 + list.position());
        }
        if (truncated && id != "LIST")
            break;
        if (next >= file.size())
            break;
        r.seek(next);
    }

    if (!haveHeader)
        throw DecodeError(_("the animated pointer's header (anih) is missing"));
    if (d.frames == 0 || d.frames > limits::kMaxPointerFrames || d.steps == 0 || d.steps > limits::kMaxPointerSteps)
        throw DecodeError(
            formatText(_("the animated pointer's header is damaged (%1$s frames, %2$s steps)"), { std::to_string(d.frames), std::to_string(d.steps) }));
    if (icons.empty())
        throw DecodeError(_("the animated pointer has no frames"));

    const size_t frames = std::min<size_t>(d.frames, icons.size());
    for (size_t i = 0; i < frames; ++i)
        pointer.images.push_back(decodeCursor(icons[i]));

    std::vector<uint32_t> order;
    if (haveSequence) {
        order.assign(d.sequence.begin(), d.sequence.begin() + std::min<size_t>(d.steps, d.sequence.size()));
        if (order.empty())
            throw DecodeError(_("the animated pointer's sequence is empty"));
        for (uint32_t index : order)
            if (index >= frames)
                throw DecodeError(formatText(_("the animated pointer's sequence names frame %s, which does not exist"), { std::to_string(index) }));
    } else {
        for (uint32_t i = 0; i < frames; ++i)
            order.push_back(i);
    }
    for (size_t step = 0; step < order.size(); ++step) {
        uint32_t jiffies = haveRate && step < d.rates.size() ? d.rates[step] : d.defaultJiffies;
        if (jiffies == 0)
            jiffies = d.defaultJiffies != 0 ? d.defaultJiffies : 1;
        pointer.steps.push_back({ order[step], jiffiesToMs(jiffies) });
    }
    return pointer;
}

platform::AnimatedPointer loadAnimatedPointerFile(const std::string& path)
{
    try {
        auto found = findFile(path);
        if (!found)
            throw DecodeError(_("the file does not exist"));
        return decodeAnimatedPointer(readWholeFile(*found, limits::kMaxPointerFileBytes));
    } catch (const DecodeError& e) {
        throw std::runtime_error(cannotLoad(path, e.what()));
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(cannotLoad(path, _("there is not enough memory")));
    }
}

} // namespace media
