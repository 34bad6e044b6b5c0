// The codes the search index packs its numbers in: LEB128 varints, and bit
// streams of Rice, Elias gamma and Elias-Fano codes, least significant bit
// first. Readers check every read against the end of what they read, and
// raise EBitCodingError instead of reading past it.
#pragma once

#include <cstddef>
#include <cstdint>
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

class TBitReader {
public:
    TBitReader() = default;
    TBitReader(std::string_view bytes, std::uint64_t bit = 0) : FBytes(bytes), FBit(bit) {}

    std::uint64_t Position() const { return FBit; }
    void Seek(std::uint64_t bit) { FBit = bit; }
    std::uint32_t Get(int bits);
    std::uint64_t Unary();
    std::uint32_t Rice(int k);
    std::uint32_t Gamma();

private:
    std::uint64_t Peek() const;
    [[noreturn]] static void RunsPastEnd();

    std::string_view FBytes;
    std::uint64_t FBit = 0;
};

// Reads an Elias-Fano code value by value, in ascending order.
class TEliasFanoReader {
public:
    TEliasFanoReader() = default;
    TEliasFanoReader(std::string_view bytes, std::uint64_t bit, std::uint32_t count, std::uint32_t universe);

    bool Done() const { return FRead == FCount; }
    // The next value; raises EBitCodingError for one out of order or range.
    std::uint32_t Next();

private:
    TBitReader FLow, FHigh;
    std::uint32_t FCount = 0, FUniverse = 0, FRead = 0;
    int FLowBits = 0;
    std::uint64_t FHighValue = 0;
    std::int64_t FLast = -1;
};

}  // namespace Varnel::BitCoding
