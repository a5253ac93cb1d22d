// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian reads over a byte span (big-endian where a format says so), every length checked
// against what is left.
//
// Every decoder of outside files reads through this one helper. A read past the end throws
// DecodeError with the text the decoder gave for a file that ends too early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include "base/translation.h"

namespace media {

// A file that cannot be decoded; what() says why, in words for the player ("the bitmap header is damaged").
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteReader {
public:
    // `endsEarly` is marked with N_(), and translated when it is said.
    explicit ByteReader(std::span<const uint8_t> data, const char* endsEarly = N_("the file ends too early"))
        : data_(data)
        , endsEarly_(endsEarly)
    {
    }

    size_t size() const { return data_.size(); }
    size_t position() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    bool has(size_t n) const { return n <= remaining(); }

    uint8_t u8()
    {
        need(1);
        return data_[pos_++];
    }
    uint16_t u16()
    {
        need(2);
        uint16_t v = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    uint32_t u32()
    {
        need(4);
        uint32_t v
            = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 | uint32_t(data_[pos_ + 2]) << 16 | uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint16_t u16be()
    {
        need(2);
        uint16_t v = uint16_t(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    uint32_t u32be()
    {
        need(4);
        uint32_t v
            = uint32_t(data_[pos_]) << 24 | uint32_t(data_[pos_ + 1]) << 16 | uint32_t(data_[pos_ + 2]) << 8 | uint32_t(data_[pos_ + 3]);
        pos_ += 4;
        return v;
    }

    // True (and consumed) when the next bytes are the given tag, such as "RIFF" or "BM".
    bool tag(const char* text)
    {
        size_t n = std::strlen(text);
        if (!has(n) || std::memcmp(data_.data() + pos_, text, n) != 0)
            return false;
        pos_ += n;
        return true;
    }
    // The next four bytes as text, for chunk ids.
    std::string fourCC()
    {
        auto b = bytes(4);
        return std::string(reinterpret_cast<const char*>(b.data()), 4);
    }

    std::span<const uint8_t> bytes(size_t n)
    {
        need(n);
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    // Up to n bytes: fewer when the data end first.
    std::span<const uint8_t> bytesUpTo(size_t n) { return bytes(n < remaining() ? n : remaining()); }
    std::span<const uint8_t> rest() const { return data_.subspan(pos_); }

    void skip(size_t n)
    {
        need(n);
        pos_ += n;
    }
    void seek(size_t position)
    {
        if (position > data_.size())
            throw DecodeError(translated(endsEarly_));
        pos_ = position;
    }

private:
    void need(size_t n) const
    {
        if (n > remaining())
            throw DecodeError(translated(endsEarly_));
    }

    std::span<const uint8_t> data_;
    const char* endsEarly_;
    size_t pos_ = 0;
};

} // namespace media
