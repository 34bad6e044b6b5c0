/*
 * Appends varints and bit codes to a string, and sets up the reading of Elias-Fano codes. Every
 * bit code ends up in Put, which gathers bits in FPending and moves whole bytes to the string. Up
 * to seven bits can wait there, so the string lacks its tail until Flush or the destructor runs.
 */
#include "Varnel.BitCoding.hpp"

#include <cmath>

namespace Varnel::BitCoding {

void PutVarint(std::string& out, std::uint64_t value)
{
    // 300 becomes 0xAC 0x02; zero still takes one byte.
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

std::uint64_t GetVarint(std::string_view& in, int maxBytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < maxBytes; ++i) {
        if (in.empty())
            throw EBitCodingError("a number runs past its end");
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        // The shift stays below 64 only while `maxBytes` is at most 10. Five bytes carry 35 bits,
        // so a result can exceed 32 bits.
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80))
            return value;
    }
    throw EBitCodingError("a number is longer than it may be");
}

void TBitWriter::Put(std::uint32_t value, int bits)
{
    if (bits == 0)
        return;
    // A shift of 1u by 32 is undefined, hence the separate mask.
    FPending |= static_cast<std::uint64_t>(value & (bits == 32 ? ~0u : (1u << bits) - 1)) << FPendingBits;
    FPendingBits += bits;
    while (FPendingBits >= 8) {
        FOut.push_back(static_cast<char>(FPending & 0xFF));
        FPending >>= 8;
        FPendingBits -= 8;
    }
}

void TBitWriter::Zeros(std::uint64_t count)
{
    for (; count >= 32; count -= 32)
        Put(0, 32);
    Put(0, static_cast<int>(count));
}

void TBitWriter::Unary(std::uint64_t zeros)
{
    Zeros(zeros);
    Put(1, 1);
}

void TBitWriter::Rice(std::uint32_t value, int k)
{
    // With k = 2, 13 is three zeros, a one, then the low bits 01; Put masks off the rest.
    Unary(value >> k);
    Put(value, k);
}

void TBitWriter::Gamma(std::uint32_t value)
{
    const int high = std::bit_width(value) - 1;
    Unary(static_cast<std::uint64_t>(high));
    Put(value, high);
}

void TBitWriter::EliasFano(const std::uint32_t* values, std::uint32_t count, std::uint32_t universe)
{
    // For 3 and 9 below 16, low is 3: the low parts 3 and 1 come first, then the high parts 0 and
    // 1 as gaps, nine bits in all.
    const int low = EliasFanoLowBits(count, universe);
    for (std::uint32_t i = 0; i < count; ++i)
        Put(values[i], low);
    std::uint64_t high = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t next = values[i] >> low;
        Unary(next - high);
        high = next;
    }
    // Every code of a count and universe is as long as the longest.
    Zeros(((static_cast<std::uint64_t>(universe) - 1) >> low) - high);
}

void TBitWriter::Flush()
{
    // On a byte boundary this adds nothing, so flushing twice is harmless.
    if (FPendingBits > 0)
        FOut.push_back(static_cast<char>(FPending & 0xFF));
    FPending = 0;
    FPendingBits = 0;
}

int RiceParameter(double mean)
{
    // Close to the best for geometrically distributed values.
    return mean < 2 ? 0 : std::min(30, static_cast<int>(std::floor(std::log2(mean * 0.69))));
}

void TBitReader::RunsPastEnd() { throw EBitCodingError("a code runs past its end"); }

void TBitReader::TooLarge() { throw EBitCodingError("a number is larger than it may be"); }

void TEliasFanoReader::OutOfOrder() { throw EBitCodingError("a position is out of order or out of range"); }

TEliasFanoReader::TEliasFanoReader(std::string_view bytes, std::uint64_t bit, std::uint32_t count,
                                   std::uint32_t universe)
    : FLowAt(bit), FCount(count), FUniverse(universe), FLowBits(EliasFanoLowBits(count, universe))
{
    // Low parts have a fixed width, so the high parts' start is computed, not searched for.
    FLow = TBitReader(bytes, bit);
    FHigh = TBitReader(bytes, bit + static_cast<std::uint64_t>(count) * FLowBits);
}

}  // namespace Varnel::BitCoding
