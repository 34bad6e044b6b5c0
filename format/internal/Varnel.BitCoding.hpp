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

// The low bits of each value of the Elias-Fano code of `count` values below
// `universe`: ⌊log₂(universe / count)⌋, 0 where universe < count. Found
// without a division: a reader adds up many codes' sizes on its way to one.
inline int EliasFanoLowBits(std::uint32_t count, std::uint32_t universe)
{
    if (count == 0 || universe < count)
        return 0;
    // count · 2^l ≤ universe for l one less than the difference of their widths, perhaps not for l itself.
    const int low = std::bit_width(universe) - std::bit_width(count);
    return (static_cast<std::uint64_t>(count) << low) > universe ? low - 1 : low;
}

// The size of an Elias-Fano code depends on its count and universe alone, so
// that a reader finds a code without reading the ones before it.
inline std::uint64_t EliasFanoBits(std::uint32_t count, std::uint32_t universe)
{
    if (count == 0)
        return 0;
    const int low = EliasFanoLowBits(count, universe);
    return static_cast<std::uint64_t>(count) * low + count + ((static_cast<std::uint64_t>(universe) - 1) >> low);
}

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

    // `count` codes into `values`. A block's codes are read one after the
    // other, each where the one before ends: taking as many as one Peek holds
    // from it, rather than peeking for each, shortens that chain.
    void Rice(std::uint32_t* values, std::uint32_t count, int k)
    {
        if (k == 0)
            return Unary(values, count);
        const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
        ReadCodes(
            values, count, [k](int zeros) { return zeros + 1 + k; },
            [&](std::uint64_t window, int zeros) {
                if (static_cast<std::uint64_t>(zeros) >> (32 - k) != 0)
                    TooLarge();
                return static_cast<std::uint32_t>((static_cast<std::uint64_t>(zeros) << k) |
                                                  ((window >> (zeros + 1)) & mask));
            },
            [&] { return Rice(k); });
    }
    // With no bits beside the unary parts (Rice codes of parameter 0, the
    // gaps of a word on most pages), each one ends a code: the ones of a
    // window are taken without waiting for the code before each.
    void Unary(std::uint32_t* values, std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count;) {
            std::uint64_t window = Peek() & ((std::uint64_t{1} << Window) - 1);
            if (window == 0) {
                const std::uint64_t zeros = Unary();
                if (zeros >> 32 != 0)
                    TooLarge();
                values[i++] = static_cast<std::uint32_t>(zeros);
                continue;
            }
            int start = 0;
            for (; window != 0 && i < count; window &= window - 1) {
                const int one = std::countr_zero(window);
                values[i++] = static_cast<std::uint32_t>(one - start);
                start = one + 1;
            }
            FBit += static_cast<std::uint64_t>(start);
            if (FBit > End())
                RunsPastEnd();
        }
    }
    void Gamma(std::uint32_t* values, std::uint32_t count)
    {
        ReadCodes(
            values, count, [](int high) { return 2 * high + 1; },
            [](std::uint64_t window, int high) {
                const std::uint64_t top = std::uint64_t{1} << high;
                return static_cast<std::uint32_t>(top | ((window >> (high + 1)) & (top - 1)));
            },
            [&] { return Gamma(); });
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

    // Peek has at least 57 bits of this byte and the next ones (zeros past
    // the end); a window of them that ends on a one holds a whole unary code.
    static constexpr int Window = 56;

private:
    // `length(zeros)`: the length of a code that begins with `zeros` zeros
    // and a one; `value(window, zeros)`: the value of the code at the start
    // of `window`; `one()` reads a code longer than what is left of a window.
    template <class TLength, class TValue, class TOne>
    void ReadCodes(std::uint32_t* values, std::uint32_t count, TLength&& length, TValue&& value, TOne&& one)
    {
        for (std::uint32_t i = 0; i < count;) {
            std::uint64_t window = Peek();
            int taken = 0;
            for (; i < count; ++i) {
                // Past what is left of the window, or no one in it (64 zeros): a code too long.
                const int zeros = std::countr_zero(window);
                const int size = length(zeros);
                if (taken + size > Window + 1)
                    break;
                values[i] = value(window, zeros);
                window >>= size;
                taken += size;
            }
            FBit += static_cast<std::uint64_t>(taken);
            if (FBit > End())
                RunsPastEnd();
            if (taken == 0 && i < count)
                values[i++] = one();
        }
    }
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
        constexpr int Window = TBitReader::Window;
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
