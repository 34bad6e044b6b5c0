// The codes the search index packs its numbers in: LEB128 varints, and bit
// streams of Rice, Elias gamma and Elias-Fano codes, least significant bit
// first. Readers check every read against the end of what they read, and
// raise EBitCodingError instead of reading past it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Varnel::BitCoding {

class EBitCodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void PutVarint(std::string& out, std::uint64_t value);
// Reads a varint of at most `maxBytes` bytes from `in`, moving past it.
std::uint64_t GetVarint(std::string_view& in, int maxBytes = 5);

class TBitWriter {
public:
    explicit TBitWriter(std::string& out) : FOut(out) {}
    ~TBitWriter() { Flush(); }
    TBitWriter(const TBitWriter&) = delete;
    TBitWriter& operator=(const TBitWriter&) = delete;

    // The low `bits` (at most 32) bits of `value`.
    void Put(std::uint32_t value, int bits);
    // `zeros` zero bits, then a one.
    void Unary(std::uint64_t zeros);
    void Zeros(std::uint64_t count);
    void Rice(std::uint32_t value, int k);
    // `value` at least 1.
    void Gamma(std::uint32_t value);
    // `count` ascending values below `universe`, in EliasFanoBits(count, universe) bits.
    void EliasFano(const std::uint32_t* values, std::uint32_t count, std::uint32_t universe);
    // Pads the last byte with zeros; the next code starts on a byte.
    void Flush();

private:
    std::string& FOut;
    std::uint64_t FPending = 0;
    int FPendingBits = 0;
};

// The size of an Elias-Fano code depends on its count and universe alone, so
// that a reader finds a code without reading the ones before it.
std::uint64_t EliasFanoBits(std::uint32_t count, std::uint32_t universe);
// Rice's parameter for values of about `mean`.
int RiceParameter(double mean);

// Reading is where a query spends its time: inline, and a word at a time.
class TBitReader {
public:
    TBitReader() = default;
    TBitReader(std::string_view bytes, std::uint64_t bit = 0) : FBytes(bytes), FBit(bit) {}

    std::uint64_t Position() const { return FBit; }
    void Seek(std::uint64_t bit) { FBit = bit; }

    std::uint32_t Get(int bits)
    {
        if (bits == 0)
            return 0;
        if (FBit + static_cast<std::uint64_t>(bits) > End())
            RunsPastEnd();
        const auto value = static_cast<std::uint32_t>(Peek() & ((std::uint64_t{1} << bits) - 1));
        FBit += static_cast<std::uint64_t>(bits);
        return value;
    }

    std::uint64_t Unary()
    {
        std::uint64_t zeros = 0;
        for (;;) {
            if (FBit >= End())
                RunsPastEnd();
            // Peek has at least 57 bits of this byte and the next ones (zeros past the end).
            constexpr int Window = 56;
            const std::uint64_t window = Peek() & ((std::uint64_t{1} << Window) - 1);
            if (window == 0) {
                zeros += Window;
                FBit += Window;
                continue;
            }
            const int z = std::countr_zero(window);
            zeros += static_cast<std::uint64_t>(z);
            FBit += static_cast<std::uint64_t>(z) + 1;
            if (FBit > End())
                RunsPastEnd();
            return zeros;
        }
    }

    std::uint32_t Rice(int k)
    {
        const std::uint64_t high = Unary();
        if (high >> (32 - k) != 0)
            TooLarge();
        return static_cast<std::uint32_t>(high << k) | Get(k);
    }

    std::uint32_t Gamma()
    {
        const std::uint64_t high = Unary();
        if (high > 31)
            TooLarge();
        return static_cast<std::uint32_t>((std::uint64_t{1} << high) | Get(static_cast<int>(high)));
    }

    // The 64 bits from the position on, zeros past the end.
    std::uint64_t Peek() const
    {
        const std::uint64_t byte = FBit / 8;
        std::uint64_t word = 0;
        if (std::endian::native == std::endian::little && byte + 8 <= FBytes.size()) {
            std::memcpy(&word, FBytes.data() + byte, 8);
        } else {
            for (std::uint64_t i = byte; i < FBytes.size() && i < byte + 8; ++i)
                word |= static_cast<std::uint64_t>(static_cast<unsigned char>(FBytes[i])) << (8 * (i - byte));
        }
        return word >> (FBit % 8);
    }
    std::uint64_t End() const { return 8 * static_cast<std::uint64_t>(FBytes.size()); }

private:
    [[noreturn]] static void RunsPastEnd();
    [[noreturn]] static void TooLarge();

    std::string_view FBytes;
    std::uint64_t FBit = 0;
};

// Reads an Elias-Fano code in ascending order, value by value or passing
// over the values below a target without reading them one by one.
class TEliasFanoReader {
public:
    TEliasFanoReader() = default;
    TEliasFanoReader(std::string_view bytes, std::uint64_t bit, std::uint32_t count, std::uint32_t universe);

    bool Done() const { return FRead == FCount; }
    std::uint32_t Count() const { return FCount; }

    // The next value; raises EBitCodingError for one out of order or range.
    std::uint32_t Next()
    {
        FHighValue += FHigh.Unary();
        return Value();
    }

    // The first value from the next on that is at least `target`, or none (Done).
    std::optional<std::uint32_t> NextAtLeast(std::uint32_t target)
    {
        // A word of high parts at a time, while every value it ends lies below
        // the target's high part: those values are passed without being read.
        constexpr int Window = 56;  // what Peek always has
        const std::uint64_t wanted = static_cast<std::uint64_t>(target) >> FLowBits;
        while (!Done() && FHigh.Position() + Window <= FHigh.End()) {
            const std::uint64_t window = FHigh.Peek() & ((std::uint64_t{1} << Window) - 1);
            const auto ones = static_cast<std::uint32_t>(std::popcount(window));
            const std::uint64_t zeros = Window - ones;
            if (FHighValue + zeros >= wanted || FRead + ones > FCount)
                break;
            FHighValue += zeros;
            FRead += ones;
            FHigh.Seek(FHigh.Position() + Window);
        }
        while (!Done()) {
            const std::uint32_t value = Next();
            if (value >= target)
                return value;
        }
        return std::nullopt;
    }

private:
    std::uint32_t Value()
    {
        FLow.Seek(FLowAt + static_cast<std::uint64_t>(FRead) * FLowBits);
        const std::uint64_t value = (FHighValue << FLowBits) | FLow.Get(FLowBits);
        ++FRead;
        if (value >= FUniverse || static_cast<std::int64_t>(value) <= FLast || FRead > FCount)
            OutOfOrder();
        FLast = static_cast<std::int64_t>(value);
        return static_cast<std::uint32_t>(value);
    }
    [[noreturn]] static void OutOfOrder();

    TBitReader FLow, FHigh;
    std::uint64_t FLowAt = 0;
    std::uint32_t FCount = 0, FUniverse = 0, FRead = 0;
    int FLowBits = 0;
    std::uint64_t FHighValue = 0;
    std::int64_t FLast = -1;
};

}  // namespace Varnel::BitCoding
