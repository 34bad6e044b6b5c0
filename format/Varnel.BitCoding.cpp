/*
 * Packs numbers into a byte string and reads them back, as whole-byte varints or as codes of
 * single bits. TBitWriter sends its codes through Put, which gathers bits in a 64-bit buffer and
 * moves full bytes to the output; Flush pads what is left. TBitReader keeps a bit position and
 * looks ahead through Peek, so Get and Unary are the base of its other codes. Writer and reader
 * must agree on the parameters, because LowBits and the code lengths follow from count and
 * universe, which the stream does not hold.
 */
#include "Varnel.BitCoding.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace Varnel::BitCoding {

namespace {

// The low bits of the Elias-Fano code of `count` values below `universe`.
int LowBits(std::uint32_t count, std::uint32_t universe)
{
    // Rounds the base-2 logarithm of universe / count down: 20 / 3 is 6, which has 3 bits, so 2
    // low bits. The test for a zero quotient keeps the result from being -1 when count exceeds
    // universe.
    return count == 0 || universe / count == 0 ? 0 : std::bit_width(universe / count) - 1;
}

}  // namespace

void PutVarint(std::string& out, std::uint64_t value)
{
    // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes AC
    // 02. Zero still writes one byte.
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
        // Widened before the shift, as the fifth byte lands at bit 28 and can reach past 32 bits.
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
    // At most 7 bits wait from the call before, so 32 more fit the 64-bit buffer. The mask for 32
    // bits is written out because shifting a 32-bit one by 32 is undefined.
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
    // The quotient goes in unary and the low k bits follow: 13 with k = 2 is three zeros, a one,
    // then 01.
    Unary(value >> k);
    Put(value, k);
}

void TBitWriter::Gamma(std::uint32_t value)
{
    // The unary part gives the number of bits below the top one, which itself is left out: 5 is
    // two zeros, a one, then 01.
    const int high = std::bit_width(value) - 1;
    Unary(static_cast<std::uint64_t>(high));
    Put(value, high);
}

void TBitWriter::EliasFano(const std::uint32_t* values, std::uint32_t count, std::uint32_t universe)
{
    // Low parts come first, all of one width, then the gaps between high parts in unary. For 3, 7,
    // 12 below 20, low is 2: the low parts are 3, 3, 0, the high parts 0, 1, 3, the gaps 0, 1, 2.
    // One closing zero makes it 13 bits. Descending values would make a gap wrap around.
    const int low = LowBits(count, universe);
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
    // Put leaves fewer than 8 bits, so one byte is enough, and a second Flush adds nothing.
    if (FPendingBits > 0)
        FOut.push_back(static_cast<char>(FPending & 0xFF));
    FPending = 0;
    FPendingBits = 0;
}

std::uint64_t EliasFanoBits(std::uint32_t count, std::uint32_t universe)
{
    if (count == 0)
        return 0;
    const int low = LowBits(count, universe);
    // Low parts, a one for each value, and the zeros up to the highest possible high part: 3
    // values below 20 take 6 + 3 + 4 = 13 bits.
    return static_cast<std::uint64_t>(count) * low + count + ((static_cast<std::uint64_t>(universe) - 1) >> low);
}

int RiceParameter(double mean)
{
    // Close to the best for geometrically distributed values.
    return mean < 2 ? 0 : std::min(30, static_cast<int>(std::floor(std::log2(mean * 0.69))));
}

void TBitReader::RunsPastEnd() { throw EBitCodingError("a code runs past its end"); }

std::uint64_t TBitReader::Peek() const
{
    const std::uint64_t byte = FBit / 8;
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The fast path needs eight whole bytes; near the end the loop below gathers those that
        // are left.
        if (byte + 8 <= FBytes.size()) {
            std::memcpy(&word, FBytes.data() + byte, 8);
            return word >> (FBit % 8);
        }
    }
    for (std::uint64_t i = byte; i < FBytes.size() && i < byte + 8; ++i)
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(FBytes[i])) << (8 * (i - byte));
    return word >> (FBit % 8);
}

std::uint32_t TBitReader::Get(int bits)
{
    if (bits == 0)
        return 0;
    if (FBit + static_cast<std::uint64_t>(bits) > 8 * static_cast<std::uint64_t>(FBytes.size()))
        RunsPastEnd();
    const auto value = static_cast<std::uint32_t>(Peek() & ((std::uint64_t{1} << bits) - 1));
    FBit += static_cast<std::uint64_t>(bits);
    return value;
}

std::uint64_t TBitReader::Unary()
{
    const std::uint64_t end = 8 * static_cast<std::uint64_t>(FBytes.size());
    std::uint64_t zeros = 0;
    for (;;) {
        if (FBit >= end)
            RunsPastEnd();
        // Peek has at least 57 bits of this byte and the next ones (zeros past the end).
        constexpr int Window = 56;
        const std::uint64_t window = Peek() & ((std::uint64_t{1} << Window) - 1);
        // No one yet: count the window and look further. Sixty zeros take one empty window and 4
        // zeros of the next. Running off the end is caught at the top of the loop.
        if (window == 0) {
            zeros += Window;
            FBit += Window;
            continue;
        }
        const int z = std::countr_zero(window);
        zeros += static_cast<std::uint64_t>(z);
        FBit += static_cast<std::uint64_t>(z) + 1;
        if (FBit > end)
            RunsPastEnd();
        return zeros;
    }
}

std::uint32_t TBitReader::Rice(int k)
{
    const std::uint64_t high = Unary();
    // Checked before the shift, so that quotient and low bits together fit 32 bits; with k = 2 the
    // quotient must be below 2 to the 30th.
    if (high >> (32 - k) != 0)
        throw EBitCodingError("a number is larger than it may be");
    return static_cast<std::uint32_t>(high << k) | Get(k);
}

std::uint32_t TBitReader::Gamma()
{
    const std::uint64_t high = Unary();
    if (high > 31)
        throw EBitCodingError("a number is larger than it may be");
    return static_cast<std::uint32_t>((std::uint64_t{1} << high) | Get(static_cast<int>(high)));
}

TEliasFanoReader::TEliasFanoReader(std::string_view bytes, std::uint64_t bit, std::uint32_t count,
                                   std::uint32_t universe)
    : FCount(count), FUniverse(universe), FLowBits(LowBits(count, universe))
{
    FLow = TBitReader(bytes, bit);
    FHigh = TBitReader(bytes, bit + static_cast<std::uint64_t>(count) * FLowBits);
}

std::uint32_t TEliasFanoReader::Next()
{
    const std::uint32_t low = FLow.Get(FLowBits);
    // The gaps add up to the high part: with 2 low bits, a gap of 1 after 0 and low bits 3 give 7.
    FHighValue += FHigh.Unary();
    const std::uint64_t value = (FHighValue << FLowBits) | low;
    ++FRead;
    // FLast starts at -1, so a first value of 0 passes, while a repeated value is refused.
    if (value >= FUniverse || static_cast<std::int64_t>(value) <= FLast)
        throw EBitCodingError("a position is out of order or out of range");
    FLast = static_cast<std::int64_t>(value);
    return static_cast<std::uint32_t>(value);
}

}  // namespace Varnel::BitCoding
