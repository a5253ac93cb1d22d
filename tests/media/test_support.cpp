// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "media/byte_reader.h"
#include "media/png.h"

namespace media_test {

std::string corpusDir()
{
    return HENNIX_CORPUS_DIR;
}

namespace {
// Without the shared corpus there is nothing to compare with: say so once and skip, unless the
// corpus is required (CI sets HENNIX_REQUIRE_MEDIA_CORPUS): then the tests run and fail on it.
struct CorpusEnvironment : ::testing::Environment {
    void SetUp() override
    {
        if (!corpusDir().empty() && std::filesystem::exists(corpusDir() + "/MANIFEST.tsv"))
            return;
        const char* required = std::getenv("HENNIX_REQUIRE_MEDIA_CORPUS");
        if (!required || !*required || std::string(required) == "0")
            GTEST_SKIP() << "the shared media corpus was not found at configure time";
        std::fprintf(stderr, "the shared media corpus is required but was not found at \"%s\" (HENNIX_MEDIA_CORPUS)\n", corpusDir().c_str());
    }
};
const auto* const corpusEnvironment = ::testing::AddGlobalTestEnvironment(new CorpusEnvironment);
} // namespace

const std::vector<ManifestRow>& manifest()
{
    static const std::vector<ManifestRow> rows = [] {
        std::vector<ManifestRow> result;
        std::ifstream in(corpusDir() + "/MANIFEST.tsv");
        if (!in)
            throw std::runtime_error("cannot read " + corpusDir() + "/MANIFEST.tsv");
        std::string line;
        std::getline(in, line); // column names
        while (std::getline(in, line)) {
            std::vector<std::string> cols;
            std::stringstream ss(line);
            std::string col;
            while (std::getline(ss, col, '\t'))
                cols.push_back(col);
            cols.resize(9);
            ManifestRow row { cols[0], cols[1], cols[2], {}, cols[6] };
            std::stringstream refs(cols[5]);
            std::string ref;
            while (refs >> ref)
                row.references.push_back(ref);
            result.push_back(row);
        }
        return result;
    }();
    return rows;
}

std::vector<ManifestRow> rowsUnder(const std::string& prefix)
{
    std::vector<ManifestRow> rows;
    for (const auto& row : manifest())
        if (row.path.rfind(prefix, 0) == 0 && row.expected != "reference")
            rows.push_back(row);
    return rows;
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes corpusFile(const std::string& path)
{
    return readFile(corpusDir() + "/" + path);
}

void put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

std::vector<Case> truncations(const std::string& name, const Bytes& good, size_t step)
{
    std::vector<Case> cases;
    for (size_t n = 0; n < good.size(); n += (n < 256 ? 1 : step))
        cases.push_back({ name + " cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + ptrdiff_t(n)) });
    return cases;
}

std::map<std::string, std::string> properties(const std::string& text)
{
    std::map<std::string, std::string> result;
    std::stringstream ss(text);
    std::string item;
    while (ss >> item) {
        auto eq = item.find('=');
        if (eq != std::string::npos)
            result[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return result;
}

std::optional<toolkit::Bitmap> decodeWithDjpeg(const std::string& path)
{
    std::string command = "djpeg -pnm '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.insert(out.end(), buffer, buffer + n);
    // P5 (grey) or P6 (colour), maxval 255.
    std::string header;
    size_t pos = 0;
    std::vector<std::string> fields;
    while (fields.size() < 4 && pos < out.size()) {
        while (pos < out.size() && std::isspace(out[pos]))
            ++pos;
        std::string field;
        while (pos < out.size() && !std::isspace(out[pos]))
            field += char(out[pos++]);
        fields.push_back(field);
    }
    ++pos;
    if (fields.size() < 4 || (fields[0] != "P5" && fields[0] != "P6") || fields[3] != "255")
        return std::nullopt;
    int width = std::stoi(fields[1]), height = std::stoi(fields[2]);
    int channels = fields[0] == "P6" ? 3 : 1;
    if (out.size() < pos + size_t(width) * height * channels)
        return std::nullopt;
    toolkit::Bitmap bitmap(width, height);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint8_t* p = &out[pos + i * channels];
        bitmap.pixels[i] = channels == 3 ? toolkit::rgb(p[0], p[1], p[2]) : toolkit::rgb(p[0], p[0], p[0]);
    }
    return bitmap;
}

std::vector<uint8_t> cursorHoldingPng(const std::vector<uint8_t>& png, int width, int height, int hotX, int hotY)
{
    std::vector<uint8_t> file;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(uint8_t(value >> (8 * i)));
    };
    put(0, 2), put(2, 2), put(1, 2); // reserved, a cursor, one image
    put(uint32_t(width & 0xFF), 1), put(uint32_t(height & 0xFF), 1), put(0, 2);
    put(uint32_t(hotX), 2), put(uint32_t(hotY), 2), put(uint32_t(png.size()), 4), put(6 + 16, 4);
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

std::optional<toolkit::Bitmap> loadReference(const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".png") {
        try {
            return media::decodePng(readFile(path), 1 << 14);
        } catch (const media::DecodeError&) {
            return std::nullopt;
        }
    }
    if (extension == ".jpg" || extension == ".jpeg")
        return decodeWithDjpeg(path);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(SDL_LoadBMP(path.c_str()), SDL_FreeSurface);
    if (!loaded)
        return std::nullopt;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> argb(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!argb)
        return std::nullopt;
    toolkit::Bitmap bitmap(argb->w, argb->h);
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            bitmap.at(x, y) = row[x];
    }
    return bitmap;
}

std::optional<std::string> comparePictures(const toolkit::Bitmap& actual, const toolkit::Bitmap& expected, int tolerance)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " + std::to_string(expected.width)
            + "x" + std::to_string(expected.height);
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            uint32_t a = actual.at(x, y), e = expected.at(x, y);
            bool aClear = (a >> 24) == 0, eClear = (e >> 24) == 0;
            bool bad = aClear != eClear;
            for (int shift = 0; shift <= 24 && !bad && !eClear; shift += 8)
                bad = std::abs(int(a >> shift & 255) - int(e >> shift & 255)) > tolerance;
            if (bad) {
                char text[128];
                std::snprintf(text, sizeof text, "pixel (%d,%d) is %08X, expected %08X", x, y, a, e);
                return std::string(text);
            }
        }
    return std::nullopt;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "hennix-media-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::string full = path_ + "/" + name;
    writeFile(full, bytes);
    return full;
}

std::string TempDir::folder(const std::string& name) const
{
    std::string full = path_ + "/" + name;
    std::filesystem::create_directories(full);
    return full;
}

} // namespace media_test
